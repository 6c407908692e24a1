// columns.js - a whole run of up to tris.columnsMax values (4,096) as columns on a canvas,
// one column a value, its height the value, coloured by value or by identity; played at
// up to 50,000 operations a second with the counts running, and stepped one operation
// forward or back. The sort and its code are the page's; the values a shape of them, with
// a count and a seed. The module keeps the run as a window of its operations and hands
// over the array and the counts at any position (web/module.cpp, tris_columns_*): the page
// draws them and works nothing out. The view is part of the page's state
// (state.columns, changed by act.columns in state.js), and drawn after the page at every
// render.
/* global $, makePlay, paintElements, seedOrWhy, shapeEntries, shapes, wholeNumber, words */
/* exported makeColumns, newColumns */

// Operations a second while playing.
const columnsSpeeds = [100, 1000, 10000, 50000];
// The canvas is a pixel wide a value, stretched to the width of its box, and this high.
const columnsHeight = 320;

// The fill of a column: by value, from blue for the lowest to red for the highest; by
// identity, the element's index in the input round the colour wheel, as in the picture.
function columnsPalette(identity) {
  const size = 256;
  const palette = new Uint32Array(size);
  for (let k = 0; k < size; k++) {
    const hue = identity ? (k * 330) / size : 240 - (k * 240) / (size - 1);
    palette[k] = rgba(hue, 0.7, 0.5);
  }
  return palette;
}

// HSL to one RGBA pixel, as the canvas's ImageData lays it out (little-endian: R first).
function rgba(hue, saturation, lightness) {
  const a = saturation * Math.min(lightness, 1 - lightness);
  const f = (n) => {
    const k = (n + hue / 30) % 12;
    return Math.round(255 * (lightness - a * Math.max(-1, Math.min(k - 3, 9 - k, 1))));
  };
  return ((255 << 24) | (f(4) << 16) | (f(8) << 8) | f(0)) >>> 0;
}

// The view as it opens: the most values, random, at the start of the run.
const newColumns = () => ({ shape: 'random', count: 4096, seed: 1, at: 0, identity: false, speed: 2 });

