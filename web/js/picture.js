// picture.js - a step as bars: a bar's height is its value, up or down from a zero line,
// with one scale for the whole trace (every row holds the same values in some order).
// From the top: for a merge, a thin row of the two runs as they were before it; the
// bars, with the marked bar's letter at its end; the values under the bars, each where
// it fits its bar, and their indexes; a merge's brackets where its runs were.
/* global words */
/* exported drawScene, identityColour, makePicture, pictureRoom, svgElement */

const svgNS = 'http://www.w3.org/2000/svg';
function svgElement(name, attributes, parent) {
  const e = document.createElementNS(svgNS, name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, String(value));
  parent.append(e);
  return e;
}

// The height of the box the style lays the picture out in, where it has the picture fill
// it (--fills-box, Large on a wide screen); else 0, the picture as high as its rows.
function pictureRoom(svg) {
  // Whole pixels, down: a drawing higher than its box by a fraction would be scaled down.
  return getComputedStyle(svg).getPropertyValue('--fills-box').trim() === '1'
    ? Math.floor(svg.getBoundingClientRect().height)
    : 0;
}

// Which indexes a row of n places `slot` px wide can name, each under its place: all,
// or every 2nd, 5th, 10th ... where the longest index would not fit its own place.
function indexStride(n, slot, digit, apart = 2) {
  const needs = String(Math.max(n - 1, 0)).length * digit + apart;
  return [1, 2, 5, 10, 20, 50, 100, 200].find((k) => k * slot >= needs) ?? 500;
}

