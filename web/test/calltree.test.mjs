// calltree.test.mjs - the tree of calls drawn, read from its geometry as a learner sees
// it: each call's segment spans its range of the native calls (tris_trace --ops) or rows
// (--data, at 256 values), lies below the call it came from and overlaps no segment of
// its own row; the placed pivots are marked where the native partitions put them; its
// states are the outline's at every position; the whole tree fits its box at 256 values,
// at 1280 and 360 px; the wheel, the keys and a drag zoom and pan it; a click or Enter on
// a node goes to the node's step; a pinch and a finger zoom and pan it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { codedPage, launch, openPage, oracle, pageUrl, ready, said } from './helpers.mjs';
import { en, expectedTree, inputs, random, trees } from './tree.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// The picture as drawn: its box and view, and each node's segment and pivot in pixels
// from the picture's left and top, its state, where it sends, whether it is shown; and
// the outline's nodes, whose states the picture draws.
function readCallTree() {
  const svg = document.getElementById('callTree');
  const box = svg.getBoundingClientRect();
  const within = (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left - box.left, right: r.right - box.left, top: r.top - box.top, bottom: r.bottom - box.top };
  };
  const nodes = [...svg.querySelectorAll('g.call')].map((g) => {
    const pivot = g.querySelector('.pivot');
    return {
      node: Number(g.dataset.node),
      state: [...g.classList].find((c) => ['todo', 'open', 'lit', 'done'].includes(c)),
      shown: getComputedStyle(g).display !== 'none',
      step: Number(g.dataset.step),
      label: g.getAttribute('aria-label'),
      ...within(g.querySelector('.segment')),
      pivot: pivot && getComputedStyle(pivot).display !== 'none' ? within(pivot) : null,
    };
  });
  const outline = [...document.querySelectorAll('#tree button.node')].map((b) => ({
    state: b.className.replace('node ', ''),
    shown: !b.closest('li').hidden,
    step: Number(b.dataset.step),
    label: b.textContent,
  }));
  return {
    width: box.width,
    height: box.height,
    inPage: box.left >= 0 && box.right <= document.documentElement.clientWidth,
    hidden: document.getElementById('treePicture').hidden,
    view: svg.getAttribute('viewBox').split(' ').map(Number),
    nodes,
    outline,
    position: document.getElementById('position').textContent,
  };
}
const read = (page) => page.evaluate(readCallTree);

// The index at a pixel of the picture that shows n places whole.
const indexAt = (x, width, n) => (x / width) * n;
const near = (a, b) => Math.abs(a - b) < 0.02;

// The drawing is the classic diagram: every segment below the one of the call it was
// made from, and no two segments of a row overlapping.
function checkDiagram(shown, parents, what) {
  shown.nodes.forEach((node, k) => {
    if (parents[k] >= 0)
      assert.ok(node.top > shown.nodes[parents[k]].top, `${what}: node ${k} below the call it came from`);
  });
  for (const a of shown.nodes) {
    for (const b of shown.nodes) {
      if (a === b || a.bottom <= b.top + 0.01 || b.bottom <= a.top + 0.01) continue;
      assert.ok(a.right <= b.left + 0.01 || b.right <= a.left + 0.01, `${what}: nodes ${a.node} and ${b.node} overlap`);
    }
  }
}
// The rows drawn: the segments' distinct tops.
const rowsDrawn = (shown) => new Set(shown.nodes.map((node) => node.top.toFixed(2))).size;
// The sorts whose calls nest, whose tree the page draws, and the others (tree.mjs).
const drawing = Object.keys(trees).filter((sort) => trees[sort].nodes.length > 0);
const flat = Object.keys(trees).filter((sort) => !drawing.includes(sort));

