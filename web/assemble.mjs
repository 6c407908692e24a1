// assemble.mjs - writes the page as one self-contained file: page.html with the style,
// the script (its parts joined in order), the WebAssembly module (base64), the routines'
// source file and a Content-Security-Policy put in their places. The page is the same
// bytes wherever and whenever it is built: nothing of the date, the paths or the
// machine goes into it, and its parts come in a fixed order.
//
// Run:  node web/assemble.mjs build/web/tris.wasm src/tris.cpp build/web/tris.html
//
// A page opened from file:// can neither fetch a .wasm nor import a module, so
// everything is inline, in one classic script.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

// The script's parts, in the order they are joined: each uses only those before it.
export const scriptParts = ['bridge.js', 'inputs.js', 'address.js', 'views.js', 'operations.js', 'picture.js', 'listing.js', 'controls.js'];

const [wasmPath, sourcePath, outPath] = process.argv.slice(2);
if (!outPath) {
  console.error('usage: node assemble.mjs MODULE.wasm tris.cpp OUT.html');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const read = (name) => readFileSync(join(here, name), 'utf8');
const fail = (why) => {
  console.error(`assemble.mjs: ${why}`);
  process.exit(1);
};

// Text inside a <script> element must not close it.
const scriptSafe = (text) => text.replace(/<\/(script)/gi, '<\\/$1');
const json = (value) => JSON.stringify(value).replace(/</g, '\\u003c');

const source = readFileSync(sourcePath, 'utf8');
if (!source.includes('partition(')) fail(`${sourcePath} holds no routine of the library`);
const parts = {
  '{{style}}': read('tris.css'),
  '{{module}}': readFileSync(wasmPath).toString('base64'),
  // The whole file, for the listing whose lines are numbered as the compiler numbers them.
  '{{file}}': json({ name: 'src/tris.cpp', lines: source.replace(/\n$/, '').split('\n') }),
  '{{script}}': scriptSafe(scriptParts.map((name) => read(join('js', name))).join('\n')),
};
let page = read('page.html');
for (const [mark, text] of Object.entries(parts)) {
  if (!page.includes(mark)) fail(`page.html has no ${mark}`);
  page = page.replace(mark, () => text);
}

// The policy lets run only the page's own inline script and style, by their hashes,
// and WebAssembly compiled from the script's bytes; it allows no request of any kind,
// no frame, no form target, no base address.
const hashes = (tag) =>
  [...page.matchAll(new RegExp(`<${tag}>([^]*?)</${tag}>`, 'g'))].map(
    ([, text]) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`);
const scripts = hashes('script');
const styles = hashes('style');
if (scripts.length !== 1 || styles.length !== 1) fail('page.html must hold one <script> and one <style>');
const policy = [
  "default-src 'none'",
  `script-src ${scripts[0]} 'wasm-unsafe-eval'`,
  `style-src ${styles[0]}`,
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
if (!page.includes('{{policy}}')) fail('page.html has no {{policy}}');
page = page.replace('{{policy}}', policy);
writeFileSync(outPath, page);
