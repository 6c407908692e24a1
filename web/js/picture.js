// picture.js - a step as bars: a bar's height is its value, up or down from a zero line,
// with one scale for the whole trace (every row holds the same values in some order).
// From the top: for a merge, a thin row of the two runs as they were before it; the
// bars, with the marked bar's letter at its end; the values under the bars, each where
// it fits its bar; a merge's brackets where its runs were.

const svgNS = 'http://www.w3.org/2000/svg';
function svgElement(name, attributes, parent) {
  const e = document.createElementNS(svgNS, name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, String(value));
  parent.append(e);
  return e;
}

// The drawing of one trace at one width, for calls or for operations. Made anew for
// each trace, width and choice of step; a step only sets its elements' geometry and
// words, which keeps stepping quick. In operation steps the layout adds what the sort's
// routine holds apart from the array: the lifted key (above), Lomuto's zones (behind
// the bars) with i and j, the merge's blocks ag and ad (a row under the array, each
// block under the run it holds).
function makePicture(svg, values, { showsRuns = false, key = false, zones = false, pointers = false, blocks = false } = {}) {
  const n = values.length;
  const width = Math.max(svg.clientWidth, 100);
  const slot = width / n;
  const gap = Math.min(2, slot / 5);
  const low = Math.min(0, ...values);
  const high = Math.max(0, ...values);
  const scale = (top, height) => (v) => top + ((high - v) / (high - low || 1)) * height;

  const strip = showsRuns || key ? { top: key ? 16 : 4, height: key ? 44 : 36 } : null;
  const zonesY = (strip ? strip.top + strip.height + 6 : 0) + (zones ? 14 : 0);
  const plotTop = zonesY + 16; // room for a mark above
  const plotHeight = 160;
  const labelsY = plotTop + plotHeight + 16 + 12; // room for a mark below, then the values
  const pointersY = labelsY + (pointers ? 16 : 0);
  const bracketsY = pointersY + 8;
  const blocksTop = bracketsY + (showsRuns ? 24 : 0) + 18;
  const blocksHeight = 60;
  const height = blocks ? blocksTop + blocksHeight + 34 : bracketsY + (showsRuns ? 24 : 0) + 2;

  svg.replaceChildren();
  svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
  svg.setAttribute('height', String(height));
  const defs = svgElement('defs', {}, svg);
  const stripes = svgElement('pattern', { id: 'stripes', width: 6, height: 6, patternUnits: 'userSpaceOnUse', patternTransform: 'rotate(45)' }, defs);
  svgElement('rect', { width: 6, height: 6, class: 'high-fill' }, stripes);
  svgElement('line', { x1: 0, y1: 0, x2: 0, y2: 6, class: 'stripe' }, stripes);

  // The width of a digit of the values' font, for which labels fit their bars.
  const probe = svgElement('text', { class: 'value', x: 0, y: -10 }, svg);
  probe.textContent = '0123456789';
  const digit = probe.getComputedTextLength() / 10 || 7;
  probe.remove();

  const y = scale(plotTop, plotHeight);
  const x = (k) => k * slot + gap / 2;
  // Lomuto's zones, behind the bars, and their names above them.
  const zoneBands = zones
    ? [0, 1, 2].map(() => ({
      band: svgElement('rect', { y: plotTop - 14, height: plotHeight + 28, class: 'zone' }, svg),
      words: svgElement('text', { y: zonesY, class: 'zone-words' }, svg),
    }))
    : [];
  const picture = {
    values,
    slot,
    gap,
    y,
    digit,
    zero: svgElement('line', { x1: 0, y1: y(0), x2: width, y2: y(0), class: 'zero' }, svg),
    bars: values.map((_, k) => svgElement('rect', { x: x(k), width: slot - gap }, svg)),
    labels: values.map((_, k) => svgElement('text', { x: x(k) + (slot - gap) / 2, y: labelsY, class: 'value' }, svg)),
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
    picture.key.words.textContent = 'key';
  }
  if (blocks) {
    const yb = scale(blocksTop, blocksHeight);
    picture.blocks = {
      y: yb,
      zero: svgElement('line', { x1: 0, y1: yb(0), x2: width, y2: yb(0), class: 'zero block' }, svg),
      cells: values.map((_, k) => svgElement('rect', { x: x(k), width: slot - gap, class: 'cell hidden' }, svg)),
      names: [0, 1].map(() => svgElement('text', { y: blocksTop - 6, class: 'block-name' }, svg)),
      heads: [0, 1].map(() => svgElement('text', { y: blocksTop + blocksHeight + 16, class: 'pointer' }, svg)),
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
      words: svgElement('text', { class: 'run', y: bracketsY + 18 }, svg),
    }));
  }
  return picture;
}

// A bar from the zero line to its value; at least 1.5 px, so that a 0 shows.
function setBar(rect, y, v) {
  const height = Math.max(Math.abs(y(v) - y(0)), 1.5);
  rect.setAttribute('y', String(v >= 0 ? y(0) - height : y(0)));
  rect.setAttribute('height', String(height));
}

// A colour for each identity (an element's index in the input), around the colour
// wheel; its lightness, from the scheme, keeps 3:1 against the background.
const identityColour = (id, n) => `hsl(${Math.round((id * 330) / Math.max(n, 1))} 70% var(--identity-lightness))`;
function setFill(e, id, n) {
  e.style.fill = id === null || id === undefined ? '' : identityColour(id, n);
}

