// predict.test.mjs - Predict, in Chromium: the questions asked before the operations,
// each answered with what the native record says the code on show does next, the
// verdicts and the score; a wrong answer, the keyboard alone, the address, French.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { catalogue, codeSaid, launch, openPage, said } from './helpers.mjs';
import { answerByMouse, asked, known, learnerRun, position } from './predict.mjs';
import { comparisonWords, nativeSteps, pivotSlotOf } from './stepping.mjs';

const en = catalogue('en');
const fr = catalogue('fr');

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

test('a wrong answer is shown beside the right one, is not counted right, and may be tried again or revealed', async () => {
  const values = [3, 2, 8, 4, 1, 6, 7, 5];
  const steps = nativeSteps('rapide', values);
  const page = await openPage(browser, `?sort=rapide&values=${values.join(',')}&step=1&op=0&predict=1`, {
    clock: true,
  });
  assert.equal(await asked(page), 'pivot');
  const right = known.pivot.answer(steps[0], 0);
  const index = Number(right.split(' ')[1]);
  const wrong = index === 0 ? 1 : 0;
  await answerByMouse(page, `A ${wrong}`);
  assert.equal(await page.locator('#verdict').textContent(), said(en, 'pageWrong', [`A[${wrong}]`]));
  assert.deepEqual(await position(page), { step: 1, op: 0 }, 'a wrong answer waits');
  assert.ok(await page.locator('#tryAgain').isVisible());
  assert.equal(
    await page.locator('#score').textContent(),
    said(en, 'pageScore', [said(en, 'pageScoreOf', [said(en, 'pageScorePivot'), 0, 1])]),
  );
  // Forward waits too.
  await page.locator('#forward').click();
  assert.deepEqual(await position(page), { step: 1, op: 0 });

  await page.locator('#reveal').click();
  assert.deepEqual(await position(page), { step: 1, op: 1 }, 'the real step is shown');
  const slot = pivotSlotOf(steps[0]);
  const pivot = values[slot];
  const below = index - 0;
  const reason = said(en, 'pageWhyPivot', [pivot, index, 0, below], below === 1 ? 0 : 1);
  assert.equal(
    await page.locator('#verdict').textContent(),
    said(en, 'pageRevealed', [`A[${wrong}]`, codeSaid(en), `A[${index}]`, reason]),
  );
  assert.equal(await page.locator('#verdict').getAttribute('data-right'), 'false');

  // Back does not ask again what was answered; forward goes on.
  await page.locator('#back').click();
  assert.deepEqual(await position(page), { step: 1, op: 0 });
  assert.equal(await asked(page), '');
  assert.equal(
    await page.locator('#score').textContent(),
    said(en, 'pageScore', [said(en, 'pageScoreOf', [said(en, 'pageScorePivot'), 0, 1])]),
  );

  // Comparisons asked from here: the first one's outcome was on show at operation 1, so
  // it is not asked but revealed.
  await page.locator('#askKinds input[data-kind=compare]').check();
  assert.equal(await asked(page), '');
  const first = known.compare.answer(steps[0], 0);
  const compares = (m) => comparisonWords(steps[0].operations[m]);
  assert.equal(
    await page.locator('#verdict').textContent(),
    said(en, 'pageShownBefore', [
      said(en, first === 'yes' ? 'pageYes' : 'pageNo'),
      said(en, first === 'yes' ? 'pageWhyLow' : 'pageWhyHigh', [compares(0), 'A[0]']),
    ]),
  );
  // The next comparison, answered wrongly, then tried again rightly: still not counted right.
  await page.locator('#forward').click();
  await page.locator('#forward').click();
  assert.deepEqual(await position(page), { step: 1, op: 2 });
  assert.equal(await asked(page), 'compare');
  const outcome = known.compare.answer(steps[0], 2);
  await answerByMouse(page, outcome === 'yes' ? 'no' : 'yes');
  assert.equal(await page.locator('#verdict').getAttribute('data-right'), 'false');
  await page.locator('#tryAgain').click();
  assert.equal(await page.locator('#verdict').textContent(), '');
  await answerByMouse(page, outcome);
  assert.deepEqual(await position(page), { step: 1, op: 3 });
  assert.equal(
    await page.locator('#verdict').textContent(),
    said(en, 'pageRight', [said(en, outcome === 'yes' ? 'pageWhyLow' : 'pageWhyHigh', [compares(2), 'A[1]'])]),
  );
  assert.equal(
    await page.locator('#score').textContent(),
    said(en, 'pageScore', [
      [
        said(en, 'pageScoreOf', [said(en, 'pageScorePivot'), 0, 1]),
        [said(en, 'pageScoreOf', [said(en, 'pageScoreCompare'), 0, 2]), said(en, 'pageScoreRevealed', [1], 0)].join(
          said(en, 'pageScoreDetailSeparator'),
        ),
      ].join(said(en, 'pageScoreSeparator')),
    ]),
  );

  // A new trace starts a new score.
  await page.locator('#values').fill('4 1 3');
  await page.locator('#values').press('Enter');
  assert.equal(await page.locator('#score').textContent(), said(en, 'pageScoreNone'));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the keyboard alone: arrows step, Y and N answer, arrows and Enter over the bars, digits for an index', async () => {
  const values = [3, 2, 8, 4, 1, 6, 7, 5];
  for (const sort of ['rapide', 'insertion']) {
    const page = await openPage(browser, `?sort=${sort}&values=${values.join(',')}&step=0&predict=1`, { clock: true });
    // The kinds of question chosen by keys: each box reached by Tab and checked by Space.
    const kinds = await page.locator('#askKinds input').evaluateAll((boxes) => boxes.map((b) => b.dataset.kind));
    for (const kind of kinds) {
      await page.locator(`#askKinds input[data-kind=${kind}]`).focus();
      if (!(await page.locator(`#askKinds input[data-kind=${kind}]`).isChecked())) await page.keyboard.press('Space');
    }
    await page.locator('#forward').focus();
    let byArrows = true;
    const { steps, questions } = await learnerRun(
      page,
      sort,
      values,
      async (p, answer) => {
        const focusedBefore = await p.evaluate(() => document.activeElement.id);
        if (answer === 'yes' || answer === 'no') {
          await p.keyboard.press(answer === 'yes' ? 'y' : 'n');
        } else {
          const index = Number(answer.split(' ')[1]);
          if (byArrows) {
            // From where the chooser stands, by the arrows, then Enter.
            await p.locator('#chooser').focus();
            const at = Number(await p.locator('#chooser').getAttribute('aria-valuenow'));
            for (let k = at; k !== index; k += index > at ? 1 : -1)
              await p.keyboard.press(index > at ? 'ArrowRight' : 'ArrowLeft');
          } else {
            await p.keyboard.type(String(index));
          }
          byArrows = !byArrows;
          assert.equal(await p.locator('#chooser').getAttribute('aria-valuenow'), String(index));
          await p.keyboard.press('Enter');
        }
        // The focus stays on the answer, or goes to the next question's where that one
        // asks otherwise, or to Step forward.
        const focused = await p.evaluate(() => document.activeElement.id);
        const kind = await asked(p);
        const expected = !kind ? 'forward' : (await p.locator('#chooser').isVisible()) ? 'chooser' : null;
        if (expected) assert.equal(focused, expected, `the focus, from ${focusedBefore}`);
        else assert.ok(['answerYes', 'answerNo', 'answerG', 'answerD'].includes(focused), focused);
      },
      (p) => p.keyboard.press('ArrowRight'),
    );
    for (const kind of kinds) assert.equal(questions[kind] ?? 0, known[kind].count(steps), `${sort}: '${kind}'`);
    assert.ok(!(await page.locator('#score').textContent()).includes(said(en, 'pageScoreOf', ['', 0, 1]).slice(-6)));
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test('predict=1 is restored from the address and kept in the link; without it nothing is asked', async () => {
  const query = '?sort=rapide&values=3,2,8,4,1,6,7,5&step=1&predict=1';
  const page = await openPage(browser, query, { clock: true });
  assert.ok(await page.locator('#predict').isChecked());
  assert.ok(await page.locator('#byOps').isChecked(), 'Predict steps by operation');
  assert.deepEqual(await position(page), { step: 1, op: 0 });
  assert.equal(await asked(page), 'pivot');
  assert.equal(await page.locator('#question').textContent(), said(en, 'pageAskPivot', [5]));
  assert.match(await page.locator('#link').getAttribute('href'), /&predict=1$/);
  // The question is said in a polite live region, and Step forward waits for its answer.
  assert.equal(await page.locator('#said').getAttribute('aria-live'), 'polite');
  await page.keyboard.press('ArrowRight');
  assert.deepEqual(await position(page), { step: 1, op: 0 });
  assert.equal(await page.evaluate(() => document.activeElement.id), 'chooser');

  const plain = await openPage(browser, '?sort=rapide&values=3,2,8,4,1,6,7,5&step=1&op=0', { clock: true });
  assert.ok(!(await plain.locator('#predict').isChecked()));
  assert.ok(await plain.locator('#predictPanel').isHidden());
  assert.doesNotMatch(await plain.locator('#link').getAttribute('href'), /predict/);
  await plain.keyboard.press('ArrowRight');
  assert.deepEqual(await position(plain), { step: 1, op: 1 });
  // Turned on by the choice: the link then keeps it.
  await plain.locator('#predict').check();
  assert.match(await plain.locator('#link').getAttribute('href'), /&predict=1$/);

  const refused = await openPage(browser, '?sort=rapide&step=1&predict=yes', { clock: true });
  assert.equal(await refused.locator('#message').textContent(), `'yes': ${said(en, 'pageNotAChoice')}`);
  // Read as every number of the address: leading zeros and a '+' allowed, 2 refused.
  for (const [value, on] of [
    ['01', true],
    ['+1', true],
    ['00', false],
    ['2', false],
  ]) {
    const read = await openPage(browser, `?sort=rapide&step=1&predict=${value}`, { clock: true });
    assert.equal(await read.locator('#predict').isChecked(), on, value);
    const message = value === '2' ? `'2': ${said(en, 'pageNotAChoice')}` : '';
    assert.equal(await read.locator('#message').textContent(), message, value);
    await read.close();
  }
  for (const p of [page, plain, refused]) {
    assert.deepEqual(p.errors, []);
    await p.close();
  }
});

test("Predict in French: the question, the verdict and the score in the catalogue's French", async () => {
  const values = [3, 2, 8, 4, 1, 6, 7, 5];
  const steps = nativeSteps('rapide', values);
  const page = await openPage(browser, `?lang=fr&sort=rapide&values=${values.join(',')}&step=1&op=0&predict=1`, {
    clock: true,
  });
  await page.locator('#askKinds input[data-kind=compare]').check();
  assert.equal(await page.locator('#question').textContent(), said(fr, 'pageAskPivot', [5]));
  assert.equal(await page.locator('#answerChoose').textContent(), said(fr, 'pageChoose'));
  const right = known.pivot.answer(steps[0], 0);
  const index = Number(right.split(' ')[1]);
  await answerByMouse(page, right);
  assert.equal(
    await page.locator('#verdict').textContent(),
    said(fr, 'pageRight', [said(fr, 'pageWhyPivot', [5, index, 0, index], index > 1 ? 1 : 0)]),
  );
  assert.equal(
    await page.locator('#score').textContent(),
    said(fr, 'pageScore', [said(fr, 'pageScoreOf', [said(fr, 'pageScorePivot'), 1, 1])]),
  );
  // Then, before the same operation, a comparison: the yes and no of French, and O
  // answers yes.
  assert.equal(await asked(page), 'compare');
  assert.equal(await page.locator('#answerYes').textContent(), said(fr, 'pageAnswerYes'));
  const compared = comparisonWords(steps[0].operations[0]);
  assert.equal(
    await page.locator('#question').textContent(),
    said(fr, 'pageAskCompare', [compared.replace('pivot', said(fr, 'pagePivotValue', ['']).trim())]),
  );
  await page.keyboard.press(known.compare.answer(steps[0], 0) === 'yes' ? 'o' : 'n');
  assert.equal(await page.locator('#verdict').getAttribute('data-right'), 'true');
  // The language switched keeps the score.
  await page.locator('#language').selectOption('en');
  assert.equal(
    await page.locator('#score').textContent(),
    said(en, 'pageScore', [
      [
        said(en, 'pageScoreOf', [said(en, 'pageScorePivot'), 1, 1]),
        said(en, 'pageScoreOf', [said(en, 'pageScoreCompare'), 1, 1]),
      ].join(said(en, 'pageScoreSeparator')),
    ]),
  );
  assert.deepEqual(page.errors, []);
  await page.close();
});
