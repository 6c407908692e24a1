// language.test.mjs - the page in French: asked for by the address or by the browser,
// it says no word of the English catalogue, its <html lang> is fr, its refusals are
// French, a switch of language keeps the step, and its words agree with what they name
// (the key, a run, a zone of elements) and keep a no-break space before : ; ? !. The
// words expected are read from po/tris.pot and po/fr.po, not written here.
import assert from 'node:assert/strict';
import { Buffer } from 'node:buffer';
import { spawnSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import {
  allSteps,
  brokenStart,
  catalogue,
  code as runIn,
  launch,
  openPage,
  pageUrl,
  patience,
  ready,
  said,
  stepMeaning,
} from './helpers.mjs';
import { sortNames } from './module.mjs';
import { stepsArePasses } from './stepping.mjs';

const en = catalogue('en');
const fr = catalogue('fr');

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// The English that must not show in French: every piece of every English text between
// its placeholders and line ends that holds two words or more ("Step back", " in all;
// element moves: "). A piece that some French text holds as well (a formula such as
// "i = ") says nothing of the language, and is left out.
const words = (text) => text.match(/\p{L}+/gu) ?? [];
const frenchTexts = [...fr.values()].flat();
const englishPieces = [...new Set([...en.values()].flat().flatMap((text) => text.split(/\{\d\}|\n/)))]
  .map((piece) => piece.trim())
  .filter((piece) => words(piece).length >= 2 && !frenchTexts.some((t) => t.includes(piece)));

// What a learner meets, by sight or by ear: the body's visible text, the picture's
// words, the title and every accessible name the page gives; but not the listing of
// src/tris.cpp, which is the library's code as it is written, comments and all.
const shownText = (page) =>
  page.evaluate(() =>
    [
      document.body.innerText.replace(document.getElementById('listing').innerText, ''),
      document.getElementById('bars').textContent,
      document.title,
      ...[...document.querySelectorAll('[aria-label]')].map((e) => e.getAttribute('aria-label')),
    ].join('\n'),
  );

// Each sort at a step by call and in the middle of its operations, and a refusal.
const states = [
  ['at load', ''],
  ['insertion by call', '&sort=insertion&step=3'],
  ['insertion, the key lifted', '&sort=insertion&shape=random&count=12&seed=5&step=5&op=3'],
  ['insertion, the key landed', '&sort=insertion&step=4&op=99'],
  ['quick sort by call', '&sort=rapide&step=2'],
  ['a partition half-way', '&sort=rapide&shape=random&count=24&seed=2026&step=1&op=20'],
  ['a partition done', '&sort=rapide&shape=random&count=24&seed=2026&step=1&op=999'],
  ['merge sort by call', '&sort=fusion&step=3'],
  ['a merge copying', '&sort=fusion&shape=random&count=24&seed=5&step=20&op=2'],
  ['a merge half-way', '&sort=fusion&shape=random&count=24&seed=5&step=20&op=30'],
  ['the sorted array', '&sort=fusion&step=7'],
  ['refusals', '&sort=bulle&shape=random&count=0&seed=x&step=99'],
];

test('English pieces checked are many, and the English page shows them', async () => {
  // The check below means something only if the pieces are on show in English.
  assert.ok(englishPieces.length > 100, `${englishPieces.length} pieces`);
  const page = await openPage(browser, '?sort=rapide&step=2');
  const text = await shownText(page);
  for (const name of ['pageStackTitle', 'pageLink', 'pageFirst', 'pageTotalsCaption'])
    assert.ok(text.includes(en.get(name)[0]), name);
  await page.close();
});

for (const [how, query, options] of [
  ['lang=fr in the address', '?lang=fr', {}],
  ['a French browser', '?', { locale: 'fr-FR' }],
]) {
  test(`with ${how}: <html lang="fr">, and no English catalogue text on show`, async () => {
    for (const [name, more] of states) {
      const page = await openPage(browser, query + more, options);
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'fr', name);
      assert.equal(await page.title(), said(fr, 'pageTitle'), name);
      const text = await shownText(page);
      const english = englishPieces.filter((piece) => text.includes(piece));
      assert.deepEqual(english, [], `${name}: English on show`);
      // And French is: the Values field by its French label, the step's position.
      await page.getByLabel(said(fr, 'pageValues'), { exact: true }).waitFor();
      assert.match(text, new RegExp(said(fr, 'pagePosition', ['\\d+', '\\d+']).replace(/[()]/g, '\\$&')), name);
      assert.deepEqual(page.errors, [], name);
      await page.close();
    }
  });
}

