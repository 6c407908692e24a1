// views.js - what the page shows of each sort's steps: the roles of the bars, the marked
// bar, the runs of a merge, the words of the detail and the legend. One view per sort of
// the trace module's table, by name, over the columns of its rows; the page refuses to
// start for a sort it has no view for. Their words are the catalogue's (words, in
// bridge.js), in the page's language.

const span = (a, b) => (a === b ? `A[${a}]` : `A[${a} .. ${b}]`);
const inRange = (row, k) => k >= row.first && k < row.size;

const views = {
  insertion: {
    columns: ['i', 'j'],
    legend: () => words.text('pageLegendInsertion', words.text('pageDark'), words.text('pageKeyLetter')),
    roles: (row) => row.values.map((_, k) => (k === row.numbers.j ? 'key' : inRange(row, k) ? 'in' : 'out')),
    mark: (row) => ({ index: row.numbers.j, letter: words.text('pageKeyLetter') }),
    runs: () => [],
    detail: ({ i, j }, row) => words.text('pageDetailInsertion', i, row.values[j], j),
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
      return words.text('pageDetailFusion', run(first, middle), span(first, middle - 1), run(middle, size),
        span(middle, size - 1), row.values.slice(first, size).join(' '));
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
    legend: isStep ? view.legend() : words.text('pageLegendWhole'),
    detail: step === 0 ? words.plural('pageInput', row.values.length, row.values.length)
      : !isStep ? words.text('pageSorted')
      : view.detail(row.numbers, row, before),
  };
}
