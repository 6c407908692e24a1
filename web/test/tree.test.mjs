// tree.test.mjs - the recursion as a tree of calls, against the native calls of
// tris_trace --ops (ranges, pivots, nesting) and --data (the steps): at every position of
// several inputs, the lit node is the innermost call open, the calls that have returned
// are marked so, a partition shows its pivot once placed and the picture marks every
// placed pivot final; a click or Enter on a node goes to its step; axe-core finds nothing
// with the tree shown, in both schemes and languages; at 360 px it stays in its box.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { axeSource, catalogue, drawn, launch, oracle, openPage, said } from './helpers.mjs';
import { sortNamed, sortNames } from './module.mjs';
import { native } from './stepping.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// What each sort's tree holds: the routines whose calls are its nodes, the one whose
// nesting is counted against log2 n, and the one whose result is a pivot's final place.
const trees = {
  insertion: { nodes: [], nests: null, pivots: null },
  rapide: { nodes: ['sousTriRapide', 'partition'], nests: 'sousTriRapide', pivots: 'partition' },
  fusion: { nodes: ['sousTriFusion'], nests: 'sousTriFusion', pivots: null },
};

const en = catalogue('en');
const fr = catalogue('fr');
const log2 = (n, code) => new Intl.NumberFormat(code, { maximumFractionDigits: 2 }).format(Math.log2(n));

// The native operations form as a timeline: each line a call or an operation, with its
// nesting; each call with the index past its last line (the line after which it has
// returned), its routine, numbers and result, and the calls open around it.
function nativeCalls(sort, values) {
  const lines = native(['--ops', sort, ...values.map(String)])
    .split('\n')
    .slice(3, -1)
    .map((text) => {
      const [, , indent, what] = /^( *\d*)  ( *)(.*)$/.exec(text);
      return { level: indent.length / 2, what };
    });
  const calls = [];
  const timeline = []; // per line: the call it is (or null) and the calls open at it
  let open = [];
  lines.forEach(({ level, what }, at) => {
    const isOperation = /^(compare|move|exchange) /.test(what) || what.startsWith('pass ');
    open = open.filter((c) => calls[c].level < level);
    if (isOperation) {
      timeline.push({ call: null, open: [...open] });
      return;
    }
    const [, routine, args, result] = /^(\w+)\(A, ([^)]*)\)(?: -> (\d+))?$/.exec(what);
    calls.push({ at, level, routine, words: what, args, result: result === undefined ? null : Number(result) });
    open.push(calls.length - 1);
    timeline.push({ call: calls.length - 1, open: [...open] });
  });
  // A call has returned once the line after its own subtree is reached.
  for (const call of calls) {
    let end = call.at + 1;
    while (end < lines.length && lines[end].level > call.level) end++;
    call.end = end;
  }
  return { calls, timeline };
}

// What the tree shows, read from the page: each node's words (less the mark of a call
// that has returned), its nesting in the tree, its state, whether it is marked returned,
// where its button sends, whether it is hidden; the nesting line; the places the picture marks final.
function readTree() {
  const box = document.getElementById('treeBox');
  const nodes = [...document.querySelectorAll('#tree button.node')].map((b) => {
    let depth = 0;
    for (let e = b.parentElement.parentElement; e.id !== 'tree'; e = e.parentElement) if (e.tagName === 'LI') depth++;
    const top = b.offsetTop - box.scrollTop;
    return {
      text: b.firstChild.textContent,
      returned: b.querySelector('.returned').textContent.trim(),
      depth,
      lit: b.getAttribute('aria-current') === 'step',
      state: b.className.replace('node ', ''),
      step: Number(b.dataset.step),
      hidden: b.closest('li').hidden,
      inView: top >= 0 && top + b.offsetHeight <= box.clientHeight + 1,
    };
  });
  const bars = [...document.querySelectorAll('#bars rect.bar')];
  const slot = bars.length > 1 ? Number(bars[1].getAttribute('x')) - Number(bars[0].getAttribute('x')) : 1;
  const finals = [...document.querySelectorAll('#bars rect.final')]
    .filter((r) => getComputedStyle(r).display !== 'none')
    .map((r) => Math.round((Number(r.getAttribute('x')) - Number(bars[0].getAttribute('x'))) / slot))
    .sort((a, b) => a - b);
  return {
    nodes,
    about: document.getElementById('treeAbout').textContent,
    depth: document.getElementById('treeDepth').textContent,
    legend: document.getElementById('legend').textContent,
    position: document.getElementById('position').textContent,
    step: document.getElementById('step').textContent,
    finals,
  };
}

