// views/rapide.js - the quick sort's view: the zones of Lomuto's partition, its i and
// j, the tree of its calls, and Predict's question of the pivot's place.
/* global drawsSort, words, span, inRange, callOf, comparisonQuestion, nextWhere */

// How each zone of the partition's invariant is drawn: its bars' role and its words;
// the zone not yet examined is named by its count of elements, for the languages whose
// words agree with it.
const partitionZone = {
  low: { role: 'low', words: () => '<= pivot' },
  high: { role: 'high', words: () => '> pivot' },
  todo: { role: 'todo', words: (n) => words.plural('pageNotExamined', n) },
  pivot: { role: 'pivotSlot', words: () => 'pivot' },
};

// The line of the taught permuter that makes its exchange.
const exchanged = 'probe.exchangeIf(true, A[i], A[j]);';

drawsSort('rapide', {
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
    {
      words: 'pageTaughtRapide1',
      depth: 0,
      in: { library: { opens: [callOf('triRapide', 'n')] }, taught: { opens: [callOf('triRapide', 'n')] } },
    },
    {
      words: 'pageTaughtRapide2',
      depth: 1,
      in: {
        library: { opens: [callOf('sousTriRapide', 'first', 'size'), callOf('triRapide', 'n')] },
        taught: { opens: [callOf('sousTriRapide', 'first', 'size'), callOf('triRapide', 'n')] },
      },
    },
    {
      words: 'pageTaughtRapide3',
      depth: 0,
      in: {
        library: { opens: [callOf('sousTriRapide', 'first', 'size')] },
        taught: { opens: [callOf('sousTriRapide', 'first', 'size')] },
      },
    },
    {
      words: 'pageTaughtRapide4',
      depth: 1,
      in: {
        library: { opens: [callOf('partition', 'first', 'size'), callOf('sousTriRapide', 'first', 'size')] },
        taught: { opens: [callOf('partition', 'first', 'size'), callOf('sousTriRapide', 'first', 'size')] },
      },
    },
    {
      words: 'pageTaughtRapide5',
      depth: 2,
      in: {
        library: {
          opens: [callOf('sousTriRapide', 'first', 'size'), callOf('sousTriRapide', 'first', 'size')],
          note: { words: 'pageNoteNested', brief: 'pageBriefNested', at: [] },
        },
        taught: { opens: [callOf('sousTriRapide', 'first', 'size'), callOf('sousTriRapide', 'first', 'size')] },
      },
    },
    {
      words: 'pageTaughtRapide6',
      depth: 0,
      in: {
        library: { code: [callOf('partition', 'first', 'size')], opens: [callOf('partition', 'first', 'size')] },
        taught: { code: [callOf('partition', 'first', 'size')], opens: [callOf('partition', 'first', 'size')] },
      },
    },
    {
      words: 'pageTaughtRapide7',
      depth: 1,
      in: {
        library: { code: ['const bool toLeft = probe.lessOrEqual(x <= pivot, *j, pivot);'] },
        taught: { code: ['if (probe.lessOrEqual(A[j] <= pivot, A[j], pivot)) {'] },
      },
    },
    // The taught partition makes both of its exchanges in permuter, on one line: the one
    // that places the pivot is made once the loop is over, where the partition holds no j.
    {
      words: 'pageTaughtRapide8',
      depth: 2,
      in: {
        library: {
          code: ['probe.exchangeIf(toLeft, *i, *j = x ^ ((x ^ y) & mask));'],
          note: {
            words: 'pageNoteMask',
            brief: 'pageBriefMask',
            at: ['probe.exchangeIf(toLeft, *i, *j = x ^ ((x ^ y) & mask));'],
          },
        },
        taught: { code: [{ text: exchanged, when: (state) => state.cursors.j !== null }] },
      },
    },
    {
      words: 'pageTaughtRapide9',
      depth: 1,
      in: {
        library: { code: ['probe.swap(*i, *last);'] },
        taught: { code: [{ text: exchanged, when: (state) => state.cursors.j === null }] },
      },
    },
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
});
