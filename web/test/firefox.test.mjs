// firefox.test.mjs - the page in a second engine: Debian's firefox-esr, driven by
// puppeteer-core over WebDriver BiDi (no driver and no browser of its own). Stepping by
// operation held to the native tris_trace --ops and --counts, in English and in French;
// a bad value refused with its message, in both; the French page's language and title.
// The words expected are read from po/, as the Chromium tests read them.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { allSteps, catalogue, drawn, oracle, pageUrl, ready, said, withCode } from './helpers.mjs';
import { sortNames } from './module.mjs';
import { counted, native, nativeSteps, pivotSlotOf, placesOf, readOperation } from './stepping.mjs';

const puppeteer = createRequire(join(process.env.TRIS_TOOLS, 'package.json'))('puppeteer-core');
const texts = { en: catalogue('en'), fr: catalogue('fr') };
const sourceLines = readFileSync(new URL('../../src/tris.cpp', import.meta.url), 'utf8').split('\n');

// How long a launch or a wait may take before the test fails naming it: six times what
// the whole test takes with every core busy (some 20 s). No check times anything.
const patience = 120_000;

let browser;
let home;
before(async () => {
  // Firefox keeps caches under HOME, and as root refuses a HOME that another user owns:
  // it gets one of its own, beside the profile that puppeteer makes and removes.
  home = mkdtempSync(join(tmpdir(), 'tris-firefox-'));
  browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: process.env.TRIS_FIREFOX,
    headless: true,
    env: { ...process.env, HOME: home },
    defaultViewport: { width: 1280, height: 900 },
    timeout: patience,
  });
});
after(async () => {
  await browser?.close();
  rmSync(home, { recursive: true, force: true });
});

// A page that records every error it logs, at `query`, once the module has traced.
async function open(query) {
  const page = await browser.newPage();
  page.setDefaultTimeout(patience);
  page.errors = [];
  page.on('console', (m) => m.type() === 'error' && page.errors.push(m.text()));
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(withCode(pageUrl + query));
  await ready(page);
  return page;
}

const next = drawn(22);
const cases = [
  ['en', 'the sample', [3, 2, 8, 4, 1, 6, 7, 5]],
  ['en', 'random 11 of both signs with repeats', Array.from({ length: 11 }, () => (next() % 13) - 6)],
  ['fr', 'the sample', [3, 2, 8, 4, 1, 6, 7, 5]],
];

for (const sort of sortNames) {
  test(`stepping by operation: the position, the places marked, the line, the calls open, the counts and the rows are the native ones: ${sort}`, async () => {
    const page = await open('');
    for (const [lang, name, values] of cases) {
      const t = texts[lang];
      const what = `${sort} on ${name} (${lang})`;
      const rows = oracle(sort, values);
      const steps = nativeSteps(sort, values);
      const text = native(['--counts', sort, ...values.map(String)]);
      const all = [Number(/^comparisons +(\d+)$/m.exec(text)[1]), Number(/^element moves +(\d+) /m.exec(text)[1])];
      await page.goto(withCode(`${pageUrl}?lang=${lang}&sort=${sort}&values=${values.join(',')}&step=1&op=0`));
      await ready(page);
      assert.equal(await page.evaluate(() => document.documentElement.lang), lang, what);
      const shown = await page.evaluate(`(${allSteps})(${readOperation})`);

      let at = 0;
      const done = [0, 0];
      steps.forEach((step, k) => {
        const n = step.operations.length;
        const pivotSlot = pivotSlotOf(step);
        for (let m = 0; m <= n; m++) {
          const s = shown[at++];
          const where = `${what}, step ${k + 1}, operation ${m}`;
          assert.equal(s.position, said(t, 'pagePositionOperation', [k + 1, rows.length - 1, m, n]), where);
          if (m === 0) {
            assert.deepEqual(s.marked, [], where);
            assert.equal(s.array, rows[k].values.join(' '), `${where}: the array before the step`);
          } else {
            const op = step.operations[m - 1];
            const [c, mv] = counted(op);
            done[0] += c;
            done[1] += mv;
            assert.deepEqual(s.marked, placesOf(op, pivotSlot), `${where}: ${op.words}`);
            assert.deepEqual(
              s.lines.map((l) => [l.number, l.text]),
              [[op.line, sourceLines[op.line - 1]]],
              `${where}: the line`,
            );
            assert.deepEqual(s.stack, op.stack, `${where}: the calls open`);
          }
          assert.equal(s.counts, said(t, 'pageOperationCounts', [done[0], all[0], done[1], all[1]]), where);
        }
        assert.equal(
          shown[at - 1].array,
          rows[k + 1].values.join(' '),
          `${what}: the array at the end of step ${k + 1}`,
        );
      });
      assert.equal(shown.length, at + 1, `${what}: the sorted row last`);
      assert.deepEqual(done, all, `${what}: the counts of every operation`);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test('a bad value typed is refused with its message, the field marked and the trace kept; in French too', async () => {
  for (const [lang, typed, place, bad] of [
    ['en', '4 five 6', 1, 'five'],
    ['fr', '1 2 deux 3', 2, 'deux'],
  ]) {
    const t = texts[lang];
    const page = await open(`?lang=${lang}&sort=rapide&step=3`);
    const array = () => page.$eval('#array', (e) => e.textContent);
    const shown = await array();
    await page.$eval('#values', (field) => (field.value = ''));
    await page.type('#values', typed);
    await page.keyboard.press('Enter');
    const message = said(t, 'pageValueRefused', [
      said(t, 'pageOrdinals').split(' ')[place],
      said(t, 'refused', [`'${bad}'`, said(t, 'notDigits')]),
    ]);
    await page.waitForSelector('#message:not(:empty)');
    assert.equal(await page.$eval('#message', (e) => e.textContent), message, lang);
    assert.equal(await page.$eval('#values', (field) => field.getAttribute('aria-invalid')), 'true', lang);
    assert.equal(await array(), shown, lang);
    assert.deepEqual(page.errors, [], lang);
    await page.close();
  }
});

test('in French: the language, the title and the labels are French, and a step out of range is refused in French', async () => {
  const fr = texts.fr;
  const page = await open('?lang=fr&sort=rapide&step=99');
  const shown = await page.evaluate(() => ({
    lang: document.documentElement.lang,
    title: document.title,
    values: document.querySelector('label[for=values]').textContent,
    message: document.getElementById('message').textContent,
  }));
  assert.deepEqual(shown, {
    lang: 'fr',
    title: said(fr, 'pageTitle'),
    values: said(fr, 'pageValues'),
    message: said(fr, 'refused', ["'99'", said(fr, 'pageNotAStep', [6])]),
  });
  assert.deepEqual(page.errors, []);
  await page.close();
});
