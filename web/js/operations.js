// operations.js - what a step shows operation by operation. Step k's operations are
// those the module recorded from rows[k].firstOp to rows[k].endOp - 1; "operation m of
// step k" is the state once the first m of them are made (m = 0: the call has begun,
// nothing done yet), replayed from the row before. Replaying the library's recorded
// moves is all the page does with them: it never compares a value itself.

// Operation o of the module's table, by name.
function operationAt(table, o) {
  const at = o * opFieldCount;
  const f = (name) => table[at + opField[name]];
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
const slotWords = (p) => (p.in === 'key' ? words.text('pageTheKey') : p.in === 'pivot' ? words.text('pageThePivot') : `${p.in}[${p.index}]`);
const runWords = (p, n) => (n === 1 ? `${p.in}[${p.index}]` : `${p.in}[${p.index} .. ${p.index + n - 1}]`);

// An operation in the page's words: "A[5] = 7 <= pivot 5? no".
function operationWords(op) {
  switch (op.kind) {
    case 'compare':
      return words.text('pageCompare', placeWords(op.a), op.orEqual ? '<=' : '<', placeWords(op.b), words.text(op.outcome ? 'pageYes' : 'pageNo'));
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

// The last replay, which the next one goes on from when it is of the same step and
// further on: playing or stepping forward then replays one operation, not the whole step.
let replayed = null;

// The memory of step k after its first m operations: the array, the blocks ag and ad,
// the key and the pivot, each element with its identity; and what the routine's own
// variables are then, as its operations show them. What it returns is valid until the
// next replay.
function replay(rows, table, k, m) {
  const row = rows[k];
  if (!(replayed && replayed.rows === rows && replayed.table === table && replayed.k === k && replayed.m <= m)) {
    const start = rows[k - 1];
    replayed = {
      rows,
      table,
      k,
      m: 0,
      memory: { A: start.values.slice(), ag: [], ad: [], key: [], pivot: [] },
      ids: { A: start.ids.slice(), ag: [], ad: [], key: [], pivot: [] },
      state: { exchanges: 0, compared: null, pending: false, pivotPlaced: false, taken: { ag: 0, ad: 0 }, copied: { ag: 0, ad: 0 }, written: 0, hole: null, last: null },
    };
  }
  const { memory, ids, state } = replayed;
  const moved = (from, to, n) => {
    const values = memory[from.in].slice(from.index, from.index + n);
    const who = ids[from.in].slice(from.index, from.index + n);
    for (let x = 0; x < n; x++) {
      memory[to.in][to.index + x] = values[x];
      ids[to.in][to.index + x] = who[x];
    }
  };
  for (let o = row.firstOp + replayed.m; o < row.firstOp + m; o++) {
    const op = operationAt(table, o);
    state.last = op;
    state.pending = false;
    if (op.kind === 'compare') {
      for (const p of [op.a, op.b]) {
        if (p.in === 'pivot') {
          memory.pivot[0] = p.value;
          ids.pivot[0] = p.id;
        }
      }
      if (op.a.in === 'A') state.compared = op.a.index;
      state.pending = op.outcome;
    } else if (op.kind === 'exchange') {
      const [a, b] = [op.a, op.b];
      const [va, ia] = [memory[a.in][a.index], ids[a.in][a.index]];
      memory[a.in][a.index] = memory[b.in][b.index];
      ids[a.in][a.index] = ids[b.in][b.index];
      memory[b.in][b.index] = va;
      ids[b.in][b.index] = ia;
      if (b.index === row.size - 1) state.pivotPlaced = true;
      else state.exchanges++;
    } else {
      const n = op.kind === 'run' ? op.length : 1;
      moved(op.a, op.b, n);
      if (op.b.in === 'ag' || op.b.in === 'ad') state.copied[op.b.in] += n;
      if (op.a.in === 'ag' || op.a.in === 'ad') state.taken[op.a.in] += n;
      if (op.b.in === 'A' && (op.a.in === 'ag' || op.a.in === 'ad')) state.written += n;
      // An insertion pass: the key leaves a hole where it was, each shift moves the
      // hole down, and the key fills it.
      if (op.b.in === 'key') state.hole = op.a.index;
      else if (op.a.in === 'key') state.hole = null;
      else if (op.a.in === 'A' && op.b.in === 'A') state.hole = op.a.index;
    }
  }
  replayed.m = m;
  return { memory, ids, state };
}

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
    return { i, j: null, zones: [[first, i, 'low', '<= pivot'], [i, i + 1, 'pivotSlot', 'pivot'], [i + 1, size, 'high', '> pivot']] };
  }
  const j = state.compared === null ? first : state.pending ? state.compared : state.compared + 1;
  const found = state.pending ? j + 1 : j;
  return {
    i,
    j,
    zones: [[first, i, 'low', '<= pivot'], [i, j, 'high', '> pivot'], [j, found, 'low', '<= pivot'],
      [found, size - 1, 'todo', words.plural('pageNotExamined', size - 1 - found)], [size - 1, size, 'pivotSlot', 'pivot']],
  };
}

// What operation m of step k shows: the scene the picture draws and the words.
function operationSceneOf(sort, rows, table, k, m) {
  const row = rows[k];
  if (operationsOf(row) === 0) return { ...sceneOf(sort, rows, k), ids: row.ids, marked: [], pointers: [], zones: [], blocks: [], key: null, words: '', line: null };
  const { memory, ids, state } = replay(rows, table, k, m);
  const values = memory.A;
  const op = state.last;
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
    words: op ? operationWords(op) : words.text('pageBegins', row.call.replace(/ -> .*|[ \u00a0]?: .*/, '')),
    line: op ? op.line : null,
    detail: '',
  };
  if (sort.name === 'rapide') {
    const { i, j, zones } = partitionZones(row, state);
    for (const [from, to, role] of zones) for (let x = from; x < to; x++) scene.roles[x] = role;
    const parts = zones.filter(([from, to, role]) => to > from && role !== 'pivotSlot');
    scene.zones = parts.map(([from, to, kind, words]) => ({ from, to, kind, words }));
    scene.pointers = j === null ? [{ index: i, letter: 'i' }] : j === i ? [{ index: i, letter: 'i j' }] : [{ index: i, letter: 'i' }, { index: j, letter: 'j' }];
    // The pivot, marked where it waits and then where its exchange put it.
    const { first, size } = row.numbers;
    scene.mark = { index: state.pivotPlaced ? i : size - 1, letter: words.text('pagePivotLetter') };
    const spans = parts.map(([a, b, , what]) => `${a === b - 1 ? `A[${a}]` : `A[${a} .. ${b - 1}]`} ${what}`).join(', ');
    scene.detail = state.pivotPlaced
      ? words.text('pagePivotPlaced', i, spans)
      : words.text('pagePartitioning', i, j, spans, memory.A[size - 1], size - 1);
    scene.legend = words.text('pageOperationLegendRapide', words.text('pagePivotLetter'));
  } else if (sort.name === 'fusion') {
    const { first, middle, size } = row.numbers;
    // Once the last operation is made the rest of the right run is in place, unwritten.
    const out = m === operationsOf(row) ? size : first + state.written;
    // A place past out that is copied into its block is stale until written again: its
    // element is the block's cell.
    const copied = (x) => (x < middle ? x - first < state.copied.ag : x - middle < state.copied.ad);
    for (let x = first; x < size; x++) scene.roles[x] = x < out ? 'in' : copied(x) ? 'stale' : 'todo';
    scene.blocks = [
      { name: 'ag', from: first, size: middle - first, copied: state.copied.ag, head: state.taken.ag, values: memory.ag, ids: ids.ag },
      { name: 'ad', from: middle, size: size - middle, copied: state.copied.ad, head: state.taken.ad, values: memory.ad, ids: ids.ad },
    ];
    if (out < size) scene.pointers = [{ index: out, letter: 'out' }];
    // ag's words begin the sentence.
    const head = (say, name, taken, n) => (taken < n ? say('pageHead', name, taken) : say('pageUsedUp', name));
    const copying = state.copied.ag < middle - first || state.copied.ad < size - middle;
    const heads = [head(words.sentence, 'ag', state.taken.ag, middle - first), head(words.text, 'ad', state.taken.ad, size - middle)];
    scene.detail = copying
      ? words.text('pageCopying', state.copied.ag, middle - first, state.copied.ad, size - middle)
      : out === first ? words.text('pageNothingMerged', ...heads, out)
      : out < size ? words.text('pageMergedNext', ...heads, first, out - 1, out)
      : words.text('pageMerged', ...heads, first, out - 1);
    scene.legend = words.text('pageOperationLegendFusion');
  } else {
    const { i } = row.numbers;
    for (let x = 0; x < values.length; x++) scene.roles[x] = x <= i ? 'in' : 'out';
    // The key is shown lifted until it lands, and over its place as it lands.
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
      : m === 0 ? words.text('pageKeyTaken', i, i - 1)
      : words.text('pageKeyLanded', i);
    scene.legend = words.text('pageOperationLegendInsertion');
  }
  return scene;
}

// The calls open at operation m of step k, outermost first, each without its result
// (it has not returned yet).
function openCalls(calls, rows, table, k, m) {
  const row = rows[k];
  let c = m > 0 ? operationAt(table, row.firstOp + m - 1).call : row.callIndex;
  const open = [];
  for (; c >= 0; c = calls[c].parent) open.unshift(calls[c].words.replace(/ -> \d+$/, ''));
  return open;
}
