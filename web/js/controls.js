// controls.js - the page's one state, its render, and the controls that change the state:
// the form, the stepping buttons, the keys, the speed.

const $ = (id) => document.getElementById(id);

function startPage(tris, routines) {
  // Everything on show comes from here: the trace (a sort, the source of its values, the
  // module's rows), the step, playing or not, and the message with the field it is about.
  const state = {
    sort: null,
    source: null, // { values: entries } or { shape, count, seed }
    entries: [],
    rows: [],
    changed: [], // places whose value changed, per step and over the steps so far
    changedSoFar: [],
    step: 0,
    playing: false,
    message: null, // { text, field }; field is the id of the field it refuses, or null
  };
  let picture = null; // the drawing of the trace at the page's width
  let timer = null;
  let addressTimer = null;

  // ---- the trace

  // The trace of a sort on a source: { trace }, or { message } that refuses it.
  function traced(sort, source) {
    const entries = source.values ?? shapeEntries(source, tris.sample);
    const { rows, message } = tris.run(sort, entries);
    if (message) return { message };
    const changed = rows.map((row, r) => (r === 0 ? 0 : row.values.filter((v, k) => v !== rows[r - 1].values[k]).length));
    let sum = 0;
    const changedSoFar = changed.map((c) => (sum += c));
    return { trace: { sort, source, entries, rows, changed, changedSoFar } };
  }

  // Puts a trace on show at a step, and the fields in step with it.
  function show(trace, step) {
    Object.assign(state, trace, { step });
    picture = null;
    $('values').value = trace.entries.join(' ');
    if (trace.source.shape && trace.source.shape !== 'sample') {
      $('count').value = String(trace.source.count);
      $('seed').value = String(trace.source.seed);
    }
    $('codeTitle').textContent = `${trace.sort.routine}, as it stands in src/tris.cpp`;
    $('source').textContent = routines[trace.sort.routine];
    $('legend').textContent = sceneOf(trace.sort, trace.rows, 0).legend;
  }

  // Traces a source by a control: a good trace clears the message, a refusal keeps the
  // trace on show and says why, about its field.
  function retrace(sort, source, field) {
    setPlaying(false);
    const { trace, message } = traced(sort, source);
    if (trace) show(trace, 0);
    state.message = message ? { text: message, field } : null;
    render();
  }

  // ---- render: the state, on the page

  function render() {
    const { rows, step, sort } = state;
    const last = rows.length - 1;
    const row = rows[step];
    const scene = sceneOf(sort, rows, step);
    picture ??= makePicture($('bars'), rows[0].values, scene.showsRuns);
    drawScene(picture, scene);
    $('step').textContent = row.call;
    $('array').textContent = row.values.join(' ');
    $('position').textContent = `Step ${step} of ${last}`;
    $('detail').textContent = scene.detail;
    $('counts').textContent =
      `Places whose value changed: ${state.changed[step]} in this step, ${state.changedSoFar[step]} ` +
      `in the steps so far; steps in all: ${last}. These count places, not the work done: a ` +
      'routine may exchange or copy many more elements, and an exchange of equal values changes no place.';

    const focused = document.activeElement;
    $('first').disabled = $('back').disabled = step === 0;
    $('forward').disabled = $('last').disabled = step === last;
    // A focused button that no longer works hands the focus to the nearest that does.
    if (focused instanceof HTMLButtonElement && focused.disabled) nearestWorking(focused).focus();
    $('play').textContent = state.playing ? 'Pause' : 'Play';
    for (const radio of document.querySelectorAll('input[name=sort]')) radio.checked = radio.value === sort.name;

    const message = state.message;
    $('message').textContent = message ? message.text : '';
    for (const id of ['values', 'count', 'seed']) {
      const refused = message !== null && message.field === id;
      if (refused) $(id).setAttribute('aria-invalid', 'true');
      else $(id).removeAttribute('aria-invalid');
      const hints = [refused ? 'message' : '', id === 'values' ? 'range' : ''].filter(Boolean).join(' ');
      if (hints) $(id).setAttribute('aria-describedby', hints);
      else $(id).removeAttribute('aria-describedby');
    }

    const link = addressOf(state);
    $('link').href = link;
    keepAddress(link);
  }

  function nearestWorking(button) {
    const buttons = [...$('controls').querySelectorAll('button')];
    const at = buttons.indexOf(button);
    const working = buttons.filter((b) => !b.disabled);
    return working.reduce((best, b) => (Math.abs(buttons.indexOf(b) - at) < Math.abs(buttons.indexOf(best) - at) ? b : best));
  }

  // The address follows the step, once stepping rests for a moment: browsers throttle
  // a page that rewrites its address many times a second.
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

  // ---- stepping

  const lastStep = () => state.rows.length - 1;

  function setPlaying(on) {
    clearTimeout(timer);
    timer = on ? setTimeout(tick, 1000 / Number($('speed').value)) : null;
    state.playing = on;
  }

  function tick() {
    state.step = Math.min(state.step + 1, lastStep());
    setPlaying(state.step < lastStep());
    render();
  }

  function togglePlay() {
    if (!state.playing && state.step === lastStep()) state.step = 0;
    setPlaying(!state.playing);
    render();
  }

  // Stepping by hand pauses.
  function byHand(step) {
    setPlaying(false);
    state.step = Math.max(0, Math.min(step, lastStep()));
    render();
  }

  // ---- the form

  const chosenSort = () => tris.sorts.find((s) => s.name === document.querySelector('input[name=sort]:checked')?.value) ?? state.sort;

  // What the Values field holds: the trace's own source while it shows the trace's
  // values (so that a shape stays a shape), or the values typed.
  function fieldSource() {
    const entries = entriesOf($('values').value);
    return entries.join(' ') === state.entries.join(' ') ? state.source : { values: entries };
  }

  // Fills the field with a shape, of the Count and the Seed in their fields; random
  // draws a new seed when its button is pressed.
  function fill(shape, freshSeed) {
    const count = shape === 'sample' ? defaults.count : countOrWhy($('count').value, tris);
    const seed = freshSeed ? Math.floor(Math.random() * maxSeed) : seedOrWhy($('seed').value, tris);
    for (const [value, field] of [[count, 'count'], [seed, 'seed']]) {
      if (typeof value === 'string') {
        state.message = { text: value, field };
        render();
        return;
      }
    }
    retrace(chosenSort(), { shape, count, seed }, null);
  }

  // Enter in Count or Seed fills with the shape on show (random for the sample or typed values).
  const shapeOnShow = () => (state.source.shape && state.source.shape !== 'sample' ? state.source.shape : 'random');

  // A handler's failure is said on the page.
  const guarded = (f) => (event) => {
    try {
      f(event);
    } catch (e) {
      setPlaying(false);
      $('message').textContent = String(e);
    }
  };

  $('range').textContent =
    `Integers from ${tris.longMin} to ${tris.longMax} (the range of long in this ` +
    `WebAssembly build), at most ${tris.maxValues} of them.`;
  $('count').value = String(defaults.count);
  $('seed').value = String(defaults.seed);
  for (const s of tris.sorts) {
    const label = document.createElement('label');
    const radio = document.createElement('input');
    radio.type = 'radio';
    radio.name = 'sort';
    radio.value = s.name;
    label.append(radio, ` ${s.title} (${s.method}, ${s.name})`);
    $('sorts').append(label);
    radio.addEventListener('change', guarded(() => retrace(s, fieldSource(), 'values')));
  }
  for (const [name, shape] of Object.entries(shapes)) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.shape = name;
    button.textContent = shape.words;
    $('shapeButtons').append(button);
    button.addEventListener('click', guarded(() => fill(name, name === 'random')));
  }

  $('input').addEventListener('submit', guarded((e) => {
    e.preventDefault();
    retrace(chosenSort(), fieldSource(), 'values');
  }));
  for (const id of ['count', 'seed']) {
    $(id).addEventListener('keydown', guarded((e) => {
      if (e.key !== 'Enter') return;
      e.preventDefault();
      fill(shapeOnShow(), false);
    }));
  }
  $('first').addEventListener('click', guarded(() => byHand(0)));
  $('back').addEventListener('click', guarded(() => byHand(state.step - 1)));
  $('forward').addEventListener('click', guarded(() => byHand(state.step + 1)));
  $('last').addEventListener('click', guarded(() => byHand(lastStep())));
  $('play').addEventListener('click', guarded(togglePlay));
  const showSpeed = () => {
    $('speedShown').textContent = `${$('speed').value} steps/s`;
  };
  // A new speed acts at once, also while playing.
  $('speed').addEventListener('input', guarded(() => {
    showSpeed();
    if (state.playing) setPlaying(true);
  }));
  window.addEventListener('resize', guarded(() => {
    picture = null; // made again at the new width
    render();
  }));

  // Space, Left, Right, Home and End step the trace, but not where the focus has a use
  // of its own for the key: a field edits with them, the speed and the sorts move with
  // the arrows, the source listing scrolls, and a button or a link is pressed by Space.
  const steppingKeys = {
    ' ': togglePlay,
    ArrowLeft: () => byHand(state.step - 1),
    ArrowRight: () => byHand(state.step + 1),
    Home: () => byHand(0),
    End: () => byHand(lastStep()),
  };
  function ownsKey(target, key) {
    if (!(target instanceof Element)) return false;
    if (target.closest('input, select, textarea, pre')) return true;
    return key === ' ' && target.closest('button, a[href]') !== null;
  }
  document.addEventListener('keydown', guarded((e) => {
    if (e.altKey || e.ctrlKey || e.metaKey || !steppingKeys[e.key] || ownsKey(e.target, e.key)) return;
    e.preventDefault();
    steppingKeys[e.key]();
  }));

  showSpeed();
  const asked = askedBy(location.search, tris);
  let { trace, message } = traced(asked.sort, asked.source);
  const refused = [...asked.refused];
  if (message) {
    // Values that cannot be traced give way to the sample, under the sort asked for.
    refused.push(message);
    ({ trace } = traced(asked.sort, { shape: 'sample', ...defaults }));
  }
  const { step, why } = stepAsked(asked.step, trace.rows.length - 1, tris);
  if (why) refused.push(why);
  show(trace, step);
  state.message = refused.length ? { text: refused.join('\n'), field: null } : null;
  render();
}

// The module, every sort's view, then the page; or why the page could not start.
openModule(TRIS_MODULE)
  .then((tris) => {
    checkViews(tris.sorts);
    startPage(tris, JSON.parse($('sources').textContent));
  })
  .catch((e) => {
    $('message').textContent = `The page could not start: ${e.message ?? e}`;
  });
