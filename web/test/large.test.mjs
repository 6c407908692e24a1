// large.test.mjs - Large, the page on a classroom's projector at 1024 x 768: at every
// step and every operation of each sort, in English and in French, the page does not
// scroll, the picture, the step, its operation, the calls open and the stepping buttons
// are on the screen, the lit lines of the listing and of the pseudo-code and the lit node
// of the tree are whole inside their visible boxes, the tree's nodes are shown, no text
// on show is under 18 px, no two controls overlap, and no two texts of the picture overlap,
// each value written under its own bar; the picture at least half the screen's height, the pseudo-code whole and what
// the step did whole above the tree, at 1024 x 768, 1280 x 800 and 1920 x 1080, with
// Predict's question too; A[0]'s value written at every count of values; large=1 is
// restored from the address and kept in the link; axe-core finds no violation in Large,
// in the light and the dark scheme.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { axeViolations, catalogue, code as codeUnderTest, launch, openPage, oracle, said } from './helpers.mjs';
import { sortNames } from './module.mjs';
import { nativeSteps } from './stepping.mjs';

const en = catalogue('en');
const fr = catalogue('fr');
// Each position read at rest: with reduced motion no bar glides (glide.js).
const still = { reducedMotion: 'reduce' };
const screen = { width: 1024, height: 768, ...still };
// A classroom's traces: the page's own count of values (their operations checked
// against the native ones), and more, so that labels must be thinned.
const traces = [
  { count: 16, seed: 2026 },
  { count: 24, seed: 2026 },
];
const traceOf = (sort, { count, seed } = traces[1]) => `sort=${sort}&shape=random&count=${count}&seed=${seed}`;

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// What is wrong with the screen as it stands, in Large: a list of faults, empty when
// none. Run in the page.
function faultsOfScreen() {
  const faults = [];
  const range = document.createRange();
  const root = document.documentElement;
  if (!root.classList.contains('large')) faults.push('not laid out Large');
  if (root.scrollHeight > window.innerHeight || root.scrollWidth > window.innerWidth)
    faults.push(
      `the page scrolls: ${root.scrollWidth} x ${root.scrollHeight} in ${window.innerWidth} x ${window.innerHeight}`,
    );
  const onScreen = (e, what) => {
    const r = e.getBoundingClientRect();
    if (
      r.width === 0 ||
      r.top < -0.5 ||
      r.left < -0.5 ||
      r.bottom > window.innerHeight + 0.5 ||
      r.right > window.innerWidth + 0.5
    )
      faults.push(`${what} is not on the screen: ${r.left},${r.top} to ${r.right},${r.bottom}`);
    return r;
  };
  onScreen(document.getElementById('bars'), 'the picture');
  onScreen(document.getElementById('step'), 'the step');
  const operation = document.getElementById('operation');
  if (operation.textContent !== '') onScreen(operation, 'the operation');
  for (const button of document.querySelectorAll('#controls button')) onScreen(button, `the button ${button.id}`);
  // The calls open, each on the screen and clear of the listing's box under them.
  const listing = document.getElementById('listing');
  const box = listing.getBoundingClientRect();
  for (const li of document.querySelectorAll('#stack li')) {
    const r = onScreen(li, `the call ${li.textContent}`);
    if (r.bottom > box.top + 0.5) faults.push(`the call ${li.textContent} runs into the listing`);
  }
  // A lit line whole inside the visible part of the box that scrolls it, and on the
  // screen: the listing's line, the pseudo-code's line, the tree's node.
  const wholeIn = (line, scroller, what) => {
    const top = scroller.getBoundingClientRect().top + scroller.clientTop;
    const bottom = top + scroller.clientHeight;
    const r = line.getBoundingClientRect();
    if (r.top < top - 0.5 || r.bottom > bottom + 0.5)
      faults.push(`${what} is out of its box: ${r.top}..${r.bottom} in ${top}..${bottom}`);
    onScreen(line, what);
  };
  const lit = listing.querySelector('.line.current');
  if (lit) {
    wholeIn(lit, listing, `line ${lit.dataset.line}`);
    onScreen(listing, 'the listing');
  }
  const taughtLines = document.getElementById('taughtLines');
  const taughtLit = taughtLines.querySelector('li.current');
  if (taughtLit) wholeIn(taughtLit, taughtLines, `the pseudo-code's line '${taughtLit.textContent}'`);
  // The note that acts here, its first line read at the top of its box.
  const notes = document.getElementById('taughtNotes');
  const acting = notes.querySelector('li.acting');
  if (acting) {
    range.selectNodeContents(acting);
    const first = range.getClientRects()[0];
    const top = notes.getBoundingClientRect().top + notes.clientTop;
    if (!first || first.top < top - 0.5 || first.bottom > top + notes.clientHeight + 0.5)
      faults.push(`the note that acts is not read in its box: ${first?.top}..${first?.bottom} from ${top}`);
  }
  // The picture: at least half the screen's height (less the question's room, where
  // Predict asks one under it), and near half its width, the pseudo-code beside it.
  const picture = document.getElementById('bars').getBoundingClientRect();
  const panel = document.getElementById('predictPanel');
  const asking = panel.hidden ? 0 : panel.getBoundingClientRect().height;
  if (picture.height + asking < window.innerHeight / 2 - 0.5 || picture.width < window.innerWidth * 0.45)
    faults.push(`the picture is ${picture.width} x ${picture.height} in ${window.innerWidth} x ${window.innerHeight}`);
  // The pseudo-code whole: its box scrolls no line out, and each line is on the screen
  // above the box after it.
  const taught = document.getElementById('taughtLines');
  if (taught.scrollHeight > taught.clientHeight + 1)
    faults.push(`the pseudo-code scrolls: ${taught.scrollHeight} px in ${taught.clientHeight}`);
  const next = document.getElementById('code').getBoundingClientRect();
  for (const li of taught.children) {
    const r = onScreen(li, `the pseudo-code's line '${li.textContent}'`);
    if (r.bottom > next.top + 0.5) faults.push(`the pseudo-code's line '${li.textContent}' runs into the listing`);
  }
  // What the step did, whole at the top of its box, clear of the tree's box under it;
  // both on show but where Predict's question takes their room.
  const predicting = document.getElementById('predict').checked;
  const words = document.getElementById('words');
  const recursion = document.getElementById('recursion');
  const hidden = [words, recursion].filter((e) => getComputedStyle(e).display === 'none');
  if (hidden.length !== (predicting ? 2 : 0))
    faults.push(`${hidden.length} of the words and the tree hidden, Predict ${predicting ? 'on' : 'off'}`);
  const detail = document.getElementById('detail').getBoundingClientRect();
  const wordsBox = words.getBoundingClientRect();
  const treeTop = recursion.getBoundingClientRect().top;
  const cut =
    words.scrollTop !== 0 || detail.bottom > wordsBox.top + words.clientHeight + 0.5 || detail.bottom > treeTop + 0.5;
  if (!predicting && cut)
    faults.push(
      `the detail is cut: ${detail.top}..${detail.bottom} in ${wordsBox.top}..${wordsBox.bottom}, the tree from ${treeTop}`,
    );
  // The tree of calls, where the sort has one: its nodes on show (but the calls not begun
  // yet, which stepping by operation hides), none under 18 px, and the lit one whole
  // inside the box that scrolls them.
  const nodes = predicting
    ? []
    : [...document.querySelectorAll('#tree .node')].filter((node) => !node.closest('li').hidden);
  if (nodes.length) {
    const treeBox = document.getElementById('treeBox');
    const scroller = getComputedStyle(treeBox).overflowY === 'visible' ? treeBox.parentElement : treeBox;
    if (scroller.clientHeight < 30) faults.push(`the tree's box is ${scroller.clientHeight} px high`);
    for (const node of nodes) {
      const size = parseFloat(getComputedStyle(node).fontSize);
      if (node.getClientRects().length === 0) faults.push(`the tree's node '${node.textContent}' is not shown`);
      else if (size < 18 - 1e-6) faults.push(`the tree's node '${node.textContent}' is ${size.toFixed(1)} px`);
    }
    const litNode = document.querySelector('#tree .node.lit');
    if (litNode) wholeIn(litNode, scroller, `the tree's node '${litNode.textContent}'`);
  }

  // Every text on show, at its size on the screen: an SVG text scaled as its picture is.
  const walker = document.createTreeWalker(document.body, window.NodeFilter.SHOW_TEXT);
  let texts = 0;
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.textContent.trim() === '') continue;
    const parent = node.parentElement;
    if (parent.closest('script, style')) continue;
    range.selectNodeContents(node);
    const shown = [...range.getClientRects()].some((r) => r.width > 0 && r.height > 0);
    if (!shown || getComputedStyle(parent).visibility !== 'visible') continue;
    const svg = parent.ownerSVGElement;
    const scale = svg ? svg.getScreenCTM().a : 1;
    const size = parseFloat(getComputedStyle(parent).fontSize) * scale;
    texts++;
    if (size < 18 - 1e-6) faults.push(`'${node.textContent.trim().slice(0, 40)}' is ${size.toFixed(1)} px`);
  }
  if (texts < 50) faults.push(`only ${texts} texts on show`);

  // No two controls on show overlap, each seen where its scrolling boxes let it be seen:
  // every one can be read and reached.
  const seen = (e) => {
    let r = e.getBoundingClientRect();
    for (let clip = e.parentElement; clip && r; clip = clip.parentElement) {
      if (getComputedStyle(clip).overflow === 'visible') continue;
      const b = clip.getBoundingClientRect();
      const [left, top] = [Math.max(r.left, b.left), Math.max(r.top, b.top)];
      const [right, bottom] = [Math.min(r.right, b.right), Math.min(r.bottom, b.bottom)];
      r = right - left > 1 && bottom - top > 1 ? { left, top, right, bottom } : null;
    }
    return r;
  };
  const controls = [...document.querySelectorAll('a, button, label, select, input')]
    .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility === 'visible')
    .map((e) => ({ e, r: seen(e) }))
    .filter(({ r }) => r);
  const named = (e) => e.textContent.trim().slice(0, 30) || e.id || e.tagName;
  for (let a = 0; a < controls.length; a++)
    for (let b = a + 1; b < controls.length; b++) {
      const [x, y] = [controls[a], controls[b]];
      if (x.e.contains(y.e) || y.e.contains(x.e)) continue;
      const apart =
        x.r.right <= y.r.left + 0.5 ||
        y.r.right <= x.r.left + 0.5 ||
        x.r.bottom <= y.r.top + 0.5 ||
        y.r.bottom <= x.r.top + 0.5;
      if (!apart) faults.push(`the controls '${named(x.e)}' and '${named(y.e)}' overlap`);
    }

  // The picture's texts: none overlaps another, and each value under its own bar.
  const boxes = [...document.querySelectorAll('#bars text')]
    .filter((t) => t.textContent !== '' && getComputedStyle(t).display !== 'none')
    .map((t) => ({ text: t.textContent, r: t.getBoundingClientRect() }));
  for (let a = 0; a < boxes.length; a++)
    for (let b = a + 1; b < boxes.length; b++) {
      const [p, q] = [boxes[a].r, boxes[b].r];
      const apart =
        p.right <= q.left + 0.5 || q.right <= p.left + 0.5 || p.bottom <= q.top + 0.5 || q.bottom <= p.top + 0.5;
      if (!apart) faults.push(`'${boxes[a].text}' and '${boxes[b].text}' overlap`);
    }
  const values = document.getElementById('array').textContent.split(' ');
  const bars = [...document.querySelectorAll('#bars rect.bar')];
  let written = 0;
  document.querySelectorAll('#bars text.value').forEach((label, k) => {
    if (label.textContent === '') return;
    written++;
    const bar = bars[k].getBoundingClientRect();
    const r = label.getBoundingClientRect();
    if (label.textContent !== values[k])
      faults.push(`the label under bar ${k} reads ${label.textContent}, not ${values[k]}`);
    // Centred under its bar; or, at either end of the row, against the picture's edge,
    // over its bar.
    const edge = document.getElementById('bars').getBoundingClientRect();
    const centred = Math.abs((r.left + r.right) / 2 - (bar.left + bar.right) / 2) <= 1;
    const atEdge =
      (k === 0 && Math.abs(r.left - edge.left) <= 1) || (k === bars.length - 1 && Math.abs(r.right - edge.right) <= 1);
    if (!centred && !(atEdge && r.left <= bar.right && r.right >= bar.left))
      faults.push(`label ${k} is not under its bar`);
  });
  // At the input, where every place holds an element, values that do not fit under
  // every bar are thinned, not left out: at least one at every k-th place, k the first of
  // 1, 2, 5, 10 ... whose k places hold the widest value with room to spare.
  if (document.getElementById('first').disabled && bars.length > 1) {
    const probe = document.createElementNS('http://www.w3.org/2000/svg', 'text');
    probe.setAttribute('class', 'value');
    document.getElementById('bars').append(probe);
    probe.textContent = values.reduce((a, b) => (b.length > a.length ? b : a));
    const widest = probe.getBoundingClientRect().width;
    probe.remove();
    const slot = bars[1].getBoundingClientRect().left - bars[0].getBoundingClientRect().left;
    const k = [1, 2, 5, 10, 20, 50, 100].find((s) => s * slot >= widest + 6) ?? 200;
    if (written < Math.floor(values.length / k))
      faults.push(`${written} of ${values.length} values written, at ${slot.toFixed(1)} px a place`);
  }
  return faults;
}