for (const sort of drawing) {
  test(`the drawn tree of the sort ${sort}: ranges, pivots and states of the native calls`, async () => {
    const want = trees[sort];
    const page = await openPage(browser, `?sort=${sort}&step=0`);
    for (const values of inputs.filter((v) => v.length > 1)) {
      const what = `${sort} of ${values.join(' ')}`;
      const { nodes, rows } = expectedTree(sort, values);
      const n = values.length;
      const base = `${page.url().split('?')[0]}?sort=${sort}&values=${values.join(',')}`;
      await page.goto(`${base}&step=${rows.length - 1}`);
      await page.locator('#array:not(:empty)').waitFor();
      const end = await read(page);
      assert.equal(end.nodes.length, nodes.length, `${what}: a segment per node`);
      end.nodes.forEach((node, k) => {
        const [first, past] = nodes[k].args.split(', ').map(Number);
        const where = `${what}: ${nodes[k].words}`;
        if (past > first) {
          assert.ok(near(indexAt(node.left, end.width, n), first), `${where}: starts at ${first}`);
          assert.ok(near(indexAt(node.right, end.width, n), past), `${where}: ends before ${past}`);
        } else {
          const [a, b] = [indexAt(node.left, end.width, n), indexAt(node.right, end.width, n)];
          assert.ok(a <= first + 0.01 && first <= b + 0.01 && b - a < 0.5, `${where}: a tick at ${first}`);
        }
        assert.equal(node.state, 'done', `${where}: returned at the end`);
        // A placed pivot, dark in its final place, inside its partition's segment.
        if (nodes[k].routine === want.pivots) {
          assert.ok(node.pivot, `${where}: its pivot shown`);
          assert.ok(near(indexAt(node.pivot.left, end.width, n), nodes[k].result), `${where}: the pivot's place`);
          assert.ok(node.pivot.top >= node.top - 0.01 && node.pivot.bottom <= node.bottom + 0.01, where);
        } else assert.equal(node.pivot, null, `${where}: no pivot`);
      });
      // A node's parent in the picture: the node call open around it.
      const parents = nodes.map((node) =>
        nodes.findLastIndex((up) => up.at < node.at && up.end > node.at && up.c !== node.c),
      );
      checkDiagram(end, parents, what);

      // At every position by operation, the outline's states: lit, open, returned or not
      // begun, and hidden where the outline hides them.
      await page.goto(`${base}&step=0&op=0`);
      await page.locator('#array:not(:empty)').waitFor();
      for (let at = 0; ; at++) {
        const shown = await read(page);
        assert.deepEqual(
          shown.nodes.map(({ state, shown: s, step, label }) => ({ state, shown: s, step, label })),
          shown.outline,
          `${what}, ${shown.position}: the outline's states`,
        );
        // A pivot is drawn where the outline names it.
        assert.deepEqual(
          shown.nodes.map((node) => node.pivot !== null),
          shown.outline.map((node) => / -> \d+: pivot -?\d+/.test(node.label)),
          `${what}, ${shown.position}: the pivots drawn`,
        );
        if (!(await page.locator('#forward').isEnabled())) break;
        await page.locator('#forward').click();
      }
    }
    assert.deepEqual(page.errors, []);
  });
}

for (const sort of flat) {
  test(`the sort ${sort}, which makes no recursive call, draws no tree`, async () => {
    const page = await openPage(browser, `?sort=${sort}&step=0`);
    const shown = await read(page);
    assert.ok(shown.hidden);
    assert.equal(await page.locator('#treePicture').isVisible(), false);
    await page.close();
  });
}

