// views.js - what the page shows of each sort's steps: the roles of the bars, the marked
// bar, the runs of a merge, the words of the detail and the legend; and in operation
// steps, the room its picture needs (operationLayout) and what the routine's state looks
// like after each operation (operationScene). One view per sort of the trace module's
// table, over the columns of its rows, each written in a file of its own that gives it
// under the sort's name (views/<sort>.js, by drawsSort, on what views/shared.js gives
// them): no list here names the sorts, and the page refuses to start for a sort it has no
// view for, a view of no sort, two views of one, or a view that lacks a part. Their words
// are the catalogue's (words, in bridge.js), in the page's language.
/* global words, viewsGiven */
/* exported checkViews, layoutOf, sceneOf, views */

const views = Object.fromEntries(viewsGiven.map(({ name, view }) => [name, view]));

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

// Every sort of the module's table has its one view, over the same columns, and every
// view is of a sort of the module: or the page stops.
function checkViews(sorts, routines) {
  const names = sorts.map((sort) => sort.name);
  const given = viewsGiven.map(({ name }) => name);
  const missing = sorts.find((sort) => !given.includes(sort.name));
  if (missing) throw new Error(`the page has no view for the sort '${missing.name}' (${missing.method})`);
  const stray = given.find((name) => !names.includes(name));
  if (stray !== undefined)
    throw new Error(`the page has a view for the sort '${stray}', which the module has not (${names.join(', ')})`);
  const twice = given.find((name, k) => given.indexOf(name) !== k);
  if (twice !== undefined) throw new Error(`the page has two views for the sort '${twice}'`);
  for (const sort of sorts) {
    const view = views[sort.name];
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