// Every position from the one on show to the last (or `most` of them) by Step forward,
// each screen's faults.
function walk(check, most = Infinity) {
  const forward = document.getElementById('forward');
  const faults = [];
  let positions = 0;
  for (;;) {
    positions++;
    const where = document.getElementById('position').textContent;
    for (const f of check()) if (faults.length < 20) faults.push(`${where}: ${f}`);
    if (forward.disabled || positions >= most) break;
    forward.click();
  }
  return { positions, faults };
}
const walked = (page, most = Infinity) => page.evaluate(`(${walk})(${faultsOfScreen}, ${most})`);

for (const sort of sortNames) {
  test(`Large at 1024 x 768, every step and operation in English and French: one screen, no text under 18 px, no label over another: ${sort}`, async () => {
    for (const trace of traces) {
      for (const [code, texts] of [
        ['en', en],
        ['fr', fr],
      ]) {
        const what = `${trace.count} values, ${code}`;
        const page = await openPage(browser, `?lang=${code}&${traceOf(sort, trace)}&large=1`, screen);
        const array = (await page.locator('#array').textContent()).split(' ').map(Number);
        const rows = oracle(sort, array);
        // By call: the input, each step, the sorted array.
        const byCall = await walked(page);
        assert.deepEqual(byCall.faults, [], `${what}, by call`);
        assert.equal(byCall.positions, rows.length, `${what}: the steps walked`);
        // By operation, from the beginning: each step's beginning and each of its
        // operations, the input and the sorted array.
        await page.getByLabel(said(texts, 'pageByOperation'), { exact: true }).check();
        await page.getByRole('button', { name: said(texts, 'pageFirst') }).click();
        const byOps = await walked(page);
        assert.deepEqual(byOps.faults, [], `${what}, by operation`);
        if (trace.count <= 16) {
          const steps = nativeSteps(sort, array);
          const operations = steps.reduce((sum, s) => sum + s.operations.length, 0);
          assert.equal(byOps.positions, operations + steps.length + 2, `${what}: the positions walked`);
        } else {
          assert.ok(byOps.positions > 2 * rows.length, `${what}: ${byOps.positions} positions walked`);
        }
        await page.close();
      }
    }
    // More values than a class reads: the values thinned, two pointers side by side
    // staggered, the page still one screen; 60 positions from the input, and 60 from the
    // middle of the trace.
    for (const many of [64, 256]) {
      for (const from of ['step=0&op=0', `step=${many / 2}&op=0`]) {
        const page = await openPage(browser, `?sort=${sort}&shape=random&count=${many}&seed=7&${from}&large=1`, screen);
        const { positions, faults } = await walked(page, 60);
        assert.deepEqual(faults, [], `${many} values from ${from}`);
        assert.equal(positions, 60, `${many} values from ${from}: positions walked`);
        await page.close();
      }
    }
  });
}

