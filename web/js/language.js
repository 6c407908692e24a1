// language.js - the page's language: its own words, the languages offered, and a switch
// from one to another that keeps the trace and the step on show.
/* global $, shapes, words:writable, WORDS_NAMED */
/* exported checkWords, makeLanguage, useLanguage, wordPage */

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

// The page's own words in its language: those page.html names by data-words (the
// text) and data-label (the accessible name), the title, the sorts' and the shapes'
// labels; <html lang> follows, so that a screen reader speaks the language. A sort is
// offered by what it is in words: its title and its name say the same in French, and
// are read elsewhere (the worksheet's heading, the address).
function wordPage(tris) {
  document.documentElement.lang = tris.language.replace('_', '-');
  document.title = words.text('pageTitle');
  for (const e of document.querySelectorAll('[data-words]')) e.textContent = words.text(e.dataset.words);
  for (const e of document.querySelectorAll('[data-label]')) e.setAttribute('aria-label', words.text(e.dataset.label));
  for (const label of $('sorts').querySelectorAll('label')) {
    const s = tris.sorts.find((x) => x.name === label.querySelector('input').value);
    label.lastChild.textContent = ` ${s.method}`;
  }
  for (const label of $('codes').querySelectorAll('label')) {
    const c = tris.codes.find((x) => x.name === label.querySelector('input').value);
    label.lastChild.textContent = ` ${c.words}`;
  }
  for (const button of $('shapeButtons').querySelectorAll('button'))
    button.textContent = words.text(shapes[button.dataset.shape].words);
  $('range').textContent = words.text('pageRange', tris.longMin, tris.longMax, tris.maxValues);
}

// Every word, the module's and the page's, in the language of this code from now on.
function useLanguage(tris, code) {
  tris.setLanguage(code);
  words = tris.words;
}

// The choice of language, each by its own name in its own language.
function makeLanguage(tris, state, { render, show }, { setPlaying, guarded }) {
  // Another language: the same trace at the same step (and operation), every word anew,
  // and playing goes on. The trace holds its words by key, so it is not traced again. A
  // message on show was in the language before, and goes.
  function switchLanguage(code) {
    const playing = state.playing;
    setPlaying(false);
    useLanguage(tris, code);
    state.language = { code, kept: true };
    const { trace, step, op, byOps } = state;
    show(trace, step, op);
    state.byOps = byOps;
    state.message = null;
    wordPage(tris);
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
