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

// Each sort as it is taught (`taught`): a line of pseudo-code to an entry of the
// catalogue, at a depth of indentation, mapped to lines of src/tris.cpp by their code
// (less its comment and runs of blanks), so that a line added to the file shifts
// nothing: the page finds each, once, when it starts (taught.js). A line lights as the
// current one when the operation (or the call beginning) on show is made on one of its
// `code` lines, and as open while a call of `opens` is open: the call begun on its first
// line, made from one begun on its second. A `note` says where the library departs from
// the line, and acts at the operations of its `at` lines, or while the line is open.
// callOf is the line a routine's call begins on.
const callOf = (routine, ...numbers) => `const auto call = probe.call(Routine::${routine}, ${numbers.join(', ')});`;

// How each zone of the partition's invariant is drawn: its bars' role and its words;
// the zone not yet examined is named by its count of elements, for the languages whose
// words agree with it.
const partitionZone = {
  low: { role: 'low', words: () => '<= pivot' },
  high: { role: 'high', words: () => '> pivot' },
  todo: { role: 'todo', words: (n) => words.plural('pageNotExamined', n) },
  pivot: { role: 'pivotSlot', words: () => 'pivot' },
};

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

// How the merge's zones are drawn: the role of their bars.
const mergeRole = { merged: 'in', copied: 'stale', todo: 'todo' };

