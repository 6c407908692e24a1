// language.js - the page's language: its own words, the languages offered, and a switch
// from one to another that keeps the trace and the step on show.
/* global $, shapes, words:writable, WORDS_NAMED */
/* exported checkWords, makeLanguage, pageWords, useLanguage */

// Every entry that the page names (WORDS_NAMED, gathered as the page is assembled) in
// every language's catalogue: a page that would show a word in no language, or fall back
// to English in French, does not start, and says which.
function checkWords(tris) {
  const lacking = tris.lacking(WORDS_NAMED);
  if (lacking.length)
    throw new Error(
      `the catalogues lack entries the page names: ${lacking.map((l) => `'${l.name}' in ${l.language}`).join(', ')}`,
    );
}

// The page's own words in its language, described for paint (paint.js): those page.html
// names by data-words (the text) and data-label (the accessible name), the title, the
// sorts' and the shapes' labels; <html lang> follows, so that a screen reader speaks the
// language. A sort is offered by what it is in words: its title and its name say the
// same in French, and are read elsewhere (the worksheet's heading, the address). Made
// once for each language, from the elements found at the first render.
let wordsOf = { language: null, described: null };
function pageWords(tris) {
  if (wordsOf.language === tris.language) return wordsOf.described;
  const labelOf = (label, table, text) => {
    const entry = table.find((x) => x.name === label.querySelector('input').value);
    return [label.lastChild, { text: ` ${text(entry)}` }];
  };
  const described = [
    [document.documentElement, { attrs: { lang: tris.language.replace('_', '-') } }],
    [document, { props: { title: words.text('pageTitle') } }],
    ...[...document.querySelectorAll('[data-words]')].map((e) => [e, { text: words.text(e.dataset.words) }]),
    ...[...document.querySelectorAll('[data-label]')].map((e) => [
      e,
      { attrs: { 'aria-label': words.text(e.dataset.label) } },
    ]),
    ...[...$('sorts').querySelectorAll('label')].map((label) => labelOf(label, tris.sorts, (s) => s.method)),
    ...[...$('codes').querySelectorAll('label')].map((label) => labelOf(label, tris.codes, (c) => c.words)),
    ...[...$('shapeButtons').querySelectorAll('button')].map((button) => [
      button,
      { text: words.text(shapes[button.dataset.shape].words) },
    ]),
    [$('range'), { text: words.text('pageRange', tris.longMin, tris.longMax, tris.maxValues) }],
  ];
  wordsOf = { language: tris.language, described };
  return described;
}

// Every word, the module's and the page's, in the language of this code from now on.
function useLanguage(tris, code) {
  tris.setLanguage(code);
  words = tris.words;
}

// The choice of language, each by its own name in its own language.
function makeLanguage(tris, state, { render, act }, { setPlaying, guarded }) {
  // Another language: the same trace at the same step (and operation) and its values in
  // the fields, every word anew, and playing goes on. The trace holds its words by key,
  // so it is not traced again.
  function switchLanguage(code) {
    const playing = state.playing;
    setPlaying(false);
    act.speak(code);
    act.show(state.trace, state.step, state.op);
    setPlaying(playing);
    render();
  }

  for (const code of tris.languages) {
    const option = document.createElement('option');
    option.value = code;
    option.lang = code.replace('_', '-');
    tris.setLanguage(code);
    option.textContent = tris.words.text('pageLanguageName');
    $('language').append(option);
  }
  $('language').addEventListener(
    'change',
    guarded(() => switchLanguage($('language').value)),
  );
}
