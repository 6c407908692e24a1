// predict-keys.test.mjs - Predict with the other controls, in Chromium: Play stops at a
// question, digits typed for an index start again past the range, the focus after a
// wrong answer, the arrows still stepping after a checkbox, and the kinds chosen kept by
// a new trace.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { catalogue, launch, openPage, said } from './helpers.mjs';
import { answerByMouse, asked, known, position } from './predict.mjs';
import { nativeSteps } from './stepping.mjs';

const en = catalogue('en');

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

const sample = [3, 2, 8, 4, 1, 6, 7, 5];
const focused = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);

test('Play stops at a question and waits for its answer, then plays on to the next', async () => {
  const page = await openPage(browser, `?sort=rapide&values=${sample.join(',')}&step=0&predict=1`, { clock: true });
  await page.locator('#play').click();
  await page.clock.runFor(60_000);
  assert.deepEqual(await position(page), { step: 1, op: 0 });
  assert.equal(await asked(page), 'pivot');
  assert.equal(await page.locator('#play').textContent(), said(en, 'pagePlay'), 'play has stopped');
  // Answered, play again: to the end of the call (where play stops as asked), then on to
  // the next partition's question, no further.
  const steps = nativeSteps('rapide', sample);
  await answerByMouse(page, known.pivot.answer(steps[0], 0));
  await page.locator('#play').click();
  await page.clock.runFor(60_000);
  assert.deepEqual(await position(page), { step: 1, op: steps[0].operations.length });
  await page.locator('#play').click();
  await page.clock.runFor(60_000);
  assert.deepEqual(await position(page), { step: 2, op: 0 });
  assert.equal(await asked(page), 'pivot');
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Digits typed choose an index of the range; one that would take the number past the
// range starts it again, and one below the range's beginning stops at it.
test('digits typed for an index start again past the range', async () => {
  for (const [query, typed] of [
    // partition(A, 0, 8): A[0 .. 7]
    [
      `?sort=rapide&values=${sample.join(',')}&step=1&op=0&predict=1`,
      [
        ['1', 1],
        ['2', 2],
        ['7', 7],
      ],
    ],
    // partition(A, 4, 7): A[4 .. 6]
    [
      '?sort=rapide&values=5,1,4,2,8,0,2&step=4&op=0&predict=1',
      [
        ['5', 5],
        ['6', 6],
        ['1', 4],
      ],
    ],
  ]) {
    const page = await openPage(browser, query, { clock: true });
    for (const [key, index] of typed) {
      await page.keyboard.press(key);
      assert.equal(await page.locator('#chooser').getAttribute('aria-valuenow'), String(index), `${query}: ${key}`);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// The chooser opens on the range's first bar and stays within the range, whatever the
// key: Home and End go to its ends, an arrow past an end stays there.
test('the chooser opens on the first bar of the range and never leaves it', async () => {
  // partition(A, 4, 7): A[4 .. 6]
  const page = await openPage(browser, '?sort=rapide&values=5,1,4,2,8,0,2&step=4&op=0&predict=1', { clock: true });
  const now = () => page.locator('#chooser').getAttribute('aria-valuenow');
  assert.equal(await now(), '4', 'opened');
  await page.locator('#chooser').focus();
  for (const [key, index] of [
    ['ArrowLeft', 4],
    ['End', 6],
    ['ArrowRight', 6],
    ['ArrowLeft', 5],
    ['Home', 4],
    ['ArrowDown', 4],
  ]) {
    await page.keyboard.press(key);
    assert.equal(await now(), String(index), key);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('after a wrong answer the focus is on Try again, never the page, and comes back to the question', async () => {
  const steps = nativeSteps('rapide', sample);
  const right = Number(known.pivot.answer(steps[0], 0).split(' ')[1]);
  const wrong = right === 0 ? 1 : 0;
  const compare = known.compare.answer(steps[0], 0);
  for (const [kind, answerWrong] of [
    ['pivot', (page) => page.keyboard.type(String(wrong)).then(() => page.keyboard.press('Enter'))],
    ['pivot', (page) => answerByMouse(page, `A ${wrong}`)],
    ['compare', (page) => page.locator(compare === 'yes' ? '#answerNo' : '#answerYes').click()],
  ]) {
    const page = await openPage(browser, `?sort=rapide&values=${sample.join(',')}&step=1&op=0&predict=1`, {
      clock: true,
    });
    if (kind === 'compare') {
      await page.locator('#askKinds input[data-kind=pivot]').uncheck();
      await page.locator('#askKinds input[data-kind=compare]').check();
    }
    assert.equal(await asked(page), kind);
    await answerWrong(page);
    assert.equal(await page.locator('#verdict').getAttribute('data-right'), 'false', kind);
    assert.equal(await focused(page), 'tryAgain', kind);
    await page.keyboard.press('Enter');
    assert.equal(await focused(page), kind === 'pivot' ? 'chooser' : 'answerYes', kind);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// Each checkbox of Predict, clicked, leaves the arrows stepping.
test('after a click on a checkbox of Predict the arrow keys step on', async () => {
  for (const box of ['#predict', '#askKinds input[data-kind=compare]', '#askKinds input[data-kind=pivot]']) {
    const page = await openPage(browser, `?sort=rapide&values=${sample.join(',')}&step=1&op=1&predict=1`, {
      clock: true,
    });
    // At an exchange, where no question waits.
    assert.equal(await asked(page), '');
    await page.locator(box).click();
    assert.equal(await focused(page), await page.locator(box).evaluate((e) => e.id || 'INPUT'));
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(await position(page), { step: 1, op: 2 }, box);
    await page.keyboard.press('ArrowLeft');
    assert.deepEqual(await position(page), { step: 1, op: 1 }, box);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test('the kinds chosen and Predict itself are kept by a new trace', async () => {
  const page = await openPage(browser, `?sort=rapide&values=${sample.join(',')}&step=1&op=0&predict=1`, {
    clock: true,
  });
  await page.locator('#askKinds input[data-kind=compare]').check();
  await page.locator('#askKinds input[data-kind=pivot]').uncheck();
  // Each new trace at its start; its first step begins with a comparison in the quick
  // sort, with the key taken up in the insertion sort (asked by default).
  for (const [retrace, first] of [
    [
      async () => {
        await page.locator('#values').fill('4 1 3');
        await page.locator('#values').press('Enter');
      },
      'compare',
    ],
    [() => page.locator('input[name=sort][value=insertion]').check(), 'key'],
    [() => page.locator('input[name=sort][value=rapide]').check(), 'compare'],
  ]) {
    await retrace();
    assert.ok(await page.locator('#predict').isChecked());
    assert.ok(await page.locator('#askKinds input[data-kind=compare]').isChecked());
    await page.locator('#forward').click();
    assert.equal(await asked(page), first);
  }
  assert.ok(!(await page.locator('#askKinds input[data-kind=pivot]').isChecked()));
  assert.deepEqual(page.errors, []);
  await page.close();
});
