// picture.test.mjs - what a learner sees of each step, read from the picture as drawn:
// each bar's value worked back from its extent against the zero line, its role, the
// marked bar, a merge's brackets and thin row, the labels under the bars, the detail,
// the legend and the counts; all derived from the native tris_trace's rows.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { checkPicture, drawn, launch, numbersOf, openPage, oracle, readEverySort, ready } from './helpers.mjs';
import { sortNames } from './module.mjs';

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
    [
      '30 values near the ends of long',
      Array.from({ length: 30 }, (_, k) => (k % 2 ? 2147483647 - k : -2147483648 + k)),
    ],
    ['all equal 20', Array(20).fill(5)],
    ['zeros and ones', Array.from({ length: 24 }, () => next() % 2)],
  ];
}

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

for (const sort of sortNames) {
  for (const width of [1280, 360]) {
    test(`at ${width} px, each step's picture and words are its native row's: ${sort}`, async () => {
      const page = await openPage(browser, '', { width });
      const list =
        width === 1280
          ? [...inputs(), ['random 128', Array.from({ length: 128 }, drawn(7)).map((v) => v | 0)]]
          : inputs();
      for (const [name, values] of list) {
        const steps = (await readEverySort(page, values, [sort], { picture: true }))[sort];
        const rows = oracle(sort, values);
        assert.equal(steps.length, rows.length, `${sort} on ${name}: number of steps`);
        const seen = {};
        steps.forEach((shown, k) =>
          checkPicture(assert, sort, rows, k, shown, seen, `${sort} on ${name} at ${width} px, step ${k}`),
        );
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
}

test('labels: each value under its bar when they fit, and where values are long only those that fit', async () => {
  const page = await openPage(browser, '?sort=rapide&values=3,2,8,4,1,6,7,5');
  const labels = await page.locator('#bars text.value').allTextContents();
  assert.deepEqual(labels, ['3', '2', '8', '4', '1', '6', '7', '5']);
  // 30 values of 11 characters at 1280 px: about 37 px a bar, for some 80 px of text.
  const long = Array.from({ length: 30 }, (_, k) => -2147483648 + k);
  await page.goto(`${page.url().split('?')[0]}?values=${long.join(',')}`);
  await ready(page);
  const boxes = await page.locator('#bars text.value').evaluateAll((ts) =>
    ts
      .filter((t) => t.textContent)
      .map((t) => t.getBBox())
      .map((b) => [b.x, b.x + b.width]),
  );
  for (let k = 1; k < boxes.length; k++) assert.ok(boxes[k][0] >= boxes[k - 1][1], `labels ${k - 1} and ${k} overlap`);
});

// What a learner reads under the array and the blocks: each index text with its box,
// each block cell's value, and the width a text of the values' font takes.
function readUnder(texts) {
  const svg = document.getElementById('bars');
  const row = (selector) =>
    [...svg.querySelectorAll(selector)].map((t) => {
      const b = t.textContent ? t.getBBox() : null;
      return { text: t.textContent, box: b && { x: b.x, width: b.width, y: b.y } };
    });
  const probe = document.createElementNS('http://www.w3.org/2000/svg', 'text');
  probe.setAttribute('class', 'value');
  svg.append(probe);
  const widths = texts.map((t) => {
    probe.textContent = t;
    return probe.getComputedTextLength();
  });
  probe.remove();
  return {
    width: svg.viewBox.baseVal.width,
    bars: [...svg.querySelectorAll('rect.bar')].map((r) => ({
      x: Number(r.getAttribute('x')),
      width: Number(r.getAttribute('width')),
    })),
    indexes: row('text.index'),
    cellIndexes: row('text.cell-index'),
    cellValues: row('text.cell-value'),
    widths,
  };
}

// A row of index texts: each shown one reads the index of the place it is under
// (`indexOf`), within the picture; none overlaps another; they are evenly spaced and
// as close as their width lets them be (the steps 1, 2, 5, 10 ...), from the first to
// near the last (`spaced`: of one row of indexes, not of two blocks side by side).
function checkIndexes(row, bars, width, indexOf, what, spaced = true) {
  const shown = row.map((t, x) => ({ ...t, x })).filter((t) => t.text !== '');
  assert.ok(shown.length > 0, `${what}: no index shown`);
  const slot = bars.length > 1 ? bars[1].x - bars[0].x : width;
  let last = -Infinity;
  for (const t of shown) {
    assert.equal(t.text, String(indexOf(t.x)), `${what}: the index under place ${t.x}`);
    const middle = t.box.x + t.box.width / 2;
    const bar = bars[t.x];
    // Under its place; the first, if wider than its place, from the picture's edge.
    assert.ok(
      Math.abs(middle - (bar.x + bar.width / 2)) <= 1 || (t.x === 0 && Math.abs(t.box.x) <= 1),
      `${what}: index ${t.text} is not under its place`,
    );
    assert.ok(t.box.x >= -0.5 && t.box.x + t.box.width <= width + 0.5, `${what}: index ${t.text} leaves the picture`);
    assert.ok(t.box.x >= last, `${what}: index ${t.text} overlaps the one before`);
    last = t.box.x + t.box.width;
  }
  if (!spaced) return;
  const named = shown.map((t) => indexOf(t.x));
  const step = named.length > 1 ? named[1] - named[0] : 1;
  named.forEach((k) => assert.equal(k % step, 0, `${what}: indexes ${named}`));
  assert.ok(named.at(-1) >= row.length - 1 - 2 * step, `${what}: indexes ${named} of ${row.length} places`);
  const widest = Math.max(...shown.map((t) => t.box.width));
  assert.ok(
    step === 1 || step * slot <= 2.5 * (widest + 2),
    `${what}: every ${step}th index, of ${widest} px, at ${slot} px a place`,
  );
}

test("indexes under the array and under the blocks ag and ad, and each cell's value, where they fit, at 1280 and 360 px", async () => {
  const next = drawn(22);
  const cases = [
    ['sample', [3, 2, 8, 4, 1, 6, 7, 5]],
    ['random 24', Array.from({ length: 24 }, () => next() % 100)],
    ['random 61 of both signs', Array.from({ length: 61 }, () => (next() % 2001) - 1000)],
    ['random 256', Array.from({ length: 256 }, () => next() % 1000)],
  ];
  for (const width of [1280, 360]) {
    const page = await openPage(browser, '', { width });
    const base = page.url().split('?')[0];
    for (const [name, values] of cases) {
      const rows = oracle('fusion', values);
      // The last merge: the blocks hold the two halves of the array as they were before it.
      const k = rows.length - 2;
      const { first, middle, size } = numbersOf('fusion', rows[k].label);
      const earlier = rows[k - 1].values;
      for (const query of [
        `?sort=fusion&values=${values.join(',')}&step=${k}`,
        `?sort=fusion&values=${values.join(',')}&step=${k}&op=0`,
        `?sort=fusion&values=${values.join(',')}&step=${k}&op=2`,
      ]) {
        await page.goto(base + query);
        await ready(page);
        const what = `${name} at ${width} px, ${query.replace(/values=[^&]*&/, '')}`;
        const copied = query.endsWith('op=2');
        const cellValue = (x) => (x >= first && x < size ? earlier[x] : '');
        const seen = await page.evaluate(`(${readUnder})(${JSON.stringify(values.map((_, x) => cellValue(x)))})`);
        checkIndexes(seen.indexes, seen.bars, seen.width, (x) => x, `${what}, the array`);
        if (!query.includes('op=')) continue;
        checkIndexes(
          seen.cellIndexes.slice(first, middle),
          seen.bars.slice(first, middle),
          seen.width,
          (x) => x,
          `${what}, ag`,
        );
        checkIndexes(
          seen.cellIndexes.slice(middle, size),
          seen.bars.slice(middle, size),
          seen.width,
          (x) => x,
          `${what}, ad`,
        );
        // Both blocks' indexes in one row: none overlaps the other block's.
        checkIndexes(
          seen.cellIndexes,
          seen.bars,
          seen.width,
          (x) => (x < middle ? x - first : x - middle),
          `${what}, the blocks`,
          false,
        );
        const slot = seen.bars.length > 1 ? seen.bars[1].x - seen.bars[0].x : seen.width;
        seen.cellValues.forEach((t, x) => {
          if (!copied || cellValue(x) === '') assert.equal(t.text, '', `${what}: a value under no cell, at ${x}`);
          else if (t.text === '')
            assert.ok(
              seen.widths[x] > slot - 3,
              `${what}: cell value ${cellValue(x)} left out at ${x}, though it fits ${slot} px`,
            );
          else assert.equal(t.text, cellValue(x), `${what}: the value of the cell under ${x}`);
        });
      }
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// The lifted key is drawn on the bars' scale, so that it can be compared with the bars
// it passes: at every operation of an insertion sort that holds it, at a desk, on a
// phone and in Large, on values of both signs, the key's height is that of a bar of its
// value.
test("the lifted key on the bars' own scale, at 1280 and 360 px and in Large", async () => {
  for (const [width, height, large] of [
    [1280, 900, ''],
    [360, 740, ''],
    [1024, 768, '&large=1'],
  ]) {
    const query = `?sort=insertion&values=3,-2,8,4,1,6,-7,5,9&step=1&op=0${large}`;
    const page = await openPage(browser, query, { width, height });
    const { held, faults } = await page.evaluate(() => {
      const found = [];
      let seen = 0;
      const forward = document.getElementById('forward');
      for (;;) {
        const key = document.querySelector('#bars rect.lifted');
        if (key && !key.classList.contains('hidden')) {
          seen++;
          const value = Number(key.nextElementSibling.textContent.match(/-?\d+/)[0]); // its words, 'key 45'
          // The scale of the bars: px per unit, from the tallest bar on show.
          const values = document.getElementById('array').textContent.split(' ').map(Number);
          const bars = [...document.querySelectorAll('#bars rect.bar')];
          let scale = 0;
          bars.forEach((bar, k) => {
            if (bar.dataset.role !== 'hole' && values[k] !== 0)
              scale = Math.max(scale, Number(bar.getAttribute('height')) / Math.abs(values[k]));
          });
          const expected = Math.max(Math.abs(value) * scale, 1.5);
          const drawnHeight = Number(key.getAttribute('height'));
          if (Math.abs(drawnHeight - expected) > 0.5)
            found.push(
              `${document.getElementById('position').textContent}: key ${value} ${drawnHeight} px, not ${expected}`,
            );
        }
        if (forward.disabled) break;
        forward.click();
      }
      return { held: seen, faults: found };
    });
    assert.ok(held > 10, `${width} px: the key held at ${held} positions`);
    assert.deepEqual(faults, [], `${width} px${large}`);
    await page.close();
  }
});
