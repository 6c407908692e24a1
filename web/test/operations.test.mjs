// operations.test.mjs - the module's operations, calls and counts against the native
// tris_trace's operations and counts forms, on the same values: wasm32, where long has
// 32 bits, must hear the library's run exactly as the native build does.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { test } from 'node:test';
import { open, run, sorts, string } from './module.mjs';

const native = (args) => {
  const r = spawnSync(process.env.TRIS_TRACE, args, { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return r.stdout;
};

// A fresh module, its strings, and a trace of sort on the values: its row count.
async function openModule() {
  const m = await open();
  const trace = (sort, entries) => {
    assert.equal(run(m, sort, entries.map(String)), null);
    return m.tris_row_count();
  };
  return { m, text: (p) => string(m, p), trace };
}

// The module's table of operations, one object an operation, its fields named in the
// order module.cpp gives them.
const fields = [
  'kind',
  'line',
  'call',
  'inA',
  'indexA',
  'inB',
  'indexB',
  'length',
  'orEqual',
  'outcome',
  'valueA',
  'valueB',
  'idA',
  'idB',
];
function operationsTable(m) {
  assert.equal(m.tris_op_fields(), fields.length);
  const at = m.tris_op_table(); // may grow the memory: its buffer is taken after
  const table = new Int32Array(m.memory.buffer, at, m.tris_op_count() * fields.length);
  return Array.from({ length: m.tris_op_count() }, (_, o) =>
    Object.fromEntries(fields.map((f, k) => [f, table[o * fields.length + k]])),
  );
}

// An operation in words, from the module's numbers alone, as the native form words it.
const places = ['A', 'ag', 'ad', 'key', 'pivot'];
function words(op) {
  const side = (w) => ({ in: op[`in${w}`], index: op[`index${w}`], value: op[`value${w}`] });
  const place = (p) => (p.in >= 3 ? places[p.in] : `${places[p.in]}[${p.index}]`);
  const withValue = (p) => place(p) + (p.in >= 3 ? ' ' : '=') + p.value;
  const span = (p, n) => (n > 1 ? `${places[p.in]}[${p.index} .. ${p.index + n - 1}]` : place(p));
  const [a, b] = [side('A'), side('B')];
  switch (op.kind) {
    case 0:
      return `compare ${withValue(a)} ${op.orEqual ? '<=' : '<'} ${withValue(b)}: ${op.outcome ? 'yes' : 'no'}`;
    case 1:
      return `move ${withValue(a)} -> ${place(b)}`;
    case 2:
      return `exchange ${withValue(a)} ${withValue(b)}`;
    default:
      return `move ${span(a, op.length)} -> ${span(b, op.length)} (${op.length} ${op.length === 1 ? 'element' : 'elements'})`;
  }
}

// The native operations form, line for line, from the module: each call before the
// first operation made inside it, and where the sort's routine is its entry (its one
// call, the outermost), each of its passes before its operations.
function operationsForm({ m, text }, sort) {
  const lines = [];
  const line = (n, depth, what) => lines.push(`${n === 0 ? '' : n}`.padStart(4) + '  ' + '  '.repeat(depth - 1) + what);
  let nextCall = 0;
  const callsUpTo = (end) => {
    for (; nextCall < end; nextCall++)
      line(m.tris_call_line(nextCall), m.tris_call_depth(nextCall), text(m.tris_call_words(nextCall)));
  };
  const passes = m.tris_call_count() > 0 && text(m.tris_call_words(0)).startsWith(`${sort.routine}(`);
  let r = 0;
  operationsTable(m).forEach((op, o) => {
    callsUpTo(op.call + 1);
    const depth = m.tris_call_depth(op.call) + 1;
    while (passes && m.tris_row_end_op(r) <= o) r++;
    if (passes && m.tris_row_first_op(r) === o) line(0, depth, `pass ${m.tris_row_number(r, 0)}`);
    line(op.line, depth + (passes ? 1 : 0), words(op));
  });
  callsUpTo(m.tris_call_count());
  return lines;
}

// Seeded values that fit a 32-bit long, with many repeats.
function values(n, seed) {
  let x = seed;
  return Array.from({ length: n }, () => {
    x = (x * 1103515245 + 12345) % 2147483648;
    return (x % 21) - 10;
  });
}

for (const sort of sorts) {
  test(`every operation and call of the module equals the native one, in order: ${sort.name}`, async () => {
    const module = await openModule();
    for (let n = 1; n <= 16; n++) {
      const input = values(n, n * 7 + sort.index);
      module.trace(sort.index, input);
      const expected = native(['--ops', sort.name, ...input.map(String)])
        .split('\n')
        .slice(3, -1);
      assert.deepEqual(operationsForm(module, sort), expected, `${sort.name} on ${input}`);
    }
  });

  test(`the module's counts equal the native ones, and each row's identities place its values: ${sort.name}`, async () => {
    const module = await openModule();
    const { m } = module;
    const input = [...values(200, 3), 2147483647, -2147483648];
    const rows = module.trace(sort.index, input);
    const counted = native(['--counts', sort.name, ...input.map(String)]);
    assert.match(counted, new RegExp(`^comparisons +${m.tris_count_comparisons()}$`, 'm'));
    assert.match(counted, new RegExp(`^element moves +${m.tris_count_moves()} `, 'm'));
    // Row r's element k is the input's element ids[k], and every element is there once.
    for (let r = 0; r < rows; r++) {
      const ids = new Uint32Array(m.memory.buffer, m.tris_row_ids(r), input.length);
      const row = new Int32Array(m.memory.buffer, m.tris_row_values(r), input.length);
      assert.deepEqual(
        [...ids].map((id) => input[id]),
        [...row],
        `row ${r}`,
      );
      assert.deepEqual(
        [...ids].sort((a, b) => a - b),
        input.map((_, k) => k),
        `row ${r}`,
      );
    }
  });

  test(`each sort's totals on the trace's values equal the native counts: ${sort.name}`, async () => {
    const module = await openModule();
    const { m } = module;
    const input = values(100, 9);
    module.trace(sorts.length - 1, input);
    assert.equal(m.tris_totals(sort.index), 1);
    const text = native(['--counts', sort.name, ...input.map(String)]);
    assert.match(text, new RegExp(`^comparisons +${m.tris_total_comparisons()}$`, 'm'), sort.name);
    assert.match(text, new RegExp(`^element moves +${m.tris_total_moves()} `, 'm'), sort.name);
  });
}

test('there are totals for no sort past the last', async () => {
  const { m, trace } = await openModule();
  trace(0, values(10, 9));
  assert.equal(m.tris_totals(sorts.length), 0);
});
