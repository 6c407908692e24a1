// reader.test.mjs - the module's exports that take the page's input: the Values field
// parted by the module's reader, which is tris_trace's own, so that the page and
// tris_trace cannot disagree on a separator; and the codes, by index.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { test } from 'node:test';
import { open, run, string } from './module.mjs';

// The Values field as typed, parted by the module (tris_entries) as the page parts it.
function entries(m, text) {
  run(m, 0, [text]); // writes the text into the room as its one entry
  return JSON.parse(string(m, m.tris_entries()));
}

// What a text comes to through the page's module and through tris_trace (as one
// argument): the values traced, or the refusal's words after the place it names ("The
// third value, " on the page, "tris_trace: " on the command line), "'x': why".
function throughModule(m, text) {
  const got = entries(m, text);
  const why = run(m, 0, got);
  if (why !== null) return { refused: why.slice(why.indexOf("'")) };
  const n = m.tris_row_count() > 0 ? got.length : 0;
  return { values: [...new Int32Array(m.memory.buffer, m.tris_row_values(0), n)] };
}
function throughTrisTrace(text) {
  const r = spawnSync(process.env.TRIS_TRACE, ['--json', 'insertion', text], { encoding: 'utf8' });
  if (r.status !== 0) return { refused: r.stderr.trimEnd().slice(r.stderr.indexOf("'")) };
  return { values: JSON.parse(r.stdout).rows[0].values };
}

test('an awkward Values field comes to the same values or the same refusal through the page and tris_trace', async () => {
  const m = await open();
  const many = Array(257).fill('7').join(' ');
  const cases = [
    ['tabs', '3\t1\t2', { values: [3, 1, 2] }],
    ['commas', '3,1,2', { values: [3, 1, 2] }],
    ['blanks about commas', ' 3 , 1 ,2 ', { values: [3, 1, 2] }],
    ['CR LF', '3\r\n1\r\n2\r\n', { values: [3, 1, 2] }],
    ['no-break spaces', '3\u00a01\u202f2\u3000', { values: [3, 1, 2] }],
    ['a byte order mark first', '\ufeff4 5', { values: [4, 5] }],
    ['signs', '+3 -1 +0 -0', { values: [3, -1, 0, 0] }],
    ['an empty entry', '1,,2', { refused: "'': empty, where a base-10 integer was expected" }],
    ['a comma first', ',1', { refused: "'': empty, where a base-10 integer was expected" }],
    ['a comma last', '1, ', { refused: "'': empty, where a base-10 integer was expected" }],
    ['a sign alone', '1 + 2', { refused: "'+': not a base-10 integer (an optional sign, then digits only)" }],
    ['two signs', '+-3', { refused: "'+-3': not a base-10 integer (an optional sign, then digits only)" }],
    ['overflow', '1 -99999999999999999999', { refused: "'-99999999999999999999': out of the range of long" }],
    ['a letter by a comma', '4,x', { refused: "'x': not a base-10 integer (an optional sign, then digits only)" }],
    ['too many values', many, { refused: "'7': one value too many (at most 256 can be traced)" }],
  ];
  for (const [name, text, want] of cases) {
    assert.deepEqual(throughModule(m, text), want, `${name}, through the page's module`);
    assert.deepEqual(throughTrisTrace(text), want, `${name}, through tris_trace`);
  }
  // A field of blanks alone holds no entry; an argument of blanks is an empty one.
  assert.deepEqual(entries(m, ' \t\u00a0'), []);
  // An entry holding a control character comes back as it was.
  assert.deepEqual(entries(m, '5\u001b[31m, "\\'), ['5\u001b[31m', '"\\']);
});

test('the codes by index: a bad index names none and chooses none', async () => {
  const m = await open();
  const count = m.tris_code_count();
  const names = Array.from({ length: count }, (_, c) => string(m, m.tris_code_name(c)));
  assert.deepEqual(names, ['library', 'taught']);
  const lineField = Array.from({ length: m.tris_op_fields() }, (_, k) => string(m, m.tris_op_field_name(k))).indexOf(
    'line',
  );
  // The lines of a trace's operations, in the code chosen, then given the bad indexes.
  const lines = (code, bad) => {
    m.tris_set_code(code);
    for (const c of bad) m.tris_set_code(c);
    run(m, 0, ['3', '1', '2']);
    const fields = m.tris_op_fields();
    const table = new Int32Array(m.memory.buffer, m.tris_op_table(), m.tris_op_count() * fields);
    return table.filter((_, k) => k % fields === lineField).join(' ');
  };
  assert.notEqual(lines(0, []), lines(1, []), "the codes' operations are made on lines of their own sources");
  for (const code of [0, 1]) assert.equal(lines(code, [-1, count]), lines(code, []), `${names[code]}, kept`);
  for (const bad of [-1, count]) {
    assert.equal(m.tris_code_name(bad), 0, `name of ${bad}`);
    assert.equal(m.tris_code_words(bad), 0, `words of ${bad}`);
    assert.equal(m.tris_code_source(bad), 0, `source of ${bad}`);
  }
});
