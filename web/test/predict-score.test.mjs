// predict-score.test.mjs - Predict's score, in Chromium: a question whose answer was on
// show before it was answered counts as revealed, questions a jump passes over as
// skipped; the score belongs to the trace (the same trace entered again keeps it, other
// values or another sort start anew); a verdict is worded in the language on show.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { catalogue, codeSaid, launch, openPage, said } from './helpers.mjs';
import { answerByMouse, asked, known, position } from './predict.mjs';
import { nativeSteps } from './stepping.mjs';

const en = catalogue('en');
const fr = catalogue('fr');

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// Four partitions: 0..7 -> 3, 0..3 -> 0, 1..3 -> 1, 4..7 -> 5.
const values = [5, 1, 4, 2, 8, 0, 2];
const steps = nativeSteps('rapide', values);
const query = `?sort=rapide&values=${values.join(',')}&predict=1`;
const pivotAnswer = (step) => known.pivot.answer(steps[step - 1], 0);
const indexOf = (answer) => Number(answer.split(' ')[1]);
// The form of a plural entry for n: English has a form for 1 and one for the rest,
// French one for 0 and 1 and one for the rest.
const formFor = (texts, n) => (texts === fr ? (n > 1 ? 1 : 0) : n === 1 ? 0 : 1);
// The reason of the pivot's place at a step, in a language's words.
function pivotReason(texts, step) {
  const index = indexOf(pivotAnswer(step));
  const first = Number(/^partition\(A, (\d+),/.exec(steps[step - 1].call)[1]);
  const pivot = /pivot (-?\d+)/.exec(steps[step - 1].operations[0].words)[1];
  const below = index - first;
  return said(texts, 'pageWhyPivot', [pivot, index, first, below], formFor(texts, below));
}
// The score's part for the pivot's place: "the pivot's place: 1 of 4, 1 revealed, 2 skipped".
const pivotScore = (texts, right, all, revealed = 0, skipped = 0) =>
  [
    said(texts, 'pageScoreOf', [said(texts, 'pageScorePivot'), right, all]),
    ...(revealed ? [said(texts, 'pageScoreRevealed', [revealed], formFor(texts, revealed))] : []),
    ...(skipped ? [said(texts, 'pageScoreSkipped', [skipped], formFor(texts, skipped))] : []),
  ].join(said(texts, 'pageScoreDetailSeparator'));
const score = (page) => page.locator('#score').textContent();
const verdict = (page) => page.locator('#verdict').textContent();

// Each way of seeing the first partition's answer before answering it, from its question
// at step 1, operation 0; each brings the page back there.
const peeks = [
  [
    'Next call, then Previous call',
    async (page) => {
      await page.locator('#nextCall').click();
      await page.locator('#prevCall').click();
    },
  ],
  [
    'stepping by call, then by operation',
    async (page) => {
      await page.locator('#byCalls').check();
      await page.locator('#byOps').check();
      await page.locator('#prevCall').click();
      await page.locator('#nextCall').click();
    },
  ],
  [
    'Predict unticked, stepped on past the pivot and back, ticked again',
    async (page) => {
      await page.locator('#predict').uncheck();
      const count = steps[0].operations.length;
      for (let k = 0; k < count; k++) await page.locator('#forward').click();
      assert.deepEqual(await position(page), { step: 1, op: count });
      for (let k = 0; k < count; k++) await page.locator('#back').click();
      await page.locator('#predict').check();
    },
  ],
];

test('a question whose answer was on show before it was answered comes back revealed, never as unseen', async () => {
  for (const [name, peek] of peeks) {
    const page = await openPage(browser, `${query}&step=1&op=0`, { clock: true });
    assert.equal(await asked(page), 'pivot', name);
    await peek(page);
    assert.deepEqual(await position(page), { step: 1, op: 0 }, name);
    assert.equal(await asked(page), '', `${name}: not asked again`);
    assert.equal(
      await verdict(page),
      said(en, 'pageShownBefore', [`A[${indexOf(pivotAnswer(1))}]`, pivotReason(en, 1)]),
      name,
    );
    assert.equal(await score(page), said(en, 'pageScore', [pivotScore(en, 0, 1, 1)]), name);
    // Step forward does not wait for it.
    await page.locator('#forward').click();
    assert.deepEqual(await position(page), { step: 1, op: 1 }, name);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test('questions passed over by a jump are skipped, and the score says so, in English and French', async () => {
  const page = await openPage(browser, `${query}&step=1&op=0`, { clock: true });
  // A peek at the first, the second answered right, then Last step over the other two.
  await page.locator('#nextCall').click();
  await page.locator('#prevCall').click();
  await page.locator('#nextCall').click();
  assert.equal(await asked(page), 'pivot');
  await answerByMouse(page, pivotAnswer(2));
  assert.equal(await page.locator('#verdict').getAttribute('data-right'), 'true');
  await page.locator('#last').click();
  assert.equal(steps.length, 4);
  assert.equal(await score(page), said(en, 'pageScoreEnd', [pivotScore(en, 1, 4, 1, 2)]));
  await page.locator('#language').selectOption('fr');
  assert.equal(await score(page), said(fr, 'pageScoreEnd', [pivotScore(fr, 1, 4, 1, 2)]));
  // A skipped question met again was on show at the end: revealed.
  await page.locator('#first').click();
  await page.locator('#nextCall').click();
  await page.locator('#nextCall').click();
  await page.locator('#nextCall').click();
  assert.deepEqual(await position(page), { step: 3, op: 0 });
  assert.equal(await asked(page), '');
  assert.equal(await score(page), said(fr, 'pageScore', [pivotScore(fr, 1, 4, 2, 1)]));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the same trace entered again keeps its score; other values or another sort start a new one', async () => {
  const page = await openPage(browser, `${query}&step=1&op=0`, { clock: true });
  const right = pivotAnswer(1);
  const wrong = `A ${indexOf(right) === 0 ? 1 : 0}`;
  await answerByMouse(page, wrong);
  assert.equal(await score(page), said(en, 'pageScore', [pivotScore(en, 0, 1)]));
  // Enter in Values with the same values: the same trace, at its start, its score kept.
  await page.locator('#values').press('Enter');
  assert.deepEqual(await position(page), { step: 0, op: 0 });
  assert.equal(await score(page), said(en, 'pageScore', [pivotScore(en, 0, 1)]));
  // The question answered wrongly may be answered again, still not counted right.
  await page.locator('#forward').click();
  assert.equal(await asked(page), 'pivot');
  await answerByMouse(page, right);
  assert.equal(await score(page), said(en, 'pageScore', [pivotScore(en, 0, 1)]));
  // Another sort on the same values, then the first again: each a new trace.
  await page.locator('input[name=sort][value=insertion]').check();
  assert.equal(await score(page), said(en, 'pageScoreNone'));
  await page.locator('input[name=sort][value=rapide]').check();
  assert.equal(await score(page), said(en, 'pageScoreNone'));
  await page.locator('#forward').click();
  await answerByMouse(page, right);
  assert.equal(await score(page), said(en, 'pageScore', [pivotScore(en, 1, 1)]));
  // Other values: a new score.
  await page.locator('#values').fill('4 1 3');
  await page.locator('#values').press('Enter');
  assert.equal(await score(page), said(en, 'pageScoreNone'));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a verdict is worded in the language on show: right, revealed after a wrong answer, and seen before', async () => {
  const page = await openPage(browser, `${query}&step=1&op=0`, { clock: true });
  const inEach = async (what, expected) => {
    for (const [code, texts] of [
      ['fr', fr],
      ['en', en],
    ]) {
      await page.locator('#language').selectOption(code);
      assert.equal(await verdict(page), expected(texts), `${code}: ${what}`);
    }
  };
  await answerByMouse(page, pivotAnswer(1));
  await inEach('right', (texts) => said(texts, 'pageRight', [pivotReason(texts, 1)]));
  // The second partition: a wrong answer, then revealed.
  await page.locator('#nextCall').click();
  const second = pivotAnswer(2);
  const wrong = `A ${indexOf(second) === 1 ? 2 : 1}`;
  await answerByMouse(page, wrong);
  await page.locator('#reveal').click();
  await inEach('revealed', (texts) =>
    said(texts, 'pageRevealed', [
      `A[${indexOf(wrong)}]`,
      codeSaid(texts),
      `A[${indexOf(second)}]`,
      pivotReason(texts, 2),
    ]),
  );
  // The third, seen by a jump past it and back.
  await page.locator('#nextCall').click();
  await page.locator('#nextCall').click();
  await page.locator('#prevCall').click();
  await inEach('seen before', (texts) =>
    said(texts, 'pageShownBefore', [`A[${indexOf(pivotAnswer(3))}]`, pivotReason(texts, 3)]),
  );
  assert.deepEqual(page.errors, []);
  await page.close();
});
