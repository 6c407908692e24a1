// race.js - the sorts side by side on the values on show, each traced by the module,
// kept in step by comparisons, element moves or operations: at race position k each
// contender is drawn after the last of its operations that leaves it within k of the unit
// (its k-th comparison made, say), with its picture and its counts; a sort that has
// finished stays sorted. The race is part of the page's state (state.race, changed by
// act.race in state.js) and of its address (race=comparisons&raceAt=k, and raceOf=rapide
// for one sort in each of its codes, as taught and as the library runs it).
/* global $, drawScene, layoutOf, makePicture, makePlay, operationSceneOf, perSecond, raceUnits, sceneOf, traced, words */
/* exported makeRace */

// The operations made by each position of a trace, in the race's unit: comparisons and
// moves as the page counts them (state.js), operations one by one.
const madeIn = (trace, by) => (by === 'operations' ? null : trace.soFar[by]);

// The most operations of a trace whose count in the unit is at most `at`.
function operationsWithin(trace, by, at) {
  const count = trace.operations.count;
  const made = madeIn(trace, by);
  if (made === null) return Math.min(at, count);
  let low = 0;
  let high = count;
  while (low < high) {
    const mid = Math.ceil((low + high) / 2);
    if (made[mid] <= at) low = mid;
    else high = mid - 1;
  }
  return low;
}

// A trace's scene once `done` operations are made: the input, the sorted array, or an
// operation of the step that made it.
function sceneAfter(trace, done) {
  const { sort, rows, operations } = trace;
  const last = rows.length - 1;
  if (done === 0) return sceneOf(sort, rows, 0);
  if (done === operations.count) return sceneOf(sort, rows, last);
  const step = rows.findIndex((row, r) => r > 0 && r < last && row.firstOp < done && done <= row.endOp);
  return operationSceneOf(sort, rows, operations, step, done - rows[step].firstOp);
}

// Who races: every sort in the library's code, or one sort (state.race.of, its name) in
// each of its codes; each { sort, code (null for the library's), title }.
function contenders(tris, of) {
  if (of === null) return tris.sorts.map((sort) => ({ sort, code: null, title: sort.method }));
  const raced = tris.sorts.find((s) => s.name === of);
  return tris.codes.map((code) => ({ sort: raced, code, title: words.text('pageRaceLane', raced.method, code.words) }));
}

