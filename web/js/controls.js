// controls.js - the page's start: its one state and render (state.js), and the parts
// that change the state, each with its job: stepping and play (stepping.js), the form
// (form.js), the language (language.js), the keys (keys.js), the layout for a projector
// (large.js); then the trace that the address asks for, on show.
/* global $, askedBy, checkOperationLayout, checkViews, checkWords, chooseFromCallTree, chooseFromTree, chooseSound, defaults, languageAsked, makeForm, makeCompare, makeKeys, makeLanguage, makeColumns, makeLarge, makePredict, makeRace, makeRender, makeStepping, newColumns, newState, openModule, operationAsked, operationsOf, stepAsked, traced, TRIS_MODULE, words */

function startPage(tris, files) {
  const state = newState();
  const page = makeRender(tris, files, state);
  const { render, act } = page;
  const stepping = makeStepping(state, page);
  makeLanguage(tris, state, page, stepping);
  makeForm(tris, state, page, stepping);
  makeKeys(stepping);
  chooseFromTree($('tree'), stepping);
  chooseFromCallTree($('callTree'), page.callTree, stepping);
  chooseSound(state, page.sound, page, stepping);
  page.after.push(makeRace(tris, state, page, stepping).draw);
  page.after.push(makeColumns(tris, state, page, stepping).draw);
  const compare = makeCompare(tris, files, state);
  page.after.push(compare.draw);
  makePredict(state, page, stepping, compare);
  makeLarge(state, page, stepping);

  const language = languageAsked(location.search, [...navigator.languages], tris.languages);
  act.speak(language.code, language.kept);
  const asked = askedBy(location.search, tris);
  let { trace, message } = traced(tris, asked.sort, asked.source, asked.code);
  const refused = [...asked.refused];
  if (language.refusedTag !== undefined && language.refusedTag !== null) {
    refused.unshift(tris.refused(language.refusedTag, words.text('pageUnknownLanguage', tris.languages.join(', '))));
  }
  if (message) {
    // Values that cannot be traced give way to the sample, under the sort asked for.
    refused.push(message);
    ({ trace } = traced(tris, asked.sort, { shape: 'sample', ...defaults }, asked.code));
  }
  const { step, why } = stepAsked(asked.step, trace.rows.length - 1, tris);
  if (why) refused.push(why);
  let op = 0;
  act.predict.use(asked.predict);
  if (asked.op !== null || asked.predict) act.choose({ byOps: true });
  if (asked.op !== null) {
    const opAsked = operationAsked(asked.op, operationsOf(trace.rows[step]), tris);
    if (opAsked.why) refused.push(opAsked.why);
    op = opAsked.op;
  }
  act.choose({ large: asked.large });
  act.race.show(asked.race);
  if (asked.columns) act.columns.show({ ...newColumns(), ...asked.columns });
  act.show(trace, step, op);
  act.say(refused.length ? { text: refused.join('\n'), field: null } : null);
  render();
}

// The module, every sort's view and every word the page names, then the page; or why
// the page could not start.
openModule(TRIS_MODULE)
  .then((tris) => {
    checkViews(tris.sorts, tris.routines);
    checkOperationLayout(tris.opLayout);
    checkWords(tris);
    startPage(tris, JSON.parse($('files').textContent));
  })
  .catch((e) => {
    $('message').textContent = `The page could not start: ${e.message ?? e}`;
  });
