// views/insertion.js - the insertion sort's view: the key lifted over its hole, and
// Predict's question of the key's place.
/* global drawsSort, words, inRange, callOf, comparisonQuestion, nextWhere, moves */

drawsSort('insertion', {
  columns: ['i', 'j'],
  legend: () => words.text('pageLegendInsertion', words.text('pageDark'), words.text('pageKeyLetter')),
  roles: (row) => row.values.map((_, k) => (k === row.numbers.j ? 'key' : inRange(row, k) ? 'in' : 'out')),
  mark: (row) => ({ index: row.numbers.j, letter: words.text('pageKeyLetter') }),
  runs: () => [],
  detail: ({ i, j }, row) => words.text('pageDetailInsertion', i, row.values[j], j),
  // No routine of it calls itself: its passes are a loop in its one call.
  tree: { nodes: [], none: (sort) => words.text('pageTreeNoneInsertion', sort.routine) },
  taught: [
    {
      words: 'pageTaughtInsertion1',
      depth: 0,
      in: { library: { opens: [callOf('triInsertion', 'n')] }, taught: { opens: [callOf('triInsertion', 'n')] } },
    },
    {
      words: 'pageTaughtInsertion2',
      depth: 1,
      in: { library: { code: [callOf('triInsertion', 'n')] }, taught: { code: [callOf('triInsertion', 'n')] } },
    },
    {
      words: 'pageTaughtInsertion3',
      depth: 2,
      in: {
        library: { code: ['const long cle = probe.lift(A[i]);'] },
        taught: { code: ['const long cle = probe.lift(A[i]);'] },
      },
    },
    {
      words: 'pageTaughtInsertion4',
      depth: 2,
      in: {
        library: {
          code: ['while (probe.less(cle < A[j - 1], cle, A[j - 1])) {', 'if (probe.less(cle < A[0], cle, A[0])) {'],
          note: {
            words: 'pageNoteKeyFirst',
            brief: 'pageBriefKeyFirst',
            at: [
              'if (probe.less(cle < A[0], cle, A[0])) {',
              'probe.move_backward(A, A + i, A + i + 1);',
              'probe.move(A[0] = cle, cle);',
            ],
          },
        },
        taught: { code: ['while (j != pastZero && probe.less(cle < A[j], cle, A[j])) {'] },
      },
    },
    {
      words: 'pageTaughtInsertion5',
      depth: 3,
      in: {
        library: { code: ['probe.move(A[j] = A[j - 1], A[j - 1]);', 'probe.move_backward(A, A + i, A + i + 1);'] },
        taught: { code: ['probe.move(A[j + 1] = A[j], A[j]);'] },
      },
    },
    {
      words: 'pageTaughtInsertion6',
      depth: 2,
      in: {
        library: { code: ['probe.move(A[j] = cle, cle);', 'probe.move(A[0] = cle, cle);'] },
        taught: { code: ['probe.move(A[j + 1] = cle, cle);'] },
      },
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
});
