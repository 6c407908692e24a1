// views.js - what the page shows of each sort's steps: the roles of the bars, the marked
// bar, the runs of a merge, the words of the detail and the legend; and in operation
// steps, the room its picture needs (operationLayout) and what the routine's state looks
// like after each operation (operationScene). One view per sort of the trace module's
// table, by name, over the columns of its rows, each written in a file of its own
// (views/<sort>.js, on what views/shared.js gives them); the page refuses to start for a
// sort it has no view for. This is the one file that names a sort. Their words are the
// catalogue's (words, in bridge.js), in the page's language.
/* global words, insertionView, rapideView, fusionView */
/* exported checkViews, layoutOf, sceneOf, views */

const views = { insertion: insertionView, rapide: rapideView, fusion: fusionView };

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
