// tree.js - the recursion as a tree of calls: a node per call of the routines that the
// sort's view names (views/<sort>.js, its `tree`), each under the nearest of them it was made
// from, drawn from the calls the module recorded and their enclosing calls; the page
// never works the recursion out. At a position of the trace the innermost node open is
// lit, the calls that have returned are marked so, and the places that a returned call
// left final (a partition's pivot) are given to the picture. The tree scrolls in its own
// box, the lit node kept in view; a node is a button that goes to its step.
/* global views, words */
/* exported chooseFromTree, drawTree, finalsAt, revealTree, treeOf */

// The tree of a trace: its nodes in the order their calls began, each with its call, the
// index past its last enclosed call, its parent node and its step; the nesting of the
// routine that the view counts; and the node of each call (the nearest node enclosing it).
function treeOf(sort, rows, operations) {
  const tree = views[sort.name].tree;
  const { calls } = operations;
  // Calls begin in order, so the calls a call encloses are the ones just after it.
  const end = calls.map((_, c) => c + 1);
  for (let c = calls.length - 1; c >= 0; c--)
    if (calls[c].parent >= 0) end[calls[c].parent] = Math.max(end[calls[c].parent], end[c]);
  const rowOf = new Map();
  rows.forEach((row, r) => row.callIndex >= 0 && !rowOf.has(row.callIndex) && rowOf.set(row.callIndex, r));
  const firstStepMade = new Map(); // a call's first step among the calls it made itself
  calls.forEach((call, c) => {
    if (call.parent >= 0 && rowOf.has(c) && !firstStepMade.has(call.parent))
      firstStepMade.set(call.parent, rowOf.get(c));
  });
  const nodeOf = new Int32Array(calls.length).fill(-1);
  const nesting = new Int32Array(calls.length);
  const nodes = [];
  let next = 0; // the first step row whose call began after the node's
  for (let c = 0; c < calls.length; c++) {
    const { parent, routine } = calls[c];
    nesting[c] = (parent >= 0 ? nesting[parent] : 0) + (routine === tree.nests ? 1 : 0);
    const up = parent >= 0 ? nodeOf[parent] : -1;
    if (!tree.nodes.includes(routine)) {
      nodeOf[c] = up;
      continue;
    }
    while (next < rows.length - 1 && !(rows[next].callIndex > c)) next++;
    // Its step: its own call's row, else the first step it made itself, else the next step.
    const step = rowOf.get(c) ?? firstStepMade.get(c) ?? next;
    nodeOf[c] = nodes.length;
    nodes.push({ call: c, end: end[c], parent: up, step, row: rowOf.get(c) ?? null });
  }
  return { sort, rows, calls, nodes, nodeOf, nesting, deepest: Math.max(0, ...nesting) - 1, view: tree };
}

// The tree drawn into its list: one item per node, all in one list in the order the calls
// began, each indented by its level (tris.css) and told to assistive technology as an item
// of a tree of that level (placeItems gives its place among its siblings). One flat list:
// lists nested 256 deep made each step's layout climb a chain of hundreds of boxes. Its
// buttons go to their steps. What it shows changes step by step; made anew for each trace
// and language.
function treeElements(model, list) {
  const level = new Int32Array(model.nodes.length);
  const items = model.nodes.map((node, k) => {
    level[k] = node.parent < 0 ? 1 : level[node.parent] + 1;
    const li = document.createElement('li');
    li.setAttribute('role', 'treeitem');
    li.setAttribute('aria-level', String(level[k]));
    li.style.setProperty('--level', String(level[k]));
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'node';
    button.dataset.step = String(node.step);
    button.dataset.node = String(k);
    const label = document.createElement('span');
    const tag = document.createElement('span');
    tag.className = 'returned';
    button.append(label, tag);
    li.append(button);
    return { li, button, label, tag, shown: null, place: null };
  });
  list.replaceChildren(...items.map((item) => item.li));
  return items;
}

// Each shown node's place among its shown siblings, and whether it has shown calls under
// it: the calls not shown yet are not counted, as they would tell what is to come.
function placeItems(model, items) {
  const count = new Map();
  const place = model.nodes.map((node, k) => {
    if (items[k].li.hidden) return 0;
    const n = (count.get(node.parent) ?? 0) + 1;
    count.set(node.parent, n);
    return n;
  });
  model.nodes.forEach((node, k) => {
    const text = `${place[k]}/${count.get(node.parent)}/${count.has(k)}`;
    if (place[k] === 0 || items[k].place === text) return;
    items[k].place = text;
    const { li } = items[k];
    li.setAttribute('aria-posinset', String(place[k]));
    li.setAttribute('aria-setsize', String(count.get(node.parent)));
    if (count.has(k)) li.setAttribute('aria-expanded', 'true');
    else li.removeAttribute('aria-expanded');
  });
}

// The node a click or Enter chose goes to its step.
function chooseFromTree(list, { byHand, guarded }) {
  list.addEventListener(
    'click',
    guarded((e) => {
      const button = e.target instanceof Element ? e.target.closest('button[data-step]') : null;
      if (button) byHand(Number(button.dataset.step));
    }),
  );
}

