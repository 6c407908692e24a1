// views/shared.js - what the sorts' views share: the words of a span of A, the line a
// routine's call begins on, and the parts of Predict's questions that every sort asks
// alike; and the views as their files give them. Each sort's view is in a file of its own
// (views/<sort>.js), which gives it by drawsSort; views.js holds them to the module's sorts.
/* global words */
/* exported viewsGiven, drawsSort, span, inRange, callOf, comparisonQuestion, holdsOrNot, nextWhere, moves, writesFromBlock, copiesIntoBlock */

// The views in the order their files came, each under the name of the sort it draws, as
// the module's table names it ('insertion'); views.js checks at start that every sort of
// the module has one view, and every view a sort.
const viewsGiven = [];
const drawsSort = (name, view) => viewsGiven.push({ name, view });

const span = (a, b) => (a === b ? `A[${a}]` : `A[${a} .. ${b}]`);
const inRange = (row, k) => k >= row.first && k < row.size;

// Each sort as it is taught (`taught`): a line of pseudo-code to an entry of the
// catalogue, at a depth of indentation, mapped to lines of src/tris.cpp by their code
// (less its comment and runs of blanks), so that a line added to the file shifts
// nothing: the page finds each, once, when it starts (taught.js). A line lights as the
// current one when the operation (or the call beginning) on show is made on one of its
// `code` lines, and as open while a call of `opens` is open: the call begun on its first
// line, made from one begun on its second. A `note` says where the library departs from
// the line, and acts at the operations of its `at` lines, or while the line is open;
// its `brief` says it in a few words, where a verdict of Predict or the codes side by
// side (compare.js) name it.
// callOf is the line a routine's call begins on.
const callOf = (routine, ...numbers) => `const auto call = probe.call(Routine::${routine}, ${numbers.join(', ')});`;

// The questions of Predict (predict.js asks them), by kind, in each view: before an
// operation, at a position `at` of a step ({ row, m, count, next, op(k), memory,
// state, say }: next is operation m, the one about to be made, op(k) the step's
// operation k, say the words of places and comparisons), a question
//   asks(at)      whether it is asked there;
//   answer(at)    the recorded operation that answers it, { at: its index k in the
//                 step, place }: the answer, 'yes' or 'no', 'A 3', 'ag 1';
//   choose        how it is answered: 'yesNo', 'bar' (an index of A within range(at)),
//                 'cell' (a head or a cell of the blocks);
//   question(at)  and reason(at, answer): its words, and the verdict's one line;
//   score         the catalogue's name of its kind in the score; decisive: asked
//                 unless the learner chooses otherwise.
// A comparison is asked the same way in every sort; what follows from it is the sort's.
const comparisonQuestion = (reason) => ({
  score: 'pageScoreCompare',
  decisive: false,
  choose: 'yesNo',
  asks: ({ next }) => next !== null && next.kind === 'compare',
  answer: ({ m, next }) => ({ at: m, place: next.outcome ? 'yes' : 'no' }),
  question: ({ next, say }) => words.text('pageAskCompare', say.comparison(next)),
  reason: (at, { at: k }) => reason(at.op(k), at.say),
});
const holdsOrNot = (op, say) => words.text(op.outcome ? 'pageWhyHolds' : 'pageWhyFails', say.comparison(op));
// The step's first operation from k on that `is` picks out, as { at, op }.
const nextWhere = (at, is, k = at.m) => {
  for (; k < at.count; k++) if (is(at.op(k))) return { at: k, op: at.op(k) };
  return null;
};
const moves = (op) => op.kind === 'move' || op.kind === 'run';
const writesFromBlock = (op) => moves(op) && op.b.in === 'A' && (op.a.in === 'ag' || op.a.in === 'ad');
const copiesIntoBlock = (op) => moves(op) && (op.b.in === 'ag' || op.b.in === 'ad');
