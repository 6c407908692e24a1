// glide.test.mjs - an operation's elements glide from their source to their destination,
// as the native record (tris_trace --json) names them, on a clock only the test moves:
// at the start of the glide the element is drawn where it was, half-way between, at the
// end in its place; stepping back plays it in reverse. No motion at speeds where a glide
// would be shorter than a frame, nor under prefers-reduced-motion, nor by call.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { code, launch, openPage } from './helpers.mjs';
import { nativeSteps } from './stepping.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// The operations of native step k (1, 2, ...): the record's, with their words.
const nativeOps = (sort, values, k) => nativeSteps(sort, values)[k - 1].operations;

// An element of the picture, by what it draws: a bar A[k], a block's cell, the lifted key.
const selectorOf = ([place, k]) =>
  place === 'A'
    ? `#bars rect.bar >> nth=${k}`
    : place === 'key'
      ? '#bars rect.lifted'
      : `#bars rect.cell[data-block=${place}][data-index="${k}"]`;
const boxOf = async (page, place) => {
  // Its middle and its foot: an outlined (marked) element's box takes in its outline.
  const b = await page.locator(selectorOf(place)).boundingBox();
  return { x: b.x + b.width / 2, bottom: b.y + b.height };
};
const moving = (page, place) => page.locator(selectorOf(place)).getAttribute('transform');
const close = (a, b) => Math.abs(a - b) < 1.5;

// The page at an operation of a step, on the test's clock, stepping by operation at
// the default speed: 3 operations a second, a glide of 267 ms.
const at = (query) => openPage(browser, query, { clock: true });

// Each case: the step of the page and its operation (1, 2, ...), worked by hand for the
// code under test, the native operation's words, where its element is before it and
// where it goes, and whether the bottoms are on one scale. The page is opened just
// before the operation.
const cases = [
  // Pass 1 of 3 2 8 4: the key lifted, then, after its comparison and the move of 3, put.
  {
    sort: 'insertion',
    values: [3, 2, 8, 4],
    step: 1,
    op: 1,
    words: 'move A[1]=2 -> key',
    from: ['A', 1],
    to: ['key', 0],
    bottoms: true,
  },
  {
    sort: 'insertion',
    values: [3, 2, 8, 4],
    step: 1,
    op: 4,
    words: 'move key 2 -> A[0]',
    from: ['key', 0],
    to: ['A', 0],
    bottoms: true,
  },
  // The merge of 3 and 2: the blocks copied, the library compares the runs' last elements
  // then the heads, as taught the heads alone; then ad's 2 is written in A[0].
  {
    sort: 'fusion',
    values: [3, 2, 8, 4],
    step: 1,
    op: { library: 5, taught: 4 }[code],
    words: 'move ad[0]=2 -> A[0]',
    from: ['ad', 0],
    to: ['A', 0],
    bottoms: false,
  },
].map((c) => ({ ...c, query: `?sort=${c.sort}&values=${c.values.join(',')}&step=${c.step}&op=${c.op - 1}` }));

test('a move glides from its source to its destination, and back in reverse', async () => {
  for (const c of cases) {
    assert.equal(nativeOps(c.sort, c.values, c.step)[c.op - 1].words, c.words, `${c.query}: the native operation`);
    const page = await at(c.query);
    const source = await boxOf(page, c.from);
    await page.locator('#forward').click();
    // At once: drawn where it came from; half-way: between; at the end: in its place.
    const start = await boxOf(page, c.to);
    assert.ok(close(start.x, source.x), `${c.words}: starts at x ${source.x}, not ${start.x}`);
    if (c.bottoms) assert.ok(close(start.bottom, source.bottom), `${c.words}: starts at its source's height`);
    await page.clock.runFor(130);
    const half = await boxOf(page, c.to);
    await page.clock.runFor(300);
    assert.equal(await moving(page, c.to), null, `${c.words}: at rest`);
    const end = await boxOf(page, c.to);
    const travel = Math.hypot(end.x - start.x, end.bottom - start.bottom);
    assert.ok(travel > 5, `${c.words}: it travels`);
    const gone = Math.hypot(half.x - start.x, half.bottom - start.bottom);
    assert.ok(gone > 0.2 * travel && gone < 0.8 * travel, `${c.words}: half-way, ${gone} of ${travel}`);

    // Back: the element goes from the destination to its source again.
    await page.locator('#back').click();
    const back = await boxOf(page, c.from);
    assert.ok(close(back.x, end.x), `${c.words} undone: starts at its destination`);
    await page.clock.runFor(430);
    const home = await boxOf(page, c.from);
    assert.ok(close(home.x, source.x) && close(home.bottom, source.bottom), `${c.words} undone: ends at its source`);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test("an exchange's two bars cross", async () => {
  const values = [3, 2, 8, 4, 1, 6, 7, 5];
  const ops = nativeOps('rapide', values, 1);
  const m = ops.findIndex((op) => op.kind === 'exchange' && op.a.index !== op.b.index);
  const [i, j] = [ops[m].a.index, ops[m].b.index];
  const page = await at(`?sort=rapide&values=${values.join(',')}&step=1&op=${m}`);
  const [bi, bj] = [await boxOf(page, ['A', i]), await boxOf(page, ['A', j])];
  // The values written under the bars go with them.
  const valueAt = async (k) => {
    const b = await page.locator(`#bars text.value >> nth=${k}`).boundingBox();
    return b.x + b.width / 2;
  };
  const [vi, vj] = [await valueAt(i), await valueAt(j)];
  await page.locator('#forward').click();
  assert.ok(close((await boxOf(page, ['A', i])).x, bj.x), `${ops[m].words}: A[${i}] starts at A[${j}]`);
  assert.ok(close((await boxOf(page, ['A', j])).x, bi.x), `${ops[m].words}: A[${j}] starts at A[${i}]`);
  assert.ok(close(await valueAt(i), vj) && close(await valueAt(j), vi), `${ops[m].words}: the values with their bars`);
  await page.clock.runFor(430);
  assert.ok(close((await boxOf(page, ['A', i])).x, bi.x), `${ops[m].words}: A[${i}] ends in its place`);
  assert.ok(close((await boxOf(page, ['A', j])).x, bj.x), `${ops[m].words}: A[${j}] ends in its place`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Drawn at once: under reduced motion; at 50 operations a second and more, where a
// glide would take less than a frame; and stepping by call.
test('no motion under prefers-reduced-motion, at the high speeds, or stepping by call', async () => {
  const c = cases[0];
  const quiet = await at(c.query);
  await quiet.emulateMedia({ reducedMotion: 'reduce' });
  const fast = await at(c.query);
  await fast.locator('#speed').fill('8'); // 50 operations a second
  const slowest = await at(c.query);
  await slowest.locator('#speed').fill('7'); // 30 a second: a glide of 27 ms
  const byCall = await at('?sort=rapide&values=3,2,8,4,1,6,7,5&step=0');
  for (const [page, glides, what] of [
    [quiet, false, 'reduced motion'],
    [fast, false, '50 operations a second'],
    [slowest, true, '30 operations a second'],
  ]) {
    await page.locator('#forward').click();
    assert.equal((await moving(page, c.to)) !== null, glides, what);
  }
  await byCall.locator('#forward').click();
  assert.equal(await byCall.locator('#bars rect[transform]').count(), 0, 'by call');
  for (const page of [quiet, fast, slowest, byCall]) assert.deepEqual(page.errors, []);
  for (const page of [quiet, fast, slowest, byCall]) await page.close();
});