function makeColumns(tris, state, { render, act }, { guarded }) {
  const canvas = $('columnsCanvas');
  let run = null; // { key, values, low, high, count, operations, totals, at(p) }, or null
  let drawn = null; // what the canvas shows: { key, at, identity }
  let playedTo = null; // play's last frame time, and the part of an operation carried over
  let fieldsOf = null; // the view whose shape, count and seed the fields show
  let image = null; // the canvas's pixels, a column a value

  const keyOf = (c) => [state.sort.index, state.code.index, c.shape, c.count, c.seed].join(' ');

  // The run that the view asks for, opened in the module once for each sort, code and values.
  function opened() {
    const c = state.columns;
    const key = keyOf(c);
    if (run?.key === key) return run;
    play.stop();
    const entries = shapeEntries({ shape: c.shape, count: c.count, seed: c.seed }, tris.sample);
    const made = tris.columns(state.sort, entries, state.code);
    if (made.message) {
      run = { key, message: made.message };
      return run;
    }
    const values = entries.map(Number);
    run = { key, ...made, low: Math.min(...values), high: Math.max(...values) };
    return run;
  }

  function paint(at) {
    const shown = run.at(at);
    if (shown === null) return false;
    const { count, low, high } = run;
    // The canvas and its pixels are made once for each count, and cleared for each drawing.
    if (image?.width !== count) {
      canvas.width = count;
      canvas.height = columnsHeight;
      image = canvas.getContext('2d').createImageData(count, columnsHeight);
    }
    const pixels = new Uint32Array(image.data.buffer);
    pixels.fill(0);
    const palette = columnsPalette(state.columns.identity);
    const span = high - low + 1;
    for (let k = 0; k < count; k++) {
      const v = shown.values[k];
      const height = Math.max(1, Math.round((columnsHeight * (v - low + 1)) / span));
      const shade = state.columns.identity
        ? Math.floor((shown.ids[k] * palette.length) / count)
        : Math.floor(((v - low) * (palette.length - 1)) / Math.max(1, high - low));
      const colour = palette[shade];
      for (let y = columnsHeight - height; y < columnsHeight; y++) pixels[y * count + k] = colour;
    }
    canvas.getContext('2d').putImageData(image, 0, 0);
    canvas.dataset.at = String(at);
    canvas.setAttribute('aria-label', words.text('pageColumnsBars', count, at));
    const finished = at === run.operations;
    $('columnsCounts').textContent = words.text(
      finished ? 'pageRaceFinished' : 'pageRaceRunning',
      shown.comparisons,
      run.totals.comparisons,
      shown.moves,
      run.totals.moves,
    );
    $('columnsPosition').textContent = words.text('pageColumnsPosition', at, run.operations);
    return true;
  }

  // What the view shows, as the page's paint writes it: only where it shows something else,
  // so that a render with nothing changed writes nothing here either.
  function draw() {
    const c = state.columns;
    const on = [
      [$('columns'), { props: { hidden: c === null } }],
      [$('columnsOn'), { props: { checked: c !== null } }],
    ];
    if (c === null) {
      paintElements(on);
      play.stop();
      return;
    }
    const r = opened();
    const described = [
      ...on,
      [$('columnsLimit'), { text: words.text('pageColumnsLimit', tris.columnsMax) }],
      [$('columnsByIdentity'), { props: { checked: c.identity } }],
      [$('columnsByValue'), { props: { checked: !c.identity } }],
      ...columnsSpeeds.map((n, k) => [
        $('columnsSpeed').options[k],
        { text: words.plural('pageOperationsPerSecond', n, n) },
      ]),
      [$('columnsSpeed'), { props: { value: String(c.speed) } }],
      [$('columnsMessage'), { text: r.message ?? '' }],
      [$('columnsView'), { props: { hidden: r.message !== undefined } }],
    ];
    // The fields show the view's values where it was turned on or asked for by the
    // address, and keep what the learner typed where Open took them.
    if (fieldsOf !== c) {
      described.push(
        [$('columnsShape'), { props: { value: c.shape } }],
        [$('columnsCount'), { props: { value: String(c.count) } }],
        [$('columnsSeed'), { props: { value: String(c.seed) } }],
      );
      fieldsOf = c;
    }
    if (r.message === undefined) {
      // A run shorter than the position (another sort, or an address past its end) is
      // shown at its end.
      if (c.at > r.operations) act.columns.moveTo(r.operations);
      const key = [r.key, c.at, c.identity, state.language?.code].join(' ');
      if (drawn !== key && paint(c.at)) drawn = key;
      described.push(
        [$('columnsStart'), { props: { disabled: c.at === 0 } }],
        [$('columnsBack'), { props: { disabled: c.at === 0 } }],
        [$('columnsForward'), { props: { disabled: c.at === r.operations } }],
        [$('columnsEnd'), { props: { disabled: c.at === r.operations } }],
        [$('columnsPlay'), { text: words.text(play.playing() ? 'pagePause' : 'pagePlay') }],
      );
    }
    paintElements(described);
  }

  // Play: each frame moves on by as many operations as the speed gives the time since the
  // last (none on the first).
  const play = makePlay(
    { next: requestAnimationFrame, cancel: cancelAnimationFrame },
    {
      move(time, first) {
        const c = state.columns;
        if (c === null || run?.operations === undefined) return false;
        const carried = first ? 0 : ((time - playedTo.time) * columnsSpeeds[c.speed]) / 1000 + playedTo.part;
        const step = Math.floor(carried);
        act.columns.moveTo(Math.min(run.operations, c.at + step));
        playedTo = { time, part: carried - step };
        return c.at < run.operations;
      },
      atEnd: () => state.columns.at >= run.operations,
      toStart: () => act.columns.moveTo(0),
      paint: () => draw(),
    },
    guarded,
  );
  const moveTo = (at) => {
    play.stop();
    act.columns.moveTo(at);
    draw();
  };

  $('columnsOn').addEventListener(
    'change',
    guarded(() => {
      act.columns.show($('columnsOn').checked ? newColumns() : null);
      render();
    }),
  );
  // Every shape the page fills its values with, from its table.
  $('columnsShape').replaceChildren(
    ...Object.entries(shapes).map(([name, shape]) => {
      const option = document.createElement('option');
      option.value = name;
      option.dataset.words = shape.words;
      return option;
    }),
  );
  $('columnsSpeed').replaceChildren(
    ...columnsSpeeds.map((n, k) => {
      const option = document.createElement('option');
      option.value = String(k);
      return option;
    }),
  );
  // Open: the shape, count and seed of the fields; a count or a seed that is none is refused
  // in words, and the run on show stays.
  $('columnsForm').addEventListener(
    'submit',
    guarded((event) => {
      event.preventDefault();
      const text = $('columnsCount').value;
      const count =
        wholeNumber(text, 1, Number.MAX_SAFE_INTEGER) ??
        tris.refused(text, words.text('pageNotACount', tris.columnsMax));
      const seed = seedOrWhy($('columnsSeed').value, tris);
      const why = [count, seed].find((x) => typeof x === 'string');
      if (why !== undefined) {
        play.stop();
        $('columnsMessage').textContent = why;
        return;
      }
      // The module refuses past its limit, naming the first value too many; no more are made.
      act.columns.open({ shape: $('columnsShape').value, count: Math.min(count, tris.columnsMax + 1), seed });
      fieldsOf = state.columns;
      render();
    }),
  );
  for (const radio of document.querySelectorAll('input[name=columnsColour]')) {
    radio.addEventListener(
      'change',
      guarded(() => {
        act.columns.colour(radio.value === 'identity');
        draw();
      }),
    );
  }
  $('columnsSpeed').addEventListener(
    'change',
    guarded(() => {
      act.columns.speed(Number($('columnsSpeed').value));
    }),
  );
  $('columnsStart').addEventListener(
    'click',
    guarded(() => moveTo(0)),
  );
  $('columnsBack').addEventListener(
    'click',
    guarded(() => moveTo(state.columns.at - 1)),
  );
  $('columnsForward').addEventListener(
    'click',
    guarded(() => moveTo(state.columns.at + 1)),
  );
  $('columnsEnd').addEventListener(
    'click',
    guarded(() => moveTo(run.operations)),
  );
  $('columnsPlay').addEventListener('click', guarded(play.toggle));
  return { draw };
}
