// state.js - the page's one state, the trace it holds, and its render: everything on
// show is drawn from the state by render, and only from it.
/* global $, addressOf, unchosenCode, drawCallTree, drawPredict, drawScene, drawTree, glideAfter, glideBefore, identityColour, innermostCall, layoutOf, makeCallTree, makeGlide, makeListing, makeSound, makePicture, makeTaught, makeWorksheet, newPredict, noteShown, openCallsAt, operationsDone, operationSceneOf, operationsOf, opKinds, pictureRoom, revealTree, sceneOf, shapeEntries, soundTones, stepCallAt, treeOf, words */
/* exported makeRender, newState, perSecond, traced */

// Operations a second in operation steps, by the speed slider's position.
const operationSpeeds = [1, 2, 3, 5, 10, 20, 30, 50, 75, 100, 150, 200, 250, 300, 400, 500, 600, 700, 850, 1000];
const perSecond = (state) => (state.byOps ? operationSpeeds[Number($('speed').value) - 1] : Number($('speed').value));

// Everything on show comes from here: the trace (a sort, the source of its values, the
// module's rows), the step, playing or not, and the message with the field it is about.
function newState() {
  return {
    trace: null, // the trace on show as traced, the fields below its parts: another language shows it again
    sort: null,
    code: null, // the code the sort runs in: as taught, or as the library runs it (tris.codes)
    source: null, // { values: entries } or { shape, count, seed }
    entries: [],
    rows: [],
    changed: [], // places whose value changed, per step and over the steps so far
    changedSoFar: [],
    operations: null, // { table, layout, count, calls, counts, totals } from the module
    soFar: null, // comparisons and moves made before each operation
    step: 0,
    byOps: false, // stepping by operation: op m of the step (m = 0: nothing done yet)
    op: 0,
    stopAtCall: true,
    identity: false,
    large: false, // laid out for a projector: one screen, no text under 18 px
    playing: false,
    message: null, // { text, field }; field is the id of the field it refuses, or null
    language: null, // { code, kept }: kept in the address once asked for, or when not English
    predict: newPredict(), // the questions asked, answered and the score (predict.js)
    givenRanges: false, // a printed worksheet gives the calls' ranges where it would ask them
    sound: false, // a tone for each operation shown (sound.js)
    race: null, // { by, at, of }: the sorts racing, in step by a unit, at a count of it (race.js)
  };
}

// The comparisons and element moves made before each operation (an exchange is two
// moves, a run one per element), and after the last.
function countsSoFar({ table, layout, count }) {
  const comparisons = new Int32Array(count + 1);
  const moves = new Int32Array(count + 1);
  const { width, field } = layout;
  for (let o = 0; o < count; o++) {
    const kind = opKinds[table[o * width + field.kind]];
    comparisons[o + 1] = comparisons[o] + (kind === 'compare' ? 1 : 0);
    moves[o + 1] =
      moves[o] + (kind === 'move' ? 1 : kind === 'exchange' ? 2 : kind === 'run' ? table[o * width + field.length] : 0);
  }
  return { comparisons, moves };
}

// The trace of a sort in a code on a source: { trace }, or { message } that refuses it.
function traced(tris, sort, source, code) {
  const entries = source.values ?? shapeEntries(source, tris.sample);
  const { rows, operations, message } = tris.run(sort, entries, code);
  if (message) return { message };
  const changed = rows.map((row, r) => (r === 0 ? 0 : row.values.filter((v, k) => v !== rows[r - 1].values[k]).length));
  let sum = 0;
  const changedSoFar = changed.map((c) => (sum += c));
  return {
    trace: { sort, code, source, entries, rows, changed, changedSoFar, operations, soFar: countsSoFar(operations) },
  };
}

