// outline.test.mjs - the tree of calls as an outline beyond 30 values: at 100 and 256
// random values of each sort that recurses (its tree read from the native description),
// at a desk and in Large, every step has its node, one node is lit and whole in view in
// the box that scrolls the outline (never the page), at each position stepped through;
// and a node far down goes to its step, lit.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch, openPage, oracle } from './helpers.mjs';
import { sortNames } from './module.mjs';
import { trees } from './tree.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// The outline's state on show: the steps its nodes go to, and each fault of the lit node.
function readOutline() {
  const box = document.getElementById('treeBox');
  const scroller = getComputedStyle(box).overflowY === 'visible' ? box.parentElement : box;
  const top = scroller.getBoundingClientRect().top + scroller.clientTop;
  const left = scroller.getBoundingClientRect().left + scroller.clientLeft;
  const lit = [...document.querySelectorAll('#tree .node.lit')];
  const faults = [];
  if (lit.length !== 1) faults.push(`${lit.length} nodes lit`);
  for (const node of lit) {
    const r = node.getBoundingClientRect();
    if (r.height === 0 || r.top < top - 0.5 || r.bottom > top + scroller.clientHeight + 0.5)
      faults.push(`the lit node '${node.textContent}' is out of view: ${r.top}..${r.bottom}`);
    if (r.left < left - 0.5 || r.right > left + scroller.clientWidth + 0.5)
      faults.push(`the lit node '${node.textContent}' is out of view sideways: ${r.left}..${r.right}`);
  }
  const root = document.documentElement;
  if (root.classList.contains('large') && root.scrollHeight > window.innerHeight) faults.push('the page scrolls');
  return {
    steps: [...document.querySelectorAll('#tree .node')].map((node) => Number(node.dataset.step)),
    scrolls: scroller.scrollHeight > scroller.clientHeight,
    faults,
  };
}

// Each sort whose tree has nodes: those that recurse.
for (const sort of sortNames.filter((name) => trees[name].nodes.length > 0))
  test(`the outline of ${sort} at 100 and 256 values, at a desk and in Large`, async () => {
    for (const count of [100, 256])
      for (const [size, large] of [
        [{ width: 1280, height: 800 }, ''],
        [{ width: 1024, height: 768 }, '&large=1'],
      ]) {
        const what = `${count} values${large}`;
        const trace = `sort=${sort}&shape=random&count=${count}&seed=5`;
        const page = await openPage(browser, `?${trace}&step=${Math.floor(count / 3)}${large}`, size);
        const values = (await page.locator('#values').inputValue()).split(' ').map(Number);
        const rows = oracle(sort, values);
        const start = await page.evaluate(readOutline);
        // A node for every step between the input and the sorted array.
        const steps = new Set(start.steps);
        for (let step = 1; step < rows.length - 1; step++)
          assert.ok(steps.has(step), `${what}: no node for step ${step}`);
        assert.ok(start.scrolls, `${what}: the outline scrolls in its box`);
        // Twenty positions on by operation, the lit node in view at each.
        const faults = await page.evaluate((read) => {
          const found = [...(0, eval)(`(${read})`)().faults];
          document.getElementById('byOps').click();
          for (let k = 0; k < 20; k++) {
            document.getElementById('forward').click();
            for (const f of (0, eval)(`(${read})`)().faults) found.push(`${k + 1} on: ${f}`);
          }
          return found;
        }, readOutline.toString());
        assert.deepEqual(faults, [], what);
        // By call, where every node is on show, a node far down the outline goes to its
        // step, lit and brought into view.
        await page.locator('#byCalls').check();
        const far = Math.max(...start.steps.filter((step) => step < rows.length - 1));
        await page.locator(`#tree .node[data-step="${far}"]`).first().click();
        const position = await page.locator('#position').textContent();
        assert.ok(position.startsWith(`Step ${far} of ${rows.length - 1}`), `${what}: ${position}, not step ${far}`);
        assert.deepEqual((await page.evaluate(readOutline)).faults, [], `${what}: after the click`);
        assert.deepEqual(page.errors, [], what);
        await page.close();
      }
  });
