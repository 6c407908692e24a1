// module.mjs - the WebAssembly module in Node.js, for the tests that call it directly:
// a fresh instance, its strings, and its one call that takes the entries.
import { readFileSync } from 'node:fs';

export const bytes = readFileSync(process.env.TRIS_WASM);

export async function open() {
  const { instance } = await WebAssembly.instantiate(bytes, {});
  instance.exports._initialize();
  return instance.exports;
}

// The NUL-terminated string at p in the module's memory, or null for 0.
export function string(m, p) {
  const memory = new Uint8Array(m.memory.buffer);
  return p === 0 ? null : new TextDecoder().decode(memory.subarray(p, memory.indexOf(0, p)));
}

// The entries written as the page writes them: each one's length, then the texts. Traces
// sort s on them: null, or the message that refuses them.
export function run(m, sort, entries) {
  const texts = entries.map((e) => new TextEncoder().encode(e));
  const room = m.tris_input(texts.length, texts.reduce((sum, t) => sum + t.length, 0));
  const view = new DataView(m.memory.buffer);
  let at = room + 4 * texts.length;
  texts.forEach((t, k) => {
    view.setUint32(room + 4 * k, t.length, true);
    new Uint8Array(m.memory.buffer).set(t, at);
    at += t.length;
  });
  return string(m, m.tris_run(sort));
}
