// compare.js - the sorts as taught and as the library runs them, side by side on the
// values on show. The other code's trace of the same values is the module's, made once for
// each trace on show and kept by its handle (bridge.js), read as the page's own is: Predict
// asks it what the other code answers at the same point, and the panel beside the counts
// shows both codes' totals and what each of the library's departures saves or adds on
// these values, counted on the two records. The page works out nothing.
/* global $, mappedTaught, opKinds, operationAt, operationsOf, positionOf, unchosenCode, views, words */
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

// Comparisons, element moves and calls, as a count of each.
const noWork = () => ({ comparisons: 0, moves: 0, calls: 0 });
const measures = ['comparisons', 'moves', 'calls'];

// A difference as the native counts write it: +2, 0, -18.
const signed = (n) => (n > 0 ? `+${n}` : String(n));

function makeCompare(tris, files, state) {
  const mapped = mappedTaught(tris.sorts, tris.codes, files);
  const taught = tris.codes.find((c) => c.name === unchosenCode);
  const library = tris.codes.find((c) => c !== taught);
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
  function otherAnswer(asking) {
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
    const [its, row] = trace.code === taught ? [other, other.rows[j]] : [trace, trace.rows[state.step]];
    const partedAt = parted < operationsOf(row) ? operationAt(its.operations, row.firstOp + parted) : null;
    return {
      code: other.code,
      place: answer.place,
      comparison: answering.kind === 'compare' ? answering : null,
      brief: departureAt(trace.sort, its.code, partedAt),
    };
  }

  // The work a record made on each line of the sort's pseudo-code, as the code's mapping
  // lights them (taught.js): an operation on the line its file line lights (where that
  // lights two, the one its recorded state chooses), a call on the line it opens (made
  // from the call the line names, else any), or for a routine that opens none (the
  // taught permuter) on the line of its first operation. Work on no line goes to `none`.
  function workByLine(sort, code, operations) {
    const { lines, current } = mapped.get(code.name).get(sort.name);
    const work = lines.map(noWork);
    const none = noWork();
    const { table, layout, count, calls } = operations;
    const { width, field } = layout;
    const firstLine = new Map(); // call -> the pseudo-code line of its first operation
    const lightsOf = (o) => current.get(table[o * width + field.line]) ?? [];
    // The states of the operations whose line of the file lights more than one, read at once.
    const chosen = new Map();
    const choosing = [];
    for (let o = 0; o < count; o++) if (lightsOf(o).some((l) => l.when !== null)) choosing.push(o);
    operations.statesAt(choosing).forEach((held, x) => {
      const lights = lightsOf(choosing[x]);
      chosen.set(choosing[x], lights.find((l) => l.when === null || l.when(held))?.k ?? -1);
    });
    for (let o = 0; o < count; o++) {
      const at = o * width;
      const lights = lightsOf(o);
      const k = chosen.get(o) ?? (lights.length ? lights[0].k : -1);
      const into = k >= 0 ? work[k] : none;
      const kind = opKinds[table[at + field.kind]];
      if (kind === 'compare') into.comparisons += 1;
      else into.moves += kind === 'exchange' ? 2 : kind === 'run' ? table[at + field.length] : 1;
      const c = table[at + field.call];
      if (!firstLine.has(c)) firstLine.set(c, k);
    }
    calls.forEach((call, c) => {
      const from = call.parent >= 0 ? calls[call.parent].line : null;
      const opens = (n, is) => lines.findIndex((l) => l.opens?.length === n && l.opens[0] === call.line && is(l));
      let k = opens(2, (l) => l.opens[1] === from);
      if (k < 0) k = opens(1, () => true);
      if (k < 0) k = firstLine.get(c) ?? -1;
      (k >= 0 ? work[k] : none).calls += 1;
    });
    return work;
  }

  // Both codes on the trace's values: each one's totals, and for each note of the
  // library's mapping the library's work less the taught one's on the pseudo-code lines
  // it acts on (those its lines light, or its own line where it names none); what no
  // note accounts for, `elsewhere`. Null where the other trace could not be made.
  function sideBySide(trace) {
    const other = otherOf(trace);
    if (other === null) return null;
    const of = (code) => (trace.code === code ? trace : other).operations;
    const totals = (operations) => ({
      comparisons: operations.counts.comparisons,
      moves: operations.counts.moves,
      calls: operations.calls.length,
      deepest: Math.max(0, ...operations.calls.map((c) => c.depth)),
    });
    const work = {
      taught: workByLine(trace.sort, taught, of(taught)),
      library: workByLine(trace.sort, library, of(library)),
    };
    const { lines, current } = mapped.get(library.name).get(trace.sort.name);
    const departures = [];
    lines.forEach((line, k) => {
      if (!line.note) return;
      const on = line.note.at.length ? new Set(line.note.at.flatMap((n) => current.get(n).map((l) => l.k))) : [k];
      const saved = noWork();
      for (const x of on) for (const m of measures) saved[m] += work.library[x][m] - work.taught[x][m];
      departures.push({ brief: views[trace.sort.name].taught[k].in[library.name].note.brief, saved });
    });
    const both = { taught: totals(of(taught)), library: totals(of(library)) };
    const elsewhere = noWork();
    for (const m of measures)
      elsewhere[m] = both.library[m] - both.taught[m] - departures.reduce((n, d) => n + d.saved[m], 0);
    return { totals: both, departures, elsewhere };
  }

  // The panel beside the counts, made anew for each trace and language: once the trace
  // is drawn, so that tracing the other code delays neither the first drawing nor a step.
  let drawn = null;
  let waiting = null;
  const counted = new WeakMap(); // a trace -> both codes on its values
  function draw() {
    const trace = state.trace;
    const language = document.documentElement.lang;
    if (trace === null || (drawn?.trace === trace && drawn.language === language)) return;
    drawn = { trace, language };
    $('bothCodes').setAttribute('aria-busy', 'true');
    clearTimeout(waiting);
    waiting = setTimeout(() => fill(trace), 0);
  }
  function fill(trace) {
    if (trace !== state.trace) return;
    if (!counted.has(trace)) counted.set(trace, sideBySide(trace));
    const both = counted.get(trace);
    $('bothCodes').hidden = both === null;
    if (both === null) return;
    const cell = (tag, text, scope = null) => {
      const e = document.createElement(tag);
      e.textContent = text;
      if (scope) e.scope = scope;
      return e;
    };
    const row = (head, cells) => {
      const tr = document.createElement('tr');
      tr.append(cell('th', head, 'row'), ...cells.map((text) => cell('td', text)));
      return tr;
    };
    const heads = (texts) => {
      const tr = document.createElement('tr');
      tr.append(document.createElement('td'), ...texts.map((text) => cell('th', text, 'col')));
      return tr;
    };
    const named = {
      comparisons: 'pageComparisons',
      moves: 'pageElementMoves',
      calls: 'pageCodesCalls',
      deepest: 'pageCodesDeepest',
    };
    const { totals, departures, elsewhere } = both;
    $('codesTotals').tHead.replaceChildren(heads([taught.words, library.words, words.text('pageCodesDifference')]));
    $('codesTotals').tBodies[0].replaceChildren(
      ...Object.entries(named).map(([m, name]) =>
        row(
          words.text(name),
          [totals.taught[m], totals.library[m], signed(totals.library[m] - totals.taught[m])].map(String),
        ),
      ),
    );
    const saved = (d) => measures.map((m) => signed(d[m]));
    const rows = departures.map((d, n) => row(`${n + 1}. ${words.text(d.brief)}`, saved(d.saved)));
    if (measures.some((m) => elsewhere[m] !== 0))
      rows.push(row(words.text('pageDepartureElsewhere'), saved(elsewhere)));
    $('departures').hidden = rows.length === 0;
    $('departures').tHead.replaceChildren(heads(measures.map((m) => words.text(named[m]))));
    $('departures').tBodies[0].replaceChildren(...rows);
    $('bothCodes').setAttribute('aria-busy', 'false'); // its numbers are the trace's on show
  }

  return { otherOf, otherAnswer, sideBySide, draw };
}
