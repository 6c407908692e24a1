// views/fusion.js - the merge sort's view: the runs, the blocks ag and ad with their
// heads, out, and Predict's question of the element written next.
/* global drawsSort, words, span, inRange, callOf, comparisonQuestion, holdsOrNot, nextWhere, writesFromBlock, copiesIntoBlock */

// How the merge's zones are drawn: the role of their bars.
const mergeRole = { merged: 'in', copied: 'stale', todo: 'todo' };

// The lines of the taught merge that take ag's head and ad's.
const takesLeft = 'probe.move(A[i] = ag[indg], ag[indg]);';
const takesRight = 'probe.move(A[i] = ad[indd], ad[indd]);';

drawsSort('fusion', {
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
    {
      words: 'pageTaughtFusion1',
      depth: 0,
      in: { library: { opens: [callOf('triFusion', 'size')] }, taught: { opens: [callOf('triFusion', 'size')] } },
    },
    {
      words: 'pageTaughtFusion2',
      depth: 1,
      in: {
        library: { opens: [callOf('sousTriFusion', 'first', 'size'), callOf('triFusion', 'size')] },
        taught: { opens: [callOf('sousTriFusion', 'first', 'size'), callOf('triFusion', 'size')] },
      },
    },
    {
      words: 'pageTaughtFusion3',
      depth: 0,
      in: {
        library: { opens: [callOf('sousTriFusion', 'first', 'size')] },
        taught: { opens: [callOf('sousTriFusion', 'first', 'size')] },
      },
    },
    {
      words: 'pageTaughtFusion4',
      depth: 2,
      in: {
        library: { opens: [callOf('sousTriFusion', 'first', 'size'), callOf('sousTriFusion', 'first', 'size')] },
        taught: { opens: [callOf('sousTriFusion', 'first', 'size'), callOf('sousTriFusion', 'first', 'size')] },
      },
    },
    {
      words: 'pageTaughtFusion5',
      depth: 2,
      in: {
        library: { opens: [callOf('fusion', 'first', 'middle', 'size'), callOf('sousTriFusion', 'first', 'size')] },
        taught: { opens: [callOf('fusion', 'first', 'middle', 'size'), callOf('sousTriFusion', 'first', 'size')] },
      },
    },
    {
      words: 'pageTaughtFusion6',
      depth: 0,
      in: {
        library: {
          code: [callOf('fusion', 'first', 'middle', 'size')],
          opens: [callOf('fusion', 'first', 'middle', 'size')],
        },
        taught: {
          code: [callOf('fusion', 'first', 'middle', 'size')],
          opens: [callOf('fusion', 'first', 'middle', 'size')],
        },
      },
    },
    {
      words: 'pageTaughtFusion7',
      depth: 1,
      in: {
        library: { code: ['probe.move(underT[i - id] = mainT[i], mainT[i]);'] },
        taught: { code: ['probe.move(underT[i - id] = mainT[i], mainT[i]);'] },
      },
    },
    // The taught loop tests the ends at every element, which the probe does not hear.
    {
      words: 'pageTaughtFusion8',
      depth: 1,
      in: {
        library: {
          code: ['if (probe.less(gEnd[-1] < dEnd[-1], gEnd[-1], dEnd[-1])) {'],
          note: {
            words: 'pageNoteLastFirst',
            brief: 'pageBriefLastFirst',
            at: ['if (probe.less(gEnd[-1] < dEnd[-1], gEnd[-1], dEnd[-1])) {'],
          },
        },
        taught: {},
      },
    },
    {
      words: 'pageTaughtFusion9',
      depth: 2,
      in: {
        library: { code: ['const bool takeLeft = probe.less(*g < *d, *g, *d);'] },
        taught: { code: ['} else if (probe.less(ag[indg] < ad[indd], ag[indg], ad[indd])) {'] },
      },
    },
    // Its lines that take a head are written twice each: once for a run used up (the
    // first two tests), once by the comparison (the last two).
    {
      words: 'pageTaughtFusion10',
      depth: 2,
      in: {
        library: { code: ['probe.move(*out++ = takeLeft ? *g : *d, takeLeft ? *g : *d);'] },
        taught: {
          code: [
            { text: takesLeft, nth: 2 },
            { text: takesRight, nth: 2 },
          ],
        },
      },
    },
    {
      words: 'pageTaughtFusion11',
      depth: 1,
      in: {
        library: {
          code: ['probe.copy(g, gEnd, out);'],
          note: { words: 'pageNoteRest', brief: 'pageBriefRest', at: ['probe.copy(g, gEnd, out);'] },
        },
        taught: {
          code: [
            { text: takesRight, nth: 1 },
            { text: takesLeft, nth: 1 },
          ],
        },
      },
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
});