// Every position from here on, by Step forward, as readTree reads it.
function readAll(read) {
  const forward = document.getElementById('forward');
  const seen = [read()];
  while (!forward.disabled) {
    forward.click();
    seen.push(read());
  }
  return seen;
}
const readTreeNow = (page) => page.evaluate(`(${readTree})()`);
const readEveryPosition = (page) => page.evaluate(`(${readAll})(${readTree})`);

// The inputs each sort is traced on: the sample, random, repeated, descending, ascending
// and all-equal values, and one of the most the operations form takes.
const random = (seed, n, range) => {
  const next = drawn(seed);
  return Array.from({ length: n }, () => (next() % range) - Math.floor(range / 3));
};
const inputs = [
  [3, 2, 8, 4, 1, 6, 7, 5],
  random(11, 11, 100),
  random(5, 9, 4),
  [9, 8, 7, 6, 5, 4, 3, 2, 1],
  [1, 2, 3, 4, 5, 6, 7],
  [4, 4, 4, 4, 4],
  random(2026, 16, 1000),
  [7],
];

// What the page's tree must hold at each position of a trace, from the native calls.
function expectedTree(sort, values) {
  const want = trees[sort];
  const { calls, timeline } = nativeCalls(sort, values);
  const rows = oracle(sort, values);
  const sorted = rows.at(-1).values.map(Number);
  const isNode = (c) => want.nodes.includes(calls[c].routine);
  const nodes = calls
    .map((call, c) => ({ ...call, c }))
    .filter(({ c }) => isNode(c))
    .map((call) => {
      const around = timeline[call.at].open.filter((c) => c !== call.c && isNode(c));
      return { ...call, depth: around.length };
    });
  // The native steps: the calls of the routine that each step is a call of.
  const stepCalls = calls.map((_, c) => c).filter((c) => calls[c].routine === sortNamed(sort).routine);
  return { calls, timeline, rows, sorted, nodes, stepCalls };
}

