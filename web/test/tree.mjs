// tree.mjs - what the tests of the tree of calls share: the nodes each sort's tree holds,
// the native calls as a timeline, the tree as the page shows it, the inputs traced and
// the tree each must give.
import { catalogue, drawn, oracle, said } from './helpers.mjs';
import { sortNamed } from './module.mjs';
import { native } from './stepping.mjs';

// What each sort's tree holds: the routines whose calls are its nodes, the one whose
// nesting is counted against log2 n, and the one whose result is a pivot's final place.
export const trees = {
  insertion: { nodes: [], nests: null, pivots: null },
  rapide: { nodes: ['sousTriRapide', 'partition'], nests: 'sousTriRapide', pivots: 'partition' },
  fusion: { nodes: ['sousTriFusion'], nests: 'sousTriFusion', pivots: null },
};

export const en = catalogue('en');
export const fr = catalogue('fr');
export const log2 = (n, code) => new Intl.NumberFormat(code, { maximumFractionDigits: 2 }).format(Math.log2(n));

// The native operations form as a timeline: each line a call or an operation, with its
// nesting; each call with the index past its last line (the line after which it has
// returned), its routine, numbers and result, and the calls open around it.
function nativeCalls(sort, values) {
  const lines = native(['--ops', sort, ...values.map(String)])
    .split('\n')
    .slice(3, -1)
    .map((text) => {
      const [, , indent, what] = /^( *\d*)  ( *)(.*)$/.exec(text);
      return { level: indent.length / 2, what };
    });
  const calls = [];
  const timeline = []; // per line: the call it is (or null) and the calls open at it
  let open = [];
  lines.forEach(({ level, what }, at) => {
    const isOperation = /^(compare|move|exchange) /.test(what) || what.startsWith('pass ');
    open = open.filter((c) => calls[c].level < level);
    if (isOperation) {
      timeline.push({ call: null, open: [...open] });
      return;
    }
    const [, routine, args, result] = /^(\w+)\(A, ([^)]*)\)(?: -> (\d+))?$/.exec(what);
    calls.push({ at, level, routine, words: what, args, result: result === undefined ? null : Number(result) });
    open.push(calls.length - 1);
    timeline.push({ call: calls.length - 1, open: [...open] });
  });
  // A call has returned once the line after its own subtree is reached.
  for (const call of calls) {
    let end = call.at + 1;
    while (end < lines.length && lines[end].level > call.level) end++;
    call.end = end;
  }
  return { calls, timeline };
}

// What the tree shows, read from the page: each node's words (less the mark of a call
// that has returned), its nesting in the tree, its state, whether it is marked returned,
// where its button sends, whether it is hidden; the nesting line; the places the picture marks final.
function readTree() {
  const box = document.getElementById('treeBox');
  const nodes = [...document.querySelectorAll('#tree button.node')].map((b) => {
    let depth = 0;
    for (let e = b.parentElement.parentElement; e.id !== 'tree'; e = e.parentElement) if (e.tagName === 'LI') depth++;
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
