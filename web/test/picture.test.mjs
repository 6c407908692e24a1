// picture.test.mjs - what a learner sees of each step, read from the picture as drawn:
// each bar's value worked back from its extent against the zero line, its role, the
// marked bar, a merge's brackets and thin row, the labels under the bars, the detail,
// the legend and the counts; all derived from the native tris_trace's rows.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { checkPicture, drawn, launch, openPage, oracle, readEverySort } from './helpers.mjs';

const sorts = ['insertion', 'rapide', 'fusion'];

// Inputs that show each part of the picture: the sample; short random values of both
// signs; a small pivot under a tall bar; long values whose labels cannot all fit;
// values all equal; two keys; at 1280 px, 128 values of 10 px a bar.
function inputs() {
  const next = drawn(16);
  const random = (n, size) => Array.from({ length: n }, () => (next() % (2 * size + 1)) - size);
  return [
    ['sample', [3, 2, 8, 4, 1, 6, 7, 5]],
    ['one value', [42]],
    ['two values', [9, -9]],
    ['random 5 of both signs', random(5, 50)],
    ['random 13 of both signs', random(13, 1000)],
    ['random 33', random(33, 99)],
    ['a small pivot', [91, 40, 77, 12, 60, 2]],
    ['all negative', [-3, -9, -1, -4]],
    ['30 values near the ends of long', Array.from({ length: 30 }, (_, k) => (k % 2 ? 2147483647 - k : -2147483648 + k))],
    ['all equal 20', Array(20).fill(5)],
    ['zeros and ones', Array.from({ length: 24 }, () => next() % 2)],
  ];
}

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

for (const width of [1280, 360]) {
  test(`at ${width} px, each step's picture and words are its native row's`, async () => {
    const page = await openPage(browser, '', { width });
    const list = width === 1280 ? [...inputs(), ['random 128', Array.from({ length: 128 }, drawn(7)).map((v) => v | 0)]] : inputs();
    for (const [name, values] of list) {
      const bySort = await readEverySort(page, values, sorts, { picture: true });
      for (const sort of sorts) {
        const rows = oracle(sort, values);
        const steps = bySort[sort];
        assert.equal(steps.length, rows.length, `${sort} on ${name}: number of steps`);
        const seen = {};
        steps.forEach((shown, k) => checkPicture(assert, sort, rows, k, shown, seen, `${sort} on ${name} at ${width} px, step ${k}`));
      }
    }
    assert.deepEqual(page.errors, []);
  });
}

test('labels: each value under its bar when they fit, and where values are long only those that fit', async () => {
  const page = await openPage(browser, '?sort=rapide&values=3,2,8,4,1,6,7,5');
  const labels = await page.locator('#bars text.value').allTextContents();
  assert.deepEqual(labels, ['3', '2', '8', '4', '1', '6', '7', '5']);
  // 30 values of 11 characters at 1280 px: about 37 px a bar, for some 80 px of text.
  const long = Array.from({ length: 30 }, (_, k) => -2147483648 + k);
  await page.goto(`${page.url().split('?')[0]}?values=${long.join(',')}`);
  await page.locator('#array:not(:empty)').waitFor();
  const boxes = await page.locator('#bars text.value').evaluateAll((ts) => ts.filter((t) => t.textContent).map((t) => t.getBBox()).map((b) => [b.x, b.x + b.width]));
  for (let k = 1; k < boxes.length; k++) assert.ok(boxes[k][0] >= boxes[k - 1][1], `labels ${k - 1} and ${k} overlap`);
});
