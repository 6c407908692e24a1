// race.js - the sorts side by side on the values on show, each traced by the module,
// kept in step by comparisons, element moves or operations: at race position k each
// sort is drawn after the last of its operations that leaves it within k of the unit
// (its k-th comparison made, say), with its picture and its counts; a sort that has
// finished stays sorted. The race is part of the page's state (state.race) and of its
// address (race=comparisons&raceAt=k).
/* global $, drawScene, layoutOf, makePicture, operationSceneOf, perSecond, raceUnits, sceneOf, traced, words */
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

// The race, drawn after the page at every render: { draw }.
function makeRace(tris, state, { render }, { guarded }) {
  let traces = null; // each sort's trace of the values on show, made once for them
  let of = null;
  let pictures = [];
  let timer = null;
  const lanes = tris.sorts.map((sort) => {
    const lane = document.createElement('figure');
    lane.className = 'lane';
    const title = document.createElement('figcaption');
    const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    svg.setAttribute('role', 'img');
    svg.classList.add('raceBars');
    const counts = document.createElement('p');
    counts.className = 'raceCounts';
    lane.append(title, svg, counts);
    lane.dataset.sort = sort.name;
    return { lane, title, svg, counts };
  });
  $('raceLanes').replaceChildren(...lanes.map((l) => l.lane));

  // The traces of the values on show; the module is then left with the page's own.
  function tracesNow() {
    if (of === state.rows) return traces;
    traces = tris.sorts.map((sort) => traced(tris, sort, { values: state.entries }, state.code).trace);
    traced(tris, state.sort, { values: state.entries }, state.code);
    of = state.rows;
    pictures = [];
    return traces;
  }
  const total = (by) => Math.max(...tracesNow().map((t) => (madeIn(t, by) ?? [t.operations.count]).at(-1)));

  function draw() {
    $('race').hidden = state.race === null;
    $('raceOn').checked = state.race !== null;
    if (state.race === null) {
      stop();
      return;
    }
    const { by } = state.race;
    const end = total(by);
    const at = Math.min(state.race.at, end);
    tracesNow().forEach((trace, k) => {
      const lane = lanes[k];
      const done = operationsWithin(trace, by, at);
      lane.title.textContent = trace.sort.method;
      lane.svg.setAttribute('aria-label', words.text('pageRaceBars', trace.sort.method));
      pictures[k] ??= makePicture(lane.svg, trace.rows[0].values, { ...layoutOf(trace.sort, true), thin: true });
      drawScene(pictures[k], sceneAfter(trace, done), null);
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
    $('racePosition').textContent = words.text('pageRacePosition', words.text(raceUnits[by]), at, end);
    $('raceStart').disabled = $('raceBack').disabled = at === 0;
    $('raceForward').disabled = at === end;
    $('racePlay').textContent = words.text(timer === null ? 'pagePlay' : 'pagePause');
  }

  // Play: a tick every 50 ms, as many units as the speed slider's operations a second.
  function stop() {
    clearTimeout(timer);
    timer = null;
  }
  function tick() {
    const end = total(state.race.by);
    const units = Math.max(1, Math.round(perSecond({ byOps: true }) / 20));
    state.race.at = Math.min(end, state.race.at + units);
    timer = state.race.at < end ? setTimeout(guarded(tick), 50) : null;
    render();
  }
  const moveTo = (at) => {
    stop();
    state.race.at = Math.max(0, at);
    render();
  };

  $('raceOn').addEventListener(
    'change',
    guarded(() => {
      state.race = $('raceOn').checked ? { by: 'comparisons', at: 0 } : null;
      render();
    }),
  );
  for (const radio of document.querySelectorAll('input[name=raceBy]')) {
    radio.addEventListener(
      'change',
      guarded(() => {
        stop();
        state.race = { by: radio.value, at: 0 };
        render();
      }),
    );
  }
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
  $('racePlay').addEventListener(
    'click',
    guarded(() => {
      if (timer !== null) {
        stop();
        render();
        return;
      }
      if (state.race.at >= total(state.race.by)) state.race.at = 0;
      timer = setTimeout(guarded(tick), 50);
      render();
    }),
  );
  return { draw };
}
