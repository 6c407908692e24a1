// stepping.js - stepping through the trace and playing it: by call or by operation, by
// hand or a tick at a time, each change an action on the state, then rendered; and the
// play of a view of its own (the race, the whole run in columns).
/* global $, focusQuestion, operationsOf, perSecond, questionAt */
/* exported makePlay, makeStepping */

// The stepping of the page whose state and render these are: { setPlaying, togglePlay,
// byHand, forward, back, nextCall, previousCall, stepBy, lastStep, guarded }.
function makeStepping(state, { render, act, redraw }) {
  let timer = null;
  const lastStep = () => state.rows.length - 1;
  const opsIn = (step) => operationsOf(state.rows[step]);

  // In operation steps, the position after (step, op): the next operation, or the
  // beginning of the next step; before it, the one before or the end of the step before.
  const after = ({ step, op }) =>
    op < opsIn(step) ? { step, op: op + 1 } : step < lastStep() ? { step: step + 1, op: 0 } : { step, op };
  const beforeOf = ({ step, op }) =>
    op > 0 ? { step, op: op - 1 } : step > 0 ? { step: step - 1, op: opsIn(step - 1) } : { step, op };
  const moveTo = ({ step, op }) => act.moveTo(step, op);

  // Play moves one step (or operation) a tick; at many operations a second a tick makes
  // several, since a browser runs timers no closer than some milliseconds apart.
  function setPlaying(on) {
    clearTimeout(timer);
    const interval = Math.max(1000 / perSecond(state), 20);
    timer = on ? setTimeout(() => tick(Math.max(1, Math.round((perSecond(state) * interval) / 1000))), interval) : null;
    act.play(on);
  }

  function tick(count) {
    let more = true;
    for (let k = 0; k < count && more; k++) {
      // Play waits for the answer to a question of Predict.
      if (questionAt(state)) {
        more = false;
        break;
      }
      if (state.byOps) {
        // Playing counts operations: a step's beginning, where none is made yet, is passed,
        // unless a question waits there.
        moveTo(after(state));
        if (state.op === 0 && opsIn(state.step) > 0 && !questionAt(state)) moveTo(after(state));
        // The end of a call that made operations: play stops there when asked to.
        const ended = state.op === opsIn(state.step) && state.op > 0 && state.stopAtCall;
        more = state.step < lastStep() && !ended;
      } else {
        act.moveTo(Math.min(state.step + 1, lastStep()));
        more = state.step < lastStep();
      }
    }
    setPlaying(more);
    render();
  }

  function togglePlay() {
    if (!state.playing && state.step === lastStep()) act.moveTo(0);
    setPlaying(!state.playing);
    render();
  }

  // Stepping by hand pauses. Going to a step shows it whole (in operation steps, its
  // beginning) unless an operation is named.
  function byHand(step, op = 0) {
    setPlaying(false);
    const at = Math.max(0, Math.min(step, lastStep()));
    act.moveTo(at, state.byOps ? Math.max(0, Math.min(op, opsIn(at))) : 0);
    render();
  }
  // Step forward waits for the answer to a question of Predict, and takes the focus to it.
  function forward() {
    if (questionAt(state)) {
      setPlaying(false);
      render();
      focusQuestion(state);
    } else if (state.byOps) byHand(after(state).step, after(state).op);
    else byHand(state.step + 1);
  }
  const back = () => (state.byOps ? byHand(beforeOf(state).step, beforeOf(state).op) : byHand(state.step - 1));
  const nextCall = () => byHand(state.step + 1);
  const previousCall = () => byHand(state.step - 1);

  // Calls or operations: a step stays on show, whole (its last operation made).
  function stepBy(byOps) {
    setPlaying(false);
    act.choose({ byOps });
    act.moveTo(state.step, byOps ? opsIn(state.step) : 0);
    redraw();
    render();
  }

  // A handler's failure stops play and is said on the page, written there at once: the
  // render may be what failed.
  const guarded = (f) => (event) => {
    try {
      f(event);
    } catch (e) {
      setPlaying(false);
      $('message').textContent = String(e);
    }
  };

  // The stepping buttons, the choices of step and play's speed.
  $('first').addEventListener(
    'click',
    guarded(() => byHand(0)),
  );
  $('back').addEventListener('click', guarded(back));
  $('forward').addEventListener('click', guarded(forward));
  $('last').addEventListener(
    'click',
    guarded(() => byHand(lastStep())),
  );
  $('prevCall').addEventListener('click', guarded(previousCall));
  $('nextCall').addEventListener('click', guarded(nextCall));
  $('play').addEventListener('click', guarded(togglePlay));
  $('byCalls').addEventListener(
    'change',
    guarded(() => stepBy(false)),
  );
  $('byOps').addEventListener(
    'change',
    guarded(() => stepBy(true)),
  );
  $('stopAtCall').addEventListener(
    'change',
    guarded(() => {
      act.choose({ stopAtCall: $('stopAtCall').checked });
      render();
    }),
  );
  // A new speed acts at once, also while playing.
  $('speed').addEventListener(
    'input',
    guarded(() => {
      act.choose({ speed: Number($('speed').value) });
      if (state.playing) setPlaying(true);
      render();
    }),
  );

  return { setPlaying, togglePlay, byHand, forward, back, nextCall, previousCall, lastStep, stepBy, guarded };
}

// The play of a view of its own, beside the page's: { toggle, stop, playing }. Each frame
// the clock gives (clock.next(frame) asks for one, clock.cancel forgets it) moves the
// view on: move(time, first) says whether there is more to play, first for the frame
// that starts a play; then the view is painted. Play at the end starts from the start.
function makePlay(clock, { move, atEnd, toStart, paint }, guarded) {
  let pending = null;
  let first = false;
  const frame = guarded((time) => {
    const more = move(time, first);
    first = false;
    pending = more ? clock.next(frame) : null;
    paint();
  });
  function stop() {
    if (pending !== null) clock.cancel(pending);
    pending = null;
  }
  function toggle() {
    if (pending !== null) stop();
    else {
      if (atEnd()) toStart();
      first = true;
      pending = clock.next(frame);
    }
    paint();
  }
  return { toggle, stop, playing: () => pending !== null };
}
