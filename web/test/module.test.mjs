// module.test.mjs - the WebAssembly module on its own, in Node.js: what it imports and
// exports, its one call that takes the entries, and what it does when its memory runs out;
// the words it hands the page, in each language.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { catalogue } from './catalogue.mjs';
import { bytes, open, run, sorts, string } from './module.mjs';

test('the module imports nothing: no system interface, no glue', () => {
  const module = new WebAssembly.Module(bytes);
  assert.deepEqual(WebAssembly.Module.imports(module), []);
  const exports = WebAssembly.Module.exports(module).map((e) => e.name);
  for (const name of ['memory', '_initialize', 'tris_input', 'tris_run', 'tris_row_words', 'tris_sample_value']) {
    assert.ok(exports.includes(name), name);
  }
});

test('a long is 32 bits here; one call traces the entries or names the first bad one by its place', async () => {
  const m = await open();
  assert.equal(m.tris_long_max(), 2147483647);
  assert.equal(m.tris_long_min(), -2147483648);
  assert.equal(run(m, 1, ['5', '+3', '-9']), null);
  assert.equal(m.tris_row_count(), 4); // the input, two partitions, the sorted array
  assert.equal(run(m, sorts.length, ['1']), `no sort of index ${sorts.length}`);
  assert.equal(run(m, 0, []), 'no value to trace');
  assert.equal(m.tris_row_count(), 4, 'a refused call leaves the last trace');
  const cases = [
    [['1', 'x'], "The second value, 'x': not a base-10 integer (an optional sign, then digits only)"],
    [[...Array(10).fill('1'), ''], "The 11th value, '': empty, where a base-10 integer was expected"],
    [
      [...Array(21).fill('1'), '1e3'],
      "The 22nd value, '1e3': not a base-10 integer (an optional sign, then digits only)",
    ],
    [Array(300).fill('7'), "The 257th value, '7': one value too many (at most 256 can be traced)"],
  ];
  for (const [entries, message] of cases) assert.equal(run(m, 0, entries), message);
});

// Without exceptions a failed new returns null unless a handler stops it; the module's
// handler traps, so no routine ever writes through a null block.
test('running out of memory traps instead of writing through a null block', async () => {
  const m = await open();
  // The memory stops at 64 MiB. Grown here to 63, once the allocator has taken its first
  // heap (it takes the memory there is at its first call), it leaves the allocator less
  // than 2 MiB to take, and a write of 2 MiB through null would stay inside it.
  assert.equal(run(m, 0, ['1']), null);
  const page = 65536;
  m.memory.grow((63 << 20) / page - m.memory.buffer.byteLength / page);
  assert.throws(() => m.tris_input(1, 2 << 20), WebAssembly.RuntimeError);
});

test("the module's words are the catalogue's, in each of its languages", async () => {
  const m = await open();
  const codes = Array.from({ length: m.tris_language_count() }, (_, k) => string(m, m.tris_language_code(k)));
  assert.deepEqual(codes, ['en', 'fr']);
  codes.forEach((code, k) => {
    const texts = catalogue(code);
    m.tris_set_language(k);
    const names = Array.from({ length: m.tris_word_count() }, (_, e) => string(m, m.tris_word_name(e)));
    assert.deepEqual(names, [...catalogue('en').keys()]);
    names.forEach((name, e) => {
      const forms = texts.get(name);
      // English and French take form 0 for a count of 1 and form 1 for 2.
      const got =
        forms.length === 1 ? [string(m, m.tris_word(e, -1))] : [1, 2].map((n) => string(m, m.tris_word(e, n)));
      assert.deepEqual(got, forms, `${code} ${name}`);
    });
  });
});

test("whether a language's catalogue holds an entry is as po/ has it, and no more", async () => {
  const m = await open();
  const names = Array.from({ length: m.tris_word_count() }, (_, e) => string(m, m.tris_word_name(e)));
  for (let k = 0; k < m.tris_language_count(); k++) {
    const code = string(m, m.tris_language_code(k));
    const texts = catalogue(code);
    names.forEach((name, e) => {
      const held = texts.has(name) && texts.get(name)[0] !== '';
      assert.equal(m.tris_word_in(k, e), held ? 1 : 0, `${code} ${name}`);
    });
  }
  for (const [k, e] of [
    [-1, 0],
    [m.tris_language_count(), 0],
    [0, -1],
    [0, m.tris_word_count()],
  ])
    assert.equal(m.tris_word_in(k, e), 0, `${k}, ${e}`);
});

test('a refused value in the language chosen, its place in its words', async () => {
  const m = await open();
  const entries = (bad, at) => Array.from({ length: at }, (_, k) => (k === at - 1 ? bad : String(k)));
  assert.equal(
    run(m, 0, entries('x', 2)),
    "The second value, 'x': not a base-10 integer (an optional sign, then digits only)",
  );
  for (const [at, place] of [
    [10, 'tenth'],
    [11, '11th'],
    [13, '13th'],
    [21, '21st'],
    [22, '22nd'],
    [23, '23rd'],
    [112, '112th'],
  ]) {
    assert.ok(run(m, 0, entries('x', at)).startsWith(`The ${place} value, 'x': `), place);
  }
  m.tris_set_language(1);
  assert.equal(
    run(m, 0, entries('x', 2)),
    "La deuxième valeur, 'x'\u00a0: pas un entier en base 10 (un signe facultatif, puis uniquement des chiffres)",
  );
  assert.equal(run(m, 0, entries('x', 22)).slice(0, 15), 'La 22e valeur, ');
  assert.equal(run(m, 0, []), 'aucune valeur à tracer');
  m.tris_set_language(7); // no such language: it stays French
  assert.equal(run(m, 0, []), 'aucune valeur à tracer');
});

