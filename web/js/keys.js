// keys.js - the keys that step the trace: Space, Left, Right, Page Up, Page Down, Home
// and End, but not where the focus has a use of its own for the key: a field edits with
// them, the speed and the sorts move with the arrows, the source listing scrolls, a
// button, a link or a checkbox is pressed by Space; Predict's chooser moves with the
// arrows. Left and Right move one step, or one operation in operation steps; Page Up and
// Page Down one call.
/* exported makeKeys */

function ownsKey(target, key) {
  if (!(target instanceof Element)) return false;
  // A checkbox takes Space alone: the arrows go on stepping from it.
  if (target.closest('input:not([type=checkbox]), select, textarea, pre, [role=spinbutton]')) return true;
  return key === ' ' && target.closest('button, a[href], input[type=checkbox]') !== null;
}

function makeKeys({ togglePlay, back, forward, previousCall, nextCall, byHand, lastStep, guarded }) {
  const steppingKeys = {
    ' ': togglePlay,
    ArrowLeft: back,
    ArrowRight: forward,
    PageUp: previousCall,
    PageDown: nextCall,
    Home: () => byHand(0),
    End: () => byHand(lastStep()),
  };
  document.addEventListener(
    'keydown',
    guarded((e) => {
      if (e.altKey || e.ctrlKey || e.metaKey || !steppingKeys[e.key] || ownsKey(e.target, e.key)) return;
      e.preventDefault();
      steppingKeys[e.key]();
    }),
  );
}
