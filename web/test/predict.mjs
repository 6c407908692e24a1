// predict.mjs - what the tests of Predict share: each kind of question's answer as the
// native record says it, where the page stands, and a learner who answers.
import assert from 'node:assert/strict';
import { nativeSteps, pivotSlotOf } from './stepping.mjs';

// What the native operations of a step say each kind of question's answer is, from
// operation m on: 'yes' or 'no', 'A 3', 'ag 1'; and how many questions of the kind a
// trace asks, counted on the native steps. A kind the page asks and this table does not
// know fails the test.
const inBlock = (place) => place.in === 'ag' || place.in === 'ad';
// A write into A from a block: an element, or the rest of a block as a run.
const writes = (op) => (op.kind === 'move' || op.kind === 'run') && inBlock(op.a) && op.b.in === 'A';
export const known = {
  compare: {
    score: 'pageScoreCompare',
    answer: (step, m) => {
      const op = step.operations[m];
      assert.equal(op.kind, 'compare', `${op.words}: no comparison`);
      return op.outcome ? 'yes' : 'no';
    },
    count: (steps) => steps.flatMap((s) => s.operations).filter((o) => o.kind === 'compare').length,
  },
  // The exchange that moves the pivot out of its slot.
  pivot: {
    score: 'pageScorePivot',
    answer: (step, m) => {
      const slot = pivotSlotOf(step);
      const moves = step.operations.slice(m).find((o) => o.kind === 'exchange' && o.b.index === slot);
      return `A ${moves.a.index}`;
    },
    count: (steps) => steps.filter((s) => s.operations.length > 0).length,
  },
  key: {
    score: 'pageScoreKey',
    answer: (step, m) => {
      const lands = step.operations.slice(m).find((o) => o.kind === 'move' && o.a.in === 'key');
      return `A ${lands.b.index}`;
    },
    count: (steps) => steps.length,
  },
  // The next element written into A from a block while both hold some: "move ag[1]=3 ->
  // A[2]"; not the rest of one, written as a run once the other is used up.
  next: {
    score: 'pageScoreNext',
    answer: (step, m) => {
      const written = step.operations.slice(m).find(writes);
      return `${written.a.in} ${written.a.index}`;
    },
    // Asked while both blocks hold elements: each such write follows the comparison of the
    // heads, in either code; the rest of a block is written after a write or as a run.
    count: (steps) =>
      steps.flatMap((s) => s.operations.filter((o, k) => writes(o) && s.operations[k - 1]?.kind === 'compare')).length,
  },
};

// Where the page stands, from its link: step and operation.
export const position = async (page) => {
  const link = new URL(await page.locator('#link').getAttribute('href'), 'file:///');
  return { step: Number(link.searchParams.get('step')), op: Number(link.searchParams.get('op')) };
};
export const lastStep = (steps) => steps.length + 1;
export const asked = (page) => page.locator('#question').getAttribute('data-kind');

// The kinds the page offers for the sort on show, each chosen.
export async function chooseAll(page) {
  const kinds = await page.locator('#askKinds input').evaluateAll((boxes) => boxes.map((b) => b.dataset.kind));
  for (const kind of kinds) await page.locator(`#askKinds input[data-kind=${kind}]`).check();
  return kinds;
}

// Answers by mouse: a button, a bar, a block's cell.
export async function answerByMouse(page, answer) {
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
export async function learnerRun(page, sort, values, answerBy, forward) {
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
