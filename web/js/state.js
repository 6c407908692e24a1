// state.js - the page's one state, the actions that change it, and its render.
//
// The state (newState) holds everything on show: the trace (a sort in a code on a source
// of values, the module's rows and operations, and the counts read from them); the
// position (step, and op where stepping by operation); the learner's choices (byOps,
// speed, large, identity, sound, stopAtCall, givenRanges); the language; playing; the
// message and the field it refuses; the text the page puts in the Values, Count and Seed
// fields; Predict's part (predict.js), the race's (race.js) and the whole run in columns'
// (columns.js).
//
// It changes through the actions alone (makeActions), here and nowhere else (the lint
// holds the other parts to it): show (a trace at a position), moveTo (a position), choose
// (some of the learner's choices), speak (a language), say (a message) and play (on or
// off); and the actions on Predict's part (act.predict), the race's (act.race) and the
// whole run in columns' (act.columns). Each handler says what happened through an action,
// then renders: the render builds what is shown from the state (the page's elements
// described, the scene and what each view draws) and feeds it to paint, the one place
// that writes to the page, which leaves alone what already shows it.
/* global $, addressOf, defaults, drawCallTree, drawPredict, drawScene, drawTree, finalsAt, glideAfter, glideBefore, identityColour, innermostCall, layoutOf, makeCallTree, makeGlide, makeListing, makeSound, makePicture, makeTaught, makeWorksheet, asksHere, newPredict, openCallsAt, operationsDone, operationSceneOf, operationsOf, opKinds, pageWords, paintElements, pictureRoom, questionAt, questionsAt, revealTree, sceneOf, shapeEntries, shownAt, soundTones, stepCallAt, treeOf, unchosenCode, useLanguage, words */
/* exported makeRender, newState, perSecond, traced */

// Operations a second in operation steps, by the speed slider's position (1 to 20);
// steps a second by call are the position itself.
const operationSpeeds = [1, 2, 3, 5, 10, 20, 30, 50, 75, 100, 150, 200, 250, 300, 400, 500, 600, 700, 850, 1000];
const perSecond = ({ byOps, speed }) => (byOps ? operationSpeeds[speed - 1] : speed);

// The state: everything on show comes from here.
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
    speed: 3, // the speed slider's position
    identity: false,
    large: false, // laid out for a projector: one screen, no text under 18 px
    playing: false,
    message: null, // { text, field }; field is the id of the field it refuses, or null
    language: null, // { code, kept }: kept in the address once asked for, or when not English
    // The text the page puts in the Values, Count and Seed fields; put counts each time
    // it puts it there (show), which a render does not undo while the learner types.
    fields: { values: '', count: String(defaults.count), seed: String(defaults.seed), put: 0 },
    predict: newPredict(), // the questions asked, answered and the score (predict.js)
    givenRanges: false, // a printed worksheet gives the calls' ranges where it would ask them
    sound: false, // a tone for each operation shown (sound.js)
    race: null, // { by, at, of }: the sorts racing, in step by a unit, at a count of it (race.js)
    columns: null, // { shape, count, seed, at, identity, speed }: the whole run in columns (columns.js)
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