// The drawing of one trace at one width, for calls or for operations. Made anew for
// each trace, width and choice of step; a step only sets its elements' geometry and
// words, which keeps stepping quick. In operation steps the layout adds what the sort's
// routine holds apart from the array: the lifted key (above), Lomuto's zones (behind
// the bars) with i and j, the merge's blocks ag and ad (a row under the array, each
// block under the run it holds, with its cells' values and indexes). On a narrow
// screen the bars are lower, so that the picture and the controls share its first
// screen.
function makePicture(
  svg,
  values,
  { showsRuns = false, key = false, zones = false, pointers = false, blocks = false, thin = false } = {},
) {
  const n = values.length;
  const width = Math.max(svg.clientWidth, 100);
  const slot = width / n;
  const gap = Math.min(2, slot / 5);
  const low = Math.min(0, ...values);
  const high = Math.max(0, ...values);
  const scale = (top, extent) => (v) => top + ((high - v) / (high - low || 1)) * extent;

  svg.replaceChildren();
  // Each kind of text at the size the style gives it (larger on a projector, where the
  // values grow with their places' width, --slot), and the height of a row that holds
  // it: the picture's rows are laid out from these.
  svg.style.setProperty('--slot', `${slot}px`);
  const sizeOf = (kind) => {
    const text = svgElement('text', { class: kind, x: 0, y: -10 }, svg);
    const size = parseFloat(getComputedStyle(text).fontSize) || 10;
    text.remove();
    return size;
  };
  const row = (kind) => Math.ceil(sizeOf(kind) * 1.2);
  // The width of a text of some kind, measured once: whether it fits the room it names.
  const widths = new Map();
  const widthOf = (kind, text) => {
    if (!widths.has(`${kind} ${text}`)) {
      const t = svgElement('text', { class: kind, x: 0, y: -10 }, svg);
      t.textContent = text;
      widths.set(`${kind} ${text}`, t.getComputedTextLength());
      t.remove();
    }
    return widths.get(`${kind} ${text}`);
  };
  // Under a value (which may be larger), its index: the value's descent and the index's
  // ascent apart.
  const underValue = Math.max(row('index'), Math.ceil(0.25 * sizeOf('value') + 0.95 * sizeOf('index')));
  const [valueRow, markRow, zoneRow, pointerRow, runRow, nameRow] = [
    'value',
    'mark',
    'zone-words',
    'pointer',
    'run',
    'block-name',
  ].map(row);

  // The rows from the top, for a plot `plot` px high. The lifted key is drawn on the
  // bars' own scale, in a strip as high as the plot.
  const marks = !(key || blocks || showsRuns);
  // Where a place is narrower than a pointer's letter, two pointers side by side (i and j,
  // the heads g and d) would overlap: the second then goes on a row of its own, below.
  const crowded = thin && slot < Math.max(...['i', 'j', 'g', 'd'].map((l) => widthOf('pointer', l))) + 2;
  const below = crowded ? pointerRow : 0;
  const rowsAt = (plot) => {
    const r = {
      strip: showsRuns || key ? { top: key ? markRow + 2 : 4, height: key ? plot : 36 } : null,
    };
    r.zonesY = (r.strip ? r.strip.top + r.strip.height + 6 : 0) + (zones ? zoneRow : 0);
    r.plotTop = r.zonesY + markRow + 2; // room for a mark above
    // Room for a mark below a bar that falls (an insertion's K, a partition's P), then
    // the values.
    r.labelsY = r.plotTop + plot + (low < 0 && marks ? markRow + 2 : 0) + valueRow;
    r.indexesY = r.labelsY + underValue;
    r.pointersY = r.indexesY + (pointers ? pointerRow : 0);
    r.bracketsY = r.pointersY + (pointers ? below : 0) + 8;
    const runsRoom = showsRuns ? runRow + 11 : 0;
    r.blocksTop = r.bracketsY + runsRoom + nameRow + 2;
    r.blocksHeight = Math.round(plot * 0.3);
    r.blockLabelsY = r.blocksTop + r.blocksHeight + valueRow;
    r.height = blocks ? r.blockLabelsY + underValue + pointerRow + below + 4 : r.bracketsY + runsRoom + 2;
    return r;
  };
  // The plot's height: where the style has the picture fill the box it lays out
  // (pictureRoom: a projector's one screen), as high as the box lets it; else from the
  // width, 110 to 160 px, shared with the key's strip where there is one (the plot and
  // the strip together a third higher than the plot alone), so that the picture is on a
  // phone's first screen.
  const room = pictureRoom(svg);
  let plotHeight = Math.round(Math.min(160, Math.max(110, width / 3)) * (key ? 0.675 : 1));
  if (room > 0) {
    const perPixel = (rowsAt(1000).height - rowsAt(0).height) / 1000;
    plotHeight = Math.max(40, Math.floor((room - rowsAt(0).height) / perPixel));
    while (plotHeight > 40 && rowsAt(plotHeight).height > room) plotHeight--;
  }
  const { strip, zonesY, plotTop, labelsY, indexesY, pointersY, bracketsY, blocksTop, blocksHeight, blockLabelsY } =
    rowsAt(plotHeight);
  const height = Math.max(rowsAt(plotHeight).height, room);

  svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
  svg.setAttribute('height', String(height));
  const defs = svgElement('defs', {}, svg);
  const stripes = svgElement(
    'pattern',
    { id: 'stripes', width: 6, height: 6, patternUnits: 'userSpaceOnUse', patternTransform: 'rotate(45)' },
    defs,
  );
  svgElement('rect', { width: 6, height: 6, class: 'high-fill' }, stripes);
  svgElement('line', { x1: 0, y1: 0, x2: 0, y2: 6, class: 'stripe' }, stripes);

  // The width of a digit of the values' font, for which labels fit their bars.
  const probe = svgElement('text', { class: 'value', x: 0, y: -10 }, svg);
  probe.textContent = '0123456789';
  const digit = probe.getComputedTextLength() / 10 || 7;
  probe.remove();
  const y = scale(plotTop, plotHeight);
  const x = (k) => k * slot + gap / 2;
  const middleOf = (k) => x(k) + (slot - gap) / 2;
  const stride = indexStride(n, slot, digit, thin ? digit / 2 : 2);
  // Where each value of a row (a text, or '' where none) is written: under the middle of
  // its place where it fits the place; or, thinned (on a projector, whose text is too
  // large to shrink), at every valueStride-th place, each as wide as the widest value.
  // None reaches past the picture's ends: a value at either end place that would is
  // pushed in to lie against the edge, over its own place still, and the next value
  // written is left out if the two would then meet. Null where a value is not written.
  // Thinned, two values are at least half a digit apart, so that they read as two.
  const widest = Math.max(...values.map((v) => String(v).length)) * digit;
  const valueStride = thin ? ([1, 2, 5, 10, 20, 50, 100, 200].find((k) => k * slot - digit / 2 >= widest) ?? 500) : 1;
  const placesOf = (texts) => {
    const half = (k) => (texts[k].length * digit) / 2;
    const xs = texts.map((text, k) => {
      if (text === '') return null;
      if (!thin) return text.length * digit <= slot - 1 ? middleOf(k) : null;
      if (k % valueStride !== 0) return null;
      const at = Math.min(Math.max(middleOf(k), half(k)), width - half(k));
      return at === middleOf(k) || k === 0 || k === n - 1 ? at : null;
    });
    for (const [end, way] of [
      [0, 1],
      [n - 1, -1],
    ]) {
      if (xs[end] === null || xs[end] === middleOf(end)) continue;
      let k = end + way;
      while (k >= 0 && k < n && xs[k] === null) k += way;
      if (k >= 0 && k < n && Math.abs(xs[k] - xs[end]) < half(k) + half(end) + digit / 2) xs[k] = null;
    }
    return xs;
  };
  // Whether index k of a row of `count` places is named: every stride-th, but none so
  // near the row's end that it would reach past it, into the next block's indexes.
  const named = (k, count) =>
    k % stride === 0 && (stride === 1 || (count - k - 0.5) * slot >= ((String(k).length + 1) * digit) / 2 + 2);
  // Lomuto's zones, behind the bars, and their names above them: up to four, since an
  // element found <= pivot is in that zone before its exchange.
  const zoneBands = zones
    ? [0, 1, 2, 3].map(() => ({
        band: svgElement(
          'rect',
          { y: plotTop - markRow, height: indexesY + 4 - (plotTop - markRow), class: 'zone' },
          svg,
        ),
        words: svgElement('text', { y: zonesY, class: 'zone-words' }, svg),
      }))
    : [];
  const picture = {
    values,
    slot,
    gap,
    y,
    // A place with no element in it: a frame the height of the plot.
    empty: { top: plotTop, height: plotHeight },
    digit,
    placesOf,
    widthOf,
    markRow,
    below,
    zero: svgElement('line', { x1: 0, y1: y(0), x2: width, y2: y(0), class: 'zero' }, svg),
    bars: values.map((_, k) => svgElement('rect', { x: x(k), width: slot - gap }, svg)),
    labels: values.map((_, k) => svgElement('text', { x: middleOf(k), y: labelsY, class: 'value' }, svg)),
    indexes: values.map((_, k) => {
      // Index 0 kept inside the picture where its place is narrower than it.
      const text = svgElement('text', { x: Math.max(middleOf(k), digit / 2), y: indexesY, class: 'index' }, svg);
      text.textContent = named(k, n) ? String(k) : '';
      return text;
    }),
    // Under each place, a mark that its element is in its final place.
    finals: values.map((_, k) =>
      svgElement(
        'rect',
        { x: x(k), y: plotTop + plotHeight + 1.5, width: slot - gap, height: 3, class: 'final hidden' },
        svg,
      ),
    ),
    // Runs of places with no element, each framed as one gap; made as they are needed.
    gaps: [],
    svg,
    room,
    mark: svgElement('text', { class: 'mark' }, svg),
    strip: null,
    bracketsY,
    brackets: [],
  };
  picture.zones = zoneBands;
  picture.pointers = pointers ? [0, 1].map(() => svgElement('text', { y: pointersY, class: 'pointer' }, svg)) : [];
  if (key) {
    const ys = scale(strip.top, strip.height);
    picture.key = {
      y: ys,
      rect: svgElement('rect', { width: slot - gap, class: 'lifted' }, svg),
      words: svgElement('text', { class: 'mark' }, svg),
    };
  }
  if (blocks) {
    const yb = scale(blocksTop, blocksHeight);
    picture.blocks = {
      y: yb,
      zero: svgElement('line', { x1: 0, y1: yb(0), x2: width, y2: yb(0), class: 'zero block' }, svg),
      cells: values.map((_, k) => svgElement('rect', { x: x(k), width: slot - gap, class: 'cell hidden' }, svg)),
      labels: values.map((_, k) => svgElement('text', { x: middleOf(k), y: blockLabelsY, class: 'cell-value' }, svg)),
      indexes: values.map((_, k) =>
        svgElement(
          'text',
          { x: Math.max(middleOf(k), digit / 2), y: blockLabelsY + underValue, class: 'cell-index' },
          svg,
        ),
      ),
      named,
      names: [0, 1].map(() => svgElement('text', { y: blocksTop - 4, class: 'block-name' }, svg)),
      heads: [0, 1].map(() =>
        svgElement('text', { y: blockLabelsY + underValue + pointerRow, class: 'pointer head' }, svg),
      ),
    };
  }
  if (showsRuns) {
    const ys = scale(strip.top, strip.height);
    picture.strip = {
      y: ys,
      zero: svgElement('line', { x1: 0, y1: ys(0), x2: width, y2: ys(0), class: 'zero before' }, svg),
      bars: values.map((_, k) => svgElement('rect', { x: x(k), width: slot - gap, class: 'before' }, svg)),
    };
    picture.brackets = [0, 1].map(() => ({
      path: svgElement('path', { class: 'bracket' }, svg),
      words: svgElement('text', { class: 'run', y: bracketsY + 6 + runRow }, svg),
    }));
  }
  return picture;
}

