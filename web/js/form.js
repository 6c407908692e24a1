// form.js - the form: the values typed or filled with a shape, the sort chosen, colour
// by identity; each traces anew (or says why not) and renders. The fields' text is read
// when the learner asks for it; the render puts a trace's own back there (state.fields).
/* global $, countOrWhy, defaults, entriesOf, maxSeed, seedOrWhy, shapes, traced */
/* exported makeForm */

function makeForm(tris, state, { render, act, redraw }, { setPlaying, guarded }) {
  const chosenSort = () =>
    tris.sorts.find((s) => s.name === document.querySelector('input[name=sort]:checked')?.value) ?? state.sort;

  // Traces a source by a control, in the code on show unless told: a good trace clears
  // the message, a refusal keeps the trace on show and says why, about its field.
  function retrace(sort, source, field, code = state.code) {
    setPlaying(false);
    const { trace, message } = traced(tris, sort, source, code);
    if (trace) act.show(trace, 0);
    act.say(message ? { text: message, field } : null);
    render();
  }

  // What the Values field holds: the trace's own source while it shows the trace's
  // values (so that a shape stays a shape), or the values typed.
  function fieldSource() {
    const entries = entriesOf(tris, $('values').value);
    return entries.join(' ') === state.entries.join(' ') ? state.source : { values: entries };
  }

  // Fills the field with a shape, of the Count and the Seed in their fields; random
  // draws a new seed when its button is pressed.
  function fill(shape, freshSeed) {
    const count = shape === 'sample' ? defaults.count : countOrWhy($('count').value, tris);
    const seed = freshSeed ? Math.floor(Math.random() * maxSeed) : seedOrWhy($('seed').value, tris);
    for (const [value, field] of [
      [count, 'count'],
      [seed, 'seed'],
    ]) {
      if (typeof value === 'string') {
        act.say({ text: value, field });
        render();
        return;
      }
    }
    retrace(chosenSort(), { shape, count, seed }, null);
  }

  // Enter in Count or Seed fills with the shape on show (random for the sample or typed values).
  const shapeOnShow = () => (state.source.shape && state.source.shape !== 'sample' ? state.source.shape : 'random');

  for (const s of tris.sorts) {
    const label = document.createElement('label');
    const radio = document.createElement('input');
    radio.type = 'radio';
    radio.name = 'sort';
    radio.value = s.name;
    label.append(radio, '');
    $('sorts').append(label);
    radio.addEventListener(
      'change',
      guarded(() => retrace(s, fieldSource(), 'values')),
    );
  }
  // The code the sorts run in: as taught, or as the library runs it; the same values at
  // the same sort, from the start.
  for (const c of tris.codes) {
    const label = document.createElement('label');
    const radio = document.createElement('input');
    radio.type = 'radio';
    radio.name = 'code';
    radio.value = c.name;
    label.append(radio, '');
    $('codes').append(label);
    radio.addEventListener(
      'change',
      guarded(() => retrace(state.sort, fieldSource(), 'values', c)),
    );
  }
  for (const name of Object.keys(shapes)) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.shape = name;
    $('shapeButtons').append(button);
    button.addEventListener(
      'click',
      guarded(() => fill(name, name === 'random')),
    );
  }

  $('input').addEventListener(
    'submit',
    guarded((e) => {
      e.preventDefault();
      retrace(chosenSort(), fieldSource(), 'values');
    }),
  );
  for (const id of ['count', 'seed']) {
    $(id).addEventListener(
      'keydown',
      guarded((e) => {
        if (e.key !== 'Enter') return;
        e.preventDefault();
        fill(shapeOnShow(), false);
      }),
    );
  }
  $('identity').addEventListener(
    'change',
    guarded(() => {
      act.choose({ identity: $('identity').checked });
      render();
    }),
  );
  window.addEventListener(
    'resize',
    guarded(() => {
      redraw(); // made again at the new width
      render();
    }),
  );
}
