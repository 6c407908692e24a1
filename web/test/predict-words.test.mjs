// predict-words.test.mjs - the words of Predict's questions and verdicts, in Chromium,
// for each sort and on ties: what each question names, the reason that each verdict
// gives for the operations the native tris_trace --ops records, right and wrong answers.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { catalogue, codeSaid, code, launch, openPage, said } from './helpers.mjs';
import { answerByMouse, asked, position } from './predict.mjs';
import { nativeSteps } from './stepping.mjs';

const en = catalogue('en');

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

const verdict = (page) => page.locator('#verdict').textContent();
const question = (page) => page.locator('#question').textContent();
const key = (v) => said(en, 'pageKeyValue', [v]);

// The insertion's key question at a pass: the key named, where it lands, and why, from
// the operations of the pass: the comparison with A[0] holding (it goes to A[0]), none
// moved (it stays, also after an equal element), or some moved. Worked by hand for each
// code, they are the same in both: the comparison named is the last before the key lands,
// which as taught ends the scan down from A[i - 1], and in the library is its first, with
// A[0], where that holds, else the last of its scan.
const keys = [
  // values, pass, key, lands, reason
  [[3, 1, 2], 1, 1, 0, said(en, 'pageWhyKeyFirst', [1, `${key(1)} < A[0] = 3`, 1], 0)],
  [[5, 6, 7, 1], 3, 1, 0, said(en, 'pageWhyKeyFirst', [1, `${key(1)} < A[0] = 5`, 3], 1)],
  [[7, 7], 1, 7, 1, said(en, 'pageWhyKeyStays', [7, 1, `${key(7)} < A[0] = 7`, 'A[0] = 7'])],
  [[2, 1, 2], 2, 2, 2, said(en, 'pageWhyKeyStays', [2, 2, `${key(2)} < A[1] = 2`, 'A[1] = 2'])],
  [[3, 1, 2], 2, 2, 1, said(en, 'pageWhyKeyMoved', [2, 1, `${key(2)} < A[0] = 1`, 'A[0] = 1', 1], 0)],
  [[1, 5, 6, 2], 3, 2, 1, said(en, 'pageWhyKeyMoved', [2, 1, `${key(2)} < A[0] = 1`, 'A[0] = 1', 2], 1)],
  [[3, 2, 8, 4, 1, 6, 7, 5], 3, 4, 2, said(en, 'pageWhyKeyMoved', [4, 2, `${key(4)} < A[1] = 3`, 'A[1] = 3', 1], 0)],
];