// Sets an attribute, the text or the fill of an element only when it changes: a step
// changes few of the picture's elements, and the browser restyles only those.
function put(e, name, value) {
  const text = String(value);
  const last = (e.shown ??= {});
  if (last[name] === text) return;
  last[name] = text;
  if (name === 'text') e.textContent = text;
  else if (name === 'fill') e.style.fill = text;
  else e.setAttribute(name, text);
}

// A bar from the zero line to its value; at least 1.5 px, so that a 0 shows.
function setBar(rect, y, v) {
  const height = Math.max(Math.abs(y(v) - y(0)), 1.5);
  put(rect, 'y', String(v >= 0 ? y(0) - height : y(0)));
  put(rect, 'height', String(height));
}

// A colour for each identity (an element's index in the input), around the colour
// wheel; its lightness, from the scheme, keeps 3:1 against the background.
const identityColour = (id, n) => `hsl(${Math.round((id * 330) / Math.max(n, 1))} 70% var(--identity-lightness))`;
function setFill(e, id, n) {
  put(e, 'fill', id === null || id === undefined ? '' : identityColour(id, n));
}

// Draws a scene (views.js, operations.js) on the picture of its trace. With `ids` the
// bars take the colour of their element's identity.
function drawScene(picture, scene, ids = null) {
  const { slot, gap, y } = picture;
  const n = scene.values.length;
  const marked = new Set((scene.marked ?? []).filter((p) => p.in === 'A').map((p) => p.index));
  const finals = new Set(scene.finals ?? []);
  // A comparison with the pivot marks the pivot's slot, A[size-1], where it waits.
  if ((scene.marked ?? []).some((p) => p.in === 'pivot')) marked.add(scene.roles.lastIndexOf('pivotSlot'));
  // A hole, or a place whose element was copied into a block: the array still holds a
  // value there, which is no element's; it is drawn empty, with no value.
  const emptyAt = (k) => scene.roles[k] === 'hole' || scene.roles[k] === 'stale';
  const places = picture.placesOf(scene.values.map((v, k) => (emptyAt(k) ? '' : String(v))));
  scene.values.forEach((v, k) => {
    const bar = picture.bars[k];
    const empty = emptyAt(k);
    if (empty) {
      put(bar, 'y', String(picture.empty.top));
      put(bar, 'height', String(picture.empty.height));
    } else {
      setBar(bar, y, v);
    }
    put(bar, 'class', `bar ${scene.roles[k]}${marked.has(k) ? ' marked' : ''}${scene.chosen === k ? ' chosen' : ''}`);
    put(bar, 'data-role', scene.roles[k]);
    setFill(bar, ids && !empty ? ids[k] : null, n);
    const text = String(v);
    const at = places[k];
    put(picture.labels[k], 'text', at === null ? '' : text);
    if (at !== null) put(picture.labels[k], 'x', String(at));
    put(picture.finals[k], 'class', finals.has(k) ? 'final' : 'final hidden');
  });
  drawGaps(picture, scene.roles);

  // The marked bar's letter at its end: above a bar that rises, below one that falls.
  const mark = scene.mark;
  put(picture.mark, 'text', mark ? mark.letter : '');
  if (mark) {
    const v = scene.values[mark.index];
    put(picture.mark, 'x', String(mark.index * slot + slot / 2));
    put(picture.mark, 'y', String(v >= 0 ? y(v) - 4 : y(v) + picture.markRow - 2));
  }

  drawHeld(picture, scene, ids);
  if (!picture.strip) return;
  // A merge: its runs as they were before, in the thin row, and bracketed below.
  const inRun = (k) => scene.runs.some((r) => k >= r.from && k < r.to);
  picture.strip.bars.forEach((rect, k) => {
    const shown = scene.before !== null && inRun(k);
    put(rect, 'class', shown ? 'before' : 'before hidden');
    if (shown) setBar(rect, picture.strip.y, scene.before[k]);
  });
  picture.brackets.forEach((bracket, k) => {
    const run = scene.runs[k];
    put(bracket.path, 'd', run ? `M${run.from * slot + gap},${picture.bracketsY}v6H${run.to * slot - gap}v-6` : '');
    put(
      bracket.words,
      'text',
      run && picture.widthOf('run', run.words) <= (run.to - run.from) * slot - 4 ? run.words : '',
    );
    if (run) put(bracket.words, 'x', String(((run.from + run.to) / 2) * slot));
  });
}

