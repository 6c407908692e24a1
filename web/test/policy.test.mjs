// policy.test.mjs - what the page asks of the browser: no request from file:// and one
// over HTTP, its Content-Security-Policy, and a page that cannot start saying why.
import assert from 'node:assert/strict';
import { Buffer } from 'node:buffer';
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { brokenStart, code, launch, openPage, pagePath, readStep } from './helpers.mjs';
import { sortNamed, sortNames } from './module.mjs';
import { sampleRow } from './sample.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

test('opened from file:// it makes no request and logs no error', async () => {
  const page = await openPage(browser, '?sort=fusion&shape=random&count=64&seed=3');
  await page.keyboard.press('End');
  await page.waitForURL(/step=64$/); // the page has had time to do all it does
  assert.deepEqual(page.requests, [page.requests[0]]);
  assert.ok(page.requests[0].startsWith('file://'));
  assert.deepEqual(page.errors, []);
});

test('served over HTTP it works the same, with the one request for the page', async () => {
  const html = readFileSync(pagePath);
  const server = createServer((request, response) => {
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    response.end(html);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    const url = `http://127.0.0.1:${server.address().port}/tris.html`;
    const page = await openPage(browser, '?sort=rapide&step=1', { url });
    assert.deepEqual(await readStep(page), sampleRow('rapide', 1));
    assert.equal(page.requests.length, 1);
    assert.deepEqual(page.errors, []);
  } finally {
    server.close();
  }
});

// The policy that holds the page to its own script and style.
const policyOf = (html) => /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(html)?.[1];
const hashOf = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

test('the page runs under its policy: its own script and style by their hashes, nothing else', async () => {
  const html = readFileSync(pagePath, 'utf8');
  const script = /<script>([^]*?)<\/script>/.exec(html)[1];
  const style = /<style>([^]*?)<\/style>/.exec(html)[1];
  const directives = Object.fromEntries(
    policyOf(html)
      .split(';')
      .map((d) => d.trim().split(/\s+/))
      .map(([name, ...values]) => [name, values]),
  );
  assert.deepEqual(directives, {
    'default-src': ["'none'"],
    'script-src': [hashOf(script), "'wasm-unsafe-eval'"],
    'style-src': [hashOf(style)],
    'base-uri': ["'none'"],
    'form-action': ["'none'"],
  });
  const page = await openPage(browser, '?sort=rapide&step=2');
  assert.deepEqual(await readStep(page), sampleRow('rapide', 2));
  await page.getByRole('button', { name: 'Last step' }).click();
  await page.getByRole('button', { name: 'random' }).click();
  assert.deepEqual(await page.evaluate(() => window.policyBreaches), []);
  assert.deepEqual(page.errors, []);
  // And the policy is in force: a script the page did not bring is refused, and reported.
  await page.evaluate(() => {
    const s = document.createElement('script');
    s.textContent = 'window.ran = true';
    document.body.append(s);
  });
  assert.equal(await page.evaluate(() => window.ran), undefined);
  assert.deepEqual(await page.evaluate(() => window.policyBreaches), ['script-src-elem: inline']);
});

// Changes of the page as built (the policy taken out: the script no longer has its
// hash), each of a sort's view, and the message each stops the page at start with.
const ofPage = (from, to) => (html) => {
  const at = html.indexOf(from);
  assert.ok(at >= 0 && html.indexOf(from, at + 1) < 0, `the page holds '${from}' once`);
  return html.replace(from, () => to);
};
// A view given after every file's own, as a view's file gives it, under another name.
const givenToo = (name) => ofPage('\nconst views = ', `\ndrawsSort('${name}', viewsGiven[0].view);\nconst views = `);
// A name no sort of the module has, whatever sorts it has.
const noSort = 'pasUnTri';
assert.ok(!sortNames.includes(noSort));
const brokenViews = [
  [
    'a sort of the module with no view',
    ofPage("drawsSort('fusion', {", '({'),
    `the page has no view for the sort 'fusion' (${sortNamed('fusion').method})`,
  ],
  [
    'a view of no sort of the module',
    givenToo(noSort),
    `the page has a view for the sort '${noSort}', which the module has not (${sortNames.join(', ')})`,
  ],
  ['two views of one sort', givenToo('rapide'), "the page has two views for the sort 'rapide'"],
  [
    'a view that lacks a part',
    ofPage("  legend: () => words.text('pageLegendRapide'", "  legends: () => words.text('pageLegendRapide'"),
    "the view of 'rapide' has no legend",
  ],
  [
    'a view over other columns than its rows',
    ofPage("  columns: ['i', 'j'],", "  columns: ['i', 'k'],"),
    "the view of 'insertion' reads the columns i k, but its rows have i j",
  ],
  [
    'a tree that lacks a part',
    ofPage("    about: () => words.text('pageTreeAboutFusion'),", ''),
    "the tree of 'fusion' has no about",
  ],
  [
    'a tree that names a routine the module has not',
    ofPage("    nests: 'sousTriFusion',", "    nests: 'sousTriFusions',"),
    "the tree of 'fusion' names no routine of the module: sousTriFusions",
  ],
];
for (const [what, change, why] of brokenViews) {
  test(`${what} stops the page at start, with a message that names the sort and the piece`, async () => {
    const { url, message } = await brokenStart(browser, change);
    assert.equal(message, `The page could not start: ${why}`);
    // The tests' own opening reads that message and fails with it, rather than wait for
    // an array that will never come.
    await assert.rejects(openPage(browser, '?sort=rapide', { url }), (e) => {
      assert.equal(e.message, `The page could not start: ${why} (at ${url}?sort=rapide&code=${code})`);
      return true;
    });
  });
}

// The page with its module (deflated, in base64: web/assemble.mjs) replaced by `change`
// of its deflated bytes.
const embedded = /(const TRIS_MODULE = ")([^"]*)/;
const reembedded = (change) => (html) =>
  html.replace(embedded, (_, head, base64) => head + change(Buffer.from(base64, 'base64')).toString('base64'));

test('a module that does not inflate stops the page at start, saying so', async () => {
  for (const [fault, change] of [
    ['cut short', reembedded((bytes) => bytes.subarray(0, bytes.length >> 1))],
    // The first block's type (the first byte's bits 1 and 2) the one that deflate reserves.
    ['a reserved block', reembedded((bytes) => Buffer.concat([Buffer.from([bytes[0] | 6]), bytes.subarray(1)]))],
    ['not base64', (html) => html.replace(embedded, '$1!')],
  ]) {
    const { message } = await brokenStart(browser, change);
    assert.equal(message, 'The page could not start: the module embedded in the page is damaged', fault);
  }
});