test("insertion: the key question names the pass's key, and its verdict where it lands and why, ties too", async () => {
  for (const [values, pass, value, lands, reason] of keys) {
    const what = `${values} pass ${pass}`;
    const page = await openPage(browser, `?sort=insertion&values=${values.join(',')}&step=${pass}&op=0&predict=1`, {
      clock: true,
    });
    assert.equal(await question(page), said(en, 'pageAskKey', [value]), what);
    // A wrong answer first, then revealed; then the same from the start, answered right.
    const wrong = lands === 0 ? 1 : 0;
    await answerByMouse(page, `A ${wrong}`);
    assert.equal(await verdict(page), said(en, 'pageWrong', [`A[${wrong}]`]), what);
    await page.locator('#reveal').click();
    assert.equal(
      await verdict(page),
      said(en, 'pageRevealed', [`A[${wrong}]`, codeSaid(en), `A[${lands}]`, reason]),
      what,
    );
    await page.goto(page.url());
    assert.equal(await asked(page), 'key', what);
    await answerByMouse(page, `A ${lands}`);
    assert.equal(await verdict(page), said(en, 'pageRight', [reason]), what);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// The comparisons of an insertion pass, each with its reason: on 7, 7 each comparison of
// the key with the equal 7 fails, and the key stays after it. The library compares the
// key with A[0] first, then again in its loop: two; as taught, the loop's alone: one.
const comparisonsOn77 = { library: 2, taught: 1 }[code];
test('insertion: a comparison is asked, judged and explained, a wrong answer too', async () => {
  const page = await openPage(browser, '?sort=insertion&values=7,7&step=1&op=0&predict=1', { clock: true });
  const compared = `${key(7)} < A[0] = 7`;
  const reason = said(en, 'pageWhyAfter', [compared, 'A[0]']);
  // Each comparison answered wrongly, then revealed; then, from the start again, each
  // answered rightly.
  for (const rightly of [false, true]) {
    if (rightly) await page.goto(page.url());
    await page.locator('#askKinds input[data-kind=compare]').check();
    await answerByMouse(page, 'A 1');
    for (let k = 0; k < comparisonsOn77; k++) {
      const what = `comparison ${k}${rightly ? ', rightly' : ''}`;
      assert.equal(await asked(page), 'compare', what);
      assert.equal(await question(page), said(en, 'pageAskCompare', [compared]), what);
      if (rightly) {
        await answerByMouse(page, 'no');
        assert.equal(await verdict(page), said(en, 'pageRight', [reason]), what);
        continue;
      }
      await answerByMouse(page, 'yes');
      assert.equal(await verdict(page), said(en, 'pageWrong', [said(en, 'pageYes')]), what);
      await page.locator('#reveal').click();
      assert.equal(
        await verdict(page),
        said(en, 'pageRevealed', [said(en, 'pageYes'), codeSaid(en), said(en, 'pageNo'), reason]),
        what,
      );
    }
    assert.equal(await asked(page), '', `no comparison after the ${comparisonsOn77}`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The pivot's place, with the range's beginning: a range that begins at 4, and one of
// equal elements, where every other element is <= pivot.
const pivots = [
  [[5, 1, 4, 2, 8, 0, 2], 4, 5, said(en, 'pageWhyPivot', [5, 5, 4, 1], 0)],
  [[2, 2, 2], 1, 2, said(en, 'pageWhyPivot', [2, 2, 0, 2], 1)],
  [[1, 2, 3, 0], 1, 0, said(en, 'pageWhyPivot', [0, 0, 0, 0], 1)],
];
test("quick sort: the pivot's verdict says where the range begins and how many of it are <= pivot", async () => {
  for (const [values, step, lands, reason] of pivots) {
    const page = await openPage(browser, `?sort=rapide&values=${values.join(',')}&step=${step}&op=0&predict=1`, {
      clock: true,
    });
    await answerByMouse(page, `A ${lands}`);
    assert.equal(await verdict(page), said(en, 'pageRight', [reason]), `${values}`);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// Steps forward to the next question of the merge, and reads it.
async function nextQuestion(page) {
  for (let guard = 0; guard < 50 && (await asked(page)) !== 'next'; guard++) await page.locator('#forward').click();
  return question(page);
}

// A merge of A[2 .. 2] and A[3 .. 4] (8 with 1 4), then of equal heads: each question
// names A[first + written], while both blocks hold elements; only the head of the block the library takes is right, not
// another of its cells nor the other head; and each reason names the comparison.
test("merge: the next element's question, verdicts and reasons, a wrong cell of the right block too", async () => {
  const values = [3, 2, 8, 4, 1];
  const steps = nativeSteps('fusion', values);
  assert.equal(steps[2].call, 'fusion(A, 2, 3, 5)');
  const page = await openPage(browser, `?sort=fusion&values=${values.join(',')}&step=3&op=0&predict=1`, {
    clock: true,
  });
  const heads = (g, d) => `ag[0] = 8 < ad[${d}] = ${[1, 4][d]}`;
  const writes = [
    // at, wrong answers, right, reason
    [2, ['ad 1', 'ag 0'], 'ad 0', said(en, 'pageWhyNext', ['ad[0] = 1', 2, said(en, 'pageWhyFails', [heads(0, 0)])])],
    [3, [], 'ad 1', said(en, 'pageWhyNext', ['ad[1] = 4', 3, said(en, 'pageWhyFails', [heads(0, 1)])])],
  ];
  for (const [at, wrongs, right, reason] of writes) {
    assert.equal(await nextQuestion(page), said(en, 'pageAskNext', [at]), `A[${at}]`);
    for (const wrong of wrongs) {
      await answerByMouse(page, wrong);
      const [block, index] = wrong.split(' ');
      assert.equal(await verdict(page), said(en, 'pageWrong', [`${block}[${index}]`]), `A[${at}]: ${wrong}`);
      await page.locator('#tryAgain').click();
    }
    await answerByMouse(page, right);
    assert.equal(await verdict(page), said(en, 'pageRight', [reason]), `A[${at}]`);
  }
  // Then ad is used up: the rest, ag[0] at A[4], is not asked. The two writes of the
  // steps before, passed over by the address, are skipped.
  assert.equal(await asked(page), '');
  assert.equal(
    await page.locator('#score').textContent(),
    said(en, 'pageScore', [
      [said(en, 'pageScoreOf', [said(en, 'pageScoreNext'), 1, 4]), said(en, 'pageScoreSkipped', [2], 1)].join(
        said(en, 'pageScoreDetailSeparator'),
      ),
    ]),
  );
  // Step forward makes the last write from ad, then the rest, unasked, to the end.
  for (let k = 0; k < 2; k++) {
    await page.locator('#forward').click();
    assert.equal(await asked(page), '');
  }
  assert.deepEqual(await position(page), { step: 3, op: steps[2].operations.length });

  // Equal heads: the right run's is written first.
  await page.goto(page.url().replace(/\?.*/, '?sort=fusion&values=2,2&step=1&op=0&predict=1'));
  assert.equal(await nextQuestion(page), said(en, 'pageAskNext', [0]));
  await answerByMouse(page, 'ag 0');
  await page.locator('#reveal').click();
  assert.equal(
    await verdict(page),
    said(en, 'pageRevealed', [
      'ag[0]',
      codeSaid(en),
      'ad[0]',
      said(en, 'pageWhyNext', ['ad[0] = 2', 0, said(en, 'pageWhyFails', ['ag[0] = 2 < ad[0] = 2'])]),
    ]),
  );
  assert.deepEqual(page.errors, []);
  await page.close();
});