// The actions on the state: the only ways it changes. None renders: a handler acts, then
// renders once.
function makeActions(tris, state) {
  const choices = ['byOps', 'speed', 'large', 'identity', 'sound', 'stopAtCall', 'givenRanges'];
  return {
    // A trace on show at a position, and its values in the fields. Another trace starts
    // a new score; the same one anew (the same sort on the same values, in another
    // language or entered again) keeps its own.
    show(trace, step, op = 0) {
      const same =
        trace.sort.name === state.sort?.name &&
        trace.code === state.code &&
        trace.rows[0].values.join(' ') === state.rows[0]?.values.join(' ');
      if (!same) state.predict = newPredict(state.predict);
      Object.assign(state, trace, { trace, step, op });
      const shaped = trace.source.shape && trace.source.shape !== 'sample';
      state.fields = {
        values: trace.entries.join(' '),
        count: shaped ? String(trace.source.count) : state.fields.count,
        seed: shaped ? String(trace.source.seed) : state.fields.seed,
        put: state.fields.put + 1,
      };
    },
    moveTo(step, op = 0) {
      Object.assign(state, { step, op });
    },
    choose(chosen) {
      for (const name of Object.keys(chosen))
        if (!choices.includes(name)) throw new Error(`'${name}' is not a choice of the page`);
      Object.assign(state, chosen);
    },
    // Every word, the module's and the page's, in this language from now on; a message on
    // show was in the language before, and goes.
    speak(code, kept = true) {
      useLanguage(tris, code);
      state.language = { code, kept };
      state.message = null;
    },
    say(message) {
      state.message = message;
    },
    play(on) {
      state.playing = on;
    },
    predict: predictActions(state),
    race: raceActions(state),
    columns: columnsActions(state),
  };
}

// The actions on Predict's part (predict.js): on or off, the kinds asked, an answer, Try
// again, Reveal, the chooser's bar and the digits typed for it; and what a render notes
// before it draws.
function predictActions(state) {
  const p = () => state.predict;
  // Bar k, or the first where there is none, kept within the range of the question waiting.
  const chosenWithin = (k, waiting) => {
    const [from, to] = waiting.q.range(waiting.at);
    return Math.max(from, Math.min(k ?? from, to));
  };

  // A question settled: right, or revealed after a wrong answer. The verdict goes with
  // the real step: the operation asked about is made, unless another question waits
  // before it.
  function settle(asking, given, right, other = null) {
    p().settled.add(asking.key);
    p().tried = null;
    p().typed = '';
    const asked = { step: state.step, op: state.op };
    if (questionAt(state) === null) state.op += 1;
    p().choice = null;
    p().verdict = { kind: asking.kind, asked, given, right, step: state.step, op: state.op, other };
  }

  // What the position about to be drawn puts on show, noted before it is drawn: a
  // question here whose answer was on show already, however it got there (a step back
  // from past it, a step by call, Predict ticked again), is revealed, not asked; a
  // question whose answer comes on show unanswered is revealed if it waited on show,
  // skipped if a jump passed it unseen. A question skipped and met again is revealed.
  function noteShown(noted) {
    const mark = (question, as) => {
      if (!noted.marks.has(question.key)) noted.marks.set(question.key, { kind: question.kind, mark: as });
      noted.settled.add(question.key);
    };
    if (asksHere(state)) {
      for (const question of questionsAt(state, state.step, state.op)) {
        if (noted.marks.get(question.key)?.mark === 'skipped') noted.marks.get(question.key).mark = 'revealed';
        else if (!noted.settled.has(question.key) && question.answerOp < noted.shown) mark(question, 'revealed');
      }
      const waiting = questionAt(state);
      if (waiting) noted.seen.add(waiting.key);
    }
    const shown = shownAt(state);
    if (shown <= noted.shown) return;
    if (noted.on) {
      state.rows.forEach((row, step) => {
        if (row.endOp <= noted.shown || row.firstOp >= shown) return;
        // A question is asked before the operation that answers it: none past `shown`.
        for (let m = 0; m < operationsOf(row) && row.firstOp + m < shown; m++)
          for (const question of questionsAt(state, step, m))
            if (!noted.settled.has(question.key) && question.answerOp >= noted.shown && question.answerOp < shown)
              mark(question, noted.seen.has(question.key) ? 'revealed' : 'skipped');
      });
    }
    noted.shown = shown;
  }

  return {
    use(on) {
      p().on = on;
    },
    // The questions of a kind asked, or not.
    ask(kind, asked) {
      p().chosen.set(kind, asked);
    },
    // An answer to the question waiting: its first answer counts in the score. Where it
    // is wrong, otherAnswer(question) reads what the other code answers (compare.js).
    answer(given, otherAnswer) {
      const asking = questionAt(state);
      if (asking === null) return;
      const right = given === asking.answer.place;
      if (!p().marks.has(asking.key)) p().marks.set(asking.key, { kind: asking.kind, mark: right ? 'right' : 'wrong' });
      if (right) settle(asking, given, true);
      else {
        const other = otherAnswer(asking);
        p().tried = { key: asking.key, given, other: other?.place === given ? other : null };
      }
    },
    tryAgain() {
      p().tried = null;
    },
    // After a wrong answer, the right one shown: the question settled.
    reveal() {
      const asking = questionAt(state);
      if (asking !== null && p().tried !== null) settle(asking, p().tried.given, false, p().tried.other);
    },
    // The chooser over bar k, kept within the range of the question waiting.
    point(k) {
      p().choice = chosenWithin(k, questionAt(state));
    },
    type(typed) {
      p().typed = typed;
    },
    // What the position about to be drawn puts on show, noted before it is drawn; then
    // the chooser of a bar question waiting put within its range.
    note() {
      noteShown(p());
      const waiting = questionAt(state);
      if (p().on && waiting?.q.choose === 'bar' && p().tried?.key !== waiting.key)
        p().choice = chosenWithin(p().choice, waiting);
    },
  };
}

