// calltree.js - the tree of calls drawn: each node of the outline (tree.js) a segment of
// the array, its call's range as the module recorded it, a row lower than the call it
// came from (the classic diagram of a recursive sort); the outline's states drawn (lit,
// open, returned, not begun) and a returned partition's pivot in its final place. A
// call of the routine the view counts (sousTriRapide) takes the upper band of its row,
// a call of the one that places a value (partition) the lower band. The whole tree fits
// the box at first; the wheel, a pinch, a drag, the keys (+, -, 0, arrows) and the zoom
// buttons change what part of it is seen.
/* global $, svgElement */
/* exported chooseFromCallTree, drawCallTree, makeCallTree */

// The bands of a lane, as fractions of its height: [top, height].
const bandsOf = (twoKinds) =>
  twoKinds ? { nests: [0.08, 0.5], other: [0.64, 0.28] } : { nests: [0.12, 0.76], other: [0.12, 0.76] };
// The width given a call on an empty range, in indexes: a tick where it was made.
const emptyWidth = 0.3;
// How far one press of a key or one notch of the wheel zooms.
const zoomStep = 1.25;

// The picture of a tree of calls, made anew for each trace: { model, svg, nodes, lanes,
// n, view } where view is the part of the tree on show, [x, y, width, height] in indexes
// and lanes, the whole tree at first.
function makeCallTree(svg, model) {
  const { calls, nodes, view: treeView } = model;
  const n = model.rows[0].values.length;
  const twoKinds = nodes.some((node) => calls[node.call].routine !== treeView.nests);
  const bands = bandsOf(twoKinds);
  // Each node's row: a call one row under the call it came from, or under the partition
  // made just before it in the same call (whose part of the range it takes); the first
  // partition of a call in the call's row, each later one (the call's loop, on the part
  // left) a row under the one before.
  const lastPlaced = new Map(); // parent node -> the row of its latest partition
  const rowOf = nodes.map(() => 0);
  nodes.forEach((node, k) => {
    const placed = calls[node.call].routine === treeView.placed;
    const before = lastPlaced.get(node.parent);
    const parentRow = node.parent >= 0 ? rowOf[node.parent] : -1;
    rowOf[k] = before !== undefined ? before + 1 : placed ? parentRow : parentRow + 1;
    if (placed) lastPlaced.set(node.parent, rowOf[k]);
  });
  const lanes = Math.max(1, ...rowOf.map((r) => r + 1));
  svg.replaceChildren();
  $('treePicture').hidden = nodes.length === 0; // with its buttons
  svg.setAttribute('preserveAspectRatio', 'none');
  // The box is as high as the lanes need, within what the style allows (tris.css).
  svg.style.setProperty('--lanes', String(lanes));
  const drawn = nodes.map((node, k) => {
    const call = calls[node.call];
    const [first, end] = call.range;
    const [top, height] = call.routine === treeView.nests ? bands.nests : bands.other;
    const g = svgElement('g', { class: 'call todo', tabindex: 0, role: 'button', 'data-node': k }, svg);
    g.dataset.step = String(node.step);
    const width = end > first ? end - first : emptyWidth;
    const x = end > first ? first : Math.max(0, Math.min(first - emptyWidth / 2, n - emptyWidth));
    const y = rowOf[k] + top;
    svgElement('rect', { class: 'segment', x, y, width, height, 'vector-effect': 'non-scaling-stroke' }, g);
    // A partition's pivot, shown once the partition has returned.
    const pivot =
      call.routine === treeView.placed && call.result >= 0
        ? svgElement('rect', { class: 'pivot', x: call.result, y, width: 1, height }, g)
        : null;
    return { g, pivot, shown: null, row: rowOf[k], box: { x, y, width, height } };
  });
  const tree = { model, svg, nodes: drawn, lanes, n, view: [0, 0, n, lanes] };
  showView(tree);
  return tree;
}