// Each run of places with no element (a hole, places copied into a block) framed as
// one gap the height of the plot.
function drawGaps(picture, roles) {
  const runs = [];
  roles.forEach((role, k) => {
    if (role !== 'hole' && role !== 'stale') return;
    if (runs.length && runs.at(-1).to === k) runs.at(-1).to = k + 1;
    else runs.push({ from: k, to: k + 1 });
  });
  while (picture.gaps.length < runs.length)
    picture.gaps.push(
      svgElement('rect', { class: 'gap', y: picture.empty.top, height: picture.empty.height }, picture.svg),
    );
  picture.gaps.forEach((gap, k) => {
    const run = runs[k];
    put(gap, 'class', run ? 'gap' : 'gap hidden');
    if (!run) return;
    put(gap, 'x', String(run.from * picture.slot + picture.gap / 2));
    put(gap, 'width', String((run.to - run.from) * picture.slot - picture.gap));
  });
}

// Two pointers of a row (i and j, g and d) that would overlap: the second on the row
// below, where the picture has one (its places narrower than a letter).
function stagger(picture, [first, second]) {
  if (!picture.below || !first || !second) return;
  const y = Number(first.getAttribute('y'));
  const at = (e) => Number(e.shown?.x ?? 0);
  const text = (e) => e.shown?.text ?? '';
  const near =
    text(first) !== '' &&
    text(second) !== '' &&
    Math.abs(at(first) - at(second)) <
      (picture.widthOf('pointer', text(first)) + picture.widthOf('pointer', text(second))) / 2 + 1;
  put(second, 'y', String(near ? y + picture.below : y));
}

