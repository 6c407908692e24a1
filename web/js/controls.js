// controls.js - the page's one state, its render, and the controls that change the state:
// the form, the stepping buttons, the keys, the speed, the choice of step.

const $ = (id) => document.getElementById(id);

// Operations a second in operation steps, by the speed slider's position.
const operationSpeeds = [1, 2, 3, 5, 10, 20, 30, 50, 75, 100, 150, 200, 250, 300, 400, 500, 600, 700, 850, 1000];

function startPage(tris, file) {
  // Everything on show comes from here: the trace (a sort, the source of its values, the
  // module's rows), the step, playing or not, and the message with the field it is about.
  const state = {
    sort: null,
    source: null, // { values: entries } or { shape, count, seed }
    entries: [],
    rows: [],
    changed: [], // places whose value changed, per step and over the steps so far
    changedSoFar: [],
    operations: null, // { table, count, calls, counts, totals } from the module
    soFar: null, // comparisons and moves made before each operation
    step: 0,
    byOps: false, // stepping by operation: op m of the step (m = 0: nothing done yet)
    op: 0,
    stopAtCall: true,
    identity: false,
    playing: false,
    message: null, // { text, field }; field is the id of the field it refuses, or null
    language: null, // { code, kept }: kept in the address once asked for, or when not English
  };
  let picture = null; // the drawing of the trace at the page's width
  const listing = makeListing($('source'), file);
  let timer = null;
  let addressTimer = null;

  // ---- the trace

  // The trace of a sort on a source: { trace }, or { message } that refuses it.
  function traced(sort, source) {
    const entries = source.values ?? shapeEntries(source, tris.sample);
    const { rows, operations, message } = tris.run(sort, entries);
    if (message) return { message };
    const changed = rows.map((row, r) => (r === 0 ? 0 : row.values.filter((v, k) => v !== rows[r - 1].values[k]).length));
    let sum = 0;
    const changedSoFar = changed.map((c) => (sum += c));
    return { trace: { sort, source, entries, rows, changed, changedSoFar, operations, soFar: countsSoFar(operations) } };
  }

  // The comparisons and element moves made before each operation (an exchange is two
  // moves, a run one per element), and after the last.
  function countsSoFar({ table, count }) {
    const comparisons = new Int32Array(count + 1);
    const moves = new Int32Array(count + 1);
    for (let o = 0; o < count; o++) {
      const kind = opKinds[table[o * opFieldCount + opField.kind]];
      comparisons[o + 1] = comparisons[o] + (kind === 'compare' ? 1 : 0);
      moves[o + 1] = moves[o] + (kind === 'move' ? 1 : kind === 'exchange' ? 2 : kind === 'run' ? table[o * opFieldCount + opField.length] : 0);
    }
    return { comparisons, moves };
  }

  // Puts a trace on show at a step, and the fields in step with it.
  function show(trace, step, op = 0) {
    Object.assign(state, trace, { step, op });
    picture = null;
    $('values').value = trace.entries.join(' ');
    if (trace.source.shape && trace.source.shape !== 'sample') {
      $('count').value = String(trace.source.count);
      $('seed').value = String(trace.source.seed);
    }
    $('codeTitle').textContent = words.text('pageCodeTitle', listing.name, trace.sort.routine);
    showTotals(trace);
  }

  // Each sort's comparisons and moves on the values on show, side by side.
  function showTotals(trace) {
    const head = $('totals').tHead.rows[0];
    const [comparisons, moves] = $('totals').tBodies[0].rows;
    for (const r of [head, comparisons, moves]) while (r.cells.length > 1) r.deleteCell(1);
    tris.sorts.forEach((s, k) => {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = s.method;
      head.append(th);
      for (const [r, n] of [[comparisons, trace.operations.totals[k].comparisons], [moves, trace.operations.totals[k].moves]]) {
        const td = r.insertCell();
        td.textContent = String(n);
      }
      if (s === trace.sort) for (const r of [head, comparisons, moves]) r.cells[k + 1].classList.add('this');
    });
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

  // The picture's layout: in operation steps, room for what the sort's routine holds
  // apart from the array.
  const layoutOf = (sort, byOps) => (byOps
    ? { key: sort.name === 'insertion', zones: sort.name === 'rapide', pointers: true, blocks: sort.name === 'fusion' }
    : { showsRuns: sceneOf(sort, state.rows, 0).showsRuns });

  function render() {
    const { rows, step, sort, op, byOps, operations } = state;
    const last = rows.length - 1;
    const row = rows[step];
    const scene = byOps ? operationSceneOf(sort, rows, operations.table, step, op) : sceneOf(sort, rows, step);
    picture ??= makePicture($('bars'), rows[0].values, layoutOf(sort, byOps));
    drawScene(picture, scene, state.identity ? (scene.ids ?? row.ids) : null);
    $('step').textContent = row.call;
    $('operation').textContent = byOps ? scene.words : '';
    $('array').textContent = scene.values.join(' ');
    const ops = operationsOf(row);
    $('position').textContent = !byOps ? words.text('pagePosition', step, last)
      : ops === 0 ? words.text('pagePositionNoOperation', step, last)
      : words.text('pagePositionOperation', step, last, op, ops);
    $('detail').textContent = scene.detail;
    $('legend').textContent = scene.legend;
    showIdentityKey(rows[0].values);
    $('counts').textContent = byOps ? '' : words.text('pageCounts', state.changed[step], state.changedSoFar[step], last);

    // The work done: the operations made up to here, of those of the whole run.
    const done = step === last ? operations.count : byOps ? row.firstOp + op : step === 0 ? 0 : row.endOp;
    $('opCounts').textContent = words.text('pageOperationCounts', state.soFar.comparisons[done], operations.counts.comparisons,
      state.soFar.moves[done], operations.counts.moves);
    const open = step > 0 && step < last ? openCalls(operations.calls, rows, operations.table, step, byOps ? op : 0) : [];
    $('stack').replaceChildren(...open.map((words) => {
      const li = document.createElement('li');
      li.textContent = words;
      return li;
    }));
    const callLine = row.callIndex >= 0 ? operations.calls[row.callIndex].line : null;
    listing.show((byOps ? scene.line : null) ?? callLine);

    const focused = document.activeElement;
    const atStart = step === 0 && (!byOps || op === 0);
    const atEnd = step === last;
    $('first').disabled = $('back').disabled = atStart;
    $('forward').disabled = $('last').disabled = atEnd;
    $('prevCall').disabled = step === 0;
    $('nextCall').disabled = step === last;
    // A focused button that no longer works hands the focus to the nearest that does.
    if (focused instanceof HTMLButtonElement && focused.disabled) nearestWorking(focused).focus();
    $('play').textContent = words.text(state.playing ? 'pagePause' : 'pagePlay');
    showSpeed();
    $('byOps').checked = byOps;
    $('byCalls').checked = !byOps;
    // Play stops at the end of a call only in operation steps: by call, every tick ends one.
    // Kept in its place, unseen, so that nothing moves when the choice changes.
    $('stopAtCall').closest('label').classList.toggle('unoffered', !byOps);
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

  // With colour by identity, the key from each colour to the element's place in the
  // input, made once for each trace.
  let keyOf = null;
  function showIdentityKey(input) {
    const key = $('identityKey');
    key.hidden = !state.identity;
    if (!state.identity || keyOf === state.rows) return;
    keyOf = state.rows;
    const items = input.map((v, k) => {
      const li = document.createElement('li');
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.setProperty('background-color', identityColour(k, input.length));
      li.append(swatch, `A[${k}] = ${v}`);
      return li;
    });
    $('identityKeyList').replaceChildren(...items);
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
  const opsIn = (step) => operationsOf(state.rows[step]);

  // In operation steps, the position after (step, op): the next operation, or the
  // beginning of the next step; before it, the one before or the end of the step before.
  const after = ({ step, op }) => (op < opsIn(step) ? { step, op: op + 1 } : step < lastStep() ? { step: step + 1, op: 0 } : { step, op });
  const beforeOf = ({ step, op }) => (op > 0 ? { step, op: op - 1 } : step > 0 ? { step: step - 1, op: opsIn(step - 1) } : { step, op });
  const perSecond = () => (state.byOps ? operationSpeeds[Number($('speed').value) - 1] : Number($('speed').value));

  // Play moves one step (or operation) a tick; at many operations a second a tick makes
  // several, since a browser runs timers no closer than some milliseconds apart.
  function setPlaying(on) {
    clearTimeout(timer);
    const interval = Math.max(1000 / perSecond(), 20);
    timer = on ? setTimeout(() => tick(Math.max(1, Math.round((perSecond() * interval) / 1000))), interval) : null;
    state.playing = on;
  }

  function tick(count) {
    let more = true;
    for (let k = 0; k < count && more; k++) {
      if (state.byOps) {
        // Playing counts operations: a step's beginning, where none is made yet, is passed.
        Object.assign(state, after(state));
        if (state.op === 0 && opsIn(state.step) > 0) Object.assign(state, after(state));
        // The end of a call that made operations: play stops there when asked to.
        const ended = state.op === opsIn(state.step) && state.op > 0 && state.stopAtCall;
        more = state.step < lastStep() && !ended;
      } else {
        state.step = Math.min(state.step + 1, lastStep());
        more = state.step < lastStep();
      }
    }
    setPlaying(more);
    render();
  }

  function togglePlay() {
    if (!state.playing && state.step === lastStep()) Object.assign(state, { step: 0, op: 0 });
    setPlaying(!state.playing);
    render();
  }

  // Stepping by hand pauses. Going to a step shows it whole (in operation steps, its
  // beginning) unless an operation is named.
  function byHand(step, op = 0) {
    setPlaying(false);
    state.step = Math.max(0, Math.min(step, lastStep()));
    state.op = state.byOps ? Math.max(0, Math.min(op, opsIn(state.step))) : 0;
    render();
  }
  const forward = () => (state.byOps ? byHand(after(state).step, after(state).op) : byHand(state.step + 1));
  const back = () => (state.byOps ? byHand(beforeOf(state).step, beforeOf(state).op) : byHand(state.step - 1));
  const nextCall = () => byHand(state.step + 1);
  const previousCall = () => byHand(state.step - 1);

  // Calls or operations: a step stays on show, whole (its last operation made).
  function stepBy(byOps) {
    setPlaying(false);
    state.byOps = byOps;
    state.op = byOps ? opsIn(state.step) : 0;
    picture = null;
    showSpeed();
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
  function showSpeed() {
    const n = perSecond();
    $('speedShown').textContent = words.plural(state.byOps ? 'pageOperationsPerSecond' : 'pageStepsPerSecond', n, n);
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

  // ---- the language

  // The page's own words in its language: those page.html names by data-words (the
  // text) and data-label (the accessible name), the title, the sorts' and the shapes'
  // labels; <html lang> follows, so that a screen reader speaks the language.
  function wordPage() {
    document.documentElement.lang = tris.language.replace('_', '-');
    document.title = words.text('pageTitle');
    for (const e of document.querySelectorAll('[data-words]')) e.textContent = words.text(e.dataset.words);
    for (const e of document.querySelectorAll('[data-label]')) e.setAttribute('aria-label', words.text(e.dataset.label));
    for (const label of $('sorts').querySelectorAll('label')) {
      const s = tris.sorts.find((x) => x.name === label.querySelector('input').value);
      label.lastChild.textContent = ` ${s.title} (${s.method}, ${s.name})`;
    }
    for (const button of $('shapeButtons').querySelectorAll('button')) button.textContent = words.text(shapes[button.dataset.shape].words);
    $('range').textContent = words.text('pageRange', tris.longMin, tris.longMax, tris.maxValues);
  }

  // Another language: the same trace at the same step (and operation), every word anew,
  // and playing goes on. A message on show was in the language before, and goes.
  function switchLanguage(code) {
    const playing = state.playing;
    setPlaying(false);
    tris.setLanguage(code);
    words = tris.words;
    state.language = { code, kept: true };
    const { trace } = traced(state.sort, state.source);
    const { step, op, byOps } = state;
    show(trace, step, op);
    state.byOps = byOps;
    state.message = null;
    wordPage();
    setPlaying(playing);
    render();
  }

  // Each language by its own name, in its own language.
  for (const code of tris.languages) {
    const option = document.createElement('option');
    option.value = code;
    option.lang = code.replace('_', '-');
    tris.setLanguage(code);
    option.textContent = tris.words.text('pageLanguageName');
    $('language').append(option);
  }
  $('language').addEventListener('change', guarded(() => switchLanguage($('language').value)));

  $('count').value = String(defaults.count);
  $('seed').value = String(defaults.seed);
  for (const s of tris.sorts) {
    const label = document.createElement('label');
    const radio = document.createElement('input');
    radio.type = 'radio';
    radio.name = 'sort';
    radio.value = s.name;
    label.append(radio, '');
    $('sorts').append(label);
    radio.addEventListener('change', guarded(() => retrace(s, fieldSource(), 'values')));
  }
  for (const [name, shape] of Object.entries(shapes)) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.shape = name;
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
  $('back').addEventListener('click', guarded(back));
  $('forward').addEventListener('click', guarded(forward));
  $('last').addEventListener('click', guarded(() => byHand(lastStep())));
  $('prevCall').addEventListener('click', guarded(previousCall));
  $('nextCall').addEventListener('click', guarded(nextCall));
  $('play').addEventListener('click', guarded(togglePlay));
  $('byCalls').addEventListener('change', guarded(() => stepBy(false)));
  $('byOps').addEventListener('change', guarded(() => stepBy(true)));
  $('stopAtCall').addEventListener('change', guarded(() => {
    state.stopAtCall = $('stopAtCall').checked;
  }));
  $('identity').addEventListener('change', guarded(() => {
    state.identity = $('identity').checked;
    render();
  }));
  // A new speed acts at once, also while playing.
  $('speed').addEventListener('input', guarded(() => {
    showSpeed();
    if (state.playing) setPlaying(true);
  }));
  window.addEventListener('resize', guarded(() => {
    picture = null; // made again at the new width
    render();
  }));

  // Space, Left, Right, Page Up, Page Down, Home and End step the trace, but not where
  // the focus has a use of its own for the key: a field edits with them, the speed and
  // the sorts move with the arrows, the source listing scrolls, and a button or a link
  // is pressed by Space. Left and Right move one step, or one operation in operation
  // steps; Page Up and Page Down one call.
  const steppingKeys = {
    ' ': togglePlay,
    ArrowLeft: back,
    ArrowRight: forward,
    PageUp: previousCall,
    PageDown: nextCall,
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

  state.language = languageAsked(location.search, [...navigator.languages], tris.languages);
  tris.setLanguage(state.language.code);
  words = tris.words;
  $('language').value = state.language.code;
  wordPage();
  showSpeed();
  const asked = askedBy(location.search, tris);
  let { trace, message } = traced(asked.sort, asked.source);
  const refused = [...asked.refused];
  if (state.language.refusedTag !== undefined && state.language.refusedTag !== null) {
    refused.unshift(tris.refused(state.language.refusedTag, words.text('pageUnknownLanguage', tris.languages.join(', '))));
  }
  if (message) {
    // Values that cannot be traced give way to the sample, under the sort asked for.
    refused.push(message);
    ({ trace } = traced(asked.sort, { shape: 'sample', ...defaults }));
  }
  const { step, why } = stepAsked(asked.step, trace.rows.length - 1, tris);
  if (why) refused.push(why);
  let op = 0;
  if (asked.op !== null) {
    state.byOps = true;
    const opAsked = operationAsked(asked.op, operationsOf(trace.rows[step]), tris);
    if (opAsked.why) refused.push(opAsked.why);
    op = opAsked.op;
  }
  show(trace, step, op);
  state.message = refused.length ? { text: refused.join('\n'), field: null } : null;
  render();
}

// The module, every sort's view, then the page; or why the page could not start.
openModule(TRIS_MODULE)
  .then((tris) => {
    checkViews(tris.sorts);
    startPage(tris, JSON.parse($('file').textContent));
  })
  .catch((e) => {
    $('message').textContent = `The page could not start: ${e.message ?? e}`;
  });
