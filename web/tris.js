// tris.js - the page: steps through the traces that the library's routines make,
// compiled to WebAssembly (TRIS_MODULE). It reads each row from the module and draws
// it; it never orders anything itself.
'use strict';

// ---------------------------------------------------------------- the module

// The trace module behind its C interface. Strings come back NUL-terminated in the
// module's memory; long is 32 bits on wasm32, so a row's values are an Int32Array.
async function openModule(base64) {
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const { instance } = await WebAssembly.instantiate(bytes, {});
  const m = instance.exports;
  m._initialize();
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const string = (p) => {
    if (p === 0) return null;
    const b = new Uint8Array(m.memory.buffer, p);
    return decoder.decode(b.subarray(0, b.indexOf(0)));
  };

  const sorts = [];
  for (let s = 0; s < m.tris_sort_count(); s++) {
    const columns = [];
    for (let k = 0; k < m.tris_sort_column_count(s); k++) columns.push(string(m.tris_sort_column(s, k)));
    sorts.push({
      index: s,
      name: string(m.tris_sort_name(s)),
      title: string(m.tris_sort_title(s)),
      method: string(m.tris_sort_method(s)),
      routine: string(m.tris_sort_routine(s)),
      columns,
    });
  }

  // Writes a string into the buffer that `room` makes for its bytes.
  const put = (room, text) => {
    const bytes = encoder.encode(text);
    new Uint8Array(m.memory.buffer, room(bytes.length), bytes.length).set(bytes);
  };

  return {
    sorts,
    maxValues: m.tris_max_values(),
    longMin: m.tris_long_min(),
    longMax: m.tris_long_max(),
    // Takes the entries as the values to trace: null, or the message for the first refused.
    check(entries) {
      for (let k = 0; k < entries.length; k++) {
        put(m.tris_text, entries[k]);
        const why = string(m.tris_check_value(k));
        if (why !== null) return why;
      }
      return null;
    },
    // The message that refuses an entry for a reason, quoted as tris_trace quotes it.
    refused(entry, why) {
      put(m.tris_text, entry);
      put(m.tris_why, why);
      return string(m.tris_refused());
    },
    unknownSort: string(m.tris_unknown_sort()),
    // The rows of the sort's trace on the first n values taken; a row's numbers by name.
    trace(sort, n) {
      const rows = [];
      const count = m.tris_trace(sort.index, n);
      for (let r = 0; r < count; r++) {
        const numbers = {};
        for (let k = 0; k < m.tris_row_number_count(r); k++) numbers[sort.columns[k]] = m.tris_row_number(r, k);
        rows.push({
          values: Array.from(new Int32Array(m.memory.buffer, m.tris_row_values(r), n)),
          first: m.tris_row_first(r),
          size: m.tris_row_size(r),
          numbers,
          call: string(m.tris_row_call(r)),
        });
      }
      return rows;
    },
  };
}

// ---------------------------------------------------------------- inputs

const sampleValues = [3, 2, 8, 4, 1, 6, 7, 5];

// A small seeded generator (mulberry32): the same seed gives the same values everywhere.
function generator(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return (t ^ (t >>> 14)) >>> 0;
  };
}

const ascending = (n) => Array.from({ length: n }, (_, k) => k + 1);

// The shapes that fill the Values field; those that draw at random take the seed.
const shapes = {
  sample: { words: 'the sample', make: () => sampleValues.slice() },
  random: { words: 'random', seeded: true, make: (n, next) => Array.from({ length: n }, () => 1 + (next() % 99)) },
  ascending: { words: 'ascending', make: ascending },
  descending: { words: 'descending', make: (n) => ascending(n).reverse() },
  fewDistinct: { words: 'few distinct', seeded: true, make: (n, next) => Array.from({ length: n }, () => 1 + (next() % 4)) },
  nearlySorted: {
    words: 'nearly sorted',
    seeded: true,
    // Ascending, with one pair of places in ten exchanged.
    make: (n, next) => {
      const A = ascending(n);
      for (let k = 0; k < Math.max(1, Math.floor(n / 10)); k++) {
        const i = next() % n;
        const j = next() % n;
        [A[i], A[j]] = [A[j], A[i]];
      }
      return A;
    },
  },
};

// The Values field's entries: commas or blanks between them, and an empty entry where
// two commas have nothing between them.
const entriesOf = (text) => text.trim().split(/\s*,\s*|\s+/);

