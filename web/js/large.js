// large.js - Large: the page laid out for a classroom's projector (tris.css, html.large):
// at 1024 x 768 the picture, the operation, the calls open, the pseudo-code and the lit
// line of the listing on one screen, and no text under 18 px. The picture is made anew,
// with its labels at that size (thinned where they do not fit), and the lit line brought
// into view in the listing's box, which has changed its size.
/* global $ */
/* exported makeLarge */

function makeLarge(state, { render, act, redraw, reveal }, { guarded }) {
  const choice = $('large');
  choice.addEventListener(
    'change',
    guarded(() => {
      act.choose({ large: choice.checked });
      redraw();
      render();
      reveal();
    }),
  );
  // There the picture fills the box the layout gives it: whatever changes the box's height
  // (Predict's question shown or answered, a line of words wrapped), the render makes the
  // picture anew at the new height.
  new ResizeObserver(
    guarded(() => {
      if (state.large) render();
    }),
  ).observe($('bars'));
}
