// glide.test.mjs - an operation's elements glide from their source to their destination,
// as the native operations (tris_trace --ops) name them, on a clock only the test moves:
// at the start of the glide the element is drawn where it was, half-way between, at the
// end in its place; stepping back plays it in reverse. No motion at speeds where a glide
// would be shorter than a frame, nor under prefers-reduced-motion, nor by call.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch, openPage } from './helpers.mjs';
import { native } from './stepping.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// The operations of a native step, in order: those under the step's call (its pass, or
// its call, with the calls it makes).
function nativeOps(sort, values, call) {
  const lines = native(['--ops', sort, ...values.map(String)])
    .split('\n')
    .slice(3)
    .map((text) => /^( *\d*)  ( *)(.*)$/.exec(text))
    .filter(Boolean)
    .map(([, , indent, what]) => ({ level: indent.length, what }));
  const head = lines.findIndex((line) => line.what.startsWith(call));
  assert.ok(head >= 0, `no ${call}`);
  const end = lines.findIndex((line, k) => k > head && line.level <= lines[head].level);
  return lines
    .slice(head + 1, end < 0 ? undefined : end)
    .map((line) => line.what)
    .filter((what) => /^(compare|move|exchange) /.test(what));
}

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

// Each case: the page before an operation, the native operation's words, where its
// element is before it and where it goes, and whether the bottoms are on one scale.
const cases = [
  {
    query: '?sort=insertion&values=3,2,8,4&step=1&op=0',
    sort: 'insertion',
    values: [3, 2, 8, 4],
    call: 'pass 1',
    op: 1,
    words: 'move A[1]=2 -> key',
    from: ['A', 1],
    to: ['key', 0],
    bottoms: true,
  },
  {
    query: '?sort=insertion&values=3,2,8,4&step=1&op=3',
    sort: 'insertion',
    values: [3, 2, 8, 4],
    call: 'pass 1',
    op: 4,
    words: 'move key 2 -> A[0]',
    from: ['key', 0],
    to: ['A', 0],
    bottoms: true,
  },
  {
    query: '?sort=fusion&values=3,2,8,4&step=1&op=4',
    sort: 'fusion',
    values: [3, 2, 8, 4],
    call: 'fusion(A, 0, 1, 2)',
    op: 5,
    words: 'move ad[0]=2 -> A[0]',
    from: ['ad', 0],
    to: ['A', 0],
    bottoms: false,
  },
];

test('a move glides from its source to its destination, and back in reverse', async () => {
  for (const c of cases) {
    assert.equal(nativeOps(c.sort, c.values, c.call)[c.op - 1], c.words, `${c.query}: the native operation`);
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
  const ops = nativeOps('rapide', values, 'partition(A, 0, 8)');
  const m = ops.findIndex((w) =>
    /^exchange A\[(\d+)\]=\S+ A\[(\d+)\]/
      .exec(w)
      ?.slice(1, 3)
      .reduce((a, b) => a !== b),
  );
  const [, i, j] = /^exchange A\[(\d+)\]=\S+ A\[(\d+)\]/.exec(ops[m]).map(Number);
  const page = await at(`?sort=rapide&values=${values.join(',')}&step=1&op=${m}`);
  const [bi, bj] = [await boxOf(page, ['A', i]), await boxOf(page, ['A', j])];
  // The values written under the bars go with them.
  const valueAt = async (k) => {
    const b = await page.locator(`#bars text.value >> nth=${k}`).boundingBox();
    return b.x + b.width / 2;
  };
  const [vi, vj] = [await valueAt(i), await valueAt(j)];
  await page.locator('#forward').click();
  assert.ok(close((await boxOf(page, ['A', i])).x, bj.x), `${ops[m]}: A[${i}] starts at A[${j}]`);
  assert.ok(close((await boxOf(page, ['A', j])).x, bi.x), `${ops[m]}: A[${j}] starts at A[${i}]`);
  assert.ok(close(await valueAt(i), vj) && close(await valueAt(j), vi), `${ops[m]}: the values with their bars`);
  await page.clock.runFor(430);
  assert.ok(close((await boxOf(page, ['A', i])).x, bi.x), `${ops[m]}: A[${i}] ends in its place`);
  assert.ok(close((await boxOf(page, ['A', j])).x, bj.x), `${ops[m]}: A[${j}] ends in its place`);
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