// A projector's other screens, and Predict's question under the picture: the first
// partition, merge or pass of each sort and its operations, in both languages.
test('Large at 1024 x 768, 1280 x 800 and 1920 x 1080, with and without Predict: the picture half the screen, the pseudo-code whole, no text under 18 px', async () => {
  for (const size of [screen, { width: 1280, height: 800, ...still }, { width: 1920, height: 1080, ...still }])
    for (const sort of sortNames)
      for (const code of ['en', 'fr'])
        for (const predict of ['', '&predict=1']) {
          const query = `?lang=${code}&${traceOf(sort)}&step=1&op=0&large=1${predict}`;
          const page = await openPage(browser, query, size);
          if (predict) assert.ok(await page.locator('#askKinds label').first().isVisible(), `${query}: asked`);
          const { faults } = await walked(page, 12);
          assert.deepEqual(faults, [], `${size.width} x ${size.height}, ${query}`);
          await page.close();
        }
});

// Thinned, the values are written at every k-th place from A[0]: at every count of
// values a projector is given, A[0]'s is written, its first digit at the picture's left
// edge at the latest, and, where the last place is one of them, A[n - 1]'s.
test('Large, 1 to 256 values at three screens: A[0] is written under its bar, and so is A[n - 1] where its place is labelled', async () => {
  for (const size of [screen, { width: 1280, height: 800, ...still }, { width: 1920, height: 1080, ...still }]) {
    const page = await openPage(browser, '?large=1', size);
    const faults = await page.evaluate(() => {
      const found = [];
      for (let n = 1; n <= 256; n++) {
        // Two and three digits, the widest at both ends.
        const values = Array.from({ length: n }, (_, k) => (k === 0 ? 590 : k === n - 1 ? 701 : (k * 37) % 1000));
        document.getElementById('values').value = values.join(' ');
        document.getElementById('input').requestSubmit();
        const svg = document.getElementById('bars').getBoundingClientRect();
        const bars = [...document.querySelectorAll('#bars rect.bar')].map((b) => b.getBoundingClientRect());
        const labels = [...document.querySelectorAll('#bars text.value')];
        if (bars.length !== n) found.push(`${n} values: ${bars.length} bars`);
        const written = (k) => {
          const r = labels[k].getBoundingClientRect();
          return (
            labels[k].textContent === String(values[k]) &&
            r.left >= svg.left - 0.5 &&
            r.right <= svg.right + 0.5 &&
            r.left <= bars[k].right &&
            r.right >= bars[k].left
          );
        };
        if (!written(0)) found.push(`${n} values: A[0] reads '${labels[0].textContent}'`);
        // The stride of the values written: the distance from A[0] to the next one.
        const next = labels.findIndex((t, k) => k > 0 && t.textContent !== '');
        if (n > 1 && next > 0 && (n - 1) % next === 0 && !written(n - 1))
          found.push(`${n} values: A[${n - 1}] reads '${labels[n - 1].textContent}'`);
        // Pushed in from the edge, an end's value stays clear of the next one written.
        const shown = labels.filter((t) => t.textContent !== '').map((t) => t.getBoundingClientRect());
        for (const [a, b] of [shown.slice(0, 2), shown.slice(-2)])
          if (b && a !== b && a.right > b.left) found.push(`${n} values: an end's value meets the next`);
      }
      return found;
    });
    assert.deepEqual(faults.slice(0, 10), [], `${size.width} x ${size.height}`);
    await page.close();
  }
});