const log2Words = (n, code) => {
  const x = Math.log2(Math.max(n, 1));
  return new Intl.NumberFormat(code, { maximumFractionDigits: 2 }).format(x);
};

// Whether a node has returned at a position of the trace: `current` is the innermost call
// open (-1 before the first, the number of calls after the last), `complete` whether the
// step's own call has made all its operations; a step's own call has returned once its
// last operation is made.
const returnedAt = (node, { current, complete, step }) =>
  (node.call <= current && node.end <= current) || (node.row === step && complete);

// The places that the returned calls left final at a position, and their words. The
// sorted array is final as a whole: no place in it is marked.
function finalsAt(model, at) {
  const { view, nodes, calls } = model;
  const finals =
    at.current < calls.length
      ? nodes
          .filter((node) => calls[node.call].routine === view.placed && returnedAt(node, at))
          .map((node) => calls[node.call].result)
      : [];
  return { finals, finalWords: finals.length ? view.finalWords() : '' };
}

// The tree at a position of the trace (current, complete and step as returnedAt reads
// them); `ahead` whether the calls not begun yet are shown: stepping by operation they
// are not, since their ranges would tell where a partition's pivot lands before its last
// exchange. `drawn` keeps the elements from one position to the next: { model, items,
// language, lit, moved }, moved while the lit node has not been brought into view.
function drawTree(drawn, { list, about, depth }, { current, complete, ahead, step, values, language }) {
  const { model } = drawn;
  const { view, nodes, calls } = model;
  let unveiled = drawn.items === null || drawn.language !== language; // nodes shown or hidden
  if (unveiled) {
    drawn.items = treeElements(model, list);
    drawn.language = language;
    drawn.lit = null;
    about.textContent = nodes.length ? view.about() : view.none(model.sort);
  }
  const lit = current >= 0 && current < calls.length ? model.nodeOf[current] : -1;
  nodes.forEach((node, k) => {
    const begun = node.call <= current;
    const done = begun && node.end <= current;
    const returned = returnedAt(node, { current, complete, step });
    const state = !begun ? 'todo' : done ? 'done' : k === lit ? 'lit' : 'open';
    const item = drawn.items[k];
    Object.assign(item, { state, returned }); // for the tree's picture (calltree.js)
    const shown = `${state} ${returned} ${ahead}`;
    if (item.shown === shown) return;
    item.shown = shown;
    if (item.li.hidden !== (!begun && !ahead)) {
      item.li.hidden = !begun && !ahead;
      unveiled = true;
    }
    item.button.className = `node ${state}`;
    if (state === 'lit') item.button.setAttribute('aria-current', 'step');
    else item.button.removeAttribute('aria-current');
    item.label.textContent = view.label(
      calls[node.call],
      returned,
      node.row === null ? values : model.rows[node.row].values,
    );
    item.tag.textContent = done ? ` ${words.text('pageTreeReturned')}` : '';
  });
  if (unveiled) placeItems(model, drawn.items);
  if (nodes.length) {
    let open = 0;
    for (let c = current; c >= 0 && c < calls.length; c = calls[c].parent) if (calls[c].routine === view.nests) open++;
    const n = model.rows[0].values.length;
    const text =
      open > 0
        ? words.text('pageTreeDepth', view.nests, open - 1, model.deepest, n, log2Words(n, language))
        : words.text('pageTreeDeepest', view.nests, model.deepest, n, log2Words(n, language));
    if (depth.textContent !== text) depth.textContent = text;
  } else if (depth.textContent !== '') {
    depth.textContent = '';
  }
  // Brought into view once the page is drawn (the render calls revealTree last): read
  // here, the layout would be made twice a step.
  if (lit !== drawn.lit) {
    drawn.lit = lit;
    drawn.moved = true;
  }
}

// The lit node kept in view inside the tree's box, which alone scrolls; or in Large,
// where the tree's words scroll with it, inside the box around them (tris.css), whose
// height changes from step to step: there the render calls it at every position.
function revealTree(drawn, box) {
  if (drawn.lit === null || drawn.lit < 0) return;
  const scroller = getComputedStyle(box).overflowY === 'visible' ? box.parentElement : box;
  const top = scroller.getBoundingClientRect().top + scroller.clientTop;
  const r = drawn.items[drawn.lit].button.getBoundingClientRect();
  // A third of the way down where the box has room for it, and whole in any case.
  const room = Math.max(0, Math.min(scroller.clientHeight / 3, scroller.clientHeight - r.height));
  if (r.top < top || r.bottom > top + scroller.clientHeight) scroller.scrollTop += r.top - top - room;
  // Sideways, where a node deep in the tree lies past the box's right edge (Large).
  const left = scroller.getBoundingClientRect().left + scroller.clientLeft;
  if (r.left < left || r.right > left + scroller.clientWidth)
    scroller.scrollLeft += r.left - left - Math.max(0, Math.min(16, scroller.clientWidth - r.width));
}
