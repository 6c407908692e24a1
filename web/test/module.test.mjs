// module.test.mjs - the WebAssembly module on its own, in Node.js: what it imports and
// exports, and what it does when its memory runs out.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

const bytes = readFileSync(process.env.TRIS_WASM);

async function open() {
  const { instance } = await WebAssembly.instantiate(bytes, {});
  instance.exports._initialize();
  return instance.exports;
}

test('the module imports nothing: no system interface, no glue', () => {
  const module = new WebAssembly.Module(bytes);
  assert.deepEqual(WebAssembly.Module.imports(module), []);
  const exports = WebAssembly.Module.exports(module).map((e) => e.name);
  for (const name of ['memory', '_initialize', 'tris_trace', 'tris_check_value', 'tris_row_call']) {
    assert.ok(exports.includes(name), name);
  }
});

test('a long is 32 bits here, and tris_trace refuses a bad sort or count', async () => {
  const m = await open();
  assert.equal(m.tris_long_max(), 2147483647);
  assert.equal(m.tris_long_min(), -2147483648);
  assert.equal(m.tris_trace(3, 8), 0);
  assert.equal(m.tris_trace(0, 0), 0);
  assert.equal(m.tris_trace(0, m.tris_max_values() + 1), 0);
  assert.equal(m.tris_row_values(0), 0);
});

// Without exceptions a failed new returns null unless a handler stops it; the module's
// handler traps, so no routine ever writes through a null block.
test('running out of memory traps instead of writing through a null block', async () => {
  const m = await open();
  // The memory stops at 64 MiB. Grown here to 63, it leaves the module's allocator
  // less than 2 MiB to take, and a write of 2 MiB through null would stay inside it.
  const page = 65536;
  m.memory.grow((63 << 20) / page - m.memory.buffer.byteLength / page);
  assert.throws(() => m.tris_text(2 << 20), WebAssembly.RuntimeError);
});