for (const sort of sortNames) {
  test(`the tree of calls of the sort ${sort}, against the native calls`, async () => {
    const want = trees[sort];
    assert.ok(want, `the test knows no tree for the sort '${sort}': add it to the table`);
    const page = await openPage(browser, `?sort=${sort}&step=0`);
    for (const values of inputs) {
      const what = `${sort} of ${values.join(' ')}`;
      const { calls, timeline, rows, sorted, nodes, stepCalls } = expectedTree(sort, values);
      const n = values.length;
      await page.goto(`${page.url().split('?')[0]}?sort=${sort}&values=${values.join(',')}&step=0&op=0`);
      await page.locator('#array:not(:empty)').waitFor();

      // The nodes, in the order their calls began, each nested under the node calls open
      // around it; at the start none has begun, and a partition shows no pivot yet.
      const start = await readTreeNow(page);
      assert.deepEqual(
        start.nodes.map((node) => [node.text, node.depth]),
        nodes.map((c) => [c.words.replace(/ -> \d+$/, ''), c.depth]),
        `${what}: the nodes and their nesting`,
      );
      if (!want.nodes.length) {
        assert.equal(start.about, said(en, 'pageTreeNoneInsertion', ['triInsertion']), `${what}: no recursion said`);
        assert.equal(start.depth, '', what);
        continue;
      }

      assert.equal(stepCalls.length, rows.length - 2, `${what}: a step per call of the steps' routine`);
      const nests = (open) => open.filter((c) => calls[c].routine === want.nests).length;
      const deepest = Math.max(...timeline.map((t) => nests(t.open))) - 1;

      // Every position by operation: where the native timeline is then.
      const seen = await readEveryPosition(page);
      let k = 0; // the step
      let m = 0; // the operation in it
      const opsOf = (step) => {
        const c = stepCalls[step - 1];
        return timeline.filter((t, at) => t.call === null && at > calls[c].at && at < calls[c].end).length;
      };
      const lineOf = (step, op) => {
        if (step === 0) return -1;
        if (step === rows.length - 1) return timeline.length;
        const c = stepCalls[step - 1];
        if (op === 0) return calls[c].at;
        let count = 0;
        for (let at = calls[c].at + 1; at < calls[c].end; at++) {
          if (timeline[at].call === null && ++count === op) return at;
        }
        throw new Error(`${what}: step ${step} has no operation ${op}`);
      };
      for (const shown of seen) {
        const at = lineOf(k, m);
        const where = `${what}, step ${k} operation ${m}`;
        const open = at < 0 || at >= timeline.length ? [] : timeline[at].open;
        const litCall = [...open].reverse().find((c) => want.nodes.includes(calls[c].routine));
        const complete = k > 0 && k < rows.length - 1 && m === opsOf(k);
        const returned = (call) => call.end - 1 <= at || (complete && call.c === stepCalls[k - 1]);
        assert.deepEqual(
          shown.nodes.map((node) => (node.lit ? node.text : null)).filter(Boolean),
          litCall === undefined
            ? []
            : [nodes.find((c) => c.c === litCall)].map((c) => shownText(c, returned(c), sorted)),
          `${where}: the lit node`,
        );
        // By operation a call not begun yet is not shown: its range would tell where the
        // partition before it puts its pivot.
        assert.deepEqual(
          shown.nodes.map((node) => !node.hidden),
          nodes.map((call) => call.at <= at),
          `${where}: the calls shown, those begun`,
        );
        assert.deepEqual(
          shown.nodes.map((node) => node.returned !== ''),
          nodes.map((call) => call.end <= at),
          `${where}: the calls marked returned`,
        );
        assert.deepEqual(
          shown.nodes.map((node) => node.text),
          nodes.map((call) => shownText(call, returned(call), sorted)),
          `${where}: the nodes' words`,
        );
        if (shown.nodes.some((node) => node.lit))
          assert.ok(shown.nodes.find((node) => node.lit).inView, `${where}: lit node in view`);
        // The pivots placed so far, final in the picture too.
        // The sorted array is final as a whole: none of its places is marked.
        const placed = nodes
          .filter((call) => call.routine === want.pivots && returned(call) && k < rows.length - 1)
          .map((call) => call.result)
          .sort((a, b) => a - b);
        assert.deepEqual(shown.finals, placed, `${where}: the places marked final`);
        if (placed.length) assert.ok(shown.legend.endsWith(said(en, 'pageLegendFinal')), `${where}: the legend`);
        assert.equal(
          shown.depth,
          nests(open) > 0
            ? said(en, 'pageTreeDepth', [want.nests, nests(open) - 1, deepest, n, log2(n, 'en')])
            : said(en, 'pageTreeDeepest', [want.nests, deepest, n, log2(n, 'en')]),
          `${where}: the nesting`,
        );
        if (m < (k > 0 && k < rows.length - 1 ? opsOf(k) : 0)) m++;
        else [k, m] = [k + 1, 0];
      }
      assert.equal(k, rows.length, `${what}: every position seen`);

      // By call: at each step the pivots of the partitions so far, the step's own
      // included, are marked final, as the native rows give them.
      await page.locator('#byCalls').check();
      await page.locator('#first').click();
      const byCall = await readEveryPosition(page);
      assert.equal(byCall.length, rows.length, what);
      byCall.forEach((shown, step) => {
        const pivots = want.pivots
          ? rows
              .slice(1, step === rows.length - 1 ? 1 : step + 1)
              .map((r) => Number(r.label.split(' -> ')[1]))
              .sort((a, b) => a - b)
          : [];
        assert.deepEqual(shown.finals, pivots, `${what}, step ${step} by call: the pivots final`);
      });
    }
  });
}