// The render of the state: { render, show, showSpeed, redraw }. show puts a trace on
// show at a step; redraw makes the picture anew (at a new width, or a new layout).
function makeRender(tris, files, state) {
  let picture = null; // the drawing of the trace at the page's width
  const listing = makeListing($('source'), files);
  const worksheet = makeWorksheet(tris, $('worksheet'), state, render);
  const taught = makeTaught($('taughtLines'), $('taughtNotes'), tris.sorts, tris.codes, files);
  let addressTimer = null;
  // The tree of the trace's calls, and its elements once drawn (tree.js).
  const tree = { model: null, items: null, language: null, lit: null, moved: false };
  const treeParts = { box: $('treeBox'), list: $('tree'), about: $('treeAbout'), depth: $('treeDepth') };
  let callTree = null; // the tree drawn (calltree.js), made anew for each trace
  const glide = makeGlide(); // the operation gliding in the picture (glide.js)
  const sound = makeSound(); // the tones of the operations shown (sound.js)
  const after = [];

  // Puts a trace on show at a step, and the fields in step with it. Another trace starts
  // a new score; the same one anew (the same sort on the same values, in another language
  // or entered again) keeps its own.
  function show(trace, step, op = 0) {
    const same =
      trace.sort.name === state.sort?.name &&
      trace.code === state.code &&
      trace.rows[0].values.join(' ') === state.rows[0]?.values.join(' ');
    if (!same) state.predict = newPredict(state.predict);
    Object.assign(state, trace, { trace, step, op });
    picture = null;
    Object.assign(tree, { model: treeOf(trace.sort, trace.rows, trace.operations), items: null });
    callTree = makeCallTree($('callTree'), tree.model);
    $('values').value = trace.entries.join(' ');
    if (trace.source.shape && trace.source.shape !== 'sample') {
      $('count').value = String(trace.source.count);
      $('seed').value = String(trace.source.seed);
    }
    listing.use(trace.code.source);
    const title = trace.code.name === unchosenCode ? 'pageCodeTitleTaught' : 'pageCodeTitle';
    $('codeTitle').textContent = words.text(title, listing.name, trace.sort.routine);
    taught.show(trace.sort, trace.code);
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
      for (const [r, n] of [
        [comparisons, trace.operations.totals[k].comparisons],
        [moves, trace.operations.totals[k].moves],
      ]) {
        const td = r.insertCell();
        td.textContent = String(n);
      }
      if (s === trace.sort) for (const r of [head, comparisons, moves]) r.cells[k + 1].classList.add('this');
    });
  }

  function showSpeed() {
    const n = perSecond(state);
    $('speedShown').textContent = words.plural(state.byOps ? 'pageOperationsPerSecond' : 'pageStepsPerSecond', n, n);
  }

  function render() {
    noteShown(state);
    const { rows, step, sort, op, byOps, operations } = state;
    const last = rows.length - 1;
    const row = rows[step];
    const scene = byOps ? operationSceneOf(sort, rows, operations, step, op) : sceneOf(sort, rows, step);
    // Large first: the picture is made at the width and with the text sizes it lays out.
    document.documentElement.classList.toggle('large', state.large);
    $('large').checked = state.large;
    // The words under the picture, the calls open, the pseudo-code's lines and note, and
    // the tree scroll in their own boxes there: Tab reaches each.
    for (const id of ['words', 'stack', 'taughtLines', 'taughtNotes', 'recursion']) {
      if (state.large) $(id).setAttribute('tabindex', '0');
      else $(id).removeAttribute('tabindex');
    }
    // The tree at this position, and the places its returned calls left final.
    const { finals, finalWords } = drawTree(tree, treeParts, {
      current: innermostCall(operations, rows, step, byOps ? op : 0),
      complete: !byOps || op === operationsOf(row),
      ahead: !byOps,
      step,
      values: scene.values,
      language: state.language.code,
    });
    drawCallTree(callTree, tree);
    scene.finals = finals;
    if (finals.length) scene.legend = `${scene.legend} ${finalWords}`;
    scene.chosen = null;
    const asking = drawPredict(state, scene);
    $('step').textContent = byOps ? stepCallAt(row, op) : words.keyed(row.call);
    $('operation').textContent = byOps ? scene.words : '';
    $('array').textContent = scene.values.join(' ');
    const ops = operationsOf(row);
    $('position').textContent = !byOps
      ? words.text('pagePosition', step, last)
      : ops === 0
        ? words.text('pagePositionNoOperation', step, last)
        : words.text('pagePositionOperation', step, last, op, ops);
    $('detail').textContent = scene.detail;
    // At the input, the sort on show and what to press first.
    $('begin').textContent = step === 0 && (!byOps || op === 0) ? words.text('pageBegin', sort.method) : '';
    $('legend').textContent = scene.legend;
    showIdentityKey(rows[0].values);
    $('counts').textContent = byOps
      ? ''
      : words.text('pageCounts', state.changed[step], state.changedSoFar[step], last);

    // The work done: the operations made up to here, of those of the whole run.
    const done = operationsDone(state);
    $('opCounts').textContent = words.text(
      'pageOperationCounts',
      state.soFar.comparisons[done],
      operations.counts.comparisons,
      state.soFar.moves[done],
      operations.counts.moves,
    );
    const open = openCallsAt(operations, rows, step, byOps ? op : 0);
    // Each call's item kept while it stays the same: a step changes the innermost few,
    // and the taught quick sort on sorted values nests hundreds, whose words laid out
    // anew at each step would cost more than the rest of the step.
    const stack = $('stack');
    open.forEach((c, k) => {
      const li = stack.children[k] ?? stack.appendChild(document.createElement('li'));
      const name = operations.calls[c].name; // it has not returned yet
      if (li.textContent !== name) li.textContent = name;
    });
    while (stack.children.length > open.length) stack.lastElementChild.remove();
    // Where they scroll in their own box (Large), the innermost in view.
    if (state.large) $('stack').scrollTop = $('stack').scrollHeight;
    const callLine = row.callIndex >= 0 ? operations.calls[row.callIndex].line : null;
    const line = (byOps ? scene.line : null) ?? callLine;
    listing.show(line);
    // The calls open by the lines they began on, and their callers', as the pseudo-code maps them.
    const lineOfCall = (c) => (c >= 0 ? operations.calls[c].line : null);
    taught.light(
      line,
      open.map((c) => ({ line: lineOfCall(c), from: lineOfCall(operations.calls[c].parent) })),
      byOps ? scene.state : null,
    );
    // In Large the boxes of the listing and the pseudo-code change their heights with the
    // calls open and the note that acts: their lit lines brought back into view (a layout
    // read, which only Large needs); the tree's, below, once the words above it are set.
    if (state.large) {
      taught.reveal();
      listing.reveal();
    }

    const focused = document.activeElement;
    const atStart = step === 0 && (!byOps || op === 0);
    const atEnd = step === last;
    $('first').disabled = $('back').disabled = atStart;
    $('forward').disabled = $('last').disabled = atEnd;
    if (asking) $('forward').setAttribute('aria-describedby', 'question');
    else $('forward').removeAttribute('aria-describedby');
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
    for (const radio of document.querySelectorAll('input[name=code]')) radio.checked = radio.value === state.code.name;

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

    // The picture last, once the words around it are set: where it fills its box (Large),
    // it is made anew when the box has changed its height (the question of Predict shown,
    // a line of words wrapped).
    if (picture && picture.room !== pictureRoom($('bars'))) picture = null;
    const gliding = glideBefore(glide, picture, state, perSecond(state));
    picture ??= makePicture($('bars'), rows[0].values, { ...layoutOf(sort, byOps), thin: state.large });
    drawScene(picture, scene, state.identity ? (scene.ids ?? row.ids) : null);
    glideAfter(glide, gliding);
    soundTones(sound, state, done, perSecond(state));
    $('sound').checked = state.sound;

    worksheet.show();
    // In Large at every position (its box's height changes with the words above it),
    // else where the lit node moved.
    if (state.large || tree.moved) revealTree(tree, treeParts.box);
    tree.moved = false;

    for (const draw of after) draw(); // the views drawn after the page (the race)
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
    return working.reduce((best, b) =>
      Math.abs(buttons.indexOf(b) - at) < Math.abs(buttons.indexOf(best) - at) ? b : best,
    );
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

  return {
    render,
    show,
    showSpeed,
    redraw: () => (picture = null),
    reveal: () => (listing.reveal(), taught.reveal(), revealTree(tree, treeParts.box)),
    callTree: () => callTree,
    sound,
    after,
  };
}
