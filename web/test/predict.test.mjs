// predict.test.mjs - Predict, in Chromium: the questions asked before the operations,
// each answered with what the native tris_trace --ops says the library does next, the
// verdicts and the score; a wrong answer, the keyboard alone, the address, French,
// axe-core, a view without its questions; and no step's result on show before the
// operation that decides it.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { axeSource, catalogue, drawn, expectedStep, launch, openPage, oracle, pagePath, said } from './helpers.mjs';
import { sortNames } from './module.mjs';
import { nativeSteps, pivotSlotOf } from './stepping.mjs';

const en = catalogue('en');
const fr = catalogue('fr');

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// What the native operations of a step say each kind of question's answer is, from
// operation m on: 'yes' or 'no', 'A 3', 'ag 1'; and how many questions of the kind a
// trace asks, counted on the native steps. A kind the page asks and this table does not
// know fails the test.
const writes = /^move a[gd]\[\d+(?: \.\. \d+)?\](?:=-?\d+)? -> A\[/;
const known = {
  compare: {
    score: 'pageScoreCompare',
    answer: (step, m) => /: (yes|no)$/.exec(step.operations[m].words)[1],
    count: (steps) => steps.flatMap((s) => s.operations).filter((o) => o.words.startsWith('compare ')).length,
  },
  exchange: {
    score: 'pageScoreExchange',
    answer: (step, m) => `A ${/^exchange A\[(\d+)\]/.exec(step.operations[m].words)[1]}`,
    count: (steps) => steps.flatMap((s) => s.operations).filter((o) => o.words.startsWith('exchange ')).length,
  },
  // The exchange that moves the pivot out of its slot.
  pivot: {
    score: 'pageScorePivot',
    answer: (step, m) => {
      const slot = pivotSlotOf(step);
      const moves = step.operations
        .slice(m)
        .find((o) => new RegExp(`^exchange A\\[\\d+\\]=-?\\d+ A\\[${slot}\\]`).test(o.words));
      return `A ${/^exchange A\[(\d+)\]/.exec(moves.words)[1]}`;
    },
    count: (steps) => steps.filter((s) => s.operations.length > 0).length,
  },
  key: {
    score: 'pageScoreKey',
    answer: (step, m) => {
      const lands = step.operations.slice(m).find((o) => /^move key -?\d+ -> A\[/.test(o.words));
      return `A ${/-> A\[(\d+)\]$/.exec(lands.words)[1]}`;
    },
    count: (steps) => steps.length,
  },
  // The next element written into A from a block: "move ag[1]=3 -> A[2]", or a run.
  next: {
    score: 'pageScoreNext',
    answer: (step, m) => {
      const written = step.operations.slice(m).find((o) => writes.test(o.words));
      const [, block, index] = /^move (a[gd])\[(\d+)/.exec(written.words);
      return `${block} ${index}`;
    },
    count: (steps) => steps.flatMap((s) => s.operations).filter((o) => writes.test(o.words)).length,
  },
};

// Where the page stands, from its link: step and operation.
const position = async (page) => {
  const link = new URL(await page.locator('#link').getAttribute('href'), 'file:///');
  return { step: Number(link.searchParams.get('step')), op: Number(link.searchParams.get('op')) };
};
const lastStep = (steps) => steps.length + 1;
const asked = (page) => page.locator('#question').getAttribute('data-kind');

// The kinds the page offers for the sort on show, each chosen.
async function chooseAll(page) {
  const kinds = await page.locator('#askKinds input').evaluateAll((boxes) => boxes.map((b) => b.dataset.kind));
  for (const kind of kinds) await page.locator(`#askKinds input[data-kind=${kind}]`).check();
  return kinds;
}

// Answers by mouse: a button, a bar, a block's cell.
async function answerByMouse(page, answer) {
  if (answer === 'yes' || answer === 'no') return page.locator(answer === 'yes' ? '#answerYes' : '#answerNo').click();
  const [place, index] = answer.split(' ');
  if (place === 'A') return page.locator('#bars rect.bar').nth(Number(index)).dispatchEvent('click');
  for (const id of ['#answerG', '#answerD'])
    if ((await page.locator(id).isVisible()) && (await page.locator(id).getAttribute('data-place')) === answer)
      return page.locator(id).click();
  return page.locator(`#bars rect.cell[data-block=${place}][data-index="${index}"]`).dispatchEvent('click');
}

// Goes through the whole trace, answering each question as `answerBy` does with what
// the native operations say; returns the questions asked, by kind.
async function learnerRun(page, sort, values, answerBy, forward) {
  const steps = nativeSteps(sort, values);
  const questions = {};
  for (let guard = 0; guard < 10000; guard++) {
    const { step, op } = await position(page);
    if (step === lastStep(steps)) return { steps, questions };
    const kind = await asked(page);
    if (kind) {
      assert.ok(known[kind], `${sort}: the page asks a kind of question the test does not know, '${kind}'`);
      const answer = known[kind].answer(steps[step - 1], op);
      questions[kind] = (questions[kind] ?? 0) + 1;
      await answerBy(page, answer);
      assert.equal(
        await page.locator('#verdict').getAttribute('data-right'),
        'true',
        `${sort} ${values}: ${step} ${op}`,
      );
    } else {
      await forward(page);
    }
  }
  throw new Error('the trace never ended');
}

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
  test(`${sort}: a learner who answers each question with the library's next operation scores full marks`, async () => {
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
    said(en, 'pageRevealed', [`A[${wrong}]`, `A[${index}]`, reason]),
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
  const compares = (m) => /^compare (.*): (?:yes|no)$/.exec(steps[0].operations[m].words)[1].replace(/\]=/g, '] = ');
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
  // "compare A[1]=2 <= pivot 5: yes" in the page's words: "A[1] = 2 <= pivot 5".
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
  const compared = /^compare (.*): (?:yes|no)$/.exec(steps[0].operations[0].words)[1].replace(/\]=/g, '] = ');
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
        await page.evaluate(axeSource);
        const { violations } = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
        const listed = violations.map((r) => `${r.id}: ${r.nodes.map((n) => n.target.join(' ')).join(', ')}`);
        assert.deepEqual(listed, [], `${name}: violations`);
        await page.close();
      }
    });
  }
}

// A view without its questions, or a question without its words, stops the page at start.
for (const sort of sortNames) {
  test(`${sort}: a view without its questions stops the page at start`, async () => {
    const html = readFileSync(pagePath, 'utf8');
    const policy = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(html)[1];
    const at = html.indexOf(`\n  ${sort}: {\n`);
    const questions = html.indexOf('\n    questions: {\n', at);
    assert.ok(at > 0 && questions > at, `the view of ${sort} and its questions, in the page`);
    const cut = (text) => html.slice(0, questions) + text + html.slice(questions + '\n    questions: {\n'.length);
    for (const [broken, why] of [
      [cut('\n    questionsRenamed: {\n'), `the view of '${sort}' has no questions`],
      [cut("\n    questions: {\n      unknown: { choose: 'bar' },\n"), `the question 'unknown' of '${sort}' has no`],
    ]) {
      const path = join(mkdtempSync(join(tmpdir(), 'tris-')), 'tris.html');
      writeFileSync(path, broken.replace(policy, ''));
      const page = await browser.newPage();
      await page.goto(pathToFileURL(path).href);
      await page.getByRole('alert').filter({ hasText: 'could not' }).waitFor();
      assert.ok((await page.getByRole('alert').textContent()).includes(why), why);
      await page.close();
    }
  });
}