// What the module says each column of a sort's rows is, held to the rows it traces: a
// range's first and end are the row's range, a pass's last index is the last of it, a
// merge's split falls inside it, and the final place of a key or a pivot is one of it.
for (const { index, name, columns, meanings } of sorts) {
  test(`what each column of a sort's rows is fits the range of each row: ${name}`, async () => {
    const m = await open();
    assert.equal(run(m, index, ['3', '2', '8', '4', '1', '6', '7', '5', '-2', '9', '0']), null);
    assert.ok(
      meanings.every((what) => what !== ''),
      `${name}: the columns ${columns} are ${meanings.map((w) => w || '?')}`,
    );
    // A meaning this test has no check for fails here, rather than passing unchecked.
    const checked = ['first', 'end', 'last', 'split', 'key', 'pivot'];
    meanings.forEach((what, k) =>
      assert.ok(checked.includes(what), `${name}: the column ${columns[k]} is '${what}', which no check here reads`),
    );
    for (let r = 1; r < m.tris_row_count() - 1; r++) {
      const first = m.tris_row_first(r);
      const end = m.tris_row_size(r);
      const n = Object.fromEntries(meanings.map((what, k) => [what, m.tris_row_number(r, k)]));
      const where = `${name}, row ${r}: ${JSON.stringify(n)} over [${first}, ${end})`;
      if ('first' in n) assert.equal(n.first, first, where);
      if ('end' in n) assert.equal(n.end, end, where);
      if ('last' in n) assert.equal(n.last, end - 1, where);
      if ('split' in n) assert.ok(first < n.split && n.split < end, where);
      for (const what of ['key', 'pivot']) if (what in n) assert.ok(first <= n[what] && n[what] < end, where);
    }
  });
}

// A worksheet too wide for its sheet is cut into runs of indexes by the module's rule, the
// page's print and tris_trace alike: every index in one run, the runs' lengths apart by one
// at most and the longer first (16 in 3 are 6, 5, 5); no run asked beyond them.
test("a worksheet's runs of indexes are as even as can be, the longer first", async () => {
  const m = await open();
  const runs = (n, parts) => Array.from({ length: parts + 1 }, (_, p) => m.tris_worksheet_run_start(n, parts, p));
  assert.deepEqual(runs(16, 3), [0, 6, 11, 16]);
  for (let n = 1; n <= 40; n++)
    for (let parts = 1; parts <= n; parts++) {
      const starts = runs(n, parts);
      const lengths = starts.slice(1).map((to, p) => to - starts[p]);
      assert.equal(starts[0], 0, `${n} in ${parts}`);
      assert.equal(starts[parts], n, `${n} in ${parts}`);
      assert.ok(
        lengths.every((l, p) => l >= 1 && l <= lengths[0] && lengths[0] - l <= 1 && (p === 0 || l <= lengths[p - 1])),
        `${n} in ${parts}: ${lengths}`,
      );
    }
  for (const [n, parts, p] of [
    [0, 1, 0],
    [4, 0, 0],
    [4, 5, 0],
    [4, 2, 3],
    [4, 2, -1],
  ])
    assert.equal(m.tris_worksheet_run_start(n, parts, p), -1, `${n}, ${parts}, ${p}`);
});

// What a trace reads, by the module's calls: its rows' calls, its counts, every
// operation's state and each step's memory at its end.
function readTrace(m) {
  const steps = Array.from({ length: m.tris_row_count() }, (_, r) => r);
  const ints = (p, n) => Array.from(new Int32Array(m.memory.buffer, p, n));
  return {
    calls: steps.map((r) => string(m, m.tris_row_words(r, 1))),
    counts: [m.tris_count_comparisons(), m.tris_count_moves()],
    states: Array.from({ length: m.tris_op_count() }, (_, o) => ints(m.tris_op_state(o), m.tris_state_fields())),
    memory: steps.map((r) => {
      const at = m.tris_memory(r, Math.max(0, m.tris_row_end_op(r) - m.tris_row_first_op(r)));
      const sizes = ints(at, 3);
      return ints(at, 3 + 2 * sizes.reduce((a, b) => a + b, 0));
    }),
  };
}

test('the module keeps a trace for each sort besides the one in use, each read by its handle', async () => {
  const m = await open();
  // More traces than are kept, each of a sort on its own values: read alone, then again
  // by its handle after the others, in an order that is not the one they were made in.
  const made = Array.from({ length: sorts.length + 2 }, (_, k) => {
    const values = Array.from({ length: 9 + k }, (__, v) => String((v * (7 + 2 * k)) % 11));
    assert.equal(run(m, k % sorts.length, values), null);
    return { handle: m.tris_handle(), alone: readTrace(m) };
  });
  assert.equal(new Set(made.map((t) => t.handle)).size, made.length, 'each trace its own handle');
  const kept = made.slice(-1 - sorts.length);
  for (const t of [...kept.slice(1), kept[0], ...kept.slice(1).reverse()]) {
    assert.equal(m.tris_use(t.handle), 1);
    assert.deepEqual(readTrace(m), t.alone);
  }
  // The oldest were dropped: asked for, they leave the trace in use as it is.
  const inUse = readTrace(m);
  for (const h of [made[0].handle, 0, -1, made.at(-1).handle + 1]) assert.equal(m.tris_use(h), 0, `handle ${h}`);
  assert.deepEqual(readTrace(m), inUse);
});
