// views.js - what the page shows of each sort's steps: the roles of the bars, the marked
// bar, the runs of a merge, the words of the detail and the legend; and in operation
// steps, the room its picture needs (operationLayout) and what the routine's state looks
// like after each operation (operationScene). One view per sort of the trace module's
// table, by name, over the columns of its rows; the page refuses to start for a sort it
// has no view for. This is the one file that names a sort. Their words are the
// catalogue's (words, in bridge.js), in the page's language.
/* global words */
/* exported checkViews, layoutOf, sceneOf, views */

const span = (a, b) => (a === b ? `A[${a}]` : `A[${a} .. ${b}]`);
const inRange = (row, k) => k >= row.first && k < row.size;

// Lomuto's zones, as its invariant names them, in partition(A, first, size) once `state`
// is reached, with i and j as the loop holds them before its next operation:
// A[first .. i-1] <= pivot, A[i .. j-1] > pivot, the rest not yet examined, the pivot at
// A[size-1] until its exchange puts it at i. An element is in its zone once it is
// compared: one found <= pivot is so at A[j] until its exchange with A[i]; after one
// found > pivot the loop moves j on. The zone not yet examined is named by its count of
// elements, for the languages whose words agree with it.
function partitionZones(row, state) {
  const { first, size } = row.numbers;
  const i = first + state.exchanges;
  if (state.pivotPlaced) {
    return {
      i,
      j: null,
      zones: [
        [first, i, 'low', '<= pivot'],
        [i, i + 1, 'pivotSlot', 'pivot'],
        [i + 1, size, 'high', '> pivot'],
      ],
    };
  }
  const j = state.compared === null ? first : state.pending ? state.compared : state.compared + 1;
  const found = state.pending ? j + 1 : j;
  return {
    i,
    j,
    zones: [
      [first, i, 'low', '<= pivot'],
      [i, j, 'high', '> pivot'],
      [j, found, 'low', '<= pivot'],
      [found, size - 1, 'todo', words.plural('pageNotExamined', size - 1 - found)],
      [size - 1, size, 'pivotSlot', 'pivot'],
    ],
  };
}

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

