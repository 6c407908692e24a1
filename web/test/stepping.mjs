// stepping.mjs - what the tests of stepping by operation share, in Chromium and in
// Firefox: the native tris_trace --ops read as steps and operations, the places and
// counts an operation's words name, and what the page shows of an operation step.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { sortNamed } from './module.mjs';

// The output of the native tris_trace with these arguments; it must succeed.
export function native(args) {
  const run = spawnSync(process.env.TRIS_TRACE, args, { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

// How a sort's steps stand in the native operations form, read from it on the sample:
// a sort whose routine is its entry (called once) steps through that call's passes; any
// other steps through the calls of its routine (the module names the routine).
const passesOf = new Map();
export function stepsArePasses(sort) {
  if (!passesOf.has(sort)) {
    const entry = /^ *\d+  (\w+)\(/m.exec(native(['--ops', sort]))[1];
    passesOf.set(sort, entry === sortNamed(sort).routine);
  }
  return passesOf.get(sort);
}

// The native operations form as steps: each step (a pass of the entry's one call, or a
// call of the sort's routine) with its operations, each with its line, words and the
// calls open at it.
export function nativeSteps(sort, values) {
  const lines = native(['--ops', sort, ...values.map(String)])
    .split('\n')
    .slice(3, -1);
  const stepCall = stepsArePasses(sort) ? /^pass / : new RegExp(`^${sortNamed(sort).routine}\\(`);
  const steps = [];
  let open = []; // [level, words] of the calls open
  for (const text of lines) {
    const [, number, indent, what] = /^( *\d*)  ( *)(.*)$/.exec(text);
    const level = indent.length / 2;
    const isOperation = /^(compare|move|exchange) /.test(what);
    if (!isOperation) {
      if (!what.startsWith('pass ')) open = [...open.filter(([l]) => l < level), [level, what.replace(/ -> \d+$/, '')]];
      if (stepCall.test(what)) steps.push({ call: what, stack: open.map(([, w]) => w), operations: [] });
      continue;
    }
    steps
      .at(-1)
      .operations.push({ line: Number(number), words: what, stack: open.filter(([l]) => l < level).map(([, w]) => w) });
  }
  return steps;
}

// Where a step that compares with the pivot keeps it, as its operations say: the place
// its last exchange puts the pivot in from; null for a step that names no pivot.
export function pivotSlotOf(step) {
  if (!step.operations.some((op) => /\bpivot\b/.test(op.words))) return null;
  const last = step.operations.findLast((op) => op.words.startsWith('exchange '));
  return Number(/ A\[(\d+)\]=-?\d+$/.exec(last.words)[1]);
}

// The places an operation's words name, as the picture marks them: array bars by index,
// a block's cells as 'ag 0', the key as 'key'; the pivot is marked at its slot.
export function placesOf(words, pivotSlot) {
  const places = new Set();
  for (const [, name, from, to] of words.matchAll(/\b(A|ag|ad)\[(\d+)(?: \.\. (\d+))?\]/g)) {
    for (let k = Number(from); k <= Number(to ?? from); k++) places.add(name === 'A' ? `A ${k}` : `${name} ${k}`);
  }
  if (/\bkey\b/.test(words)) places.add('key');
  if (/\bpivot\b/.test(words)) places.add(`A ${pivotSlot}`);
  return [...places].sort();
}

// The comparisons and moves an operation counts: an exchange is two moves, a run one
// per element.
export function counted(words) {
  if (words.startsWith('compare')) return [1, 0];
  if (words.startsWith('exchange')) return [0, 2];
  const run = /\((\d+) elements?\)$/.exec(words);
  return [0, run ? Number(run[1]) : 1];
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
