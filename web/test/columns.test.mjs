// columns.test.mjs - the whole run of thousands of values in columns, as a learner sees it:
// each sort, in the code under test, on every shape the page offers at the most values
// the view takes, ends with the native tris_trace --counts; the columns' heights read
// from the canvas at a stop (played on a clock only the test moves, then stepped back and
// forward) are the module's array there; and a count past the limit is refused in words.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import { code, launch, openPage } from './helpers.mjs';
import { open, sorts, string } from './module.mjs';

// The page's own table of shapes (inputs.js), read inside the page.
/* global shapeEntries */

const most = 4096;
const sample = ['3', '2', '8', '4', '1', '6', '7', '5'];

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// The native counts of a sort on values, read from standard input: { comparisons, moves }.
function nativeCounts(sort, values) {
  const run = spawnSync(process.env.TRIS_TRACE, ['--counts', sort, '-'], {
    input: values.join('\n'),
    encoding: 'utf8',
  });
  assert.equal(run.status, 0, run.stderr);
  return {
    comparisons: Number(/^comparisons +(\d+)/m.exec(run.stdout)[1]),
    moves: Number(/^element moves +(\d+)/m.exec(run.stdout)[1]),
  };
}

// The counts the view shows: "Comparisons: 10 of 15; element moves: 20 of 26.", after
// "Sorted." once the run has ended.
async function shownCounts(page) {
  const text = await page.locator('#columnsCounts').textContent();
  const [comparisons, comparisonsInAll, moves, movesInAll] = text.match(/\d+/g).map(Number);
  return { sorted: text.startsWith('Sorted.'), comparisons, comparisonsInAll, moves, movesInAll };
}

// The view on, on the page's sort: the shape, count and seed put in, then Open.
async function openColumns(page, { shape = 'random', count = most, seed = 1 } = {}) {
  if (!(await page.locator('#columnsOn').isChecked())) await page.locator('#columnsOn').check();
  await page.locator('#columnsShape').selectOption(shape);
  await page.locator('#columnsCount').fill(String(count));
  await page.locator('#columnsSeed').fill(String(seed));
  await page.locator('#columnsOpen').click();
}

// The values of a shape, made by the page's own table of shapes (inputs.js).
const valuesOf = (page, shape, count, seed) =>
  shape === 'sample'
    ? sample
    : page.evaluate(([s, n, k]) => shapeEntries({ shape: s, count: n, seed: k }, []), [shape, count, seed]);

// Each column's height in the canvas's pixels, from the bottom up to its last painted
// pixel, and the position the canvas was drawn at.
const readColumns = (page) =>
  page.evaluate(() => {
    const canvas = document.getElementById('columnsCanvas');
    const { width, height } = canvas;
    const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const heights = [];
    for (let x = 0; x < width; x++) {
      let y = 0;
      while (y < height && pixels[(y * width + x) * 4 + 3] === 0) y++;
      heights.push(height - y);
    }
    return { heights, at: Number(canvas.dataset.at), height };
  });

// The module's array once `at` operations of the sort are made, called directly.
async function moduleArray(sortIndex, values, at) {
  const m = await open();
  const texts = values.map((v) => new TextEncoder().encode(v));
  const room = m.tris_input(
    texts.length,
    texts.reduce((sum, t) => sum + t.length, 0),
  );
  let put = room + 4 * texts.length;
  texts.forEach((t, k) => {
    new DataView(m.memory.buffer).setUint32(room + 4 * k, t.length, true);
    new Uint8Array(m.memory.buffer).set(t, put);
    put += t.length;
  });
  const codes = Array.from({ length: m.tris_code_count() }, (_, c) => string(m, m.tris_code_name(c)));
  m.tris_set_code(codes.indexOf(code));
  assert.equal(string(m, m.tris_columns_open(sortIndex)), null);
  const p = m.tris_columns_at(at);
  return [...new Int32Array(m.memory.buffer, p, values.length)];
}

// The heights the columns' scale gives values, the lowest value one pixel high.
const heightsOf = (values, input, height) => {
  const low = Math.min(...input);
  const span = Math.max(...input) - low + 1;
  return values.map((v) => Math.max(1, Math.round((height * (v - low + 1)) / span)));
};