// A node's words: its call less what it returns, and once a partition has returned,
// with its pivot (its value in the sorted array, where it is final).
function shownText(call, returned, sorted) {
  const words = call.words.replace(/ -> \d+$/, '');
  return call.result !== null && returned ? said(en, 'pageTreePivot', [call.words, sorted[call.result]]) : words;
}

// A node's step, from the native calls: its own call's, where it is a step; else the
// first step among the calls it made itself; else the first step made after it began;
// else the sorted array.
function stepOfNode(call, calls, timeline, stepCalls) {
  const own = stepCalls.indexOf(call.c);
  if (own >= 0) return own + 1;
  const made = stepCalls.findIndex((s) => timeline[calls[s].at].open.at(-2) === call.c);
  if (made >= 0) return made + 1;
  const later = stepCalls.findIndex((s) => s > call.c);
  return later >= 0 ? later + 1 : stepCalls.length + 1;
}

for (const sort of sortNames) {
  test(`a node of the tree of the sort ${sort} goes to its step, by click and by Enter`, async () => {
    const want = trees[sort];
    assert.ok(want, `the test knows no tree for the sort '${sort}': add it to the table`);
    const page = await openPage(browser, `?sort=${sort}&step=0`);
    for (const values of [inputs[0], inputs[1], inputs[6]]) {
      const what = `${sort} of ${values.join(' ')}`;
      const { calls, timeline, rows, nodes, stepCalls } = expectedTree(sort, values);
      const last = rows.length - 1;
      await page.goto(`${page.url().split('?')[0]}?sort=${sort}&values=${values.join(',')}&step=0`);
      await page.locator('#array:not(:empty)').waitFor();
      const buttons = page.locator('#tree button.node');
      assert.equal(await buttons.count(), nodes.length, what);
      for (let k = 0; k < nodes.length; k++) {
        const step = stepOfNode(nodes[k], calls, timeline, stepCalls);
        // By call, a click; by operation, Enter on the focused node, which shows the
        // step's beginning: from the sorted row, where every call has begun and is shown.
        await page.locator('#byCalls').check();
        await buttons.nth(k).click();
        assert.equal(
          await page.locator('#position').textContent(),
          said(en, 'pagePosition', [step, last]),
          `${what}: a click on ${nodes[k].words}`,
        );
        await page.locator('#byOps').check();
        if (await page.locator('#last').isEnabled()) await page.locator('#last').click();
        await buttons.nth(k).focus();
        await page.keyboard.press('Enter');
        const ops =
          step === last
            ? 0
            : timeline.filter(
                (t, at) => t.call === null && at > calls[stepCalls[step - 1]].at && at < calls[stepCalls[step - 1]].end,
              ).length;
        assert.equal(
          await page.locator('#position').textContent(),
          step === last
            ? said(en, 'pagePositionNoOperation', [step, last])
            : said(en, 'pagePositionOperation', [step, last, 0, ops]),
          `${what}: Enter on ${nodes[k].words}`,
        );
        // The focus stays on the node chosen, and at its step the lit node is the innermost
        // node open there.
        assert.equal(await page.evaluate(() => document.activeElement.dataset.node), String(k), what);
      }
    }
    assert.deepEqual(page.errors, []);
  });
}

