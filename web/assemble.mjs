// assemble.mjs - writes the page as one self-contained file: page.html with the style,
// the script, the WebAssembly module (base64) and the routines' source put in its place.
//
// Run:  node web/assemble.mjs build/web/tris.wasm src/tris.cpp build/web/tris.html
//
// A page opened from file:// can neither fetch a .wasm nor import a module, so
// everything is inline, in classic scripts.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [wasmPath, sourcePath, outPath] = process.argv.slice(2);
if (!outPath) {
  console.error('usage: node assemble.mjs MODULE.wasm tris.cpp OUT.html');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const read = (name) => readFileSync(join(here, name), 'utf8');

// Each function defined in the source, by name: the comment lines just above it, then
// its definition from its first line (at the margin) to its closing brace (at the margin).
function functions(source) {
  const lines = source.split('\n');
  const found = {};
  for (let k = 0; k < lines.length; k++) {
    const head = /^(?:\[\[[^\]]*\]\]\s*)?[A-Za-z_][\w:<>]*\**\s+\**(\w+)\(/.exec(lines[k]);
    if (!head) continue;
    let start = k;
    while (start > 0 && lines[start - 1].startsWith('//')) start--;
    let end = k;
    while (end < lines.length && lines[end] !== '}') end++;
    found[head[1]] = lines.slice(start, end + 1).join('\n');
    k = end;
  }
  return found;
}

// Text inside a <script> element must not close it.
const scriptSafe = (text) => text.replace(/<\/(script)/gi, '<\\/$1');
const json = (value) => JSON.stringify(value).replace(/</g, '\\u003c');

const routines = functions(readFileSync(sourcePath, 'utf8'));
if (Object.keys(routines).length === 0) {
  console.error(`assemble.mjs: no function found in ${sourcePath}`);
  process.exit(1);
}
const parts = {
  '{{style}}': read('tris.css'),
  '{{module}}': readFileSync(wasmPath).toString('base64'),
  '{{sources}}': json(routines),
  '{{script}}': scriptSafe(read('tris.js')),
};
let page = read('page.html');
for (const [mark, text] of Object.entries(parts)) {
  if (!page.includes(mark)) {
    console.error(`assemble.mjs: page.html has no ${mark}`);
    process.exit(1);
  }
  page = page.replace(mark, () => text);
}
writeFileSync(outPath, page);
