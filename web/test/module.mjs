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
  const room = m.tris_input(
    texts.length,
    texts.reduce((sum, t) => sum + t.length, 0),
  );
  const view = new DataView(m.memory.buffer);
  let at = room + 4 * texts.length;
  texts.forEach((t, k) => {
    view.setUint32(room + 4 * k, t.length, true);
    new Uint8Array(m.memory.buffer).set(t, at);
    at += t.length;
  });
  return string(m, m.tris_run(sort));
}

// The sorts the module's table holds, in its order: each one's name (as tris_trace and
// the page's address take it), the routine each step calls, its rows' columns and what
// each of them is (meanings: "first", "end", "split", "last", "key", "pivot", or "" where
// the description does not say), and what a step's routine holds apart from the array
// (holds: "key", "pivot", "blocks"). The tests take the sorts from here, so that a sort
// added to the table is tested, each in a test of its own that names it.
export const sorts = await (async () => {
  const m = await open();
  return Array.from({ length: m.tris_sort_count() }, (_, s) => {
    const columns = Array.from({ length: m.tris_sort_column_count(s) }, (__, k) => k);
    const holds = string(m, m.tris_sort_holds(s));
    return {
      index: s,
      name: string(m, m.tris_sort_name(s)),
      method: string(m, m.tris_sort_method(s)),
      routine: string(m, m.tris_sort_routine(s)),
      columns: columns.map((k) => string(m, m.tris_sort_column(s, k))),
      meanings: columns.map((k) => string(m, m.tris_sort_column_meaning(s, k))),
      holds: holds === '' ? [] : holds.split(' '),
    };
  });
})();
export const sortNames = sorts.map((s) => s.name);

// The module's description of the sort named `name`; a name it does not hold fails.
export function sortNamed(name) {
  const sort = sorts.find((s) => s.name === name);
  if (!sort) throw new Error(`the module holds no sort named '${name}' (it holds ${sortNames.join(', ')})`);
  return sort;
}