// A pointer's letter under bar k, or none.
function setPointer(text, slot, pointer) {
  put(text, 'text', pointer ? pointer.letter : '');
  if (pointer) put(text, 'x', String(pointer.index * slot + slot / 2));
}

// What an operation step holds apart from the array: the zones and pointers, the lifted
// key, the merge's blocks with their heads.
function drawHeld(picture, scene, ids) {
  const { slot, gap } = picture;
  const n = scene.values.length;
  picture.zones.forEach((zone, k) => {
    const z = scene.zones?.[k];
    put(zone.band, 'class', z ? `zone zone-${z.kind}` : 'zone hidden');
    put(zone.words, 'text', z && picture.widthOf('zone-words', z.words) <= (z.to - z.from) * slot - 2 ? z.words : '');
    if (!z) return;
    put(zone.band, 'x', String(z.from * slot));
    put(zone.band, 'width', String((z.to - z.from) * slot));
    put(zone.words, 'x', String(((z.from + z.to) / 2) * slot));
  });
  picture.pointers.forEach((text, k) => setPointer(text, slot, scene.pointers?.[k]));
  stagger(picture, picture.pointers);

  if (picture.key) {
    const key = scene.key;
    put(picture.key.rect, 'class', key ? `lifted${key.marked ? ' marked' : ''}` : 'lifted hidden');
    put(picture.key.words, 'text', key ? words.text('pageKeyValue', key.value) : '');
    if (key) {
      const x = key.at * slot + gap / 2;
      put(picture.key.rect, 'x', String(x));
      setBar(picture.key.rect, picture.key.y, key.value);
      setFill(picture.key.rect, ids ? key.id : null, n);
      put(picture.key.words, 'x', String(key.at * slot + slot / 2));
      put(picture.key.words, 'y', String(Math.min(picture.key.y(key.value), picture.key.y(0)) - 4));
    }
  }

  if (picture.blocks) {
    const marked = new Set(
      (scene.marked ?? []).filter((p) => p.in === 'ag' || p.in === 'ad').map((p) => `${p.in} ${p.index}`),
    );
    const { cells, labels, indexes, named, names, heads, y } = picture.blocks;
    const owner = new Array(n).fill(null);
    for (const block of scene.blocks ?? []) for (let k = 0; k < block.size; k++) owner[block.from + k] = [block, k];
    cells.forEach((cell, x) => {
      const at = owner[x];
      const shown = at !== null && at[1] < at[0].copied;
      if (!shown) {
        put(cell, 'class', 'cell hidden');
        return;
      }
      const [block, k] = at;
      const state = k < block.head ? 'taken' : k === block.head ? 'head' : 'waiting';
      put(cell, 'class', `cell ${state}${marked.has(`${block.name} ${k}`) ? ' marked' : ''}`);
      put(cell, 'data-block', block.name);
      put(cell, 'data-index', k);
      setBar(cell, y, block.values[k]);
      setFill(cell, ids && state !== 'taken' ? block.ids[k] : null, n);
    });
    // Under each block: its cells' values where they fit, and their indexes in the block.
    const texts = owner.map((at) => (at !== null && at[1] < at[0].copied ? String(at[0].values[at[1]]) : ''));
    const places = picture.placesOf(texts);
    labels.forEach((label, x) => {
      const at = owner[x];
      put(label, 'text', places[x] === null ? '' : texts[x]);
      if (places[x] !== null) put(label, 'x', String(places[x]));
      put(indexes[x], 'text', at !== null && named(at[1], at[0].size) ? String(at[1]) : '');
    });
    [0, 1].forEach((b) => {
      const block = scene.blocks?.[b];
      put(
        names[b],
        'text',
        block && picture.widthOf('block-name', block.name) <= block.size * slot - 4 ? block.name : '',
      );
      // The head's letter under its cell while the block is whole and not used up; its
      // text put once, so that a scene drawn again writes nothing.
      const headed = block && block.size > 0 && block.head < block.size && block.copied === block.size;
      put(heads[b], 'text', headed ? (block.name === 'ag' ? 'g' : 'd') : '');
      if (!block || block.size === 0) return;
      put(names[b], 'x', String(block.from * slot + 2));
      if (headed) put(heads[b], 'x', String((block.from + block.head) * slot + slot / 2));
    });
    stagger(picture, heads);
  }
}