// The view kept within the tree, no wider than it and no narrower than a few indexes.
function clampView(tree, [x, y, width, height]) {
  const w = Math.min(tree.n, Math.max(width, Math.min(tree.n, 4)));
  const h = Math.min(tree.lanes, Math.max(height, Math.min(tree.lanes, 2)));
  return [Math.max(0, Math.min(x, tree.n - w)), Math.max(0, Math.min(y, tree.lanes - h)), w, h];
}

function showView(tree) {
  tree.view = clampView(tree, tree.view);
  tree.svg.setAttribute('viewBox', tree.view.join(' '));
}

// Zoomed by `factor` (above 1: in) about a point of the tree, which stays where it is.
function zoomAbout(tree, factor, [px, py]) {
  const [x, y, width, height] = tree.view;
  const w = width / factor;
  const h = height / factor;
  tree.view = [px - ((px - x) * w) / width, py - ((py - y) * h) / height, w, h];
  showView(tree);
}
const middleOf = ([x, y, width, height]) => [x + width / 2, y + height / 2];
const fitTree = (tree) => {
  tree.view = [0, 0, tree.n, tree.lanes];
  showView(tree);
};
// Moved by a fraction of the view's width and height.
function panBy(tree, dx, dy) {
  const [x, y, width, height] = tree.view;
  tree.view = [x + dx * width, y + dy * height, width, height];
  showView(tree);
}
// A node brought into view: the view centred on it where none of it is seen.
function bringIntoView(tree, k) {
  const { x, y, width, height } = tree.nodes[k].box;
  const [vx, vy, vw, vh] = tree.view;
  if (x < vx + vw && x + width > vx && y < vy + vh && y + height > vy) return;
  tree.view = [x + width / 2 - vw / 2, y + height / 2 - vh / 2, vw, vh];
  showView(tree);
}

// The outline's states drawn at this position (tree.js sets them on its items); the lit
// node kept in view.
function drawCallTree(tree, outline) {
  let lit = -1;
  tree.nodes.forEach((node, k) => {
    const item = outline.items[k];
    if (item.state === 'lit') lit = k;
    const shown = `${item.state} ${item.returned} ${item.li.hidden} ${item.button.textContent}`;
    if (node.shown === shown) return;
    node.shown = shown;
    node.g.setAttribute('class', `call ${item.state}`);
    node.g.setAttribute('aria-label', item.button.textContent);
    if (item.state === 'lit') node.g.setAttribute('aria-current', 'step');
    else node.g.removeAttribute('aria-current');
    // A call not begun is left out where its range would tell what is to come.
    node.g.style.display = item.li.hidden ? 'none' : '';
    if (item.li.hidden) node.g.setAttribute('tabindex', '-1');
    else node.g.setAttribute('tabindex', '0');
    if (node.pivot) node.pivot.style.display = item.returned ? '' : 'none';
  });
  if (lit >= 0 && lit !== tree.lit) bringIntoView(tree, lit);
  tree.lit = lit;
}

// A point of the screen in the tree's indexes and lanes.
function treePoint(tree, clientX, clientY) {
  const r = tree.svg.getBoundingClientRect();
  const [x, y, width, height] = tree.view;
  return [x + ((clientX - r.left) / r.width) * width, y + ((clientY - r.top) / r.height) * height];
}