// 256 values, the page's most: the tree's shape, every node in the box, and the
// partitions and merges of the native rows.
const ascending = Array.from({ length: 256 }, (_, k) => k + 1);
const mixed = random(7, 256, 100000);
const large = [
  ['rapide', ascending, (rows) => rows >= 200, 'lopsided: a row per partition'],
  ['rapide', mixed, (rows) => rows <= 40, 'bushy'],
  ['fusion', mixed, (rows) => rows === 9, 'perfect: log2 256 + 1 rows'],
];
for (const width of [1280, 360]) {
  test(`the trees of 256 values fit their box at ${width} px, zoom and pan`, async () => {
    for (const [sort, values, shape, expected] of large) {
      const what = `${sort} of 256 values at ${width} px`;
      const rows = oracle(sort, values);
      const page = await openPage(browser, `?sort=${sort}&values=${values.join(',')}&step=${rows.length - 1}`, {
        width,
      });
      const whole = await read(page);
      assert.ok(whole.inPage, `${what}: the picture within the page`);
      for (const node of whole.nodes) {
        assert.ok(
          node.left >= -0.01 &&
            node.right <= whole.width + 0.01 &&
            node.top >= -0.01 &&
            node.bottom <= whole.height + 0.01,
          `${what}: node ${node.node} in the box`,
        );
      }
      assert.ok(shape(rowsDrawn(whole)), `${what}: ${rowsDrawn(whole)} rows, not ${expected}`);
      // The steps' calls, each a segment of its range: the native rows' partitions, or
      // the ranges of their merges.
      const ranges = (list) => list.map(([a, b]) => `${a}-${b}`).sort();
      const native = rows.slice(1, -1).map((row) => {
        const numbers = row.label.split(' -> ')[0].split(' ').map(Number);
        return [numbers[0], numbers.at(-1)];
      });
      // The steps' own calls, where the tree draws them (partition's); else the calls
      // that nest, of two places or more, each of which ends in its step (a merge).
      const { pivots, nests } = trees[sort];
      const drawnRanges = whole.nodes
        .filter((node) => node.label.startsWith(`${pivots ?? nests}(`))
        .map((node) => [indexAt(node.left, whole.width, 256), indexAt(node.right, whole.width, 256)])
        .filter(([a, b]) => pivots !== null || b - a > 1.5)
        .map(([a, b]) => [Math.round(a), Math.round(b)]);
      assert.deepEqual(ranges(drawnRanges), ranges(native), `${what}: the ranges of the native rows`);

      // Zoomed in by the keys, about the middle; panned; then the whole tree again.
      await page.locator('#callTree g.call').first().focus();
      const fit = whole.view;
      await page.keyboard.press('+');
      const zoomed = (await read(page)).view;
      assert.ok(near(zoomed[2], fit[2] / 1.25) && near(zoomed[3], fit[3] / 1.25), `${what}: + zooms in`);
      await page.keyboard.press('+');
      await page.keyboard.press('ArrowRight');
      const panned = (await read(page)).view;
      assert.ok(panned[0] > zoomed[0], `${what}: the right arrow pans right`);
      await page.keyboard.press('-');
      assert.ok((await read(page)).view[2] > panned[2], `${what}: - zooms out`);
      await page.keyboard.press('0');
      assert.deepEqual((await read(page)).view, fit, `${what}: 0 shows the whole tree`);

      // A drag along a node is no click on it.
      const root = await page.locator('#callTree g.call').first().boundingBox();
      const atEnd = (await read(page)).position;
      await page.mouse.move(root.x + root.width / 2, root.y + root.height / 2);
      await page.mouse.down();
      await page.mouse.move(root.x + root.width / 2 - 30, root.y + root.height / 2, { steps: 3 });
      await page.mouse.up();
      assert.equal((await read(page)).position, atEnd, `${what}: a drag along a node is no click`);

      // The wheel zooms about the pointer: the index under it stays where it is.
      const svg = await page.locator('#callTree').boundingBox();
      const [px, py] = [svg.x + svg.width * 0.3, svg.y + svg.height * 0.6];
      const pointed = (view) => view[0] + 0.3 * view[2];
      await page.mouse.move(px, py);
      await page.mouse.wheel(0, -100);
      const wheeled = (await read(page)).view;
      assert.ok(wheeled[2] < fit[2], `${what}: the wheel zooms in`);
      // (The mouse is at a whole pixel: half an index apart at 360 px.)
      assert.ok(Math.abs(pointed(wheeled) - pointed(fit)) < 0.5, `${what}: about the pointer`);
      // A drag pans, and goes to no step.
      const position = (await read(page)).position;
      await page.mouse.down();
      await page.mouse.move(px - 60, py, { steps: 4 });
      await page.mouse.up();
      const dragged = await read(page);
      assert.ok(dragged.view[0] > wheeled[0], `${what}: a drag to the left shows more of the right`);
      assert.equal(dragged.position, position, `${what}: a drag is no click`);
      await page.locator('#treeFit').click();
      assert.deepEqual((await read(page)).view, fit, `${what}: the button shows the whole tree`);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });
}

test('a node of the drawn tree goes to its step, by a click and by Enter, as the outline does', async () => {
  for (const sort of drawing) {
    for (const values of [inputs[0], inputs[6]]) {
      const what = `${sort} of ${values.join(' ')}`;
      const rows = oracle(sort, values);
      const last = rows.length - 1;
      const page = await openPage(browser, `?sort=${sort}&values=${values.join(',')}&step=${last}`);
      const { nodes, outline } = await read(page);
      assert.deepEqual(
        nodes.map((node) => node.step),
        outline.map((node) => node.step),
        `${what}: each node sends where the outline's does`,
      );
      const g = page.locator('#callTree g.call');
      for (let k = 0; k < nodes.length; k++) {
        await page.locator('#first').click();
        await g.nth(k).click();
        assert.equal(
          (await read(page)).position,
          said(en, 'pagePosition', [nodes[k].step, last]),
          `${what}: a click on ${nodes[k].label}`,
        );
        await page.locator('#first').click();
        await g.nth(k).focus();
        await page.keyboard.press('Enter');
        assert.equal(
          (await read(page)).position,
          said(en, 'pagePosition', [nodes[k].step, last]),
          `${what}: Enter on ${nodes[k].label}`,
        );
        assert.equal(await page.evaluate(() => document.activeElement.dataset.node), String(k), `${what}: focus kept`);
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  }
});

// On a phone: two fingers drawn apart zoom about their middle, one finger pans, and
// neither goes to a step: touches sent as the browser's own (its DevTools protocol).
test('a pinch zooms the drawn tree and a finger pans it, on a touch screen', async () => {
  const page = codedPage(await browser.newPage({ hasTouch: true, viewport: { width: 360, height: 740 } }));
  await page.goto(`${pageUrl}?sort=fusion&shape=random&count=256&seed=3&step=255`);
  await ready(page);
  await page.locator('#callTree').scrollIntoViewIfNeeded();
  const box = await page.locator('#callTree').boundingBox();
  const touch = await page.context().newCDPSession(page);
  const send = (type, touchPoints) => touch.send('Input.dispatchTouchEvent', { type, touchPoints });
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  const apart = (d) => [
    { x: x - d, y, id: 1 },
    { x: x + d, y, id: 2 },
  ];
  const whole = await read(page);
  await send('touchStart', apart(20));
  for (const d of [30, 40, 50, 60]) await send('touchMove', apart(d));
  await send('touchEnd', []);
  const pinched = await read(page);
  assert.ok(Math.abs(pinched.view[2] - whole.view[2] / 3) < 1, `three times apart, three times in: ${pinched.view}`);
  assert.ok(Math.abs(pinched.view[0] + pinched.view[2] / 2 - 128) < 2, 'about the middle of the fingers');
  await send('touchStart', [{ x, y, id: 3 }]);
  for (const d of [10, 20, 30, 40]) await send('touchMove', [{ x: x - d, y, id: 3 }]);
  await send('touchEnd', []);
  const panned = await read(page);
  assert.ok(panned.view[0] > pinched.view[0], 'a finger drawn left shows more of the right');
  assert.equal(panned.position, whole.position, 'no step chosen');
  await page.close();
});
