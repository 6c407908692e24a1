// oracle.test.mjs - every step the page shows is the row of the native tris_trace --data
// on the same values, read through the controls and through the address.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { drawn, expectedStep, launch, openPage, oracle, readEverySort, readStep, ready } from './helpers.mjs';
import { sortNames } from './module.mjs';

const longMin = -2147483648; // long is 32 bits on wasm32
const longMax = 2147483647;

// The inputs: the sample, random values of every length from 1 to 64, and larger ones
// of the shapes that matter.
function inputs() {
  const next = drawn(2026);
  const random = (n, keys) => Array.from({ length: n }, () => (keys ? next() % keys : next() | 0));
  const list = [['sample', [3, 2, 8, 4, 1, 6, 7, 5]]];
  for (let n = 1; n <= 64; n++) list.push([`random ${n}`, random(n)]);
  const extremes = [longMin, longMin + 1, -1, 0, 1, longMax - 1, longMax];
  list.push(
    ['few distinct 100', random(100, 5)],
    ['descending 200', Array.from({ length: 200 }, (_, k) => 200 - k)],
    ['all equal 256', Array(256).fill(7)],
    ['extremes of long 64', Array.from({ length: 64 }, () => extremes[next() % extremes.length])],
    ['random 256', random(256)],
  );
  return list;
}

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

for (const sort of sortNames) {
  test(`each step, stepped through by the controls, is the native trace's row: ${sort}`, async () => {
    const page = await openPage(browser);
    for (const [name, values] of inputs()) {
      const steps = (await readEverySort(page, values, [sort]))[sort];
      const rows = oracle(sort, values);
      assert.equal(steps.length, rows.length, `${sort} on ${name}: number of steps`);
      rows.forEach((row, k) => assert.deepEqual(steps[k], expectedStep(sort, row), `${sort} on ${name}, step ${k}`));
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test(`each step opened by its address is the native trace's row: ${sort}`, async () => {
    const page = await openPage(browser);
    const base = page.url().split('?')[0];
    const some = inputs().filter(([name]) => /sample|random (1|2|7|33|64|256)$|extremes|equal/.test(name));
    for (const [name, values] of some) {
      const rows = oracle(sort, values);
      const last = rows.length - 1;
      const steps = name === 'sample' ? rows.map((_, k) => k) : [0, 1, Math.floor(last / 2), last];
      for (const k of new Set(steps.filter((s) => s <= last))) {
        await page.goto(`${base}?sort=${sort}&values=${values.join(',')}&step=${k}`);
        await ready(page);
        assert.deepEqual(await readStep(page), expectedStep(sort, rows[k]), `${sort} on ${name}, step ${k}`);
        assert.equal(new URL(page.url()).searchParams.get('step'), String(k));
      }
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}
