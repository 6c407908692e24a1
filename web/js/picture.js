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

// The drawing of one trace at one width. Made anew for each trace and width; a step
// only sets its elements' geometry and words, which keeps stepping quick.
function makePicture(svg, values, showsRuns) {
  const n = values.length;
  const width = Math.max(svg.clientWidth, 100);
  const slot = width / n;
  const gap = Math.min(2, slot / 5);
  const low = Math.min(0, ...values);
  const high = Math.max(0, ...values);
  const scale = (top, height) => (v) => top + ((high - v) / (high - low || 1)) * height;

  const strip = showsRuns ? { top: 4, height: 36 } : null;
  const plotTop = (strip ? strip.top + strip.height + 6 : 0) + 16; // room for a mark above
  const plotHeight = 160;
  const labelsY = plotTop + plotHeight + 16 + 12; // room for a mark below, then the values
  const bracketsY = labelsY + 8;
  const height = bracketsY + (showsRuns ? 24 : 0) + 2;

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
  if (strip) {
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

// Draws a scene (views.js) on the picture of its trace.
function drawScene(picture, scene) {
  const { slot, gap, y } = picture;
  scene.values.forEach((v, k) => {
    const bar = picture.bars[k];
    setBar(bar, y, v);
    bar.setAttribute('class', `bar ${scene.roles[k]}`);
    bar.dataset.role = scene.roles[k];
    const words = String(v);
    picture.labels[k].textContent = words.length * picture.digit <= slot - 1 ? words : '';
  });

  // The marked bar's letter at its end: above a bar that rises, below one that falls.
  const mark = scene.mark;
  picture.mark.textContent = mark ? mark.letter : '';
  if (mark) {
    const v = scene.values[mark.index];
    picture.mark.setAttribute('x', String(mark.index * slot + slot / 2));
    picture.mark.setAttribute('y', String(v >= 0 ? y(v) - 4 : y(v) + 13));
  }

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