for (const sort of sorts) {
  test(`${sort.name}: every shape of ${most} values ends with the native counts`, async () => {
    const page = await openPage(browser, `?sort=${sort.name}`);
    const shapes = await page.locator('#columnsShape option').evaluateAll((os) => os.map((o) => o.value));
    assert.ok(shapes.length >= 5, `the shapes offered: ${shapes}`);
    for (const shape of shapes) {
      await openColumns(page, { shape });
      await page.locator('#columnsEnd').click();
      const values = await valuesOf(page, shape, most, 1);
      const expected = nativeCounts(sort.name, values);
      const shown = await shownCounts(page);
      assert.deepEqual(
        shown,
        {
          sorted: true,
          comparisons: expected.comparisons,
          comparisonsInAll: expected.comparisons,
          moves: expected.moves,
          movesInAll: expected.moves,
        },
        `${sort.name} on ${shape}`,
      );
      const drawn = await readColumns(page);
      assert.equal(drawn.heights.length, values.length, `${shape}: a column a value`);
      const sorted = values.map(Number).sort((a, b) => a - b);
      assert.deepEqual(drawn.heights, heightsOf(sorted, values.map(Number), drawn.height), `${shape} sorted`);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test('the columns at a stop of play, and a step back and forward, are the module array', async () => {
  const sort = sorts.find((s) => s.name === 'insertion');
  const page = await openPage(browser, `?sort=${sort.name}`, { clock: true });
  await openColumns(page, { shape: 'random', seed: 7 });
  await page.locator('#columnsSpeed').selectOption({ index: 2 }); // 10,000 a second
  await page.locator('#columnsPlay').click();
  await page.clock.runFor(1500);
  await page.locator('#columnsPlay').click(); // pause
  const values = await valuesOf(page, 'random', most, 7);
  const input = values.map(Number);
  const stop = await readColumns(page);
  assert.ok(stop.at > 5000 && stop.at <= 15000, `played to ${stop.at} operations in 1.5 s at 10,000 a second`);
  await page.clock.runFor(1000);
  assert.equal((await readColumns(page)).at, stop.at, 'paused, it stays');
  for (const [button, at] of [
    [null, stop.at],
    ['#columnsBack', stop.at - 1],
    ['#columnsBack', stop.at - 2],
    ['#columnsForward', stop.at - 1],
  ]) {
    if (button) await page.locator(button).click();
    const drawn = await readColumns(page);
    assert.equal(drawn.at, at);
    const array = await moduleArray(sort.index, values, at);
    assert.deepEqual(drawn.heights, heightsOf(array, input, drawn.height), `at ${at}`);
    assert.match(await page.locator('#columnsPosition').textContent(), new RegExp(`^Operation ${at} of \\d+\\.$`));
  }
  // The array moves between the stop and the start: the heights are not those of the input.
  await page.locator('#columnsStart').click();
  const start = await readColumns(page);
  assert.deepEqual(start.heights, heightsOf(input, input, start.height));
  assert.notDeepEqual(start.heights, stop.heights);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Played to its end, then played again a while later: it starts from the start and moves
// on by the time played since, not by the time it stood at its end.
test('the columns played again after their end start from the start at the speed chosen', async () => {
  const page = await openPage(browser, '?sort=insertion', { clock: true });
  await openColumns(page, { shape: 'random', count: 64, seed: 7 });
  await page.locator('#columnsSpeed').selectOption({ index: 0 }); // 100 a second
  const position = page.locator('#columnsPosition');
  const [, end] = (await position.textContent()).match(/\d+/g).map(Number);
  await page.locator('#columnsPlay').click();
  await page.clock.runFor(20 * end);
  assert.equal((await readColumns(page)).at, end, 'played to its end');
  assert.equal(await page.locator('#columnsPlay').textContent(), 'Play');
  await page.clock.runFor(10_000);
  await page.locator('#columnsPlay').click();
  await page.clock.runFor(200);
  const { at } = await readColumns(page);
  assert.ok(at > 0 && at <= 20, `${at} operations in 0.2 s at 100 a second, of ${end}`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a count past the limit, or none, is refused in words, and the limit is said', async () => {
  const page = await openPage(browser, '?sort=rapide');
  await openColumns(page, { count: most + 1 });
  const message = page.locator('#columnsMessage');
  assert.equal(
    await message.textContent(),
    `The ${most + 1}th value, '${(await valuesOf(page, 'random', most + 1, 1))[most]}': one value too many (at most ${most} can be traced)`,
  );
  assert.equal(await page.locator('#columnsView').isVisible(), false);
  await openColumns(page, { count: 'many' });
  assert.equal(await message.textContent(), `'many': not a count from 1 to ${most}`);
  assert.match(await page.locator('#columnsLimit').textContent(), new RegExp(`^Up to ${most} values,.*17 million`));
  await openColumns(page, { count: most });
  assert.equal(await message.textContent(), '');
  assert.equal(await page.locator('#columnsView').isVisible(), true);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the address opens the view on its shape, count and seed, and the link keeps them', async () => {
  const page = await openPage(browser, '?sort=fusion&columns=descending&columnsCount=300&columnsSeed=4');
  assert.equal(await page.locator('#columns').isVisible(), true);
  assert.equal(await page.locator('#columnsShape').inputValue(), 'descending');
  assert.equal(await page.locator('#columnsCount').inputValue(), '300');
  const drawn = await readColumns(page);
  assert.equal(drawn.heights.length, 300);
  assert.deepEqual(
    drawn.heights,
    heightsOf(await valuesOf(page, 'descending', 300, 4), await valuesOf(page, 'descending', 300, 4), drawn.height),
  );
  assert.match(await page.locator('#link').getAttribute('href'), /&columns=descending&columnsCount=300&columnsSeed=4$/);
  await page.locator('#columnsOn').uncheck();
  assert.doesNotMatch(await page.locator('#link').getAttribute('href'), /columns/);
  // A count past the limit in the address is refused, and the view opens on the most.
  await page.goto(`${page.url().split('?')[0]}?sort=fusion&columns=random&columnsCount=4097`);
  await page.locator('#message:not(:empty)').waitFor();
  assert.equal(await page.locator('#message').textContent(), `'4097': not a count from 1 to ${most}`);
  assert.equal((await readColumns(page)).heights.length, most);
  assert.deepEqual(page.errors, []);
  await page.close();
});