test('the address chooses before the browser; an unknown language is English, and refused', async () => {
  for (const [query, locale, lang] of [
    ['?lang=en', 'fr-FR', 'en'],
    ['?lang=fr', 'en-US', 'fr'],
    ['?lang=fr-CA', 'en-US', 'fr'],
    ['?', 'fr-CA', 'fr'],
    ['?', 'de-DE', 'en'],
  ]) {
    const opened = await openPage(browser, query, { locale });
    assert.equal(await opened.evaluate(() => document.documentElement.lang), lang, `${query} ${locale}`);
    await opened.close();
  }
  const page = await openPage(browser, '?lang=xx', { locale: 'de-DE' });
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
  await page
    .getByRole('alert')
    .filter({ hasText: said(en, 'refused', ["'xx'", said(en, 'pageUnknownLanguage', ['en, fr'])]) })
    .waitFor();
  await page.close();
});

test('a refusal in French: of a typed value, of the address, of a count', async () => {
  const page = await openPage(browser, '?lang=fr&sort=rapide&step=99');
  const alert = page.getByRole('alert');
  const quoted = (text) => `'${text}'`;
  assert.equal(await alert.textContent(), said(fr, 'refused', [quoted('99'), said(fr, 'pageNotAStep', [6])]));
  const values = page.getByLabel(said(fr, 'pageValues'), { exact: true });
  await values.fill('1 2 deux 3');
  await values.press('Enter');
  const third = said(fr, 'pageOrdinals').split(' ')[2];
  assert.equal(
    await alert.textContent(),
    said(fr, 'pageValueRefused', [third, said(fr, 'refused', [quoted('deux'), said(fr, 'notDigits')])]),
  );
  assert.equal(await values.getAttribute('aria-invalid'), 'true');
  await page.getByLabel(said(fr, 'pageCount'), { exact: true }).fill('0');
  await page.getByRole('button', { name: said(fr, 'pageShapeAscending'), exact: true }).click();
  assert.equal(await alert.textContent(), said(fr, 'refused', [quoted('0'), said(fr, 'pageNotACount', [256])]));
  await page.close();
});

