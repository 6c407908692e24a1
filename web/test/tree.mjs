// tree.mjs - what the tests of the tree of calls share: the nodes each sort's tree holds,
// the native calls as a timeline, the tree as the page shows it, the inputs traced and
// the tree each must give.
import { spawnSync } from 'node:child_process';
import { catalogue, drawn, oracle, said } from './helpers.mjs';
import { sortNamed, sortNames } from './module.mjs';

// The native record of a sort on some values: tris_trace --json, some megabytes for 256 values.
export function record(sort, values) {
  const run = spawnSync(process.env.TRIS_TRACE, ['--json', sort, ...values.map(String)], {
    encoding: 'utf8',
    maxBuffer: 1 << 28,
  });
  if (run.status !== 0) throw new Error(`tris_trace --json failed: ${run.stderr ?? run.error}`);
  return JSON.parse(run.stdout);
}

// What a sort's tree holds, from the native description of the sort: its nodes are the
// calls of the routine that takes a range and is not the step's (the one that recurses,
// whose nesting is counted against log2 n), and the step's own calls where a step
// gives back a place (a pivot's final place); a sort whose steps are passes of one call
// has none.
export function treeOf(sort) {
  const { stepIs, step, routines, columns, lastIsResult } = record(sort, [1]).sort;
  const nests = routines.find((r) => r.first !== null && r.end !== null && r.name !== step)?.name ?? null;
  const places = stepIs === 'call' && lastIsResult && columns.length > 0 ? step : null;
  return { nodes: nests === null ? [] : [nests, places].filter(Boolean), nests, pivots: places };
}
export const trees = Object.fromEntries(sortNames.map((sort) => [sort, treeOf(sort)]));

export const en = catalogue('en');
export const fr = catalogue('fr');
export const log2 = (n, code) => new Intl.NumberFormat(code, { maximumFractionDigits: 2 }).format(Math.log2(n));

// The native record as a timeline: each position a call begun, a pass begun or an
// operation, in the order the run made them; each call with its routine, numbers, result
// and nesting, the position past its last one (after which it has returned), and the
// calls open at each position. A call begins after the operations before it: the calls
// are numbered as they began, and an operation's call and those before it have begun.
function nativeCalls(sort, values) {
  const { sort: described, rows, calls: made, operations } = record(sort, values);
  const passAt = new Set(
    described.stepIs === 'pass' ? rows.filter((r) => r.kind === 'step').map((r) => r.firstOp) : [],
  );
  const calls = [];
  const timeline = []; // per position: the call it is (or null) and the calls open at it
  const openAt = (c) => {
    const open = [];
    for (let k = c; k !== null; k = made[k].parent) open.unshift(k);
    return open;
  };
  const begin = (c) => {
    const { routine, block, numbers, result, depth } = made[c];
    const args = [...(block === '' ? [] : [block]), ...numbers].join(', ');
    const words = `${routine}(A, ${args})${result === null ? '' : ` -> ${result}`}`;
    calls.push({ at: timeline.length, level: depth - 1, routine, words, args, result });
    timeline.push({ call: c, open: openAt(c) });
  };
  operations.forEach((op, k) => {
    while (calls.length <= op.call) begin(calls.length);
    if (passAt.has(k)) timeline.push({ call: null, open: openAt(op.call) });
    timeline.push({ call: null, open: openAt(op.call) });
  });
  while (calls.length < made.length) begin(calls.length);
  // A call has returned once the first position after it, neither it nor within it, is reached.
  calls.forEach((call, c) => {
    let end = call.at + 1;
    while (end < timeline.length && timeline[end].open.includes(c)) end++;
    call.end = end;
  });
  return { calls, timeline };
}

// What the tree shows, read from the page: each node's words (less the mark of a call
// that has returned), its nesting in the tree, its state, whether it is marked returned,
// where its button sends, whether it is hidden; the nesting line; the places the picture marks final.
function readTree() {
  const box = document.getElementById('treeBox');
  const nodes = [...document.querySelectorAll('#tree button.node')].map((b) => {
    const depth = Number(b.closest('[role=treeitem]').getAttribute('aria-level')) - 1;
    const top = b.offsetTop - box.scrollTop;
    return {
      text: b.firstChild.textContent,
      returned: b.querySelector('.returned').textContent.trim(),
      depth,
      lit: b.getAttribute('aria-current') === 'step',
      state: b.className.replace('node ', ''),
      step: Number(b.dataset.step),
      hidden: b.closest('li').hidden,
      inView: top >= 0 && top + b.offsetHeight <= box.clientHeight + 1,
    };
  });
  const bars = [...document.querySelectorAll('#bars rect.bar')];
  const slot = bars.length > 1 ? Number(bars[1].getAttribute('x')) - Number(bars[0].getAttribute('x')) : 1;
  const finals = [...document.querySelectorAll('#bars rect.final')]
    .filter((r) => getComputedStyle(r).display !== 'none')
    .map((r) => Math.round((Number(r.getAttribute('x')) - Number(bars[0].getAttribute('x'))) / slot))
    .sort((a, b) => a - b);
  return {
    nodes,
    about: document.getElementById('treeAbout').textContent,
    depth: document.getElementById('treeDepth').textContent,
    legend: document.getElementById('legend').textContent,
    position: document.getElementById('position').textContent,
    step: document.getElementById('step').textContent,
    finals,
  };
}

// Every position from here on, by Step forward, as readTree reads it.
function readAll(read) {
  const forward = document.getElementById('forward');
  const seen = [read()];
  while (!forward.disabled) {
    forward.click();
    seen.push(read());
  }
  return seen;
}
export const readTreeNow = (page) => page.evaluate(`(${readTree})()`);
export const readEveryPosition = (page) => page.evaluate(`(${readAll})(${readTree})`);

// The inputs each sort is traced on: the sample, random, repeated, descending, ascending
// and all-equal values, and one of the most the operations form takes.
export const random = (seed, n, range) => {
  const next = drawn(seed);
  return Array.from({ length: n }, () => (next() % range) - Math.floor(range / 3));
};
export const inputs = [
  [3, 2, 8, 4, 1, 6, 7, 5],
  random(11, 11, 100),
  random(5, 9, 4),
  [9, 8, 7, 6, 5, 4, 3, 2, 1],
  [1, 2, 3, 4, 5, 6, 7],
  [4, 4, 4, 4, 4],
  random(2026, 16, 1000),
  [7],
];

// What the page's tree must hold at each position of a trace, from the native calls.
export function expectedTree(sort, values) {
  const want = trees[sort];
  const { calls, timeline } = nativeCalls(sort, values);
  const rows = oracle(sort, values);
  const sorted = rows.at(-1).values.map(Number);
  const isNode = (c) => want.nodes.includes(calls[c].routine);
  const nodes = calls
    .map((call, c) => ({ ...call, c }))
    .filter(({ c }) => isNode(c))
    .map((call) => {
      const around = timeline[call.at].open.filter((c) => c !== call.c && isNode(c));
      return { ...call, depth: around.length };
    });
  // The native steps: the calls of the routine that each step is a call of.
  const stepCalls = calls.map((_, c) => c).filter((c) => calls[c].routine === sortNamed(sort).routine);
  return { calls, timeline, rows, sorted, nodes, stepCalls };
}

// A node's words: its call less what it returns, and once a partition has returned,
// with its pivot (its value in the sorted array, where it is final).
export function shownText(call, returned, sorted) {
  const words = call.words.replace(/ -> \d+$/, '');
  return call.result !== null && returned ? said(en, 'pageTreePivot', [call.words, sorted[call.result]]) : words;
}
