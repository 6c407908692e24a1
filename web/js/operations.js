// operations.js - what a step shows operation by operation. Step k's operations are
// those the module recorded from rows[k].firstOp to rows[k].endOp - 1; "operation m of
// step k" is the state once the first m of them are made (m = 0: the call has begun,
// nothing done yet). The page works out nothing from them: the memory at each position
// is the module's, and what the routine's own variables hold is the state recorded with
// each operation.
/* global opKinds, placeNames, sceneOf, views, words */
/* exported checkOperationLayout, innermostCall, openCallsAt, operationAt, operationSceneOf, operationsOf, placeWords, positionAt, stepCallAt */

// The fields of an operation that the page reads; the module's table must have each.
const fieldsRead = [
  'kind',
  'line',
  'call',
  'aIn',
  'aIndex',
  'bIn',
  'bIndex',
  'length',
  'orEqual',
  'outcome',
  'aValue',
  'bValue',
  'aId',
  'bId',
];
function checkOperationLayout(layout) {
  const missing = fieldsRead.filter((name) => !(name in layout.field));
  if (missing.length) throw new Error(`the module's operations have no field ${missing.join(', ')}`);
}

// Operation o of the module's table ({ table, layout }), by name.
function operationAt({ table, layout }, o) {
  const at = o * layout.width;
  const f = (name) => table[at + layout.field[name]];
  return {
    kind: opKinds[f('kind')],
    line: f('line'),
    call: f('call'),
    a: { in: placeNames[f('aIn')], index: f('aIndex'), value: f('aValue'), id: f('aId') },
    b: { in: placeNames[f('bIn')], index: f('bIndex'), value: f('bValue'), id: f('bId') },
    length: f('length'),
    orEqual: f('orEqual') === 1,
    outcome: f('outcome') === 1,
  };
}

// How many operations step k has: none for the input and the sorted rows.
const operationsOf = (row) => Math.max(0, row.endOp - row.firstOp);

// A place as the words name it: "A[5] = 7", "ag[0] = 3", "key 1", "pivot 5".
function placeWords(p, value = p.value) {
  if (p.in === 'key') return words.text('pageKeyValue', value);
  if (p.in === 'pivot') return words.text('pagePivotValue', value);
  return `${p.in}[${p.index}] = ${value}`;
}
const slotWords = (p) =>
  p.in === 'key' ? words.text('pageTheKey') : p.in === 'pivot' ? words.text('pageThePivot') : `${p.in}[${p.index}]`;
const runWords = (p, n) => (n === 1 ? `${p.in}[${p.index}]` : `${p.in}[${p.index} .. ${p.index + n - 1}]`);

// An operation in the page's words: "A[5] = 7 <= pivot 5? no".
function operationWords(op) {
  switch (op.kind) {
    case 'compare':
      return words.text(
        'pageCompare',
        placeWords(op.a),
        op.orEqual ? '<=' : '<',
        placeWords(op.b),
        words.text(op.outcome ? 'pageYes' : 'pageNo'),
      );
    case 'move':
      // The key has an entry of its own, for the languages whose words agree with it.
      return words.text(op.a.in === 'key' ? 'pageMoveKey' : 'pageMove', placeWords(op.a), slotWords(op.b));
    case 'exchange':
      return words.text('pageExchange', placeWords(op.a), placeWords(op.b));
    default:
      return words.plural('pageRun', op.length, runWords(op.a, op.length), runWords(op.b, op.length), op.length);
  }
}

// The places an operation touches: a comparison's two, a move's source and
// destination, an exchange's two, every element of a run at both ends.
function touched(op) {
  const places = [];
  const n = op.kind === 'run' ? op.length : 1;
  for (const p of [op.a, op.b]) for (let k = 0; k < n; k++) places.push({ in: p.in, index: p.index + k });
  return places;
}

// Where step k stands after its first m operations: the memory the module makes again
// from them (the array and the blocks ag and ad, each element with its identity), the
// last operation made, and the state the routine then holds, as recorded (the step's
// own at its beginning).
function positionAt(rows, operations, k, m) {
  const row = rows[k];
  const last = m === 0 ? null : operationAt(operations, row.firstOp + m - 1);
  const state = m === 0 ? row.begin : operations.stateAt(row.firstOp + m - 1);
  // The memory is asked of the module only when it is read.
  let made = null;
  const memoryNow = () => (made ??= operations.memoryAt(k, m));
  return {
    get memory() {
      return memoryNow().memory;
    },
    get ids() {
      return memoryNow().ids;
    },
    last,
    state,
  };
}

// What operation m of step k shows: the scene the picture draws and the words; the
// sort's view says what its routine's state looks like (views/<sort>.js).
function operationSceneOf(sort, rows, operations, k, m) {
  const row = rows[k];
  if (operationsOf(row) === 0)
    return {
      ...sceneOf(sort, rows, k),
      ids: row.ids,
      marked: [],
      pointers: [],
      zones: [],
      blocks: [],
      key: null,
      words: '',
      line: null,
    };
  const { memory, ids, state, last: op } = positionAt(rows, operations, k, m);
  const values = memory.A;
  const marked = op ? touched(op) : [];
  const scene = {
    values,
    ids: ids.A,
    roles: values.map((_, x) => (x >= row.first && x < row.size ? 'in' : 'out')),
    mark: null,
    runs: [],
    before: null,
    showsRuns: false,
    legend: '',
    marked,
    pointers: [],
    zones: [],
    blocks: [],
    key: null,
    words: op ? operationWords(op) : words.text('pageBegins', words.keyed(row.callName)),
    line: op ? op.line : null,
    state, // what the routine holds once the operation is made, as recorded
    detail: '',
  };
  views[sort.name].operationScene(scene, { row, m, count: operationsOf(row), memory, ids, state, op, marked });
  return scene;
}

// What names step k at operation m, in words: its call with what it gives back once the
// operation that decides it is made, its name alone before ("partition(A, 0, 8)").
const stepCallAt = (row, m) =>
  words.keyed(row.resultOp >= 0 && row.firstOp + m <= row.resultOp ? row.callName : row.call);

// The innermost call open at operation m of step k, an index of operations.calls: -1
// before the first step, the number of calls at the sorted row, after every call.
function innermostCall(operations, rows, k, m) {
  if (k === 0) return -1;
  if (k === rows.length - 1) return operations.calls.length;
  return m > 0 ? operationAt(operations, rows[k].firstOp + m - 1).call : rows[k].callIndex;
}

// The calls open at operation m of step k, outermost first, by their indexes among the
// trace's calls: none before the first step or at the sorted row.
function openCallsAt(operations, rows, k, m) {
  const open = [];
  const { calls } = operations;
  for (let c = innermostCall(operations, rows, k, m); c >= 0 && c < calls.length; c = calls[c].parent) open.unshift(c);
  return open;
}
