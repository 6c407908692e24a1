// tree-nodes.test.mjs - a node of the tree of calls goes to its step, by a click and by
// Enter, by call and by operation, as the native calls say; the focus stays on it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch, openPage, said } from './helpers.mjs';
import { sortNames } from './module.mjs';
import { en, expectedTree, inputs, trees } from './tree.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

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
