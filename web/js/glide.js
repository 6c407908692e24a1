// glide.js - an operation's elements glide from where they were to where it puts them:
// an exchange's two bars cross, a move's element goes from its place to the other (the
// key lifted out of the array and set down, a block's element into A[out]), a run's
// elements go together. Stepping back plays the operation in reverse. The picture is
// drawn at once, as without motion; the elements the operation put somewhere are then
// drawn, for the glide's time, shifted back to where they came from with their values'
// words, the shift falling to nothing frame by frame. The glide lasts most of the time the speed gives an
// operation; none where that is less than a frame, and none under prefers-reduced-motion.
/* global opKinds, placeNames */
/* exported glideAfter, glideBefore, makeGlide, operationsDone */

// The share of an operation's time that its glide takes, and the shortest glide drawn.
const glideShare = 0.8;
const frameTime = 1000 / 60;

// The operations done at the state's position: all of them at the last step; by call,
// those of the steps so far; by operation, those of the step so far.
function operationsDone({ rows, step, byOps, op, operations }) {
  if (step === rows.length - 1) return operations.count;
  if (byOps) return rows[step].firstOp + op;
  return step === 0 ? 0 : rows[step].endOp;
}

// What glides: { rows, done, picture, frame, moving } kept from one render to the next.
const makeGlide = () => ({ rows: null, done: 0, picture: null, frame: 0, moving: [] });

// The element drawn for a place of the picture (placeNames: A, ag, ad, key, pivot): a
// bar, a block's cell, the lifted key; null where the picture draws none.
function placeElement(picture, place, index) {
  if (place === 'A') return picture.bars[index] ?? null;
  if (place === 'key') return picture.key?.rect ?? null;
  if (place === 'ag' || place === 'ad')
    return picture.blocks?.cells.find((c) => c.dataset.block === place && c.dataset.index === String(index)) ?? null;
  return null;
}

// The value written with an element (under its bar or cell, beside the key), which goes
// with it.
function valueElement(picture, place, e) {
  if (place === 'A') return picture.labels[picture.bars.indexOf(e)] ?? null;
  if (place === 'key') return picture.key.words;
  return picture.blocks.labels[picture.blocks.cells.indexOf(e)] ?? null;
}

// The pairs [from, to] of places an operation takes its elements between: an exchange
// both ways, a move one way, a run one pair per element; a comparison none.
function placesMoved({ table, layout: { width, field } }, o) {
  const at = (name) => table[o * width + field[name]];
  const a = [placeNames[at('aIn')], at('aIndex')];
  const b = [placeNames[at('bIn')], at('bIndex')];
  const kind = opKinds[at('kind')];
  if (kind === 'exchange')
    return [
      [a, b],
      [b, a],
    ];
  if (kind === 'move') return [[a, b]];
  if (kind === 'run')
    return Array.from({ length: at('length') }, (_, k) => [
      [a[0], a[1] + k],
      [b[0], b[1] + k],
    ]);
  return [];
}

// Before the picture is drawn at the state's position: the operation that glides there
// (the one just made, or just undone, when the position is one operation away from the
// last one drawn) and where its elements are drawn now, at `perSecond` operations a
// second. Returns what glideAfter takes.
function glideBefore(glide, picture, state, perSecond) {
  const done = operationsDone(state);
  const same = glide.rows === state.rows;
  const step = same ? done - glide.done : 0;
  // Drawn again at the same position, on the same picture (a new speed, a choice made):
  // a glide under way goes on.
  if (same && step === 0 && picture === glide.picture) return null;
  Object.assign(glide, { rows: state.rows, done, picture });
  stopGlide(glide);
  const reduced = matchMedia('(prefers-reduced-motion: reduce)').matches;
  const time = (glideShare * 1000) / perSecond;
  if (picture === null || reduced || time < frameTime || (step !== 1 && step !== -1)) return null;
  // Forward, the elements go from an operation's first places to its second; back, the
  // other way.
  const o = step === 1 ? done - 1 : done;
  const pairs = placesMoved(state.operations, o).map(([from, to]) => (step === 1 ? [from, to] : [to, from]));
  const moves = pairs
    .map(([from, to]) => ({ from: placeElement(picture, ...from), to }))
    .filter(({ from }) => from !== null)
    .map(({ from, to }) => ({ box: from.getBBox(), to }));
  return moves.length ? { picture, time, moves } : null;
}

// Once the picture is drawn: each element put in its place shifted back to where it came
// from, the shift eased to nothing over the glide's time, on the browser's frames.
function glideAfter(glide, before) {
  if (before === null) return;
  const moving = before.moves
    .map(({ box, to }) => ({ box, to, e: placeElement(before.picture, ...to) }))
    .filter(({ e }) => e !== null)
    .flatMap(({ box, to, e }) => {
      const there = e.getBBox();
      const shift = { dx: box.x - there.x, dy: box.y + box.height - (there.y + there.height) };
      const value = valueElement(before.picture, to[0], e);
      return [{ e, ...shift }, ...(value ? [{ e: value, ...shift }] : [])];
    });
  glide.moving = moving;
  let start = null;
  const frame = (now) => {
    start ??= now;
    const t = Math.min(1, (now - start) / before.time);
    const left = 1 - t * t * (3 - 2 * t); // eased in and out
    for (const { e, dx, dy } of moving) {
      if (t < 1) e.setAttribute('transform', `translate(${dx * left} ${dy * left})`);
      else e.removeAttribute('transform');
    }
    glide.frame = t < 1 ? requestAnimationFrame(frame) : 0;
  };
  for (const { e, dx, dy } of moving) e.setAttribute('transform', `translate(${dx} ${dy})`);
  glide.frame = requestAnimationFrame(frame);
}

// A glide under way ends at once, its elements in their places.
function stopGlide(glide) {
  cancelAnimationFrame(glide.frame);
  glide.frame = 0;
  for (const { e } of glide.moving) e.removeAttribute('transform');
  glide.moving = [];
}