const views = {
  insertion: {
    columns: ['i', 'j'],
    legend: () => words.text('pageLegendInsertion', words.text('pageDark'), words.text('pageKeyLetter')),
    roles: (row) => row.values.map((_, k) => (k === row.numbers.j ? 'key' : inRange(row, k) ? 'in' : 'out')),
    mark: (row) => ({ index: row.numbers.j, letter: words.text('pageKeyLetter') }),
    runs: () => [],
    detail: ({ i, j }, row) => words.text('pageDetailInsertion', i, row.values[j], j),
    // No routine of it calls itself: its passes are a loop in its one call.
    tree: { nodes: [], none: (sort) => words.text('pageTreeNoneInsertion', sort.routine) },
    taught: [
      { words: 'pageTaughtInsertion1', depth: 0, opens: [callOf('triInsertion', 'n')] },
      { words: 'pageTaughtInsertion2', depth: 1, code: [callOf('triInsertion', 'n')] },
      { words: 'pageTaughtInsertion3', depth: 2, code: ['const long cle = probe.lift(A[i]);'] },
      {
        words: 'pageTaughtInsertion4',
        depth: 2,
        code: ['while (probe.less(cle < A[j - 1], cle, A[j - 1])) {', 'if (probe.less(cle < A[0], cle, A[0])) {'],
        note: {
          words: 'pageNoteKeyFirst',
          at: [
            'if (probe.less(cle < A[0], cle, A[0])) {',
            'probe.move_backward(A, A + i, A + i + 1);',
            'probe.move(A[0] = cle, cle);',
          ],
        },
      },
      {
        words: 'pageTaughtInsertion5',
        depth: 3,
        code: ['probe.move(A[j] = A[j - 1], A[j - 1]);', 'probe.move_backward(A, A + i, A + i + 1);'],
      },
      {
        words: 'pageTaughtInsertion6',
        depth: 2,
        code: ['probe.move(A[j] = cle, cle);', 'probe.move(A[0] = cle, cle);'],
      },
    ],
    operationLayout: { key: true, zones: false, blocks: false },
    // The key is shown lifted until it lands, and over its place as it lands.
    operationScene: (scene, { row, m, state, marked }) => {
      const { i } = row.numbers;
      for (let x = 0; x < scene.values.length; x++) scene.roles[x] = x <= i ? 'in' : 'out';
      const { key, holes } = state;
      const lifted = key !== null && holes.from < holes.to;
      for (let x = holes.from; x < holes.to; x++) scene.roles[x] = 'hole';
      // cle holds the key from its lift to the pass's end: lifted over its hole, then over
      // the place it landed in.
      if (key !== null) {
        const at = state.cursors.j;
        scene.key = { value: key.value, id: key.id, at, marked: marked.some((p) => p.in === 'key') };
        scene.pointers = [{ index: at, letter: 'j' }];
      }
      scene.detail = lifted
        ? words.text('pageKeyLifted', i, key.value, holes.from)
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
        reason: (at, { at: k }) => {
          const lands = at.op(k);
          const before = Array.from({ length: k }, (_, x) => at.op(x));
          const compared = before.findLast((o) => o.kind === 'compare');
          const moved = before
            .filter((o) => moves(o) && o.a.in === 'A' && o.b.in === 'A')
            .reduce((n, o) => n + (o.kind === 'run' ? o.length : 1), 0);
          const comparison = at.say.comparison(compared);
          // Less than A[0]: every element before it moved up in one run.
          if (compared.outcome) return words.plural('pageWhyKeyFirst', moved, lands.a.value, comparison, moved);
          const after = at.say.place(compared.b);
          return moved === 0
            ? words.text('pageWhyKeyStays', lands.a.value, lands.b.index, comparison, after)
            : words.plural('pageWhyKeyMoved', moved, lands.a.value, lands.b.index, comparison, after, moved);
        },
      },
      compare: comparisonQuestion((op, say) =>
        words.text(op.outcome ? 'pageWhyBefore' : 'pageWhyAfter', say.comparison(op), say.slot(op.b)),
      ),
    },
  },
  rapide: {
    columns: ['first', 'size', 'p'],
    legend: () => words.text('pageLegendRapide', words.text('pageDarkEnd'), words.text('pagePivotLetter')),
    roles: ({ values, numbers: { p }, ...row }) =>
      values.map((_, k) => (!inRange(row, k) ? 'out' : k < p ? 'low' : k === p ? 'pivot' : 'high')),
    mark: (row) => ({ index: row.numbers.p, letter: words.text('pagePivotLetter') }),
    runs: () => [],
    detail: ({ first, size, p }, row) => {
      const v = row.values[p];
      const part = (a, b) => (a > b ? words.text('pageEmpty') : span(a, b));
      return words.text('pageDetailRapide', v, size - 1, p, part(first, p - 1), part(p + 1, size - 1));
    },
    // Each range as sousTriRapide takes it and each partition of it; a partition's pivot,
    // once placed, is in its final place.
    tree: {
      nodes: ['sousTriRapide', 'partition'],
      nests: 'sousTriRapide',
      placed: 'partition',
      label: (call, returned, values) =>
        call.routine === 'partition' && returned
          ? words.text('pageTreePivot', call.words, values[call.result])
          : call.name,
      about: () => words.text('pageTreeAboutRapide'),
      finalWords: () => words.text('pageLegendFinal'),
    },
    taught: [
      { words: 'pageTaughtRapide1', depth: 0, opens: [callOf('triRapide', 'n')] },
      {
        words: 'pageTaughtRapide2',
        depth: 1,
        opens: [callOf('sousTriRapide', 'first', 'size'), callOf('triRapide', 'n')],
      },
      { words: 'pageTaughtRapide3', depth: 0, opens: [callOf('sousTriRapide', 'first', 'size')] },
      {
        words: 'pageTaughtRapide4',
        depth: 1,
        opens: [callOf('partition', 'first', 'size'), callOf('sousTriRapide', 'first', 'size')],
      },
      {
        words: 'pageTaughtRapide5',
        depth: 2,
        opens: [callOf('sousTriRapide', 'first', 'size'), callOf('sousTriRapide', 'first', 'size')],
        note: { words: 'pageNoteNested', at: [] },
      },
      {
        words: 'pageTaughtRapide6',
        depth: 0,
        code: [callOf('partition', 'first', 'size')],
        opens: [callOf('partition', 'first', 'size')],
      },
      { words: 'pageTaughtRapide7', depth: 1, code: ['const bool toLeft = probe.lessOrEqual(x <= pivot, *j, pivot);'] },
      {
        words: 'pageTaughtRapide8',
        depth: 2,
        code: ['probe.exchangeIf(toLeft, *i, *j = x ^ ((x ^ y) & mask));'],
        note: { words: 'pageNoteMask', at: ['probe.exchangeIf(toLeft, *i, *j = x ^ ((x ^ y) & mask));'] },
      },
      { words: 'pageTaughtRapide9', depth: 1, code: ['probe.swap(*i, *last);'] },
    ],
    operationLayout: { key: false, zones: true, blocks: false },
    operationScene: (scene, { row, memory, state }) => {
      const { i, j } = state.cursors;
      const placed = j === null;
      const zones = state.zones.map(({ from, to, kind }) => [
        from,
        to,
        partitionZone[kind].role,
        partitionZone[kind].words(to - from),
      ]);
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
      scene.mark = { index: placed ? i : size - 1, letter: words.text('pagePivotLetter') };
      const spans = parts.map(([a, b, , what]) => `${span(a, b - 1)} ${what}`).join(', ');
      scene.detail = placed
        ? words.text('pagePivotPlaced', i, spans)
        : words.text('pagePartitioning', i, j, spans, memory.A[size - 1], size - 1);
      scene.legend = words.text('pageOperationLegendRapide', words.text('pagePivotLetter'));
    },
    // The pivot's place: the exchange that moves it from A[size-1], the partition's last;
    // and the comparisons. No exchange is asked about: each follows from the comparison
    // just answered, between A[i] and A[j], both drawn, and the last is the pivot's place.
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
          const { first } = at.row.numbers;
          const below = op.a.index - first;
          return words.plural('pageWhyPivot', below, op.b.value, op.a.index, first, below);
        },
      },
      compare: comparisonQuestion((op, say) =>
        words.text(op.outcome ? 'pageWhyLow' : 'pageWhyHigh', say.comparison(op), say.slot(op.a)),
      ),
    },
  },
  fusion: {
    columns: ['first', 'middle', 'size'],
    legend: () => words.text('pageLegendFusion', words.text('pageDarkEnd')),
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
    // Each range as sousTriFusion takes it; its merge is its step.
    tree: {
      nodes: ['sousTriFusion'],
      nests: 'sousTriFusion',
      placed: null,
      label: (call) => call.words,
      about: () => words.text('pageTreeAboutFusion'),
      finalWords: () => '',
    },
    taught: [
      { words: 'pageTaughtFusion1', depth: 0, opens: [callOf('triFusion', 'size')] },
      {
        words: 'pageTaughtFusion2',
        depth: 1,
        opens: [callOf('sousTriFusion', 'first', 'size'), callOf('triFusion', 'size')],
      },
      { words: 'pageTaughtFusion3', depth: 0, opens: [callOf('sousTriFusion', 'first', 'size')] },
      {
        words: 'pageTaughtFusion4',
        depth: 2,
        opens: [callOf('sousTriFusion', 'first', 'size'), callOf('sousTriFusion', 'first', 'size')],
      },
      {
        words: 'pageTaughtFusion5',
        depth: 2,
        opens: [callOf('fusion', 'first', 'middle', 'size'), callOf('sousTriFusion', 'first', 'size')],
      },
      {
        words: 'pageTaughtFusion6',
        depth: 0,
        code: [callOf('fusion', 'first', 'middle', 'size')],
        opens: [callOf('fusion', 'first', 'middle', 'size')],
      },
      { words: 'pageTaughtFusion7', depth: 1, code: ['probe.move(underT[i - id] = mainT[i], mainT[i]);'] },
      {
        words: 'pageTaughtFusion8',
        depth: 1,
        code: ['if (probe.less(gEnd[-1] < dEnd[-1], gEnd[-1], dEnd[-1])) {'],
        note: { words: 'pageNoteLastFirst', at: ['if (probe.less(gEnd[-1] < dEnd[-1], gEnd[-1], dEnd[-1])) {'] },
      },
      {
        words: 'pageTaughtFusion9',
        depth: 2,
        code: ['const bool takeLeft = probe.less(*g < *d, *g, *d);'],
        note: { words: 'pageNoteEqualHeads', at: ['const bool takeLeft = probe.less(*g < *d, *g, *d);'] },
      },
      { words: 'pageTaughtFusion10', depth: 2, code: ['probe.move(*out++ = takeLeft ? *g : *d, takeLeft ? *g : *d);'] },
      {
        words: 'pageTaughtFusion11',
        depth: 1,
        code: ['probe.copy(g, gEnd, out);'],
        note: { words: 'pageNoteRest', at: ['probe.copy(g, gEnd, out);'] },
      },
    ],
    operationLayout: { key: false, zones: false, blocks: true },
    operationScene: (scene, { row, memory, ids, state }) => {
      const { first, middle, size } = row.numbers;
      const { g, d } = state.cursors;
      // The merge's zones: merged, its holes (copied into a block, stale until written
      // again: their elements are the blocks' cells), not yet copied. Once the left run
      // is used up the merged zone is the whole range: the rest of the right run is in place.
      for (const { from, to, kind } of state.zones) for (let x = from; x < to; x++) scene.roles[x] = mergeRole[kind];
      const out = state.zones.find((z) => z.kind === 'merged').to;
      scene.blocks = [
        {
          name: 'ag',
          from: first,
          size: middle - first,
          copied: state.filled.ag,
          head: g,
          values: memory.ag,
          ids: ids.ag,
        },
        {
          name: 'ad',
          from: middle,
          size: size - middle,
          copied: state.filled.ad,
          head: d,
          values: memory.ad,
          ids: ids.ad,
        },
      ];
      if (out < size) scene.pointers = [{ index: state.cursors.out, letter: 'out' }];
      // ag's words begin the sentence.
      const head = (say, name, taken, n) => (taken < n ? say('pageHead', name, taken) : say('pageUsedUp', name));
      const copying = state.filled.ag < middle - first || state.filled.ad < size - middle;
      const heads = [head(words.sentence, 'ag', g, middle - first), head(words.text, 'ad', d, size - middle)];
      scene.detail = copying
        ? words.text('pageCopying', state.filled.ag, middle - first, state.filled.ad, size - middle)
        : out === first
          ? words.text('pageNothingMerged', ...heads, out)
          : out < size
            ? words.text('pageMergedNext', ...heads, first, out - 1, out)
            : words.text('pageMerged', ...heads, first, out - 1);
      scene.legend = words.text('pageOperationLegendFusion');
    },
    // The element written next at out: asked once the blocks are filled and after each
    // element written, where one more is written from a block while both hold some. Once
    // one is used up the rest is the other's, in order: the picture shows it, unasked.
    questions: {
      next: {
        score: 'pageScoreNext',
        decisive: true,
        choose: 'cell',
        asks: (at) => {
          if (at.next === null || copiesIntoBlock(at.next)) return false;
          const { first, middle, size } = at.row.numbers;
          if (at.state.cursors.g >= middle - first || at.state.cursors.d >= size - middle) return false;
          if (at.m > 0 && !copiesIntoBlock(at.op(at.m - 1)) && !writesFromBlock(at.op(at.m - 1))) return false;
          return nextWhere(at, writesFromBlock) !== null;
        },
        answer: (at) => {
          const { at: k, op } = nextWhere(at, writesFromBlock);
          return { at: k, place: `${op.a.in} ${op.a.index}` };
        },
        question: ({ state }) => words.text('pageAskNext', state.cursors.out),
        reason: (at, { at: k }) => {
          const op = at.op(k);
          // Asked while both blocks hold elements, the write follows the heads' comparison.
          return words.text('pageWhyNext', at.say.place(op.a), op.b.index, holdsOrNot(at.op(k - 1), at.say));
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
  'taught',
  'operationLayout',
  'operationScene',
  'tree',
  'questions',
];
// What a tree of calls must say: its nodes' routines and, with none, why it has none.
const treeParts = ['nests', 'placed', 'label', 'about', 'finalWords'];

// A view's tree names routines of the module, and says all a tree needs.
function checkTree(sort, tree, routines) {
  const lacks = tree.nodes.length ? treeParts.filter((part) => tree[part] === undefined) : tree.none ? [] : ['none'];
  if (lacks.length) throw new Error(`the tree of '${sort.name}' has no ${lacks.join(', ')}`);
  const named = [...tree.nodes, ...(tree.nodes.length ? [tree.nests, tree.placed].filter((r) => r !== null) : [])];
  const unknown = named.filter((r) => !routines.includes(r));
  if (unknown.length)
    throw new Error(`the tree of '${sort.name}' names no routine of the module: ${unknown.join(', ')}`);
}
// What every question of a view must say, by how it is answered.
const questionParts = ['score', 'decisive', 'choose', 'asks', 'answer', 'question', 'reason'];
const chooseParts = { yesNo: [], bar: ['range'], cell: [] };

// Every sort of the module's table has its view, over the same columns: or the page stops.
function checkViews(sorts, routines) {
  for (const sort of sorts) {
    const view = views[sort.name];
    if (!view) throw new Error(`the page has no view for the sort '${sort.name}' (${sort.method})`);
    const lacks = viewParts.filter((part) => view[part] === undefined);
    if (lacks.length) throw new Error(`the view of '${sort.name}' has no ${lacks.join(', ')}`);
    checkTree(sort, view.tree, routines);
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
