// views.js - what the page shows of each sort's steps: the roles of the bars, the marked
// bar, the runs of a merge, the words of the detail and the legend. One view per sort of
// the trace module's table, by name, over the columns of its rows; the page refuses to
// start for a sort it has no view for.

const span = (a, b) => (a === b ? `A[${a}]` : `A[${a} .. ${b}]`);
const inRange = (row, k) => k >= row.first && k < row.size;
const dark = 'Dark: the range the step worked on; pale: the rest.';

const views = {
  insertion: {
    columns: ['i', 'j'],
    legend: `${dark} Outlined and marked K: the key, where it landed; the range is the sorted A[0 .. i].`,
    roles: (row) => row.values.map((_, k) => (k === row.numbers.j ? 'key' : inRange(row, k) ? 'in' : 'out')),
    mark: (row) => ({ index: row.numbers.j, letter: 'K' }),
    runs: () => [],
    detail: ({ i, j }, row) =>
      `Pass ${i}: the key ${row.values[j]}, A[${i}] before the pass, landed at index ${j}; A[0 .. ${i}] is sorted.`,
  },
  rapide: {
    columns: ['first', 'size', 'p'],
    legend: `${dark} Outlined and marked P: the pivot in its final place; plain: <= pivot; striped: > pivot.`,
    roles: ({ values, numbers: { p }, ...row }) =>
      values.map((_, k) => (!inRange(row, k) ? 'out' : k < p ? 'low' : k === p ? 'pivot' : 'high')),
    mark: (row) => ({ index: row.numbers.p, letter: 'P' }),
    runs: () => [],
    detail: ({ first, size, p }, row) => {
      const v = row.values[p];
      const part = (a, b) => (a > b ? 'empty' : span(a, b));
      return `The pivot ${v}, A[${size - 1}] before the call, is in its final place at index ${p}; ` +
        `left part ${part(first, p - 1)} (<= ${v}), right part ${part(p + 1, size - 1)} (> ${v}).`;
    },
  },
  fusion: {
    columns: ['first', 'middle', 'size'],
    legend: `${dark} The thin row above: the two runs as they were before the merge; ` +
      'the brackets below: where the left run and the right run were.',
    roles: (row) => row.values.map((_, k) => (inRange(row, k) ? 'in' : 'out')),
    mark: () => null,
    showsRuns: true,
    runs: ({ first, middle, size }) => [
      { from: first, to: middle, words: 'left run' },
      { from: middle, to: size, words: 'right run' },
    ],
    detail: ({ first, middle, size }, row, before) => {
      const run = (a, b) => before.slice(a, b).join(' ');
      return `The runs ${run(first, middle)} (${span(first, middle - 1)}) and ${run(middle, size)} ` +
        `(${span(middle, size - 1)}) became ${row.values.slice(first, size).join(' ')}.`;
    },
  },
};

// Every sort of the module's table has its view, over the same columns: or the page stops.
function checkViews(sorts) {
  for (const sort of sorts) {
    const view = views[sort.name];
    if (!view) throw new Error(`the page has no view for the sort '${sort.name}' (${sort.method})`);
    if (view.columns.join(' ') !== sort.columns.join(' ')) {
      throw new Error(`the view of '${sort.name}' reads the columns ${view.columns.join(' ')}, ` +
        `but its rows have ${sort.columns.join(' ')}`);
    }
  }
}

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
    legend: view.legend,
    detail: step === 0 ? `The input: ${row.values.length} values.`
      : !isStep ? 'The sorted array.'
      : view.detail(row.numbers, row, before),
  };
}