// The largest traces: 256 values, whose calls the operations form does not list; the
// partitions and merges are the native rows, each a node with its range, and the
// partitions' pivots where the rows put them. The tree scrolls in its own box, the lit
// node in view, and the nesting stays within log2 256.
test('the trees of 256 values: every step a node, the lit one in view, nesting within log2 n', async () => {
  const ascending = Array.from({ length: 256 }, (_, k) => k + 1);
  const mixed = random(7, 256, 100000);
  for (const [sort, values, routine, nodeOf] of [
    [
      'rapide',
      ascending,
      'partition',
      (args, p) => said(en, 'pageTreePivot', [`partition(A, ${args}) -> ${p}`, ascending[p]]),
    ],
    ['rapide', mixed, 'partition', null],
    ['fusion', mixed, 'sousTriFusion', (args) => `sousTriFusion(A, ${args})`],
  ]) {
    const what = `${sort} of 256 values`;
    const rows = oracle(sort, values);
    const page = await openPage(browser, `?sort=${sort}&values=${values.join(',')}&step=${rows.length - 1}`);
    const shown = await readTreeNow(page);
    const texts = new Set(shown.nodes.map((node) => node.text));
    for (const row of rows.slice(1, -1)) {
      const [args, p] = row.label.split(' -> ');
      const numbers = args.split(' ');
      // A merge's node is the range it merges: its first and its size.
      const range = routine === 'partition' ? numbers.join(', ') : `${numbers[0]}, ${numbers[2]}`;
      const expected = nodeOf
        ? nodeOf(range, Number(p))
        : said(en, 'pageTreePivot', [`partition(A, ${range}) -> ${p}`, rows.at(-1).values[Number(p)]]);
      assert.ok(texts.has(expected), `${what}: no node ${expected}`);
    }
    const depth = /(\d+) at most in this run; log2 256 = 8\.$/.exec(shown.depth);
    assert.ok(depth && Number(depth[1]) <= 8, `${what}: ${shown.depth}`);
    // Halfway: the lit node is in the tree's box, which scrolls, and the page does not.
    await page.goto(
      `${page.url().split('?')[0]}?sort=${sort}&values=${values.join(',')}&step=${Math.floor(rows.length / 2)}&op=3`,
    );
    await page.locator('#array:not(:empty)').waitFor();
    const half = await readTreeNow(page);
    const lit = half.nodes.filter((node) => node.lit);
    assert.equal(lit.length, 1, what);
    assert.ok(lit[0].inView, `${what}: the lit node in view`);
    assert.ok(
      await page.evaluate(
        () => document.getElementById('treeBox').scrollHeight > document.getElementById('treeBox').clientHeight,
      ),
      `${what}: the tree scrolls in its box`,
    );
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// At 360 px the tree stays within the screen's width, its lit node in view, and the page
// does not scroll sideways; in both languages.
test('the tree at 360 px, in English and in French', async () => {
  for (const lang of ['en', 'fr']) {
    for (const query of [
      `?lang=${lang}&sort=fusion&shape=random&count=256&seed=3&step=120&op=2`,
      `?lang=${lang}&sort=rapide&shape=random&count=256&seed=3&step=60`,
    ]) {
      const page = await openPage(browser, query, { width: 360, height: 740 });
      const seen = await page.evaluate(() => {
        const box = document.getElementById('treeBox').getBoundingClientRect();
        const lit = document.querySelector('#tree [aria-current=step]').getBoundingClientRect();
        return {
          scroll: document.documentElement.scrollWidth,
          right: box.right,
          left: box.left,
          lit: [lit.top, lit.bottom],
          box: [box.top, box.bottom],
        };
      });
      assert.ok(seen.scroll <= 360, `${query}: the page is ${seen.scroll} px wide`);
      assert.ok(seen.left >= 0 && seen.right <= 360, `${query}: the tree's box from ${seen.left} to ${seen.right}`);
      assert.ok(seen.lit[0] >= seen.box[0] && seen.lit[1] <= seen.box[1] + 1, `${query}: the lit node in view`);
      const shown = await readTreeNow(page);
      const cat = lang === 'en' ? en : fr;
      assert.equal(
        shown.about,
        said(cat, query.includes('fusion') ? 'pageTreeAboutFusion' : 'pageTreeAboutRapide'),
        `${query}: the tree's words`,
      );
      assert.ok(shown.depth.endsWith(`log2 256 = 8.`), `${query}: ${shown.depth}`);
      await page.close();
    }
  }
});

// The French tree: its words the catalogue's, a partition's pivot, the returned mark
// and log2 n written as French writes numbers.
test('the tree in French', async () => {
  const page = await openPage(browser, '?lang=fr&sort=rapide&values=3,2,8,4,1,6,7,5,9,10,11&step=3');
  const shown = await readTreeNow(page);
  assert.equal(shown.nodes[1].text, said(fr, 'pageTreePivot', ['partition(A, 0, 11) -> 10', 11]));
  assert.equal(shown.nodes[1].returned, said(fr, 'pageTreeReturned'));
  assert.ok(shown.depth.endsWith(`log2 11 = ${log2(11, 'fr')}.`), shown.depth);
  assert.ok(log2(11, 'fr').includes(','), 'a French decimal comma');
  assert.ok(shown.legend.endsWith(said(fr, 'pageLegendFinal')), shown.legend);
  const insertion = await openPage(browser, '?lang=fr&sort=insertion&step=3');
  assert.equal((await readTreeNow(insertion)).about, said(fr, 'pageTreeNoneInsertion', ['triInsertion']));
});

// axe-core finds no violation with the tree shown, in each scheme and language, at 1280
// and 360 px; nor what it leaves for review of the kinds a scrolling box can raise.
test('axe-core finds no violation with the tree shown', async () => {
  for (const scheme of ['light', 'dark']) {
    for (const width of [1280, 360]) {
      for (const query of [
        '?sort=rapide&shape=random&count=40&seed=9&step=12&op=5',
        '?lang=fr&sort=rapide&shape=random&count=40&seed=9&step=12',
        '?sort=fusion&shape=random&count=40&seed=9&step=20',
        '?lang=fr&sort=fusion&shape=random&count=40&seed=9&step=20&op=7',
        '?lang=fr&sort=insertion&step=3',
      ]) {
        const page = await openPage(browser, query, { width, scheme });
        await page.evaluate(axeSource);
        const { violations, incomplete } = await page.evaluate(() =>
          window.axe.run(document, { resultTypes: ['violations', 'incomplete'] }),
        );
        const listed = (results) => results.map((r) => `${r.id}: ${r.nodes.map((n) => n.target.join(' ')).join(', ')}`);
        const what = `${query}, ${scheme}, ${width} px`;
        assert.deepEqual(listed(violations), [], `${what}: violations`);
        // The tree's words in each state of a node keep 4.5:1 against what is behind them.
        for (const [state, ratio] of await page.evaluate(nodeContrasts)) {
          assert.ok(ratio >= 4.5, `${what}: a ${state} node's words at ${ratio.toFixed(2)}:1`);
        }
        assert.deepEqual(
          listed(incomplete).filter((r) =>
            /^(scrollable-region-focusable|aria-prohibited-attr|label-content-name-mismatch)/.test(r),
          ),
          [],
          `${what}: for review`,
        );
        await page.close();
      }
    }
  }
});

// The contrast of each node state's words against the background behind them (the lit
// node's own, else the tree's box), computed from the colours as the browser resolved them.
function nodeContrasts() {
  const rgb = (text) =>
    text
      .match(/[\d.]+/g)
      .slice(0, 3)
      .map(Number);
  const luminance = (colour) => {
    const [r, g, b] = rgb(colour).map((v) => {
      const c = v / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const box = getComputedStyle(document.getElementById('treeBox')).backgroundColor;
  const seen = new Map();
  for (const button of document.querySelectorAll('#tree button.node')) {
    const state = button.className.replace('node ', '');
    const own = getComputedStyle(button).backgroundColor;
    const behind = /rgba\(.*, 0\)$/.test(own) || own === 'transparent' ? box : own;
    for (const part of button.children) {
      if (!part.textContent) continue;
      const [a, b] = [luminance(getComputedStyle(part).color), luminance(behind)];
      const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
      seen.set(`${state} ${part.className}`, Math.min(seen.get(`${state} ${part.className}`) ?? Infinity, ratio));
    }
  }
  return [...seen];
}