const views = {
  insertion: {
    columns: ['i', 'j'],
    legend: () => words.text('pageLegendInsertion', words.text('pageDark'), words.text('pageKeyLetter')),
    roles: (row) => row.values.map((_, k) => (k === row.numbers.j ? 'key' : inRange(row, k) ? 'in' : 'out')),
    mark: (row) => ({ index: row.numbers.j, letter: words.text('pageKeyLetter') }),
    runs: () => [],
    detail: ({ i, j }, row) => words.text('pageDetailInsertion', i, row.values[j], j),
    operationLayout: { key: true, zones: false, blocks: false },
    // The key is shown lifted until it lands, and over its place as it lands.
    operationScene: (scene, { row, m, memory, ids, state, op, marked }) => {
      const { i } = row.numbers;
      for (let x = 0; x < scene.values.length; x++) scene.roles[x] = x <= i ? 'in' : 'out';
      const landing = op !== null && op.a.in === 'key';
      const lifted = memory.key.length > 0 && state.hole !== null;
      if (lifted) scene.roles[state.hole] = 'hole';
      if (lifted || landing) {
        const at = lifted ? state.hole : op.b.index;
        scene.key = { value: memory.key[0], id: ids.key[0], at, marked: marked.some((p) => p.in === 'key') };
        scene.pointers = [{ index: at, letter: 'j' }];
      }
      scene.detail = lifted
        ? words.text('pageKeyLifted', i, memory.key[0], state.hole)
        : m === 0
          ? words.text('pageKeyTaken', i, i - 1)
          : words.text('pageKeyLanded', i);
      scene.legend = words.text('pageOperationLegendInsertion');
    },
    // The key's place: the pass's move that lands it.
    questions: {
      key: {
        score: 'pageScoreKey',
        decisive: true,
        choose: 'bar',
        asks: ({ m, count }) => m === 0 && count > 0,
        answer: (at) => {
          const { at: k, op } = nextWhere(at, (o) => o.kind === 'move' && o.a.in === 'key');
          return { at: k, place: `A ${op.b.index}` };
        },
        range: ({ row }) => [0, row.numbers.i],
        question: ({ row, memory }) => words.text('pageAskKey', memory.A[row.numbers.i]),
        reason: (at, { at: k }) => words.text('pageWhyKey', at.op(k).a.value, at.op(k).b.index),
      },
      compare: comparisonQuestion((op, say) =>
        words.text(op.outcome ? 'pageWhyBefore' : 'pageWhyAfter', say.comparison(op), say.slot(op.b)),
      ),
    },
  },
  rapide: {
    columns: ['first', 'size', 'p'],
    legend: () => words.text('pageLegendRapide', words.text('pageDark'), words.text('pagePivotLetter')),
    roles: ({ values, numbers: { p }, ...row }) =>
      values.map((_, k) => (!inRange(row, k) ? 'out' : k < p ? 'low' : k === p ? 'pivot' : 'high')),
    mark: (row) => ({ index: row.numbers.p, letter: words.text('pagePivotLetter') }),
    runs: () => [],
    detail: ({ first, size, p }, row) => {
      const v = row.values[p];
      const part = (a, b) => (a > b ? words.text('pageEmpty') : span(a, b));
      return words.text('pageDetailRapide', v, size - 1, p, part(first, p - 1), part(p + 1, size - 1));
    },
    operationLayout: { key: false, zones: true, blocks: false },
    operationScene: (scene, { row, memory, state }) => {
      const { i, j, zones } = partitionZones(row, state);
      for (const [from, to, role] of zones) for (let x = from; x < to; x++) scene.roles[x] = role;
      const parts = zones.filter(([from, to, role]) => to > from && role !== 'pivotSlot');
      scene.zones = parts.map(([from, to, kind, what]) => ({ from, to, kind, words: what }));
      scene.pointers =
        j === null
          ? [{ index: i, letter: 'i' }]
          : j === i
            ? [{ index: i, letter: 'i j' }]
            : [
                { index: i, letter: 'i' },
                { index: j, letter: 'j' },
              ];
      // The pivot, marked where it waits and then where its exchange put it.
      const { size } = row.numbers;
      scene.mark = { index: state.pivotPlaced ? i : size - 1, letter: words.text('pagePivotLetter') };
      const spans = parts.map(([a, b, , what]) => `${span(a, b - 1)} ${what}`).join(', ');
      scene.detail = state.pivotPlaced
        ? words.text('pagePivotPlaced', i, spans)
        : words.text('pagePartitioning', i, j, spans, memory.A[size - 1], size - 1);
      scene.legend = words.text('pageOperationLegendRapide', words.text('pagePivotLetter'));
    },
    // The pivot's place: the exchange that moves it from A[size-1], the partition's last.
    questions: {
      pivot: {
        score: 'pageScorePivot',
        decisive: true,
        choose: 'bar',
        asks: ({ m, count }) => m === 0 && count > 0,
        answer: (at) => {
          const slot = at.row.numbers.size - 1;
          const { at: k, op } = nextWhere(at, (o) => o.kind === 'exchange' && o.b.index === slot);
          return { at: k, place: `A ${op.a.index}` };
        },
        range: ({ row }) => [row.numbers.first, row.numbers.size - 1],
        question: ({ row, memory }) => words.text('pageAskPivot', memory.A[row.numbers.size - 1]),
        reason: (at, { at: k }) => {
          const op = at.op(k);
          const below = op.a.index - at.row.numbers.first;
          return words.plural('pageWhyPivot', below, op.b.value, op.a.index, below);
        },
      },
      compare: comparisonQuestion((op, say) =>
        words.text(op.outcome ? 'pageWhyLow' : 'pageWhyHigh', say.comparison(op), say.slot(op.a)),
      ),
      // Which element goes where: the one at A[j] (or the pivot) goes to A[i].
      exchange: {
        score: 'pageScoreExchange',
        decisive: false,
        choose: 'bar',
        asks: ({ next }) => next !== null && next.kind === 'exchange',
        answer: ({ m, next }) => ({ at: m, place: `A ${next.a.index}` }),
        range: ({ row }) => [row.numbers.first, row.numbers.size - 1],
        question: ({ next, say }) => words.text('pageAskExchange', say.place(next.b)),
        reason: (at, { at: k }) => words.text('pageWhyExchange', at.say.place(at.op(k).b), at.op(k).a.index),
      },
    },
  },
  fusion: {
    columns: ['first', 'middle', 'size'],
    legend: () => words.text('pageLegendFusion', words.text('pageDark')),
    roles: (row) => row.values.map((_, k) => (inRange(row, k) ? 'in' : 'out')),
    mark: () => null,
    showsRuns: true,
    runs: ({ first, middle, size }) => [
      { from: first, to: middle, words: words.text('pageLeftRun') },
      { from: middle, to: size, words: words.text('pageRightRun') },
    ],
    detail: ({ first, middle, size }, row, before) => {
      const run = (a, b) => before.slice(a, b).join(' ');
      return words.text(
        'pageDetailFusion',
        run(first, middle),
        span(first, middle - 1),
        run(middle, size),
        span(middle, size - 1),
        row.values.slice(first, size).join(' '),
      );
    },
    operationLayout: { key: false, zones: false, blocks: true },
    operationScene: (scene, { row, m, count, memory, ids, state }) => {
      const { first, middle, size } = row.numbers;
      // Once the last operation is made the rest of the right run is in place, unwritten.
      const out = m === count ? size : first + state.written;
      // A place past out that is copied into its block is stale until written again: its
      // element is the block's cell.
      const copied = (x) => (x < middle ? x - first < state.copied.ag : x - middle < state.copied.ad);
      for (let x = first; x < size; x++) scene.roles[x] = x < out ? 'in' : copied(x) ? 'stale' : 'todo';
      scene.blocks = [
        {
          name: 'ag',
          from: first,
          size: middle - first,
          copied: state.copied.ag,
          head: state.taken.ag,
          values: memory.ag,
          ids: ids.ag,
        },
        {
          name: 'ad',
          from: middle,
          size: size - middle,
          copied: state.copied.ad,
          head: state.taken.ad,
          values: memory.ad,
          ids: ids.ad,
        },
      ];
      if (out < size) scene.pointers = [{ index: out, letter: 'out' }];
      // ag's words begin the sentence.
      const head = (say, name, taken, n) => (taken < n ? say('pageHead', name, taken) : say('pageUsedUp', name));
      const copying = state.copied.ag < middle - first || state.copied.ad < size - middle;
      const heads = [
        head(words.sentence, 'ag', state.taken.ag, middle - first),
        head(words.text, 'ad', state.taken.ad, size - middle),
      ];
      scene.detail = copying
        ? words.text('pageCopying', state.copied.ag, middle - first, state.copied.ad, size - middle)
        : out === first
          ? words.text('pageNothingMerged', ...heads, out)
          : out < size
            ? words.text('pageMergedNext', ...heads, first, out - 1, out)
            : words.text('pageMerged', ...heads, first, out - 1);
      scene.legend = words.text('pageOperationLegendFusion');
    },
    // The element written next at out: asked once the blocks are filled and after each
    // element written, where one more is written from a block.
    questions: {
      next: {
        score: 'pageScoreNext',
        decisive: true,
        choose: 'cell',
        asks: (at) => {
          if (at.next === null || copiesIntoBlock(at.next)) return false;
          if (at.m > 0 && !copiesIntoBlock(at.op(at.m - 1)) && !writesFromBlock(at.op(at.m - 1))) return false;
          return nextWhere(at, writesFromBlock) !== null;
        },
        answer: (at) => {
          const { at: k, op } = nextWhere(at, writesFromBlock);
          return { at: k, place: `${op.a.in} ${op.a.index}` };
        },
        question: ({ row, state }) => words.text('pageAskNext', row.numbers.first + state.written),
        reason: (at, { at: k }) => {
          const op = at.op(k);
          const compared = k > 0 && at.op(k - 1).kind === 'compare' ? at.op(k - 1) : null;
          const why = compared ? holdsOrNot(compared, at.say) : words.text('pageWhyRest');
          return words.text('pageWhyNext', at.say.place(op.a), op.b.index, why);
        },
      },
      compare: comparisonQuestion(holdsOrNot),
    },
  },
};

