// steps.test.mjs - the page stepping by operation, against the native tris_trace --ops,
// --json and --counts on the same values: at every operation of every step, the bars,
// cells and key marked in the picture are the operation's places; partition's i, j,
// zones and pivot, fusion's heads, the place it writes and the places it emptied, and
// the lifted key and its hole stand where the native record's states put them, the places with no
// element drawn empty; the listing's highlighted line is the operation's line of
// src/tris.cpp and holds its code; the calls open are the native ones, innermost last;
// the counts so far and in all are the native counts; at the end of each step the array
// is the native row.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { allSteps, code, drawn, launch, openPage, oracle, ready, sourceText, stepMeaning } from './helpers.mjs';
import { sortNamed, sortNames, sorts } from './module.mjs';
import { comparisonWords, counted, native, nativeSteps, pivotSlotOf, placesOf, readOperation } from './stepping.mjs';

const sourceLines = sourceText.split('\n');

// The code a line must hold for its operation: a comparison its test, a move or an
// exchange the probe's call that makes it.
function codeOf(op) {
  if (op.kind === 'compare') return op.orEqual ? /probe\.lessOrEqual\(.*<=/ : /probe\.less\([^,]* < /;
  if (op.kind === 'exchange') return /probe\.(swap|exchangeIf)\(/;
  return /probe\.(lift|move|move_backward|copy)\(/;
}

// What the routine's own variables are after each operation of a step, as the native
// record (tris_trace --json) holds them: `states` are the step's, as it begins and once
// each operation is made; each is what the picture must show, as readOperation reads it;
// `roles` are the bars' roles, with 'hole' and 'stale' for places drawn empty. Which
// variables a step has is read from what the module says its routine holds apart
// (below). The record's states are held to the operations natively (test_operations.cpp).
// A step's numbers by what the record says each of its sort's columns is: first, end,
// split, ...
const numbersOf = (record, row) => Object.fromEntries(record.sort.columns.map((c, k) => [c.is, row.numbers[k]]));
const span = (a, b) => (a === b - 1 ? `A[${a}]` : `A[${a} .. ${b - 1}]`);
const zoneAt = (state, x) => state.zones.find((z) => x >= z.from && x < z.to);

// A step that compares with the pivot: partition's i and j as its loop holds them before
// its next operation, Lomuto's zones, and the pivot P where it waits or where its
// exchange put it.
function pivotVariables({ first, end }, states, earlier) {
  const pivot = earlier[end - 1];
  return states.map((state) => {
    const { i, j } = state.cursors;
    const placed = j === null;
    const parts = state.zones.filter((z) => z.kind !== 'pivot' && z.to > z.from);
    const slot = state.zones.find((z) => z.kind === 'pivot').from;
    const roles = earlier.map((_, x) =>
      x < first || x >= end ? 'out' : zoneAt(state, x).kind === 'pivot' ? 'pivotSlot' : zoneAt(state, x).kind,
    );
    const named = { low: '<= pivot', high: '> pivot', todo: 'not yet examined' };
    const spans = parts.map((z) => `${span(z.from, z.to)} ${named[z.kind]}`).join(', ');
    assert.ok(placed || i <= j, `i ${i} > j ${j}`);
    return {
      pointers: placed ? [`i ${i}`] : i === j ? [`i j ${i}`] : [`i ${i}`, `j ${j}`],
      zones: parts.map((z) => `${z.kind} ${z.from} ${z.to}`),
      marks: [`P ${slot}`],
      roles,
      detail: placed
        ? `The pivot is in its final place, A[${i}]; ${spans}.`
        : `i = ${i}, j = ${j}: ${spans}; the pivot ${pivot} waits at A[${end - 1}].`,
    };
  });
}

// A step that moves through the blocks ag and ad: fusion's heads, the place it writes,
// and the places copied into a block and not yet written back (stale).
function blockVariables({ first, split: middle, end }, states, earlier) {
  const role = { merged: 'in', copied: 'stale', todo: 'todo' };
  return states.map((state) => {
    const { g, d, out } = state.cursors;
    const heads = [];
    if (state.filled[0] === middle - first && g < middle - first) heads.push(`g ${first + g}`);
    if (state.filled[1] === end - middle && d < end - middle) heads.push(`d ${middle + d}`);
    // Once the left run is used up, what is left of the right run is in place.
    const merged = state.zones.find((z) => z.kind === 'merged').to;
    const roles = earlier.map((_, x) => (x < first || x >= end ? 'out' : role[zoneAt(state, x).kind]));
    return { pointers: merged < end ? [`out ${out}`] : [], heads, marks: [], roles };
  });
}

// A step that lifts a key: the key's column while cle holds it and the hole it leaves,
// until it lands.
function keyVariables(numbers, states, earlier) {
  return states.map((state, m) => {
    const { i, j } = state.cursors;
    const hole = state.holes.length ? state.holes[0] : null;
    const column = state.key === null ? null : j;
    const roles = earlier.map((_, x) => (x === hole ? 'hole' : x <= i ? 'in' : 'out'));
    const detail =
      m === 0
        ? `Pass ${i}: A[0 .. ${i - 1}] is sorted; the key is A[${i}].`
        : hole !== null
          ? `Pass ${i}: the key ${state.key.value}, lifted from A[${i}], waits above the hole at A[${hole}]; the elements > key move up one place.`
          : `Pass ${i}: the key has landed; A[0 .. ${i}] is sorted.`;
    return {
      key: column === null ? [] : [column],
      pointers: column === null ? [] : [`j ${column}`],
      marks: [],
      roles,
      detail,
    };
  });
}

// The variables of a sort's steps, by what the module says its step routine holds apart
// from the array, each with the places that name it in the native operations and what
// its columns must be for them (the numbers each reads); a sort whose routine holds none
// of these, or more than one, or whose columns lack what they read, is one the test does
// not know, and its test fails naming it. Each step's operations name that place, and no
// other of these.
const variablesByHolding = {
  pivot: [['pivot'], pivotVariables, ['first', 'end']],
  blocks: [['ag', 'ad'], blockVariables, ['first', 'split', 'end']],
  key: [['key'], keyVariables, ['last']],
};
function variablesFor(sort) {
  stepMeaning(sort); // each column of its rows has a meaning the tests know
  const { holds } = sortNamed(sort);
  const unknown = holds.filter((h) => !Object.hasOwn(variablesByHolding, h));
  assert.ok(
    holds.length === 1 && unknown.length === 0,
    `${sort}: the test knows no variables for a step that holds ${holds.join(' and ') || 'nothing'} apart from the array`,
  );
  const { meanings } = sortNamed(sort);
  const lacks = variablesByHolding[holds[0]][2].filter((m) => !meanings.includes(m));
  assert.deepEqual(lacks, [], `${sort}: its step holds ${holds[0]}, whose variables read columns its rows lack`);
  // Step k of the record: its row k + 1, its states as it begins and after each operation.
  return (step, earlier, record, k) => {
    const named = Object.keys(variablesByHolding).filter((h) =>
      step.operations.some((op) => variablesByHolding[h][0].some((place) => [op.a.in, op.b.in].includes(place))),
    );
    assert.deepEqual(named, holds, `${sort}: ${step.call}: the places its operations name, and what its step holds`);
    const row = record.rows[k + 1];
    const states = [row.begin, ...record.operations.slice(row.firstOp, row.endOp).map((op) => op.state)];
    assert.equal(states.length, step.operations.length + 1, `${sort}: ${step.call}: the record's operations`);
    return variablesByHolding[holds[0]][1](numbersOf(record, row), states, earlier);
  };
}

// A place drawn empty shows no value: no fill, no label, one frame for every empty
// place; the gaps frame exactly the runs of them; every other bar's label is its value
// in the array, where it is shown.
function checkEmpty(s, where) {
  const array = s.array.split(' ');
  s.labels.forEach((label, k) => {
    if (s.empty.some((e) => e.k === k)) assert.equal(label, '', `${where}: empty place ${k} is labelled ${label}`);
    else if (label !== '') assert.equal(label, array[k], `${where}: label ${k}`);
  });
  for (const e of s.empty) assert.equal(e.fill, 'none', `${where}: empty place ${e.k} is filled`);
  assert.equal(
    new Set([...s.empty.map((e) => e.frame), ...s.gaps.map((g) => g.frame)]).size,
    s.empty.length ? 1 : 0,
    `${where}: the frames of the empty places`,
  );
  const runs = [];
  for (const { k } of s.empty) {
    if (runs.length && runs.at(-1).to === k) runs.at(-1).to = k + 1;
    else runs.push({ from: k, to: k + 1 });
  }
  assert.deepEqual(
    s.gaps.map(({ from, to }) => ({ from, to })),
    runs,
    `${where}: the gaps`,
  );
}

function inputs() {
  const next = drawn(18);
  const random = (n, size) => Array.from({ length: n }, () => (next() % (2 * size + 1)) - size);
  return [
    ['sample', [3, 2, 8, 4, 1, 6, 7, 5]],
    ['one value', [7]],
    ['random 9 of both signs', random(9, 40)],
    ['random 16 with repeats', random(16, 4)],
    ['descending 12', Array.from({ length: 12 }, (_, k) => 12 - k)],
    ['all equal 10', Array(10).fill(3)],
  ];
}

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

for (const sort of sortNames) {
  test(`at every operation: the marked places, the pointers, zones, heads and key, the line, the calls open and the counts are the native ones: ${sort}`, async () => {
    const variablesOf = variablesFor(sort);
    const page = await openPage(browser);
    const base = page.url().split('?')[0];
    for (const [name, values] of inputs()) {
      const what = `${sort} on ${name}`;
      const rows = oracle(sort, values);
      const steps = nativeSteps(sort, values);
      const record = JSON.parse(native(['--json', sort, ...values.map(String)]));
      const text = native(['--counts', sort, ...values.map(String)]);
      const all = [Number(/^comparisons +(\d+)$/m.exec(text)[1]), Number(/^element moves +(\d+) /m.exec(text)[1])];
      assert.equal(steps.length, rows.length - 2, `${what}: steps`);

      await page.goto(`${base}?sort=${sort}&values=${values.join(',')}&step=1&op=0`);
      await ready(page);
      const shown = await page.evaluate(`(${allSteps})(${readOperation})`);
      // The detail's ranges are never empty: "A[4 .. 3]" names no element.
      for (const s of shown) {
        for (const [, from, to] of s.detail.matchAll(/\[(\d+) \.\. (\d+)\]/g)) {
          assert.ok(Number(from) <= Number(to), `${name}: an empty range in "${s.detail}"`);
        }
      }

      let seen = 0;
      const done = [0, 0];
      const countsAre = (s, where) => {
        assert.equal(
          s.counts,
          `Comparisons: ${done[0]} so far, ${all[0]} in all; element moves: ${done[1]} so far, ${all[1]} in all (an exchange is two).`,
          where,
        );
      };
      steps.forEach((step, k) => {
        const n = step.operations.length;
        const variables = variablesOf(step, rows[k].values, record, k);
        const pivotSlot = pivotSlotOf(step);
        for (let m = 0; m <= n; m++) {
          const s = shown[seen++];
          const where = `${what}, step ${k + 1}, operation ${m}`;
          assert.equal(s.position, `Step ${k + 1} of ${rows.length - 1}, operation ${m} of ${n}`, where);
          const v = variables[m];
          assert.deepEqual(s.pointers, v.pointers, `${where}: the pointers`);
          if (v.zones) assert.deepEqual(s.zones, v.zones, `${where}: Lomuto's zones`);
          if (v.heads) assert.deepEqual(s.heads, v.heads, `${where}: the heads of the blocks`);
          if (v.key) assert.deepEqual(s.key, v.key, `${where}: the key's column`);
          assert.deepEqual(s.marks, v.marks, `${where}: the letters by the bars`);
          assert.deepEqual(s.roles, v.roles, `${where}: the bars' roles`);
          if (v.detail) assert.equal(s.detail, v.detail, `${where}: the detail`);
          checkEmpty(s, where);
          if (m === 0) {
            assert.deepEqual(s.marked, [], `${where}: nothing marked`);
            assert.deepEqual(s.stack, step.stack, `${where}: the calls open as the step begins`);
            assert.equal(s.array, rows[k].values.join(' '), `${where}: the array before the step`);
            countsAre(s, where);
            continue;
          }
          const op = step.operations[m - 1];
          const [c, mv] = counted(op);
          done[0] += c;
          done[1] += mv;
          assert.deepEqual(s.marked, placesOf(op, pivotSlot), `${where}: ${op.words}: marked`);
          assert.equal(s.lines.length, 1, `${where}: one line highlighted`);
          const [line] = s.lines;
          assert.equal(line.number, op.line, `${where}: ${op.words}: the line`);
          assert.equal(line.shownNumber, `"${op.line}"`, `${where}: the line's number as shown`);
          assert.equal(line.text, sourceLines[op.line - 1], `${where}: the line's text`);
          assert.match(line.text, codeOf(op), `${where}: ${op.words}: line ${op.line} holds its code`);
          assert.ok(s.inView, `${where}: line ${op.line} scrolled into view`);
          assert.deepEqual(s.stack, op.stack, `${where}: the calls open`);
          countsAre(s, where);
          // A comparison said in words, with the values the code compared; they are
          // the picture's too, since a comparison changes nothing.
          if (op.kind === 'compare') {
            assert.equal(s.words, `${comparisonWords(op)}? ${op.outcome ? 'yes' : 'no'}`, where);
            const array = s.array.split(' ');
            for (const p of [op.a, op.b]) {
              if (p.in === 'A') assert.equal(array[p.index], String(p.value), `${where}: A[${p.index}] in the picture`);
            }
          }
        }
        assert.equal(
          shown[seen - 1].array,
          rows[k + 1].values.join(' '),
          `${what}: the array at the end of step ${k + 1}`,
        );
      });
      assert.equal(shown.length, seen + 1, `${what}: the sorted row last`);
      assert.deepEqual(done, all, `${what}: the counts of every operation`);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

// The table of totals has a column for each sort, in the module's order.
for (const { index, name: sort, method } of sorts) {
  test(`each sort's totals on the values on show are the native counts: ${sort}`, async () => {
    const values = [5, -3, 9, 1, 7, 2, 2, 8, 0, 4, 6, 3];
    const page = await openPage(browser, `?sort=fusion&values=${values.join(',')}&step=3&op=2`);
    const table = await page
      .locator('#totals tr')
      .evaluateAll((rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
    assert.deepEqual(
      table.map((r) => r.length),
      [1 + sorts.length, 1 + sorts.length, 1 + sorts.length],
      'a column for each sort',
    );
    assert.deepEqual([table[0][0], table[0][index + 1]], ['', method], 'the heads');
    const text = native(['--counts', sort, ...values.map(String)]);
    assert.equal(table[1][index + 1], /^comparisons +(\d+)$/m.exec(text)[1], `${sort}: comparisons`);
    assert.equal(table[2][index + 1], /^element moves +(\d+) /m.exec(text)[1], `${sort}: moves`);
    await page.close();
  });
}

// The operations of the sample's first three partitions, worked by hand. Both codes
// first partition all 8 values around 5: 7 comparisons, 4 exchanges of the elements
// <= 5 and the pivot's, 12. The library goes on with the smaller part: A[5 .. 7] =
// 6 7 8 around 8 in 5 (2 comparisons, 2 exchanges, the pivot's), then A[5 .. 6] = 6 7
// around 7 in 3; as taught, the left part: A[0 .. 3] = 3 2 4 1 around 1 in 4 (3
// comparisons, the pivot's exchange), then its right part A[1 .. 3] = 2 4 3 around 3
// in 4 (2 comparisons, the exchange of 2 with itself, the pivot's).
const partitionOps = { library: [12, 5, 3], taught: [12, 4, 4] }[code];

test('the arrows move one operation, Page Up and Page Down one call, and the address carries both', async () => {
  const [first, second, third] = partitionOps;
  const page = await openPage(browser, '?sort=rapide&step=1&op=3');
  const position = () => page.locator('#position').textContent();
  assert.equal(await position(), `Step 1 of 6, operation 3 of ${first}`);
  await page.keyboard.press('ArrowRight');
  assert.equal(await position(), `Step 1 of 6, operation 4 of ${first}`);
  await page.waitForURL(new RegExp(`\\?sort=rapide&code=${code}&shape=sample&step=1&op=4$`));
  await page.keyboard.press('PageDown');
  assert.equal(await position(), `Step 2 of 6, operation 0 of ${second}`);
  await page.keyboard.press('ArrowLeft');
  assert.equal(await position(), `Step 1 of 6, operation ${first} of ${first}`);
  await page.getByRole('button', { name: 'Next call' }).click();
  await page.getByRole('button', { name: 'Next call' }).click();
  assert.equal(await position(), `Step 3 of 6, operation 0 of ${third}`);
  await page.keyboard.press('PageUp');
  assert.equal(await position(), `Step 2 of 6, operation 0 of ${second}`);
  // Back to steps by call: the step stays, whole; and the address drops the operation.
  await page.getByLabel('call', { exact: true }).check();
  assert.equal(await position(), 'Step 2 of 6');
  await page.waitForURL(/&step=2$/);
  await page.getByLabel('operation', { exact: true }).check();
  assert.equal(await position(), `Step 2 of 6, operation ${second} of ${second}`);
  // An operation that the step does not have: the nearest, and why.
  const far = await openPage(browser, '?sort=rapide&step=1&op=99');
  assert.equal(await far.locator('#position').textContent(), `Step 1 of 6, operation ${first} of ${first}`);
  assert.equal(await far.getByRole('alert').textContent(), "'99': not an operation of this step (0 to 12)");
  assert.deepEqual(page.errors, []);
});

// The operations of pass i on descending values, worked by hand: the library lifts the
// key, compares it with A[0], moves the i elements before it up in one run and puts the
// key, 4; as taught, it compares the key with each of the i elements, moving each up
// one place, until j passes 0: 2i + 2.
const descendingPassOps = { library: () => 4, taught: (i) => 2 * i + 2 }[code];

test('play runs operation by operation at 200 a second and stops at the end of each call', async () => {
  const page = await openPage(browser, '?sort=insertion&shape=descending&count=100&step=1&op=0', { clock: true });
  const speed = page.getByLabel('Speed');
  await speed.focus();
  for (let k = 0; k < 9; k++) await page.keyboard.press('ArrowRight'); // 3 -> 12 on the slider
  assert.equal(await page.locator('#speedShown').textContent(), '200 operations/s');
  // Pass 1 of descending values: lift, compare, the one element moved, the key put: 4
  // operations in either code.
  await page.getByRole('button', { name: 'Play' }).click();
  await page.clock.runFor(1000);
  assert.equal(await page.locator('#position').textContent(), 'Step 1 of 100, operation 4 of 4');
  assert.equal(await page.getByRole('button', { name: 'Play' }).count(), 1, 'paused at the end of the call');
  // Without the stop, 200 operations a second run on through the calls.
  await page.getByLabel('Play stops at the end of each call').uncheck();
  await page.getByRole('button', { name: 'Play' }).click();
  await page.clock.runFor(1000);
  const [, step, op, of] = /^Step (\d+) of 100, operation (\d+) of (\d+)$/
    .exec(await page.locator('#position').textContent())
    .map(Number);
  assert.equal(of, descendingPassOps(step), `pass ${step}'s operations`);
  let earlier = 0;
  for (let i = 1; i < step; i++) earlier += descendingPassOps(i);
  assert.equal(earlier + op, 4 + 200, 'two hundred operations in a second');
  assert.deepEqual(page.errors, []);
});

test('colour by identity: an element keeps its colour through the moves, equal values differ', async () => {
  const page = await openPage(browser, '?sort=insertion&values=2,1,2,1&step=0');
  await page.getByLabel('Colour by identity').check();
  const colours = () => page.locator('#bars rect.bar').evaluateAll((bars) => bars.map((b) => getComputedStyle(b).fill));
  const input = await colours();
  assert.equal(new Set(input).size, 4, `one colour per element: ${input}`);
  await page.getByRole('button', { name: 'Last step' }).click();
  // Sorted 1 1 2 2, stably: the input's elements 1, 3, 0, 2.
  assert.deepEqual(await colours(), [input[1], input[3], input[0], input[2]]);
  await page.getByLabel('Colour by identity').uncheck();
  assert.equal(new Set(await colours()).size, 1);
  // Mid-pass and mid-merge each element has one place with its colour: the lifted key,
  // not the hole it left; the block's cell, not the place it was copied from.
  for (const query of [
    '?sort=insertion&values=3,2,8,4,1,6,7,5&step=4&op=3',
    '?sort=fusion&values=3,2,8,4,1,6,7,5&step=7&op=4',
  ]) {
    const mid = await openPage(browser, query);
    await mid.getByLabel('Colour by identity').check();
    const coloured = await mid
      .locator('#bars rect')
      .evaluateAll((rects) =>
        rects.filter((r) => r.style.fill && getComputedStyle(r).display !== 'none').map((r) => r.style.fill),
      );
    assert.equal(coloured.length, 8, `${query}: ${coloured}`);
    assert.equal(new Set(coloured).size, 8, `${query}: a colour twice: ${coloured}`);
    await mid.close();
  }
  // The colours are set through the style object, which the page's policy allows.
  assert.deepEqual(await page.evaluate(() => window.policyBreaches), []);
  assert.deepEqual(page.errors, []);
});