test('switching languages keeps the step and the operation, and the link keeps the language', async () => {
  const page = await openPage(browser, '?sort=fusion&shape=random&count=12&seed=3&step=4&op=5');
  const read = () =>
    page.evaluate(() => ({
      lang: document.documentElement.lang,
      array: document.getElementById('array').textContent,
      position: document.getElementById('position').textContent,
      step: document.getElementById('step').textContent,
      link: document.getElementById('link').getAttribute('href'),
    }));
  const english = await read();
  assert.equal(english.position, said(en, 'pagePositionOperation', [4, 12, 5, english.position.split(' ').at(-1)]));
  await page.getByLabel(said(en, 'pageLanguage'), { exact: true }).selectOption('fr');
  const french = await read();
  assert.equal(french.lang, 'fr');
  assert.equal(french.array, english.array);
  assert.equal(french.position, said(fr, 'pagePositionOperation', [4, 12, 5, english.position.split(' ').at(-1)]));
  assert.equal(french.step, english.step, 'a merge step is its call, alike in both');
  assert.equal(french.link, `?lang=fr&${english.link.slice(1)}`);
  // Its accessible names are French now: the step's call, the array, the stepping buttons.
  assert.equal(await page.getByRole('status', { name: said(fr, 'pageStep') }).textContent(), english.step);
  assert.equal(await page.getByLabel(said(fr, 'pageArray'), { exact: true }).textContent(), english.array);
  await page.getByRole('button', { name: said(fr, 'pageForward'), exact: true }).click();
  assert.match((await read()).position, new RegExp(`^${said(fr, 'pagePositionOperation', [4, 12, 6, '\\d+'])}$`));
  await page.getByLabel(said(fr, 'pageLanguage'), { exact: true }).selectOption('en');
  const back = await read();
  assert.equal(back.lang, 'en');
  assert.equal(back.position, said(en, 'pagePositionOperation', [4, 12, 6, english.position.split(' ').at(-1)]));
  assert.match(back.link, /^\?lang=en&/);
  // The link opens the page in the language it keeps.
  await page.goto(page.url().replace(/\?.*/, french.link));
  await ready(page);
  assert.deepEqual(await read(), french);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("an insertion pass's call is French, as tris_trace says it in French", async () => {
  const page = await openPage(browser, '?lang=fr&sort=insertion&values=3,1,2&step=1');
  const step = await page.getByRole('status', { name: said(fr, 'pageStep') }).textContent();
  assert.equal(step, said(fr, 'insertionCall', ['triInsertion(A, 3)', said(fr, 'pass', [1]), 0]));
  await page.close();
});

test('a change of language traces nothing again: the step on show says its call in the new language', async () => {
  // The module's tris_run counted, as the page's every trace goes through it.
  const page = await browser.newPage();
  page.setDefaultTimeout(patience);
  await page.addInitScript(() => {
    const Instance = WebAssembly.Instance;
    window.traces = 0;
    WebAssembly.Instance = function counted(module, imports) {
      const { exports } = new Instance(module, imports);
      return { exports: { ...exports, tris_run: (s) => (window.traces++, exports.tris_run(s)) } };
    };
  });
  const called = 'triInsertion(A, 3)';
  // An insertion pass by call, where its key landed; by operation before the key lands,
  // by its call alone.
  for (const [query, name, more] of [
    ['step=1', 'insertionCall', [0]],
    ['step=1&op=1', 'passCall', []],
  ]) {
    await page.goto(`${pageUrl}?sort=insertion&values=3,1,2&${query}`);
    await ready(page);
    const traces = await page.evaluate(() => window.traces);
    assert.ok(traces >= 1, 'the page traces through tris_run');
    for (const [code, texts] of [
      ['fr', fr],
      ['en', en],
      ['fr', fr],
    ]) {
      await page.locator('#language').selectOption(code);
      const step = await page.evaluate(() => document.getElementById('step').textContent);
      assert.equal(step, said(texts, name, [called, said(texts, 'pass', [1]), ...more]), `${query} in ${code}`);
    }
    assert.equal(await page.evaluate(() => window.traces), traces, `${query}: no trace made again`);
  }
  assert.deepEqual(page.errors ?? [], []);
  await page.close();
});

test('an entry that the page names and the catalogues lack stops the page at start, named with each language', async () => {
  // The module's catalogue with the entry pageStepping renamed, as if po/ had lost it.
  const { message } = await brokenStart(browser, (html) =>
    html.replace(/(const TRIS_MODULE = ")([^"]*)/, (_, head, base64) => {
      const wasm = inflateRawSync(Buffer.from(base64, 'base64'));
      const name = Buffer.from('pageStepping\0');
      const at = wasm.indexOf(name);
      assert.ok(at >= 0 && wasm.indexOf(name, at + 1) < 0, 'the name, once in the module');
      wasm.write('pageSteppinX', at);
      return head + deflateRawSync(wasm).toString('base64');
    }),
  );
  assert.equal(
    message,
    "The page could not start: the catalogues lack entries the page names: 'pageStepping' in en, 'pageStepping' in fr",
  );
});

// The operations of `tris_trace --ops` in English, one a line, without line numbers.
function nativeOperations(sort, values) {
  const run = spawnSync(process.env.TRIS_TRACE, ['--ops', sort, ...values.map(String)], {
    encoding: 'utf8',
    env: { ...process.env, LC_ALL: 'C' },
  });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.split('\n').map((line) => line.replace(/^ *\d* +/, ''));
}

// Each step (by call, or by operation from the first) to the last: its words as shown.
const readWords = () => ({
  operation: document.getElementById('operation').textContent,
  detail: document.getElementById('detail').textContent,
  legend: document.getElementById('legend').textContent,
  mark: document.querySelector('#bars text.mark')?.textContent ?? '',
  pointers: [...document.querySelectorAll('#bars text.pointer:not(.head)')].map((t) => t.textContent).filter(Boolean),
  zones: [...document.querySelectorAll('#bars text.zone-words')].map((t) => t.textContent).filter(Boolean),
});
const wordsOfEveryStep = (page) => page.evaluate(`(${allSteps})(${readWords})`);

test('French words agree with what they name: the key, a run, a zone not yet examined', async () => {
  // Each agreement shows only where the French forms differ.
  assert.notEqual(said(fr, 'pageMoveKey'), said(fr, 'pageMove'));
  assert.notEqual(said(fr, 'pageRun', [], 1), said(fr, 'pageRun', [], 0));
  assert.notEqual(said(fr, 'pageNotExamined', [], 1), said(fr, 'pageNotExamined', [], 0));

  // An insertion's moves, as the native operations name them: the key, an element moved
  // to the key or to the next place, runs of one element and of several.
  const values = [2, 1, 3, 0];
  const expected = [];
  for (const op of nativeOperations('insertion', values)) {
    let m;
    if ((m = /^move key (-?\d+) -> A\[(\d+)\]$/.exec(op)))
      expected.push(said(fr, 'pageMoveKey', [said(fr, 'pageKeyValue', [m[1]]), `A[${m[2]}]`]));
    else if ((m = /^move A\[(\d+)\]=(-?\d+) -> (key|A\[\d+\])$/.exec(op)))
      expected.push(said(fr, 'pageMove', [`A[${m[1]}] = ${m[2]}`, m[3] === 'key' ? said(fr, 'pageTheKey') : m[3]]));
    else if ((m = /^move (A\[[\d .]+\]) -> (A\[[\d .]+\]) \((\d+) elements?\)$/.exec(op)))
      expected.push(said(fr, 'pageRun', [m[1], m[2], m[3]], m[3] === '1' ? 0 : 1));
  }
  // Worked by hand: the library moves the elements greater than a key in one run (of one
  // element in pass 1, of three in pass 3), the taught code one element at a time.
  const moved = { library: 2, taught: 4 }[runIn];
  assert.equal(expected.length, 3 * 2 + moved, 'three keys lifted and landed, and the elements moved up');
  let page = await openPage(browser, `?lang=fr&sort=insertion&values=${values}&step=1&op=0`);
  const shown = (await wordsOfEveryStep(page)).map((s) => s.operation);
  assert.deepEqual(
    shown.filter((w) => expected.includes(w)),
    expected,
    'the moves, in their order',
  );
  await page.close();

  // Lomuto's zone not yet examined, in the detail and above the bars: plural for a range
  // of elements, singular for one.
  page = await openPage(browser, '?lang=fr&sort=rapide&step=1&op=0');
  const steps = await wordsOfEveryStep(page);
  const [one, many] = [0, 1].map((form) => said(fr, 'pageNotExamined', [], form));
  const named = steps.flatMap((s) => [
    ...s.detail.matchAll(new RegExp(`A\\[(\\d+)( \\.\\. \\d+)?\\] (${many}|${one})(?!\\p{L})`, 'gu')),
  ]);
  assert.ok(named.some((m) => m[2]) && named.some((m) => !m[2]), 'zones of one and of several elements');
  for (const m of named) assert.equal(m[3], m[2] ? many : one, m[0]);
  assert.ok(
    steps.some((s) => s.zones.includes(many)),
    'the zone above the bars',
  );
  await page.close();
});

test("the picture's letters are the catalogue's, and the code's names keep their case", async () => {
  for (const [code, texts] of [
    ['en', en],
    ['fr', fr],
  ]) {
    // The letter of what a step leaves marked (the key, the pivot), on the picture and in
    // the legend, in every sort that marks one.
    for (const sort of sortNames.filter((name) => stepMeaning(name).letter !== null)) {
      const letter = said(texts, stepMeaning(sort).letter);
      const opened = await openPage(browser, `?lang=${code}&sort=${sort}&step=1`);
      const marked = (await wordsOfEveryStep(opened)).slice(0, -1); // the sorted array has no mark
      for (const s of marked) {
        assert.equal(s.mark, letter, `${code} ${sort}`);
        assert.ok(s.legend.includes(` ${letter}`), `${code} ${sort}: ${s.legend}`);
      }
      await opened.close();
    }
    // A merge: the heads of ag and ad begin the sentence as the code names them; the
    // legend names the pointer out that the picture shows.
    const page = await openPage(browser, `?lang=${code}&sort=fusion&step=1&op=0`);
    const steps = await wordsOfEveryStep(page);
    const details = steps.map((s) => s.detail);
    assert.ok(
      details.some((d) => d.startsWith(said(texts, 'pageUsedUp', ['ag']))),
      `${code}: ag used up`,
    );
    assert.deepEqual(
      details.filter((d) => /^A[gd] /.test(d)),
      [],
      `${code}: a variable's name capitalised`,
    );
    const pointed = steps.filter((s) => s.pointers.includes('out'));
    assert.ok(pointed.length > 0);
    for (const s of pointed) assert.match(s.legend, /\bout\b/, `${code}: the legend names out`);
    await page.close();
  }
});

test('French page words put a no-break space before : ; ? !, never a breaking one', () => {
  // The page's own entries, and those of tris_trace it shows as they are (the call of a
  // pass, in each sort whose steps are passes; a refusal); tris_trace's other words go to
  // a terminal, in plain spaces.
  const asShown = ['refused', ...sortNames.filter(stepsArePasses).map((sort) => `${sort}Call`)];
  const shown = [...fr].filter(([name]) => name.startsWith('page') || asShown.includes(name));
  assert.ok(shown.length > 100, `${shown.length} entries`);
  assert.ok(shown.filter(([, forms]) => forms.some((t) => /\u00a0[:;?!]/.test(t))).length > 20, 'such signs are there');
  const loose = shown.flatMap(([name, forms]) =>
    forms.filter((t) => /[ \t\n][:;?!]/.test(t)).map((t) => `${name}: ${t}`),
  );
  assert.deepEqual(loose, []);
});
