// tree.test.mjs - the recursion as a tree of calls, against the native record of
// tris_trace --json (its calls, their parents, ranges and pivots, and its steps): at every position of
// several inputs, the lit node is the innermost call open, the calls that have returned
// are marked so, a partition shows its pivot once placed and the picture marks every
// placed pivot final; the trees of 256 values; the tree in French.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { code, entryFor, launch, openPage, said } from './helpers.mjs';
import { sortNamed, sortNames } from './module.mjs';
import {
  en,
  expectedTree,
  fr,
  inputs,
  log2,
  random,
  readEveryPosition,
  readTreeNow,
  record,
  shownText,
  trees,
} from './tree.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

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
        // Each sort with no tree says why in words of its own, naming its routine.
        const none = said(en, entryFor('pageTreeNone', sort), [sortNamed(sort).routine]);
        assert.equal(start.about, none, `${what}: no recursion said`);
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

// The largest traces: 256 values, whose calls the operations form does not list; each
// step of the native record is a node, its own call where that is a node (a partition,
// its pivot placed), else the call it was made in (the range a merge ends), and the
// nesting shown is the native record's deepest, within log2 256 in the library's code.
// The tree scrolls in its own box, the lit node in view.
test('the trees of 256 values: every step a node, the lit one in view, the nesting the native one', async () => {
  const ascending = Array.from({ length: 256 }, (_, k) => k + 1);
  const mixed = random(7, 256, 100000);
  for (const sort of sortNames.filter((s) => trees[s].nodes.length > 0))
    for (const values of [ascending, mixed]) {
      const want = trees[sort];
      const what = `${sort} of 256 ${values === ascending ? 'ascending' : 'random'} values`;
      const { rows, calls } = record(sort, values);
      const sorted = rows.at(-1).values;
      const page = await openPage(browser, `?sort=${sort}&values=${values.join(',')}&step=${rows.length - 1}`);
      const shown = await readTreeNow(page);
      const texts = new Set(shown.nodes.map((node) => node.text));
      for (const row of rows.slice(1, -1)) {
        const own = calls[row.call];
        const node = want.nodes.includes(own.routine) ? own : calls[own.parent];
        const words = `${node.routine}(A, ${node.numbers.join(', ')})`;
        const expected =
          node.result === null ? words : said(en, 'pageTreePivot', [`${words} -> ${node.result}`, sorted[node.result]]);
        assert.ok(texts.has(expected), `${what}: no node ${expected}`);
      }
      const deepest =
        Math.max(...calls.filter((c) => c.routine === want.nests).map((c) => c.depth)) -
        Math.min(...calls.filter((c) => c.routine === want.nests).map((c) => c.depth));
      assert.ok(
        shown.depth.endsWith(said(en, 'pageTreeDeepest', [want.nests, deepest, 256, log2(256, 'en')])),
        `${what}: ${shown.depth}`,
      );
      if (code === 'library') assert.ok(deepest <= 8, `${what}: the library's nesting ${deepest}, beyond log2 256`);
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
