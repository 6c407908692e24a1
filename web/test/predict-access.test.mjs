// predict-access.test.mjs - Predict, in Chromium: no step's result on show before the
// operation that decides it, axe-core over its states, and a view without its questions.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { axeViolations, brokenStart, catalogue, expectedStep, launch, openPage, oracle, said } from './helpers.mjs';
import { sortNames } from './module.mjs';
import { answerByMouse } from './predict.mjs';
import { nativeSteps } from './stepping.mjs';

const en = catalogue('en');
const fr = catalogue('fr');

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// What names a step, operation by operation: its heading, the words of its operation,
// the calls open.
const readNames = (page) =>
  page.evaluate(() => ({
    heading: document.getElementById('step').textContent,
    words: document.getElementById('operation').textContent,
    stack: [...document.querySelectorAll('#stack li')].map((li) => li.textContent),
  }));

// No spoiler: a step that gives something back (a partition's "-> p", the key's place)
// is named by its call alone until the operation that decides it is made, then whole, as
// by call; in English and French, from an address at operation 0 and stepping on.
for (const sort of sortNames) {
  test(`${sort}: a step's result is not on show before the operation that decides it`, async () => {
    const values = [3, 2, 8, 4, 1, 6, 7, 5];
    const rows = oracle(sort, values);
    const steps = nativeSteps(sort, values);
    for (const [lang, texts] of [
      ['en', en],
      ['fr', fr],
    ]) {
      const page = await openPage(browser, `?lang=${lang}&sort=${sort}&values=${values.join(',')}&step=1&op=0`, {
        clock: true,
      });
      for (let k = 1; k < rows.length - 1; k++) {
        const count = steps[k - 1].operations.length;
        const gives = rows[k].label.includes(' -> ');
        const seen = [];
        for (let m = 0; m <= count; m++) {
          seen.push(await readNames(page));
          await page.keyboard.press('ArrowRight');
        }
        const full = seen[count].heading;
        if (lang === 'en') assert.equal(full, expectedStep(sort, rows[k]).step, `${sort} step ${k}`);
        assert.equal(seen[0].words, said(texts, 'pageBegins', [seen[0].heading]), `${sort} step ${k}`);
        seen.forEach(({ heading, stack }, m) => {
          const what = `${lang}: ${sort} step ${k}, operation ${m} of ${count}`;
          for (const call of stack) assert.ok(!call.includes(' -> '), `${what}: ${call} open`);
          if (!gives || m === count) return assert.equal(heading, full, what);
          assert.ok(
            full.startsWith(heading) && heading.length < full.length,
            `${what}: '${heading}' (whole: '${full}')`,
          );
          assert.ok(!heading.includes(' -> '), what);
        });
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });
}

// axe-core with a question, a wrong answer and a verdict on show.
const predictStates = [
  ['a question of the pivot', '?sort=rapide&step=1&op=0&predict=1', null],
  [
    'a comparison asked',
    '?sort=rapide&step=1&op=0&predict=1',
    (p) => p.locator('#askKinds input[data-kind=compare]').check(),
  ],
  ['a wrong answer', '?sort=rapide&values=3,2,8,4,1,6,7,5&step=1&op=0&predict=1', (p) => answerByMouse(p, 'A 0')],
  [
    'a verdict',
    '?sort=rapide&values=3,2,8,4,1,6,7,5&step=1&op=0&predict=1',
    async (p) => {
      await answerByMouse(p, 'A 0');
      await p.locator('#reveal').click();
    },
  ],
  ['a merge question', '?sort=fusion&values=3,2,8,4,1,6,7,5&step=1&op=2&predict=1', null],
  ['en français, une question', '?lang=fr&sort=insertion&step=1&op=0&predict=1', null],
  [
    'en français, un verdict',
    '?lang=fr&sort=insertion&values=3,2,8,4,1,6,7,5&step=1&op=0&predict=1',
    (p) => answerByMouse(p, 'A 0'),
  ],
];
for (const scheme of ['light', 'dark']) {
  for (const width of [1280, 360]) {
    test(`axe-core finds no violation in Predict, ${scheme} scheme, ${width} px`, async () => {
      for (const [name, query, act] of predictStates) {
        // No paused clock here: axe-core runs on timers.
        const page = await openPage(browser, query, { width, scheme });
        if (act) await act(page);
        assert.notEqual(await page.locator('#said').textContent(), '', name);
        assert.deepEqual(await axeViolations(page), [], `${name}: violations`);
        await page.close();
      }
    });
  }
}

// A view without its questions, or a question without its words, stops the page at start.
for (const sort of sortNames) {
  test(`${sort}: a view without its questions stops the page at start`, async () => {
    // The view's questions renamed, or given a kind the page does not know.
    const cut = (text) => (html) => {
      const at = html.indexOf(`\ndrawsSort('${sort}', {\n`);
      const questions = html.indexOf('\n  questions: {\n', at);
      assert.ok(at > 0 && questions > at, `the view of ${sort} and its questions, in the page`);
      return html.slice(0, questions) + text + html.slice(questions + '\n  questions: {\n'.length);
    };
    for (const [change, why] of [
      [cut('\n  questionsRenamed: {\n'), `the view of '${sort}' has no questions`],
      [cut("\n  questions: {\n    unknown: { choose: 'bar' },\n"), `the question 'unknown' of '${sort}' has no`],
    ]) {
      const { message } = await brokenStart(browser, change);
      assert.ok(message.includes(why), why);
    }
  });
}