// Draws a scene (views.js, operations.js) on the picture of its trace. With `ids` the
// bars take the colour of their element's identity.
function drawScene(picture, scene, ids = null) {
  const { slot, gap, y } = picture;
  const n = scene.values.length;
  const marked = new Set((scene.marked ?? []).filter((p) => p.in === 'A').map((p) => p.index));
  // A comparison with the pivot marks the pivot's slot, A[size-1], where it waits.
  if ((scene.marked ?? []).some((p) => p.in === 'pivot')) marked.add(scene.roles.lastIndexOf('pivotSlot'));
  scene.values.forEach((v, k) => {
    const bar = picture.bars[k];
    setBar(bar, y, v);
    bar.setAttribute('class', `bar ${scene.roles[k]}${marked.has(k) ? ' marked' : ''}`);
    bar.dataset.role = scene.roles[k];
    setFill(bar, ids && scene.roles[k] !== 'hole' ? ids[k] : null, n);
    const words = String(v);
    picture.labels[k].textContent = words.length * picture.digit <= slot - 2 ? words : '';
  });

  // The marked bar's letter at its end: above a bar that rises, below one that falls.
  const mark = scene.mark;
  picture.mark.textContent = mark ? mark.letter : '';
  if (mark) {
    const v = scene.values[mark.index];
    picture.mark.setAttribute('x', String(mark.index * slot + slot / 2));
    picture.mark.setAttribute('y', String(v >= 0 ? y(v) - 4 : y(v) + 13));
  }

  drawHeld(picture, scene, ids);
  if (!picture.strip) return;
  // A merge: its runs as they were before, in the thin row, and bracketed below.
  const inRun = (k) => scene.runs.some((r) => k >= r.from && k < r.to);
  picture.strip.bars.forEach((rect, k) => {
    const shown = scene.before !== null && inRun(k);
    rect.setAttribute('class', shown ? 'before' : 'before hidden');
    if (shown) setBar(rect, picture.strip.y, scene.before[k]);
  });
  picture.brackets.forEach((bracket, k) => {
    const run = scene.runs[k];
    bracket.path.setAttribute('d', run ? `M${run.from * slot + gap},${picture.bracketsY}v6H${run.to * slot - gap}v-6` : '');
    bracket.words.textContent = run && (run.to - run.from) * slot >= 60 ? run.words : '';
    if (run) bracket.words.setAttribute('x', String(((run.from + run.to) / 2) * slot));
  });
}

// A pointer's letter under bar k, or none.
function setPointer(text, slot, pointer) {
  text.textContent = pointer ? pointer.letter : '';
  if (pointer) text.setAttribute('x', String(pointer.index * slot + slot / 2));
}

// What an operation step holds apart from the array: the zones and pointers, the lifted
// key, the merge's blocks with their heads.
function drawHeld(picture, scene, ids) {
  const { slot, gap } = picture;
  const n = scene.values.length;
  picture.zones.forEach((zone, k) => {
    const z = scene.zones?.[k];
    zone.band.setAttribute('class', z ? `zone zone-${k}` : 'zone hidden');
    zone.words.textContent = z && (z.to - z.from) * slot >= z.words.length * 6.5 ? z.words : '';
    if (!z) return;
    zone.band.setAttribute('x', String(z.from * slot));
    zone.band.setAttribute('width', String((z.to - z.from) * slot));
    zone.words.setAttribute('x', String(((z.from + z.to) / 2) * slot));
  });
  picture.pointers.forEach((text, k) => setPointer(text, slot, scene.pointers?.[k]));

  if (picture.key) {
    const key = scene.key;
    picture.key.rect.setAttribute('class', key ? `lifted${key.marked ? ' marked' : ''}` : 'lifted hidden');
    picture.key.words.textContent = key ? 'key' : '';
    if (key) {
      const x = key.at * slot + gap / 2;
      picture.key.rect.setAttribute('x', String(x));
      setBar(picture.key.rect, picture.key.y, key.value);
      setFill(picture.key.rect, ids ? key.id : null, n);
      picture.key.words.setAttribute('x', String(key.at * slot + slot / 2));
      picture.key.words.setAttribute('y', String(Math.min(picture.key.y(key.value), picture.key.y(0)) - 4));
    }
  }

  if (picture.blocks) {
    const marked = new Set((scene.marked ?? []).filter((p) => p.in === 'ag' || p.in === 'ad').map((p) => `${p.in} ${p.index}`));
    const { cells, names, heads, y } = picture.blocks;
    const owner = new Array(n).fill(null);
    for (const block of scene.blocks ?? []) for (let k = 0; k < block.size; k++) owner[block.from + k] = [block, k];
    cells.forEach((cell, x) => {
      const at = owner[x];
      const shown = at !== null && at[1] < at[0].copied;
      if (!shown) {
        cell.setAttribute('class', 'cell hidden');
        return;
      }
      const [block, k] = at;
      const state = k < block.head ? 'taken' : k === block.head ? 'head' : 'waiting';
      cell.setAttribute('class', `cell ${state}${marked.has(`${block.name} ${k}`) ? ' marked' : ''}`);
      cell.dataset.block = block.name;
      cell.dataset.index = String(k);
      setBar(cell, y, block.values[k]);
      setFill(cell, ids && state !== 'taken' ? block.ids[k] : null, n);
    });
    [0, 1].forEach((b) => {
      const block = scene.blocks?.[b];
      names[b].textContent = block && block.size > 0 ? block.name : '';
      heads[b].textContent = '';
      if (!block || block.size === 0) return;
      names[b].setAttribute('x', String(block.from * slot + 2));
      if (block.head < block.size && block.copied === block.size) {
        heads[b].textContent = block.name === 'ag' ? 'g' : 'd';
        heads[b].setAttribute('x', String((block.from + block.head) * slot + slot / 2));
      }
    });
  }
}
