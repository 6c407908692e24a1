// module.test.mjs - the WebAssembly module on its own, in Node.js: what it imports and
// exports, its one call that takes the entries, and what it does when its memory runs out.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

const bytes = readFileSync(process.env.TRIS_WASM);

async function open() {
  const { instance } = await WebAssembly.instantiate(bytes, {});
  instance.exports._initialize();
  return instance.exports;
}

// The entries written as the page writes them: each one's length, then the texts.
function run(m, sort, entries) {
  const texts = entries.map((e) => new TextEncoder().encode(e));
  const room = m.tris_input(texts.length, texts.reduce((sum, t) => sum + t.length, 0));
  const view = new DataView(m.memory.buffer);
  let at = room + 4 * texts.length;
  texts.forEach((t, k) => {
    view.setUint32(room + 4 * k, t.length, true);
    new Uint8Array(m.memory.buffer).set(t, at);
    at += t.length;
  });
  const p = m.tris_run(sort);
  if (p === 0) return null;
  const memory = new Uint8Array(m.memory.buffer);
  return new TextDecoder().decode(memory.subarray(p, memory.indexOf(0, p)));
}

test('the module imports nothing: no system interface, no glue', () => {
  const module = new WebAssembly.Module(bytes);
  assert.deepEqual(WebAssembly.Module.imports(module), []);
  const exports = WebAssembly.Module.exports(module).map((e) => e.name);
  for (const name of ['memory', '_initialize', 'tris_input', 'tris_run', 'tris_row_call', 'tris_sample_value']) {
    assert.ok(exports.includes(name), name);
  }
});

test('a long is 32 bits here; one call traces the entries or names the first bad one by its place', async () => {
  const m = await open();
  assert.equal(m.tris_long_max(), 2147483647);
  assert.equal(m.tris_long_min(), -2147483648);
  assert.equal(run(m, 1, ['5', '+3', '-9']), null);
  assert.equal(m.tris_row_count(), 4); // the input, two partitions, the sorted array
  assert.equal(run(m, 3, ['1']), 'no sort of index 3');
  assert.equal(run(m, 0, []), 'no value to trace');
  assert.equal(m.tris_row_count(), 4, 'a refused call leaves the last trace');
  const cases = [
    [['1', 'x'], "The second value, 'x': not a base-10 integer (an optional sign, then digits only)"],
    [[...Array(10).fill('1'), ''], "The 11th value, '': empty, where a base-10 integer was expected"],
    [[...Array(21).fill('1'), '1e3'], "The 22nd value, '1e3': not a base-10 integer (an optional sign, then digits only)"],
    [Array(300).fill('7'), "The 257th value, '7': one value too many: at most 256 can be traced"],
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