// What every view must say.
const viewParts = [
  'columns',
  'legend',
  'roles',
  'mark',
  'runs',
  'detail',
  'operationLayout',
  'operationScene',
  'questions',
];
// What every question of a view must say, by how it is answered.
const questionParts = ['score', 'decisive', 'choose', 'asks', 'answer', 'question', 'reason'];
const chooseParts = { yesNo: [], bar: ['range'], cell: [] };

// Every sort of the module's table has its view, over the same columns: or the page stops.
function checkViews(sorts) {
  for (const sort of sorts) {
    const view = views[sort.name];
    if (!view) throw new Error(`the page has no view for the sort '${sort.name}' (${sort.method})`);
    const lacks = viewParts.filter((part) => view[part] === undefined);
    if (lacks.length) throw new Error(`the view of '${sort.name}' has no ${lacks.join(', ')}`);
    const kinds = Object.entries(view.questions);
    if (!kinds.some(([, q]) => q.decisive)) throw new Error(`the view of '${sort.name}' asks no decisive question`);
    for (const [kind, q] of kinds) {
      const needs = [...questionParts, ...(chooseParts[q.choose] ?? [])];
      const short = needs.filter((part) => q[part] === undefined);
      if (!(q.choose in chooseParts)) short.push(`a known way to answer (not '${q.choose}')`);
      if (short.length) throw new Error(`the question '${kind}' of '${sort.name}' has no ${short.join(', ')}`);
    }
    if (view.columns.join(' ') !== sort.columns.join(' ')) {
      throw new Error(
        `the view of '${sort.name}' reads the columns ${view.columns.join(' ')}, ` +
          `but its rows have ${sort.columns.join(' ')}`,
      );
    }
  }
}

// The picture's layout for a sort: in operation steps, room for what its routine holds
// apart from the array; by call, room for a merge's runs if its steps show them.
const layoutOf = (sort, byOps) =>
  byOps ? { ...views[sort.name].operationLayout, pointers: true } : { showsRuns: views[sort.name].showsRuns === true };

// What step `step` of a trace shows: the scene the picture draws and the words.
function sceneOf(sort, rows, step) {
  const view = views[sort.name];
  const row = rows[step];
  const isStep = step > 0 && step < rows.length - 1;
  const before = isStep ? rows[step - 1].values : null;
  const runs = isStep ? view.runs(row.numbers) : [];
  return {
    values: row.values,
    roles: isStep ? view.roles(row) : row.values.map(() => 'in'),
    mark: isStep ? view.mark(row) : null,
    runs,
    before: runs.length ? before : null,
    showsRuns: view.showsRuns === true,
    legend: isStep ? view.legend() : words.text('pageLegendWhole'),
    detail:
      step === 0
        ? words.plural('pageInput', row.values.length, row.values.length)
        : !isStep
          ? words.text('pageSorted')
          : view.detail(row.numbers, row, before),
  };
}