// What the learner does to the picture: a click or Enter on a node goes to its step (a
// drag that moved the view is no click); the wheel and a pinch zoom, a drag pans, the keys
// do both. `current` gives the tree on show.
function chooseFromCallTree(svg, current, { byHand, guarded }) {
  const pointers = new Map(); // pointer id -> its last [x, y] on the screen
  let dragged = false;
  let downAt = null;
  const go = (e) => {
    const g = e.target instanceof Element ? e.target.closest('g[data-step]') : null;
    if (g) byHand(Number(g.dataset.step));
  };
  // A drag holds the pointer (below): its click lands on the picture, not on a node.
  svg.addEventListener('click', guarded(go));
  svg.addEventListener(
    'keydown',
    guarded((e) => {
      const tree = current();
      const keys = {
        Enter: () => go(e),
        ' ': () => go(e),
        '+': () => zoomAbout(tree, zoomStep, middleOf(tree.view)),
        '=': () => zoomAbout(tree, zoomStep, middleOf(tree.view)),
        '-': () => zoomAbout(tree, 1 / zoomStep, middleOf(tree.view)),
        0: () => fitTree(tree),
        ArrowLeft: () => panBy(tree, -0.2, 0),
        ArrowRight: () => panBy(tree, 0.2, 0),
        ArrowUp: () => panBy(tree, 0, -0.2),
        ArrowDown: () => panBy(tree, 0, 0.2),
      };
      if (!keys[e.key] || e.ctrlKey || e.metaKey || e.altKey) return;
      e.preventDefault();
      keys[e.key]();
    }),
  );
  // A node reached by Tab is brought into view; one pressed by a pointer is in view.
  svg.addEventListener('focusin', (e) => {
    const g = e.target instanceof Element ? e.target.closest('g[data-node]') : null;
    if (g && g.matches(':focus-visible')) bringIntoView(current(), Number(g.dataset.node));
  });
  svg.addEventListener(
    'wheel',
    guarded((e) => {
      const tree = current();
      // Out from the whole tree, the wheel scrolls the page as anywhere else.
      const whole = tree.view[2] >= tree.n && tree.view[3] >= tree.lanes;
      if (e.deltaY > 0 && whole) return;
      e.preventDefault();
      zoomAbout(tree, e.deltaY < 0 ? zoomStep : 1 / zoomStep, treePoint(tree, e.clientX, e.clientY));
    }),
    { passive: false },
  );
  svg.addEventListener('pointerdown', (e) => {
    pointers.set(e.pointerId, [e.clientX, e.clientY]);
    downAt = [e.clientX, e.clientY];
    dragged = false;
  });
  svg.addEventListener(
    'pointermove',
    guarded((e) => {
      if (!pointers.has(e.pointerId)) return;
      const tree = current();
      const r = svg.getBoundingClientRect();
      const [lastX, lastY] = pointers.get(e.pointerId);
      if (pointers.size === 1) {
        // A drag, once past a few pixels, pans; short of them it may still be a click.
        if (!dragged && Math.hypot(e.clientX - downAt[0], e.clientY - downAt[1]) < 5) return;
        if (!dragged) svg.setPointerCapture(e.pointerId);
        dragged = true;
        panBy(tree, (lastX - e.clientX) / r.width, (lastY - e.clientY) / r.height);
      } else if (pointers.size === 2) {
        // A pinch zooms by the change of the distance between the two fingers, about
        // their middle.
        const [other] = [...pointers].filter(([id]) => id !== e.pointerId).map(([, p]) => p);
        const before = Math.hypot(lastX - other[0], lastY - other[1]);
        const now = Math.hypot(e.clientX - other[0], e.clientY - other[1]);
        dragged = true;
        if (before > 0 && now > 0) {
          const middle = treePoint(tree, (e.clientX + other[0]) / 2, (e.clientY + other[1]) / 2);
          zoomAbout(tree, now / before, middle);
        }
      }
      pointers.set(e.pointerId, [e.clientX, e.clientY]);
    }),
  );
  for (const type of ['pointerup', 'pointercancel', 'pointerleave']) {
    svg.addEventListener(type, (e) => pointers.delete(e.pointerId));
  }
  // The buttons beside the picture, for a pointer without a wheel.
  const around = (f) => guarded(() => f(current()));
  $('treeZoomIn').addEventListener(
    'click',
    around((tree) => zoomAbout(tree, zoomStep, middleOf(tree.view))),
  );
  $('treeZoomOut').addEventListener(
    'click',
    around((tree) => zoomAbout(tree, 1 / zoomStep, middleOf(tree.view))),
  );
  $('treeFit').addEventListener('click', around(fitTree));
}
