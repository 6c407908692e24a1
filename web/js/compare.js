// compare.js - the sorts as taught and as the library runs them, side by side on the
// values on show. The other code's trace of the same values is the module's, made once for
// each trace on show and kept by its handle (bridge.js), read as the page's own is: Predict
// asks it what the other code answers at the same point, and the page works out nothing.
/* global mappedTaught, operationAt, operationsOf, positionOf, unchosenCode, views */
/* exported makeCompare */

// Whether two recorded operations are the same in either code: all their fields but the
// line and the call, which are each code's own.
const sameOperation = (x, y) =>
  x.kind === y.kind &&
  x.length === y.length &&
  x.orEqual === y.orEqual &&
  x.outcome === y.outcome &&
  ['a', 'b'].every((p) => x[p].in === y[p].in && x[p].index === y[p].index && x[p].value === y[p].value);

// The range of the array that a step works on, as the row before it left it.
const rangeBefore = (rows, k) => rows[k - 1].values.slice(rows[k].first, rows[k].size).join(' ');

function makeCompare(tris, files) {
  const mapped = mappedTaught(tris.sorts, tris.codes, files);
  const taught = tris.codes.find((c) => c.name === unchosenCode);
  const others = new WeakMap(); // a trace on show -> the other code's trace of its values

  // The other code's trace of the trace's values: { code, rows, operations }, or null
  // where the module could not make it.
  function otherOf(trace) {
    if (!others.has(trace)) {
      const code = tris.codes.find((c) => c !== trace.code);
      const { rows, operations } = tris.run(trace.sort, trace.entries, code);
      others.set(trace, rows ? { code, rows, operations } : null);
    }
    return others.get(trace);
  }

  // The other code's step that is step k of the trace: the same call (its name, by key),
  // begun on the same elements of its range. Both codes make the same steps, on the
  // same elements; the quick sort's come in another order.
  function matchingStep(trace, other, k) {
    const { rows } = trace;
    const within = (j) => j > 0 && j < other.rows.length - 1;
    return other.rows.findIndex(
      (r, j) => within(j) && r.callName === rows[k].callName && rangeBefore(other.rows, j) === rangeBefore(rows, k),
    );
  }

  // How many operations the two steps make alike from their beginning: the first where
  // they differ, or the shorter step's count.
  function alike(trace, k, other, j) {
    const mine = trace.rows[k];
    const theirs = other.rows[j];
    const n = Math.min(operationsOf(mine), operationsOf(theirs));
    let m = 0;
    while (
      m < n &&
      sameOperation(operationAt(trace.operations, mine.firstOp + m), operationAt(other.operations, theirs.firstOp + m))
    )
      m++;
    return m;
  }

  // The library's departure that acts at an operation of its record: the brief of the
  // note on whose lines the operation was made, or null.
  function departureAt(sort, code, op) {
    if (op === null) return null;
    const lines = mapped.get(code.name).get(sort.name).lines;
    const k = lines.findIndex((line) => line.note?.at.includes(op.line));
    return k < 0 ? null : views[sort.name].taught[k].in[code.name].note.brief;
  }

  // What the other code answers to the question waiting, where it stands at the same
  // point of the same step (the same operations made so far) and answers otherwise:
  // { code, place, comparison, brief }: its answer, its comparison when the question is
  // one, and the departure of the library's that acts where the two codes part. Null
  // where the other code is not there, or answers alike.
  function otherAnswer(state, asking) {
    const trace = state.trace;
    const other = otherOf(trace);
    if (other === null) return null;
    const j = matchingStep(trace, other, state.step);
    if (j < 0) return null;
    const parted = alike(trace, state.step, other, j);
    if (parted < state.op) return null;
    const at = positionOf({ rows: other.rows, operations: other.operations, step: j, op: state.op });
    if (!asking.q.asks(at)) return null;
    const answer = asking.q.answer(at);
    if (answer.place === asking.answer.place) return null;
    const answering = at.op(answer.at);
    // The library's operation where the two parted: its note says why.
    const [library, row] = trace.code === taught ? [other, other.rows[j]] : [trace, trace.rows[state.step]];
    const partedAt = parted < operationsOf(row) ? operationAt(library.operations, row.firstOp + parted) : null;
    return {
      code: other.code,
      place: answer.place,
      comparison: answering.kind === 'compare' ? answering : null,
      brief: departureAt(trace.sort, library.code, partedAt),
    };
  }

  return { otherOf, otherAnswer };
}
