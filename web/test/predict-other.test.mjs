// predict-other.test.mjs - Predict, in Chromium: a wrong answer that is what the other
// code does at that point gets a line that says so, naming the library's departure; a
// right answer, or a wrong one the other code would not give either, never does. Where
// the codes part is read from the native tris_trace --ops of each code, on the same values.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { catalogue, code, launch, openPage, said } from './helpers.mjs';
import { nativeSteps } from './stepping.mjs';
import { answerByMouse, asked, chooseAll, known, position } from './predict.mjs';

const texts = { en: catalogue('en'), fr: catalogue('fr') };
const other = code === 'taught' ? 'library' : 'taught';
const codeWords = { taught: 'codeTaught', library: 'codeLibrary' };

// The native tris_trace of the other code: the one this test's oracle is built beside.
const binary = fileURLToPath(new URL('../native/trace/tris_trace', pathToFileURL(process.env.TRIS_WASM)));
const otherTrace = join(tmpdir(), `tris_trace_${other}_${process.pid}`);
writeFileSync(otherTrace, `#!/bin/sh\nexec '${binary}' --code ${other} "$@"\n`, { mode: 0o755 });
function stepsIn(which, sort, values) {
  const own = process.env.TRIS_TRACE;
  if (which === other) process.env.TRIS_TRACE = otherTrace;
  try {
    return nativeSteps(sort, values);
  } finally {
    process.env.TRIS_TRACE = own;
  }
}

// Each step's first comparison at which both codes stand alike, their operations the same
// up to it: { step, op, mine, theirs }, each the outcome, 'yes' or 'no', and theirs the
// other code's comparison as the page words it. The steps are matched by their call.
function comparisonsAlike(sort, values) {
  const mine = stepsIn(code, sort, values);
  const theirs = stepsIn(other, sort, values);
  const found = [];
  mine.forEach((step, k) => {
    const twin = theirs.find((s) => s.call.replace(/ -> \d+$/, '') === step.call.replace(/ -> \d+$/, ''));
    const a = step.operations.map((o) => o.words);
    const b = twin.operations.map((o) => o.words);
    let m = 0;
    while (m < a.length && a[m] === b[m]) m++;
    // The first comparison from the start, where the two are alike up to it (m), or the
    // one where they part.
    const at = a.findIndex((w) => w.startsWith('compare '));
    if (at < 0 || at > m || !b[at]?.startsWith('compare ')) return;
    const outcome = (w) => /: (yes|no)$/.exec(w)[1];
    const words = b[at]
      .replace(/^compare /, '')
      .replace(/: (yes|no)$/, '')
      .replace(/=/g, ' = ');
    found.push({ step: k + 1, op: at, mine: outcome(a[at]), theirs: outcome(b[at]), words, steps: mine });
  });
  return found;
}

// Opens Predict at a step's operation, every kind asked, and answers right each question
// before the comparison there.
async function atComparison(sort, values, { step, op, steps }, lang = 'en') {
  const page = await openPage(
    browser,
    `?sort=${sort}&values=${values.join(',')}&step=${step}&op=${op}&predict=1&lang=${lang}`,
  );
  await chooseAll(page);
  for (let guard = 0; (await asked(page)) !== 'compare'; guard++) {
    assert.ok(guard < 5, `${sort} ${values}: no comparison asked at step ${step}, op ${op}`);
    await answerByMouse(page, known[await asked(page)].answer(steps[step - 1], op));
  }
  assert.deepEqual(await position(page), { step, op });
  return page;
}

// The departure that parts the codes at a step's first comparison, as the notes say it.
const departure = { insertion: 'pageBriefKeyFirst', fusion: 'pageBriefLastFirst' };
const cases = [
  { sort: 'insertion', values: [3, 2, 8, 4, 1, 6, 7, 5] },
  { sort: 'fusion', values: [1, 5, 2, 3, 9, 4, 8, 6] },
];

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

for (const { sort, values } of cases) {
  test(`${sort}: answering a comparison with the ${other} code's outcome says so, answering right does not`, async () => {
    const points = comparisonsAlike(sort, values);
    const parting = points.filter((p) => p.mine !== p.theirs);
    const agreeing = points.filter((p) => p.mine === p.theirs);
    assert.ok(parting.length > 0 && agreeing.length > 0, `${sort} ${values}: the input shows both cases`);
    const en = texts.en;
    const yesNo = (answer, t) => said(t, answer === 'yes' ? 'pageYes' : 'pageNo');
    for (const point of parting) {
      const page = await atComparison(sort, values, point);
      await answerByMouse(page, point.theirs);
      const line = said(en, 'pageOtherComparison', [
        said(en, codeWords[other]),
        point.words,
        said(en, departure[sort]),
      ]);
      assert.equal(
        await page.locator('#verdict').textContent(),
        `${said(en, 'pageWrong', [yesNo(point.theirs, en)])} ${line}`,
        `${sort} ${values}: step ${point.step}`,
      );
      // Revealed, the answer's verdict keeps the line.
      await page.locator('#reveal').click();
      assert.ok((await page.locator('#verdict').textContent()).endsWith(line), `${sort}: revealed`);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
    // A right answer, and a wrong one where both codes compare alike, say nothing of the other.
    for (const [point, answer] of [
      [parting[0], parting[0].mine],
      [agreeing[0], agreeing[0].mine === 'yes' ? 'no' : 'yes'],
    ]) {
      const page = await atComparison(sort, values, point);
      await answerByMouse(page, answer);
      const verdict = await page.locator('#verdict').textContent();
      assert.equal(
        (await page.locator('#verdict').getAttribute('data-right')) === 'true',
        answer === point.mine,
        verdict,
      );
      assert.ok(!verdict.includes(said(en, departure[sort])), `${sort} step ${point.step}: ${verdict}`);
      await page.close();
    }
  });
}

test(`the line in French, from the French catalogue`, async () => {
  const { sort, values } = cases[1];
  const [point] = comparisonsAlike(sort, values).filter((p) => p.mine !== p.theirs);
  const page = await atComparison(sort, values, point, 'fr');
  await answerByMouse(page, point.theirs);
  const fr = texts.fr;
  assert.ok(
    (await page.locator('#verdict').textContent()).endsWith(
      said(fr, 'pageOtherComparison', [said(fr, codeWords[other]), point.words, said(fr, departure[sort])]),
    ),
  );
  await page.close();
});
