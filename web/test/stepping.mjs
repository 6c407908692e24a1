// stepping.mjs - what the tests of stepping by operation share, in Chromium and in
// Firefox: the native record (tris_trace --json) read as steps and operations, with the
// words tris_trace --ops says them in, the places and counts of an operation, and what
// the page shows of an operation step.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

// The output of the native tris_trace with these arguments; it must succeed.
export function native(args) {
  const run = spawnSync(process.env.TRIS_TRACE, args, { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

// The native record of a sort on the values (tris_trace --json), on the sample where none
// are given: its rows, calls and operations, each operation with the state of its
// routine, and the sort described (what a step is, what each column is). Kept by the
// program that made it too: a test may ask another code's tris_trace (TRIS_TRACE).
const records = new Map();
export function nativeRecord(sort, values = []) {
  const args = ['--json', sort, ...values.map(String)];
  const key = [process.env.TRIS_TRACE, ...args].join(' ');
  if (!records.has(key)) records.set(key, JSON.parse(native(args)));
  return records.get(key);
}

// Whether a sort's steps are the passes of its one call, as the record describes it
// (otherwise each step is a call of its step routine).
export const stepsArePasses = (sort) => nativeRecord(sort).sort.stepIs === 'pass';

// The lines of the native operations form, each said as the record places it: a call
// before the first operation made inside it, an insertion pass over the operations it
// makes. The text of each is what follows its line's number and its indent (the calls
// open under it), both held to the record: calls[c], passes[r] (by row), operations[k].
function saidLines(record, text) {
  const passes = record.sort.stepIs === 'pass';
  const order = [];
  let nextCall = 0;
  const callsUpTo = (end) => {
    for (; nextCall < end; nextCall++) {
      const c = record.calls[nextCall];
      order.push({ of: 'calls', index: nextCall, number: c.line, depth: c.depth });
    }
  };
  record.operations.forEach((op, k) => {
    callsUpTo(op.call + 1);
    const depth = record.calls[op.call].depth + 1;
    const r = record.rows.findIndex((row) => row.kind === 'step' && row.firstOp === k);
    if (passes && r >= 0) order.push({ of: 'passes', index: r, number: 0, depth });
    order.push({ of: 'operations', index: k, number: op.line, depth: depth + (passes ? 1 : 0) });
  });
  callsUpTo(record.calls.length);
  const lines = text.split('\n');
  assert.equal(lines.pop(), '', 'the operations form ends its last line');
  const body = lines.slice(-order.length);
  // The heading's last line names the column of line numbers, then the operations'.
  const width = Math.max(lines.at(-order.length - 1).indexOf('  '), 3);
  const said = { calls: [], passes: [], operations: [] };
  order.forEach(({ of, index, number, depth }, k) => {
    const lead = `${String(number || '').padStart(width)}  ${' '.repeat(2 * (depth - 1))}`;
    assert.ok(
      body[k].startsWith(lead) && body[k][lead.length] !== ' ',
      `the operations form's line "${body[k]}" is not ${of} ${index} of the record (line ${number}, depth ${depth})`,
    );
    said[of][index] = body[k].slice(lead.length);
  });
  return said;
}

// The native record as steps: each step (a pass of the entry's one call, or a call of the
// sort's step routine) with its row, its words as the operations form says them and the
// calls open as it begins; and its operations, each the record's (kind, places, count,
// outcome, state) with its line, its words and the calls open at it, innermost last.
export function nativeSteps(sort, values) {
  const record = nativeRecord(sort, values);
  const said = saidLines(record, native(['--ops', sort, ...values.map(String)]));
  // A call as the calls open show it: its line's words, without what it returned.
  const callWords = record.calls.map((c, k) => {
    const returned = c.result === null ? '' : ` -> ${c.result}`;
    assert.ok(said.calls[k].endsWith(returned), `${said.calls[k]}: returns ${c.result}`);
    return said.calls[k].slice(0, said.calls[k].length - returned.length);
  });
  const stackOf = (c) => (c === null ? [] : [...stackOf(record.calls[c].parent), callWords[c]]);
  return record.rows
    .map((row, r) => ({ row, r }))
    .filter(({ row }) => row.kind === 'step')
    .map(({ row, r }) => ({
      call: record.sort.stepIs === 'pass' ? said.passes[r] : said.calls[row.call],
      stack: stackOf(row.call),
      row,
      operations: record.operations.slice(row.firstOp, row.endOp).map((op, m) => {
        const { call, ...recorded } = op;
        return { ...recorded, words: said.operations[row.firstOp + m], stack: stackOf(call) };
      }),
    }));
}

// Where a step that compares with the pivot keeps it: the place its last exchange puts
// the pivot in from; null for a step that names no pivot.
const namesPivot = (op) => op.a.in === 'pivot' || op.b.in === 'pivot';
export function pivotSlotOf(step) {
  if (!step.operations.some(namesPivot)) return null;
  return step.operations.findLast((op) => op.kind === 'exchange').b.index;
}

// The places an operation names, as the picture marks them: array bars by index, a
// block's cells as 'ag 0', the key as 'key'; a run names as many places on each side
// as it moves elements; the pivot is marked at its slot.
export function placesOf(op, pivotSlot) {
  const places = new Set();
  for (const { in: name, index } of [op.a, op.b]) {
    if (name === 'key') places.add('key');
    else if (name === 'pivot') places.add(`A ${pivotSlot}`);
    else for (let k = 0; k < (op.kind === 'run' ? op.count : 1); k++) places.add(`${name} ${index + k}`);
  }
  return [...places].sort();
}

// A comparison in the page's English words, without its outcome: "A[1] = 2 <= pivot 5",
// "key 4 < A[0] = 2", "ag[0] = 3 < ad[0] = 2".
export function comparisonWords(op) {
  const side = (p) => (p.in === 'key' || p.in === 'pivot' ? `${p.in} ${p.value}` : `${p.in}[${p.index}] = ${p.value}`);
  return `${side(op.a)} ${op.orEqual ? '<=' : '<'} ${side(op.b)}`;
}

// The comparisons and moves an operation counts: an exchange is two moves, a run one
// per element.
export function counted(op) {
  return { compare: [1, 0], move: [0, 1], exchange: [0, 2], run: [0, op.count] }[op.kind];
}

// Everything the page shows of an operation step, read from the picture and the words.
export function readOperation() {
  const outlined = (e) => {
    const style = getComputedStyle(e);
    return style.display !== 'none' && style.stroke !== 'none' && parseFloat(style.strokeWidth) >= 2;
  };
  const marked = [];
  document.querySelectorAll('#bars rect.bar').forEach((r, k) => outlined(r) && marked.push(`A ${k}`));
  document
    .querySelectorAll('#bars rect.cell')
    .forEach((r) => outlined(r) && marked.push(`${r.dataset.block} ${r.dataset.index}`));
  document.querySelectorAll('#bars rect.lifted').forEach((r) => outlined(r) && marked.push('key'));
  // Where a pointer, a zone or the key stands: the bar under it.
  const slot =
    document.getElementById('bars').viewBox.baseVal.width / document.querySelectorAll('#bars rect.bar').length;
  const barAt = (x) => Math.floor(x / slot);
  const shown = (e) => getComputedStyle(e).display !== 'none' && e.textContent !== '';
  const pointers = [...document.querySelectorAll('#bars text.pointer:not(.head)')]
    .filter(shown)
    .map((t) => `${t.textContent} ${barAt(Number(t.getAttribute('x')))}`);
  const heads = [...document.querySelectorAll('#bars text.pointer.head')]
    .filter(shown)
    .map((t) => `${t.textContent} ${barAt(Number(t.getAttribute('x')))}`);
  const zones = [...document.querySelectorAll('#bars rect.zone')]
    .filter((z) => getComputedStyle(z).display !== 'none')
    .map((z) => {
      const b = z.getBBox();
      return `${z.getAttribute('class').replace('zone zone-', '')} ${barAt(b.x + 0.5)} ${barAt(b.x + b.width - 0.5) + 1}`;
    });
  // The bars' roles, the values under them, and the places drawn empty: each with no
  // fill and no value, the same frame whatever the value the array still holds there,
  // inside a dashed gap that spans its run of empty places.
  const bars = [...document.querySelectorAll('#bars rect.bar')];
  const roles = bars.map((b) => b.dataset.role);
  const labels = [...document.querySelectorAll('#bars text.value')].map((t) => t.textContent);
  const empty = bars
    .map((b, k) => [b, k])
    .filter(([b]) => b.dataset.role === 'hole' || b.dataset.role === 'stale')
    .map(([b, k]) => ({
      k,
      fill: getComputedStyle(b).fill,
      frame: `${b.getAttribute('y')} ${b.getAttribute('height')}`,
      label: labels[k],
    }));
  const gaps = [...document.querySelectorAll('#bars rect.gap')]
    .filter((g) => getComputedStyle(g).display !== 'none')
    .map((g) => {
      const b = g.getBBox();
      return {
        from: barAt(b.x + 0.5),
        to: barAt(b.x + b.width - 0.5) + 1,
        frame: `${g.getAttribute('y')} ${g.getAttribute('height')}`,
      };
    });
  // The letters at the bars' ends: P on the pivot.
  const marks = [...document.querySelectorAll('#bars text.mark')]
    .filter(shown)
    .filter((t) => !/\s/.test(t.textContent))
    .map((t) => `${t.textContent} ${barAt(Number(t.getAttribute('x')))}`);
  const key = [...document.querySelectorAll('#bars rect.lifted')]
    .filter((r) => getComputedStyle(r).display !== 'none')
    .map((r) => barAt(r.getBBox().x));
  const current = document.querySelectorAll('#source .line.current');
  const listing = document.getElementById('listing');
  const box = listing.getBoundingClientRect();
  const line = current.length === 1 ? current[0].getBoundingClientRect() : null;
  return {
    position: document.getElementById('position').textContent,
    words: document.getElementById('operation').textContent,
    array: document.getElementById('array').textContent,
    marked: marked.sort(),
    lines: [...current].map((l) => ({
      number: Number(l.dataset.line),
      text: l.textContent.replace(/\n$/, ''),
      shownNumber: getComputedStyle(l, '::before').content,
    })),
    inView: line !== null && line.top >= box.top - 1 && line.bottom <= box.bottom + 1,
    stack: [...document.querySelectorAll('#stack li')].map((li) => li.textContent),
    pointers,
    heads,
    zones,
    key,
    roles,
    labels,
    empty,
    gaps,
    marks,
    counts: document.getElementById('opCounts').textContent,
    detail: document.getElementById('detail').textContent,
  };
}
