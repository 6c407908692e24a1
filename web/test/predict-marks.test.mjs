// predict-marks.test.mjs - Predict, in Chromium: a learner who answers every question with
// what the native tris_trace says the code on show does next (the library's, or the sorts
// as taught) scores full marks, each kind of question asked as often as the record has it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { catalogue, drawn, launch, openPage, said } from './helpers.mjs';
import { sortNames } from './module.mjs';
import { answerByMouse, chooseAll, known, learnerRun } from './predict.mjs';

const en = catalogue('en');

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// Six inputs: the sample, few, descending, equal, negative and repeated, random.
const next = drawn(24);
const inputs = [
  [3, 2, 8, 4, 1, 6, 7, 5],
  [5, 1, 4],
  [6, 5, 4, 3, 2, 1],
  [2, 2, 2, 2],
  [-3, 7, 0, -3, 5, 1, 9],
  Array.from({ length: 9 }, () => (next() % 41) - 20),
];

for (const sort of sortNames) {
  test(`${sort}: a learner who answers each question with the next operation of the code on show scores full marks`, async () => {
    for (const values of inputs) {
      const page = await openPage(browser, `?sort=${sort}&values=${values.join(',')}&step=0&predict=1`, {
        clock: true,
      });
      const kinds = await chooseAll(page);
      const { steps, questions } = await learnerRun(page, sort, values, answerByMouse, (p) =>
        p.locator('#forward').click(),
      );
      const parts = [];
      for (const kind of kinds) {
        assert.ok(known[kind], `${sort}: the page asks '${kind}', a kind the test does not know`);
        const n = known[kind].count(steps);
        assert.equal(questions[kind] ?? 0, n, `${sort} on ${values}: questions of '${kind}'`);
        if (n > 0) parts.push(said(en, 'pageScoreOf', [said(en, known[kind].score), n, n]));
      }
      assert.equal(
        await page.locator('#score').textContent(),
        said(en, 'pageScoreEnd', [parts.join(said(en, 'pageScoreSeparator'))]),
        `${sort} on ${values}`,
      );
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });
}
