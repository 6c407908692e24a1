// assemble.mjs - writes the page as one self-contained file: page.html with the style,
// the script (its parts joined in order), the WebAssembly module (deflated, then in
// base64: a third of what base64 alone makes of it; the bridge inflates it), the
// routines' source files (the library's, the taught ones': each code's, which the page
// checks at start) and a Content-Security-Policy put in their places. The page is the same
// bytes wherever and whenever it is built: nothing of the date, the paths or the
// machine goes into it, and its parts come in a fixed order.
//
// Run, from the project's directory, whose paths name the sources on the page:
//       node web/assemble.mjs build/web/tris.wasm build/web/tris.html src/tris.cpp src/taught.cpp
//
// A page opened from file:// can neither fetch a .wasm nor import a module, so
// everything is inline, in one classic script.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { constants, deflateRawSync } from 'node:zlib';

// The sorts' views: every file of js/views/, in the order of their names, after
// views/shared.js, whose names they take. Each gives its view under its sort's name
// (drawsSort), and the page checks them at start against the module's sorts: a view is
// added by adding its file, with no list to edit.
const viewFiles = readdirSync(new URL('js/views/', import.meta.url))
  .filter((name) => name.endsWith('.js') && name !== 'shared.js')
  .sort()
  .map((name) => `views/${name}`);

// The script's parts, in the order they are joined: each takes names only from those
// before it.
export const scriptParts = [
  'elements.js',
  'bridge.js',
  'inputs.js',
  'address.js',
  'views/shared.js',
  ...viewFiles,
  'views.js',
  'operations.js',
  'tree.js',
  'picture.js',
  'calltree.js',
  'glide.js',
  'sound.js',
  'listing.js',
  'worksheet.js',
  'taught.js',
  'predict.js',
  'paint.js',
  'language.js',
  'compare.js',
  'state.js',
  'stepping.js',
  'form.js',
  'keys.js',
  'large.js',
  'race.js',
  'columns.js',
  'controls.js',
];

const [wasmPath, outPath, ...sourcePaths] = process.argv.slice(2);
if (sourcePaths.length === 0) {
  console.error('usage: node assemble.mjs MODULE.wasm OUT.html SOURCE.cpp...');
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

// The parts share one scope. Each says what it takes from the parts before it, in a
// /* global a, b */ comment, and what it gives those after it, in /* exported c, d */
// (ESLint holds each part to its own list: web/eslint.config.mjs). Every name taken must
// be given by an earlier part, or by the page's own script before them (TRIS_MODULE);
// a name given must be the part's own, and no two parts may declare the same name.
const listed = (text, word) =>
  [...text.matchAll(new RegExp(`/\\*\\s*${word}\\s+([^*]*)\\*/`, 'g'))].flatMap(([, names]) =>
    names
      .split(',')
      .map((name) => name.trim().replace(/:.*/, ''))
      .filter(Boolean),
  );
const declared = (text) =>
  [...text.matchAll(/^(?:const|let|var|function|async function|class)\s+([\w$]+)/gm)].map(([, name]) => name);
const pageScript = read('page.html').match(/<script>([^]*?)\{\{script\}\}/);
if (!pageScript) fail('page.html has no {{script}} inside its <script>');
const given = new Map([...declared(pageScript[1]), 'WORDS_NAMED'].map((name) => [name, 'page.html']));
const owner = new Map(given);
for (const part of scriptParts) {
  const text = read(join('js', part));
  for (const name of declared(text)) {
    if (owner.has(name)) fail(`${part} declares ${name}, which ${owner.get(name)} declares too`);
    owner.set(name, part);
  }
  for (const name of listed(text, 'global')) {
    if (!given.has(name)) fail(`${part} takes ${name}, which no part before it gives`);
  }
  for (const name of listed(text, 'exported')) {
    if (owner.get(name) !== part) fail(`${part} gives ${name}, which it does not declare`);
    given.set(name, part);
  }
}

// Every file of js/ is a part, which the build takes as a source (web/CMakeLists.txt):
// one missing from the list above would be left out of the page. Every view's file
// gives one view, by one call of drawsSort that names its sort.
for (const name of readdirSync(join(here, 'js')).filter((file) => file.endsWith('.js'))) {
  if (!scriptParts.includes(name)) fail(`js/${name} is not among the script's parts`);
}
for (const part of viewFiles) {
  const gives = read(join('js', part)).match(/^drawsSort\('[\w$]+', /gm) ?? [];
  if (gives.length !== 1)
    fail(`${part} gives ${gives.length} views, where a view's file gives one: drawsSort('sort', {...})`);
}

// The catalogue's entries that the page names as they are written: its own ('pageStep'),
// those its script says by words.text('rowInput') and its kin, and those its HTML names
// (data-words, data-label). The page checks at start that every language has each.
const scripts = scriptParts.map((name) => read(join('js', name)));
const wordsNamed = [
  ...new Set(
    [
      ...scripts.flatMap((text) => [...text.matchAll(/'(page[A-Z]\w*)'|words\.(?:text|plural|sentence)\('(\w+)'/g)]),
      ...read('page.html').matchAll(/data-(?:words|label)="(\w+)"/g),
    ].map((m) => m[1] ?? m[2]),
  ),
].sort();

const sources = sourcePaths.map((name) => {
  const text = readFileSync(name, 'utf8');
  if (!text.includes('partition(')) fail(`${name} holds no sort's routines`);
  return { name, lines: text.replace(/\n$/, '').split('\n') };
});
const parts = {
  '{{style}}': read('tris.css'),
  // Raw deflate, which the browser's DecompressionStream('deflate-raw') inflates: unlike
  // gzip's, its stream has no header, so no date or machine goes into it.
  '{{module}}': deflateRawSync(readFileSync(wasmPath), { level: constants.Z_BEST_COMPRESSION }).toString('base64'),
  // The whole files, for the listing whose lines are numbered as the compiler numbers them.
  '{{files}}': json(sources),
  '{{script}}': scriptSafe([`const WORDS_NAMED = ${json(wordsNamed.join(' '))}.split(' ');`, ...scripts].join('\n')),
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
    ([, text]) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`,
  );
const scriptHashes = hashes('script');
const styles = hashes('style');
if (scriptHashes.length !== 1 || styles.length !== 1) fail('page.html must hold one <script> and one <style>');
const policy = [
  "default-src 'none'",
  `script-src ${scriptHashes[0]} 'wasm-unsafe-eval'`,
  `style-src ${styles[0]}`,
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
if (!page.includes('{{policy}}')) fail('page.html has no {{policy}}');
page = page.replace('{{policy}}', policy);
writeFileSync(outPath, page);