test('large=1 is restored from the address and kept in the link; the choice sets it, in both languages', async () => {
  const query = `?sort=fusion&code=${codeUnderTest}&values=3,2,8,4,1,6,7,5&step=7&op=3`;
  const page = await openPage(browser, `${query}&large=1`, screen);
  const large = page.getByLabel(said(en, 'pageLarge'), { exact: true });
  assert.ok(await large.isChecked(), 'checked from the address');
  assert.deepEqual(await page.evaluate(faultsOfScreen), []);
  const link = () => page.locator('#link').getAttribute('href');
  assert.equal(await link(), `${query}&large=1`);
  await large.uncheck();
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains('large')), false);
  assert.equal(await link(), query);
  // Turned on where the lit line is far down the file: the listing's box brings it into
  // view, at its new size.
  await page.goto(page.url().replace(/\?.*/, '?sort=fusion&shape=random&count=24&seed=2026&step=23&op=36'));
  await page.locator('#array:not(:empty)').waitFor();
  await large.check();
  assert.deepEqual(await page.evaluate(faultsOfScreen), []);
  const kept = await link();
  assert.ok(kept.endsWith('&large=1'), kept);
  // The link opens the page Large again.
  await page.goto(page.url().replace(/\?.*/, kept));
  await page.locator('#array:not(:empty)').waitFor();
  assert.ok(await large.isChecked(), 'checked from the link');
  await page.close();

  // In French, by its French name; and an address's large that is neither 1 nor 0 refused.
  const french = await openPage(browser, '?lang=fr&sort=rapide&step=1&large=2', screen);
  const grand = french.getByLabel(said(fr, 'pageLarge'), { exact: true });
  assert.equal(await grand.isChecked(), false);
  assert.ok((await french.getByRole('alert').textContent()).includes(said(fr, 'pageNotLarge')));
  await grand.check();
  assert.ok((await french.locator('#link').getAttribute('href')).endsWith('&large=1'));
  assert.deepEqual(await french.evaluate(faultsOfScreen), []);
  await french.close();
});

// Large in the states a class meets it: by call, a partition and a merge half-way, the
// key lifted, coloured by identity, in French.
const states = [
  ['by call, a merge', `?${traceOf('fusion')}&step=20&large=1`],
  ['a partition half-way', `?${traceOf('rapide')}&step=1&op=20&large=1`],
  ['a merge half-way, coloured by identity', `?${traceOf('fusion')}&step=23&op=36&large=1`, 'identity'],
  ['the key lifted, in French', `?lang=fr&${traceOf('insertion')}&step=9&op=4&large=1`],
];
for (const scheme of ['light', 'dark']) {
  test(`axe-core finds no violation in Large, ${scheme} scheme`, async () => {
    for (const [name, query, identity] of states) {
      const page = await openPage(browser, query, { ...screen, scheme });
      if (identity) await page.locator('#identity').check();
      assert.deepEqual(await axeViolations(page), [], name);
      await page.close();
    }
  });
}