// The race, drawn after the page at every render: { draw }.
function makeRace(tris, state, { render, act }, { guarded }) {
  let traces = null; // each contender's trace of the values on show, made once for them
  let of = null; // the rows and the contenders they were made for
  let pictures = [];
  let lanes = [];
  const laneOf = (contender) => {
    const lane = document.createElement('figure');
    lane.className = 'lane';
    const title = document.createElement('figcaption');
    const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    svg.setAttribute('role', 'img');
    svg.classList.add('raceBars');
    const counts = document.createElement('p');
    counts.className = 'raceCounts';
    lane.append(title, svg, counts);
    lane.dataset.sort = contender.sort.name;
    if (contender.code) lane.dataset.code = contender.code.name;
    return { lane, title, svg, counts };
  };

  // The traces of the values on show, each read from its own in the module; the lanes
  // made anew for other contenders.
  function tracesNow() {
    if (of?.rows === state.rows && of.who === state.race.of) return traces;
    const who = contenders(tris, state.race.of);
    traces = who.map(({ sort, code }) => traced(tris, sort, { values: state.entries }, code ?? state.code).trace);
    if (of?.who !== state.race.of || lanes.length === 0) {
      lanes = who.map(laneOf);
      $('raceLanes').replaceChildren(...lanes.map((l) => l.lane));
    }
    of = { rows: state.rows, who: state.race.of };
    pictures = [];
    return traces;
  }
  const total = (by) => Math.max(...tracesNow().map((t) => (madeIn(t, by) ?? [t.operations.count]).at(-1)));

  function draw() {
    if (state.race === null) {
      play.stop();
      return;
    }
    const { by } = state.race;
    const end = total(by);
    const at = Math.min(state.race.at, end);
    const who = contenders(tris, state.race.of);
    tracesNow().forEach((trace, k) => {
      const lane = lanes[k];
      const done = operationsWithin(trace, by, at);
      lane.title.textContent = who[k].title;
      lane.svg.setAttribute('aria-label', words.text('pageRaceBars', who[k].title));
      // A picture is laid out at its lane's width: made anew where the lane has another.
      const width = lane.svg.clientWidth;
      if (pictures[k]?.width !== width) {
        const layout = { ...layoutOf(trace.sort, true), thin: true };
        pictures[k] = { width, picture: makePicture(lane.svg, trace.rows[0].values, layout) };
      }
      drawScene(pictures[k].picture, sceneAfter(trace, done), null);
      const { comparisons, moves } = trace.soFar;
      lane.counts.textContent = words.text(
        done === trace.operations.count ? 'pageRaceFinished' : 'pageRaceRunning',
        comparisons[done],
        trace.operations.counts.comparisons,
        moves[done],
        trace.operations.counts.moves,
      );
    });
    for (const radio of document.querySelectorAll('input[name=raceBy]')) radio.checked = radio.value === by;
    const choices = $('raceOf').options;
    choices[0].textContent = words.text('pageRaceSorts');
    tris.sorts.forEach((sort, k) => {
      choices[k + 1].textContent = words.text('pageRaceCodes', sort.method, tris.codes.map((c) => c.words).join(' / '));
    });
    $('raceOf').value = state.race.of ?? '';
    $('racePosition').textContent = words.text('pageRacePosition', words.text(raceUnits[by]), at, end);
    $('raceStart').disabled = $('raceBack').disabled = at === 0;
    $('raceForward').disabled = at === end;
    $('racePlay').textContent = words.text(play.playing() ? 'pagePause' : 'pagePlay');
  }

  // Play: a tick every 50 ms, as many units as the speed slider's operations a second.
  const play = makePlay(
    { next: (frame) => setTimeout(frame, 50), cancel: clearTimeout },
    {
      move() {
        const end = total(state.race.by);
        const units = Math.max(1, Math.round(perSecond({ ...state, byOps: true }) / 20));
        act.race.moveTo(Math.min(end, state.race.at + units));
        return state.race.at < end;
      },
      atEnd: () => state.race.at >= total(state.race.by),
      toStart: () => act.race.moveTo(0),
      paint: render,
    },
    guarded,
  );
  const moveTo = (at) => {
    play.stop();
    act.race.moveTo(at);
    render();
  };

  $('raceOn').addEventListener(
    'change',
    guarded(() => {
      act.race.show($('raceOn').checked ? { by: 'comparisons', at: 0, of: null } : null);
      render();
    }),
  );
  for (const radio of document.querySelectorAll('input[name=raceBy]')) {
    radio.addEventListener(
      'change',
      guarded(() => {
        play.stop();
        act.race.by(radio.value);
        render();
      }),
    );
  }
  // Every sort, or one sort in each of its codes: an option for each, from the table.
  $('raceOf').replaceChildren(
    ...['', ...tris.sorts.map((sort) => sort.name)].map((value) => {
      const option = document.createElement('option');
      option.value = value;
      return option;
    }),
  );
  $('raceOf').addEventListener(
    'change',
    guarded(() => {
      play.stop();
      act.race.of($('raceOf').value || null);
      render();
    }),
  );
  $('raceStart').addEventListener(
    'click',
    guarded(() => moveTo(0)),
  );
  $('raceBack').addEventListener(
    'click',
    guarded(() => moveTo(Math.min(state.race.at, total(state.race.by)) - 1)),
  );
  $('raceForward').addEventListener(
    'click',
    guarded(() => moveTo(Math.min(state.race.at + 1, total(state.race.by)))),
  );
  $('racePlay').addEventListener('click', guarded(play.toggle));
  // The lanes' width changes with the window's, and with what is beside them.
  new ResizeObserver(
    guarded(() => {
      if (state.race !== null && pictures.some((p, k) => p?.width !== lanes[k].svg.clientWidth)) render();
    }),
  ).observe($('raceLanes'));
  return { draw };
}
