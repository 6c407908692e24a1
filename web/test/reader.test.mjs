// reader.test.mjs - the module's exports that take the page's input: the codes, by index.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { open, run, string } from './module.mjs';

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