// A whole number from `low` to `high` in decimal digits, or null.
function wholeNumber(text, low, high) {
  if (!/^\d+$/.test(text)) return null;
  const n = Number(text);
  return n >= low && n <= high ? n : null;
}

// ---------------------------------------------------------------- the page

function startPage(tris, routines) {
  const $ = (id) => document.getElementById(id);
  const sortNamed = (name) => tris.sorts.find((s) => s.name === name);
  const maxSeed = 4294967295;

  // What is traced: a sort and its source of values (typed values, or a shape), the rows
  // the module made of them, and the step on show.
  let shown = null;
  let timer = null;

  $('range').textContent =
    `Integers from ${tris.longMin} to ${tris.longMax} (the range of long in this ` +
    `WebAssembly build), at most ${tris.maxValues} of them.`;
  $('count').max = String(tris.maxValues);
  $('seed').max = String(maxSeed);
  for (const s of tris.sorts) {
    const label = document.createElement('label');
    const radio = document.createElement('input');
    radio.type = 'radio';
    radio.name = 'sort';
    radio.value = s.name;
    label.append(radio, ` ${s.title} (${s.method}, ${s.name})`);
    $('sorts').append(label);
  }

  const say = (text) => {
    $('message').textContent = text;
  };

  // The values of a source, as entries for the module; a shape's come from the page.
  function entriesFrom(source) {
    if (source.values) return source.values;
    const shape = shapes[source.shape];
    return shape.make(source.count, generator(source.seed)).map(String);
  }

  // Makes the trace of a sort on a source and shows its step: null, or why it cannot be.
  function trace(sortName, source, step) {
    const sort = sortNamed(sortName);
    if (!sort) return tris.refused(sortName, tris.unknownSort);
    const entries = entriesFrom(source);
    const why = tris.check(entries);
    if (why) return why;
    const rows = tris.trace(sort, entries.length);
    const last = rows.length - 1;
    const at = step === undefined ? 0 : wholeNumber(String(step), 0, last);
    if (at === null) return tris.refused(step, `not a step of this trace (0 to ${last})`);
    // An element moved where its place holds another value than one step before.
    const moved = rows.map((row, r) => (r === 0 ? 0 : row.values.filter((v, k) => v !== rows[r - 1].values[k]).length));
    const movedSoFar = moved.map(((sum) => (m) => (sum += m))(0));
    shown = { sort, source, rows, moved, movedSoFar, step: at };
    $('values').value = entries.join(' ');
    for (const radio of document.querySelectorAll('input[name=sort]')) radio.checked = radio.value === sort.name;
    if (source.shape) {
      $('count').value = String(source.count);
      $('seed').value = String(source.seed);
    }
    $('legend').textContent = legend(sort);
    $('codeTitle').textContent = `${sort.routine}, as it stands in src/tris.cpp`;
    $('source').textContent = routines[sort.routine];
    show(at);
    return null;
  }

  // A shape's count and seed, from the address or the fields: { count, seed }, or why not.
  function countAndSeed(countText, seedText) {
    const count = wholeNumber(countText, 1, tris.maxValues);
    if (count === null) return { why: tris.refused(countText, `not a count from 1 to ${tris.maxValues}`) };
    const seed = wholeNumber(seedText, 0, maxSeed);
    if (seed === null) return { why: tris.refused(seedText, `not a seed from 0 to ${maxSeed}`) };
    return { count, seed };
  }

  // ---- the address: ?sort=rapide&values=5,3,9,1&step=2, or shape, count and seed

  function address() {
    const p = new URLSearchParams({ sort: shown.sort.name });
    const source = shown.source;
    if (source.values) {
      p.set('values', source.values.join(','));
    } else {
      p.set('shape', source.shape);
      if (source.shape !== 'sample') p.set('count', String(source.count));
      if (shapes[source.shape].seeded) p.set('seed', String(source.seed));
    }
    p.set('step', String(shown.step));
    return `?${p.toString().replace(/%2C/g, ',')}`;
  }

  // The trace an address asks for: null, or why it cannot be made.
  function fromAddress(search) {
    const p = new URLSearchParams(search);
    const sort = p.get('sort') ?? tris.sorts[0].name;
    let source = { shape: 'sample', count: sampleValues.length, seed: 1 };
    if (p.has('values')) {
      source = { values: p.get('values').split(',') };
    } else if (p.has('shape')) {
      const shape = p.get('shape');
      if (!shapes[shape]) return tris.refused(shape, `unknown shape (${Object.keys(shapes).join(', ')})`);
      const { count, seed, why } = countAndSeed(p.get('count') ?? '16', p.get('seed') ?? '1');
      if (why) return why;
      source = { shape, count: shape === 'sample' ? sampleValues.length : count, seed };
    }
    return trace(sort, source, p.has('step') ? p.get('step') : undefined);
  }

  // ---- one step on screen

  function show(step) {
    shown.step = step;
    const { sort, rows } = shown;
    const row = rows[step];
    const last = rows.length - 1;
    $('array').textContent = row.values.join(' ');
    $('step').textContent = row.call;
    $('position').textContent = `Step ${step} of ${last}`;
    $('detail').textContent = detail(sort, rows, step);
    $('counts').textContent =
      `Moved by this step: ${shown.moved[step]}; by the steps so far: ${shown.movedSoFar[step]}; ` +
      `steps in all: ${last}. An element counts as moved where its place holds another ` +
      `value than one step before.`;
    $('first').disabled = $('back').disabled = step === 0;
    $('forward').disabled = $('last').disabled = step === last;
    drawBars();
    const link = address();
    $('link').href = link;
    keepAddress(link);
  }

  // The address follows the step, once stepping rests for a moment: browsers throttle
  // a page that rewrites its address many times a second.
  let addressTimer = null;
  function keepAddress(link) {
    clearTimeout(addressTimer);
    addressTimer = setTimeout(() => {
      try {
        history.replaceState(null, '', link);
      } catch {
        // A browser may keep a file:// address as it is; the link still holds the step.
      }
    }, 150);
  }

  // The role of each place in a step: outside its range, inside, or a mark of its sort.
  function roles(sort, row, n) {
    const role = Array.from({ length: n }, (_, k) => (k >= row.first && k < row.size ? 'in' : 'out'));
    const { j, p } = row.numbers;
    if (p !== undefined) {
      for (let k = row.first; k < row.size; k++) role[k] = k < p ? 'low' : k === p ? 'pivot' : 'high';
    } else if (j !== undefined) {
      role[j] = 'key';
    }
    return role;
  }

  const span = (a, b) => (a === b ? `A[${a}]` : `A[${a} .. ${b}]`);

  function detail(sort, rows, step) {
    const row = rows[step];
    if (step === 0) return `The input: ${row.values.length} values.`;
    if (step === rows.length - 1) return 'The sorted array.';
    const before = rows[step - 1].values;
    const { i, j, first, size, middle, p } = row.numbers;
    if (p !== undefined) {
      const v = row.values[p];
      const part = (a, b) => (a > b ? 'empty' : span(a, b));
      return `The pivot ${v}, A[${size - 1}] before the call, is in its final place at index ${p}; ` +
        `left part ${part(first, p - 1)} (<= ${v}), right part ${part(p + 1, size - 1)} (> ${v}).`;
    }
    if (middle !== undefined) {
      const run = (a, b) => before.slice(a, b).join(' ');
      return `The runs ${run(first, middle)} (${span(first, middle - 1)}) and ${run(middle, size)} ` +
        `(${span(middle, size - 1)}) became ${row.values.slice(first, size).join(' ')}.`;
    }
    return `Pass ${i}: the key ${row.values[j]}, A[${i}] before the pass, landed at index ${j}; ` +
      `A[0 .. ${i}] is sorted.`;
  }

  function legend(sort) {
    const common = 'Dark: the range the step worked on; pale: the rest.';
    if (sort.columns.includes('p')) return `${common} Crossed bar, marked P: the pivot in its final place; plain: <= pivot; striped: > pivot.`;
    if (sort.columns.includes('middle')) return `${common} The brackets below: where the left run and the right run were before the merge.`;
    return `${common} Crossed bar, marked K: where the key landed; the range is the sorted A[0 .. i].`;
  }

  // ---- the bars: a bar's height is its value, from a zero line. They are made anew
  // for each trace and width; a step only moves them, which keeps stepping quick.

  const svgNS = 'http://www.w3.org/2000/svg';
  function element(name, attributes, parent) {
    const e = document.createElementNS(svgNS, name);
    for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, String(value));
    parent.append(e);
    return e;
  }

  let bars = null;

  // Every row holds the same values in some order, so one scale serves the whole trace.
  function makeBars() {
    const svg = $('bars');
    const values = shown.rows[0].values;
    const n = values.length;
    const width = Math.max(svg.clientWidth, 100);
    const height = 240;
    const slot = width / n;
    const numbers = slot >= 24; // room for each value under its bar
    const top = 18;
    const plot = height - top - (numbers ? 40 : 24);
    const low = Math.min(0, ...values);
    const high = Math.max(0, ...values);
    const y = (v) => top + ((high - v) / (high - low || 1)) * plot;
    const gap = Math.min(2, slot / 5);

    svg.replaceChildren();
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    svg.setAttribute('height', String(height));
    const defs = element('defs', {}, svg);
    const stripes = element('pattern', { id: 'stripes', width: 6, height: 6, patternUnits: 'userSpaceOnUse', patternTransform: 'rotate(45)' }, defs);
    element('rect', { width: 6, height: 6, class: 'high-fill' }, stripes);
    element('line', { x1: 0, y1: 0, x2: 0, y2: 6, class: 'stripe' }, stripes);
    element('line', { x1: 0, y1: y(0), x2: width, y2: y(0), class: 'zero' }, svg);
    const x = (k) => k * slot + gap / 2;
    bars = {
      rows: shown.rows,
      slot,
      gap,
      y,
      rects: values.map((_, k) => element('rect', { x: x(k), width: slot - gap }, svg)),
      labels: numbers ? values.map((_, k) => element('text', { x: x(k) + (slot - gap) / 2, y: top + plot + 16, class: 'value' }, svg)) : [],
      cross: element('path', { class: 'cross' }, svg),
      mark: element('text', { y: 13, class: 'mark' }, svg),
      brackets: element('path', { class: 'bracket' }, svg),
      runs: [element('text', { class: 'run' }, svg), element('text', { class: 'run' }, svg)],
      base: height - 8,
    };
  }

  function drawBars() {
    if (!bars || bars.rows !== shown.rows) makeBars();
    const { sort, rows, step } = shown;
    const row = rows[step];
    const { y, slot, gap } = bars;
    const role = roles(sort, row, row.values.length);
    let marked = null;
    row.values.forEach((v, k) => {
      const rect = bars.rects[k];
      rect.setAttribute('y', String(Math.min(y(v), y(0))));
      rect.setAttribute('height', String(Math.max(Math.abs(y(v) - y(0)), 1.5)));
      rect.setAttribute('class', `bar ${role[k]}`);
      rect.dataset.role = role[k];
      if (bars.labels.length) bars.labels[k].textContent = String(v);
      if (role[k] === 'pivot' || role[k] === 'key') marked = k;
    });

    // The pivot or the key: crossed, and marked P or K above.
    bars.cross.setAttribute('d', '');
    bars.mark.textContent = '';
    if (marked !== null) {
      const r = bars.rects[marked];
      const [x0, y0] = [Number(r.getAttribute('x')), Number(r.getAttribute('y'))];
      const [w, h] = [slot - gap, Number(r.getAttribute('height'))];
      bars.cross.setAttribute('d', `M${x0},${y0}l${w},${h}M${x0 + w},${y0}l${-w},${h}`);
      bars.mark.setAttribute('x', String(x0 + w / 2));
      bars.mark.textContent = role[marked] === 'pivot' ? 'P' : 'K';
    }

    // A merge: where its two runs were, bracketed below.
    const { first, middle, size } = row.numbers;
    bars.brackets.setAttribute('d', '');
    bars.runs.forEach((t) => (t.textContent = ''));
    if (middle !== undefined) {
      const b = bars.base;
      const spans = [[first, middle, 'left run'], [middle, size, 'right run']];
      bars.brackets.setAttribute('d', spans.map(([a, c]) => `M${a * slot + gap},${b - 6}V${b}H${c * slot - gap}V${b - 6}`).join(''));
      spans.forEach(([a, c, words], k) => {
        if ((c - a) * slot < 60) return;
        bars.runs[k].setAttribute('x', String(((a + c) / 2) * slot));
        bars.runs[k].setAttribute('y', String(b - 2));
        bars.runs[k].textContent = words;
      });
    }
  }

  // ---- stepping

  const lastStep = () => shown.rows.length - 1;
  const playing = () => timer !== null;

  function setPlaying(on) {
    clearTimeout(timer);
    timer = null;
    if (on) timer = setTimeout(tick, 1000 / Number($('speed').value));
    $('play').textContent = on ? 'Pause' : 'Play';
    $('play').setAttribute('aria-label', on ? 'Pause' : 'Play');
  }

  function tick() {
    show(Math.min(shown.step + 1, lastStep()));
    setPlaying(shown.step < lastStep());
  }

  function togglePlay() {
    if (playing()) {
      setPlaying(false);
      return;
    }
    if (shown.step === lastStep()) show(0);
    setPlaying(true);
  }

  // Stepping by hand pauses.
  function byHand(step) {
    setPlaying(false);
    show(Math.max(0, Math.min(step, lastStep())));
  }

  const showSpeed = () => {
    $('speedShown').textContent = `${$('speed').value} steps/s`;
  };

  // A handler's failure, a trap of the module among them, is said on the page.
  const guarded = (f) => (event) => {
    try {
      f(event);
    } catch (e) {
      setPlaying(false);
      say(e instanceof WebAssembly.RuntimeError ? 'out of memory' : String(e));
    }
  };

  const retrace = (sortName, source) => {
    setPlaying(false);
    say(trace(sortName, source) ?? '');
  };
  const chosenSort = () => document.querySelector('input[name=sort]:checked')?.value ?? shown.sort.name;

  $('input').addEventListener('submit', guarded((e) => {
    e.preventDefault();
    retrace(chosenSort(), { values: entriesOf($('values').value) });
  }));
  for (const radio of document.querySelectorAll('input[name=sort]')) {
    radio.addEventListener('change', guarded(() => retrace(radio.value, shown.source)));
  }
  for (const button of document.querySelectorAll('[data-shape]')) {
    button.addEventListener('click', guarded(() => {
      const shape = button.dataset.shape;
      // Random draws afresh (the field shows the seed once it is traced); the other seeded
      // shapes keep the seed in the field. The sample has its own count.
      const countText = shape === 'sample' ? String(sampleValues.length) : $('count').value.trim();
      const seedText = shape === 'random' ? String(Math.floor(Math.random() * maxSeed)) : $('seed').value.trim();
      const { count, seed, why } = countAndSeed(countText, seedText);
      if (why) {
        say(why);
        return;
      }
      retrace(chosenSort(), { shape, count, seed });
    }));
  }
  $('first').addEventListener('click', guarded(() => byHand(0)));
  $('back').addEventListener('click', guarded(() => byHand(shown.step - 1)));
  $('forward').addEventListener('click', guarded(() => byHand(shown.step + 1)));
  $('last').addEventListener('click', guarded(() => byHand(lastStep())));
  $('play').addEventListener('click', guarded(togglePlay));
  // A new speed acts at once, also while playing.
  $('speed').addEventListener('input', guarded(() => {
    showSpeed();
    if (playing()) setPlaying(true);
  }));
  window.addEventListener('resize', guarded(() => {
    bars = null; // made again at the new width
    if (shown) drawBars();
  }));

  // Space, Left, Right, Home and End step the trace, except where they edit a field;
  // on a focused button Space plays or pauses too, in place of pressing the button.
  document.addEventListener('keydown', guarded((e) => {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    if (e.target instanceof HTMLInputElement && !(e.target.type === 'range' && e.key === ' ')) return;
    const keys = {
      ' ': togglePlay,
      ArrowLeft: () => byHand(shown.step - 1),
      ArrowRight: () => byHand(shown.step + 1),
      Home: () => byHand(0),
      End: () => byHand(lastStep()),
    };
    if (!keys[e.key]) return;
    e.preventDefault();
    keys[e.key]();
  }));
  // Space activates a focused button on keyup; keydown has already played or paused.
  document.addEventListener('keyup', (e) => {
    if (e.key === ' ' && e.target instanceof HTMLButtonElement) e.preventDefault();
  });

  showSpeed();
  const why = fromAddress(location.search);
  if (why !== null) {
    // A bad address opens on the sample, with the message.
    trace(tris.sorts[0].name, { shape: 'sample', count: sampleValues.length, seed: 1 });
    say(why);
  }
}

openModule(TRIS_MODULE)
  .then((tris) => startPage(tris, JSON.parse(document.getElementById('sources').textContent)))
  .catch((e) => {
    document.getElementById('message').textContent = `The page could not start: ${e}`;
  });