// The actions on the race's part (race.js): the race on show (null for none), its unit,
// who races, and its position.
function raceActions(state) {
  return {
    show(race) {
      state.race = race;
    },
    by(unit) {
      state.race = { ...state.race, by: unit, at: 0 };
    },
    of(name) {
      state.race = { ...state.race, of: name, at: 0 };
    },
    moveTo(at) {
      state.race.at = Math.max(0, at);
    },
  };
}

// The actions on the whole run in columns (columns.js): the view on show (null for none),
// the run opened, its colouring, its speed and its position. The view is changed in place
// but where another run is opened: the fields show a view's values once, when it comes.
function columnsActions(state) {
  return {
    show(view) {
      state.columns = view;
    },
    open({ shape, count, seed }) {
      state.columns = { ...state.columns, shape, count, seed, at: 0 };
    },
    colour(identity) {
      state.columns.identity = identity;
    },
    speed(k) {
      state.columns.speed = k;
    },
    moveTo(at) {
      state.columns.at = Math.max(0, at);
    },
  };
}

// The render of the state: { render, act, redraw, reveal, callTree, sound, after }.
// render builds what is shown from the state and paints it; redraw has the picture made
// anew at the next (at a new width, or a new layout).
function makeRender(tris, files, state) {
  const act = makeActions(tris, state);
  let picture = null; // the drawing of the trace at the page's width
  const listing = makeListing($('source'), files);
  const worksheet = makeWorksheet(tris, $('worksheet'), state, act, render);
  const taught = makeTaught($('taughtLines'), $('taughtNotes'), tris.sorts, tris.codes, files);
  let addressTimer = null;
  // The tree of the trace's calls, and its elements once drawn (tree.js).
  const tree = { model: null, items: null, language: null, lit: null, moved: false };
  const treeParts = { box: $('treeBox'), list: $('tree'), about: $('treeAbout'), depth: $('treeDepth') };
  let callTree = null; // the tree drawn (calltree.js), made anew for each trace
  const glide = makeGlide(); // the operation gliding in the picture (glide.js)
  const sound = makeSound(); // the tones of the operations shown (sound.js)
  const after = [];
  let painted = { trace: null, language: null }; // what the views were last made for
  // The tree of the trace's calls, made once for each trace: the render reads the places
  // its returned calls left final, the paint draws it.
  let modelOf = { trace: null, model: null };
  const treeModel = () => {
    if (modelOf.trace !== state.trace)
      modelOf = { trace: state.trace, model: treeOf(state.sort, state.rows, state.operations) };
    return modelOf.model;
  };

  // A render first notes in Predict's part what the position puts on show (a question
  // passed is settled), then builds what is shown and paints it.
  function render() {
    act.predict.note();
    paint(build());
  }

  // What is shown, from the state: { layout, elements, current, complete, scene, line,
  // open, done, link }, layout and elements the descriptions that paint writes (paint.js),
  // the rest what the views draw.
  function build() {
    const { rows, step, sort, op, byOps, operations, large } = state;
    const last = rows.length - 1;
    const row = rows[step];
    const scene = byOps ? operationSceneOf(sort, rows, operations, step, op) : sceneOf(sort, rows, step);
    const current = innermostCall(operations, rows, step, byOps ? op : 0);
    const complete = !byOps || op === operationsOf(row);
    const { finals, finalWords } = finalsAt(treeModel(), { current, complete, step });
    scene.finals = finals;
    if (finals.length) scene.legend = `${scene.legend} ${finalWords}`;
    scene.chosen = null;
    const asking = questionAt(state);
    const done = operationsDone(state);
    const open = openCallsAt(operations, rows, step, byOps ? op : 0);
    const callLine = row.callIndex >= 0 ? operations.calls[row.callIndex].line : null;
    const line = (byOps ? scene.line : null) ?? callLine;
    const ops = operationsOf(row);
    const atStart = step === 0 && (!byOps || op === 0);
    const atEnd = step === last;
    const speed = perSecond(state);
    const message = state.message;
    const codeTitle = state.code.name === unchosenCode ? 'pageCodeTitleTaught' : 'pageCodeTitle';
    const link = addressOf(state);

    // Large first: the picture is made at the width and with the text sizes it lays out.
    // The words under the picture, the calls open, the pseudo-code's lines and note, and
    // the tree scroll in their own boxes there: Tab reaches each.
    const layout = [
      // The page's own words first: the views drawn next read its language.
      ...pageWords(tris),
      [document.documentElement, { classes: { large } }],
      prop('large', 'checked', large),
      // The panels of Predict and the race, before they draw in them (a question given
      // the focus, the lanes at their width).
      prop('predict', 'checked', state.predict.on),
      prop('predictPanel', 'hidden', !state.predict.on),
      prop('raceOn', 'checked', state.race !== null),
      prop('race', 'hidden', state.race === null),
      ...['words', 'stack', 'taughtLines', 'taughtNotes', 'treeWords'].map((id) =>
        attr(id, 'tabindex', large ? '0' : null),
      ),
    ];
    const { comparisons, moves } = state.soFar;
    const elements = [
      text('codeTitle', words.text(codeTitle, state.code.source, sort.routine)),
      ...totalsShown(),
      ...['values', 'count', 'seed'].map((id) => [
        $(id),
        { field: { value: state.fields[id], put: state.fields.put } },
      ]),
      prop('language', 'value', state.language.code),
      text('step', byOps ? stepCallAt(row, op) : words.keyed(row.call)),
      text('operation', byOps ? scene.words : ''),
      text('array', scene.values.join(' ')),
      text(
        'position',
        !byOps
          ? words.text('pagePosition', step, last)
          : ops === 0
            ? words.text('pagePositionNoOperation', step, last)
            : words.text('pagePositionOperation', step, last, op, ops),
      ),
      text('detail', scene.detail),
      // At the input, the sort on show and what to press first.
      text('begin', atStart ? words.text('pageBegin', sort.method) : ''),
      text('legend', scene.legend),
      ...identityKeyShown(rows[0].values),
      text('counts', byOps ? '' : words.text('pageCounts', state.changed[step], state.changedSoFar[step], last)),
      // The work done: the operations made up to here, of those of the whole run.
      text(
        'opCounts',
        words.text(
          'pageOperationCounts',
          comparisons[done],
          operations.counts.comparisons,
          moves[done],
          operations.counts.moves,
        ),
      ),
      // The calls open, innermost last: none has returned yet.
      [$('stack'), { items: open.map((c) => operations.calls[c].name) }],
      ...['first', 'back'].map((id) => prop(id, 'disabled', atStart)),
      ...['forward', 'last'].map((id) => prop(id, 'disabled', atEnd)),
      attr('forward', 'aria-describedby', asking ? 'question' : null),
      prop('prevCall', 'disabled', step === 0),
      prop('nextCall', 'disabled', step === last),
      text('play', words.text(state.playing ? 'pagePause' : 'pagePlay')),
      prop('speed', 'value', String(state.speed)),
      text('speedShown', words.plural(byOps ? 'pageOperationsPerSecond' : 'pageStepsPerSecond', speed, speed)),
      prop('byOps', 'checked', byOps),
      prop('byCalls', 'checked', !byOps),
      prop('stopAtCall', 'checked', state.stopAtCall),
      // Play stops at the end of a call only in operation steps: by call, every tick ends
      // one. Kept in its place, unseen, so that nothing moves when the choice changes.
      [$('stopAtCall').closest('label'), { classes: { unoffered: !byOps } }],
      ...[...document.querySelectorAll('input[name=sort]')].map((r) => prop(r, 'checked', r.value === sort.name)),
      ...[...document.querySelectorAll('input[name=code]')].map((r) => prop(r, 'checked', r.value === state.code.name)),
      prop('identity', 'checked', state.identity),
      prop('sound', 'checked', state.sound),
      // A worksheet asks the calls' ranges of some sorts; a choice gives them instead.
      prop('givenRangesChoice', 'hidden', !sort.asksRanges),
      prop('givenRanges', 'checked', state.givenRanges),
      text('message', message ? message.text : ''),
      ...['values', 'count', 'seed'].map((id) => {
        const refused = message !== null && message.field === id;
        const hints = [refused ? 'message' : '', id === 'values' ? 'range' : ''].filter(Boolean).join(' ');
        return [$(id), { attrs: { 'aria-invalid': refused ? 'true' : null, 'aria-describedby': hints || null } }];
      }),
      attr('link', 'href', link),
    ];
    return { layout, elements, current, complete, scene, line, open, done, link };
  }

  // Descriptions of one element (by its id, or itself) for paint: its text, a property,
  // an attribute (null for none).
  const elementOf = (e) => (typeof e === 'string' ? $(e) : e);
  const text = (e, t) => [elementOf(e), { text: t }];
  const prop = (e, name, value) => [elementOf(e), { props: { [name]: value } }];
  const attr = (e, name, value) => [elementOf(e), { attrs: { [name]: value } }];

  // Each sort's comparisons and moves on the values on show, side by side, the sort on
  // show marked: each row's first cell kept, the sorts' made anew when they change.
  function totalsShown() {
    const head = $('totals').tHead.rows[0];
    const [comparisons, moves] = $('totals').tBodies[0].rows;
    const { totals } = state.operations;
    const cells = (r, tag, texts) => ({
      key: `${texts.join('\n')} ${state.sort.name}`,
      make: () => [
        r.cells[0],
        ...tris.sorts.map((s, k) => {
          const cell = document.createElement(tag);
          if (tag === 'th') cell.scope = 'col';
          cell.textContent = texts[k];
          if (s === state.sort) cell.classList.add('this');
          return cell;
        }),
      ],
    });
    return [
      [
        head,
        {
          children: cells(
            head,
            'th',
            tris.sorts.map((s) => s.method),
          ),
        },
      ],
      [
        comparisons,
        {
          children: cells(
            comparisons,
            'td',
            totals.map((t) => String(t.comparisons)),
          ),
        },
      ],
      [
        moves,
        {
          children: cells(
            moves,
            'td',
            totals.map((t) => String(t.moves)),
          ),
        },
      ],
    ];
  }

  // With colour by identity, the key from each colour to the element's place in the
  // input, made once for each trace.
  function identityKeyShown(input) {
    const shown = [[$('identityKey'), { props: { hidden: !state.identity } }]];
    if (!state.identity) return shown;
    const make = () =>
      input.map((v, k) => {
        const li = document.createElement('li');
        const swatch = document.createElement('span');
        swatch.className = 'swatch';
        swatch.style.setProperty('background-color', identityColour(k, input.length));
        li.append(swatch, `A[${k}] = ${v}`);
        return li;
      });
    return [...shown, [$('identityKeyList'), { children: { key: state.rows, make } }]];
  }

  // The one place that writes to the page: the descriptions, and each view drawn with
  // what the render built for it, in the order their layout needs.
  function paint(shown) {
    const { rows, step, byOps, large } = state;
    // Another trace, or another language: the listing, the pseudo-code, the tree and the
    // picture made anew for it.
    if (painted.trace !== state.trace || painted.language !== state.language.code) {
      painted = { trace: state.trace, language: state.language.code };
      picture = null;
      Object.assign(tree, { model: treeModel(), items: null });
      callTree = makeCallTree($('callTree'), tree.model);
      listing.use(state.code.source);
      taught.show(state.sort, state.code);
    }
    paintElements(shown.layout);
    // The tree at this position.
    drawTree(tree, treeParts, {
      current: shown.current,
      complete: shown.complete,
      ahead: !byOps,
      step,
      values: shown.scene.values,
      language: state.language.code,
    });
    drawCallTree(callTree, tree);
    drawPredict(state, shown.scene);
    const focused = document.activeElement;
    paintElements(shown.elements);
    listing.show(shown.line);
    // The calls open by the lines they began on, and their callers', as the pseudo-code
    // maps them.
    const { calls } = state.operations;
    const lineOfCall = (c) => (c >= 0 ? calls[c].line : null);
    taught.light(
      shown.line,
      shown.open.map((c) => ({ line: lineOfCall(c), from: lineOfCall(calls[c].parent) })),
      byOps ? shown.scene.state : null,
    );
    // In Large the boxes of the listing, the pseudo-code and the calls open change their
    // heights with the calls open and the note that acts: their lit lines and the
    // innermost call brought back into view (a layout read, which only Large needs); the
    // tree's, below, once the words above it are set.
    if (large) {
      $('stack').scrollTop = $('stack').scrollHeight;
      taught.reveal();
      listing.reveal();
    }
    // A focused button that no longer works hands the focus to the nearest that does.
    if (focused instanceof HTMLButtonElement && focused.disabled) nearestWorking(focused).focus();

    // The picture last, once the words around it are set: where it fills its box (Large),
    // it is made anew when the box has changed its height (the question of Predict shown,
    // a line of words wrapped).
    if (picture && picture.room !== pictureRoom($('bars'))) picture = null;
    const gliding = glideBefore(glide, picture, state, perSecond(state));
    picture ??= makePicture($('bars'), rows[0].values, { ...layoutOf(state.sort, byOps), thin: large });
    drawScene(picture, shown.scene, state.identity ? (shown.scene.ids ?? rows[step].ids) : null);
    glideAfter(glide, gliding);
    soundTones(sound, state, shown.done, perSecond(state));

    worksheet.show();
    // In Large at every position (its box's height changes with the words above it),
    // else where the lit node moved.
    if (large || tree.moved) revealTree(tree, treeParts.box);
    tree.moved = false;
    for (const draw of after) draw(); // the views drawn after the page (the race, the columns)
    keepAddress(shown.link);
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
    act,
    redraw: () => (picture = null),
    reveal: () => (listing.reveal(), taught.reveal(), revealTree(tree, treeParts.box)),
    callTree: () => callTree,
    sound,
    after,
  };
}
