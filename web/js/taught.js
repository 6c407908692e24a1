// taught.js - each sort as it is taught, beside the listing: its pseudo-code (the sort's
// view says it, views.js), with the line of the operation on show lit as in the listing,
// the lines of the calls open marked open, and the notes where the library departs from
// it, the one that acts at this operation marked.
/* global views, words */
/* exported makeTaught */

// A line of code as the views name it: without its comment and its runs of blanks.
const taughtCode = (text) =>
  text
    .replace(/\s*\/\/.*$/, '')
    .replace(/\s+/g, ' ')
    .trim();

// Every sort's pseudo-code, its lines of the file found by their code: each must be in
// the file exactly once, each line of the file lights one pseudo-code line at most, each
// pseudo-code line is lit by some line, and a note is written once; or the page stops.
function mappedTaught(sorts, file) {
  const numbers = new Map(); // code -> line number, or 0 where the file holds it twice
  file.lines.forEach((text, k) => {
    const code = taughtCode(text);
    if (code) numbers.set(code, numbers.has(code) ? 0 : k + 1);
  });
  const notes = new Set();
  const mapped = new Map();
  for (const sort of sorts) {
    const fail = (why) => {
      throw new Error(`the pseudo-code of '${sort.name}' ${why}`);
    };
    const lineOf = (text) => {
      const n = numbers.get(taughtCode(text));
      if (!n) fail(`names a line that ${file.name} holds ${n === 0 ? 'more than once' : 'nowhere'}: ${text}`);
      return n;
    };
    const taught = views[sort.name].taught;
    if (!Array.isArray(taught) || taught.length === 0) fail('has no line');
    const lines = taught.map((line) => {
      const code = (line.code ?? []).map(lineOf);
      const opens = line.opens ? line.opens.map(lineOf) : null;
      if (code.length === 0 && opens === null) fail(`line ${line.words} is lit by no line of ${file.name}`);
      if (line.note) {
        if (notes.has(line.note.words)) fail(`writes the note ${line.note.words} twice`);
        notes.add(line.note.words);
      }
      return {
        words: line.words,
        depth: line.depth,
        code,
        opens,
        note: line.note ? { words: line.note.words, at: line.note.at.map(lineOf) } : null,
      };
    });
    const current = new Map(); // line of the file -> the pseudo-code line it lights
    lines.forEach((line, k) => {
      for (const n of line.code) {
        if (current.has(n)) fail(`lights two lines for line ${n} of ${file.name}`);
        current.set(n, k);
      }
    });
    mapped.set(sort.name, { lines, current });
  }
  return mapped;
}

// The panel: list and notes are the <ol> elements it fills. show(sort) writes a sort's
// pseudo-code in the page's language; light(line, open) lights the pseudo-code line of
// the file's line `line` (or none), marks open the lines of the calls open (each { line,
// from }: the line its call began on, and the line its caller's began on, or null), and
// marks the notes that act.
function makeTaught(list, notesList, sorts, file) {
  const mapped = mappedTaught(sorts, file);
  let on = null; // { lines, current, items, noteItems }
  let lit = { current: -1, open: new Set(), acting: new Set() };

  function show(sort) {
    const { lines, current } = mapped.get(sort.name);
    const noteItems = [];
    const items = lines.map((line) => {
      const li = document.createElement('li');
      li.dataset.depth = String(line.depth);
      li.textContent = words.text(line.words);
      if (line.note) {
        const note = document.createElement('li');
        note.textContent = words.text(line.note.words);
        noteItems.push(note);
        note.value = noteItems.length; // its number kept where the others are not shown (Large)
        const mark = document.createElement('sup');
        mark.className = 'noteMark';
        mark.textContent = String(noteItems.length);
        li.append(' ', mark);
      }
      return li;
    });
    list.replaceChildren(...items);
    notesList.replaceChildren(...noteItems);
    on = { lines, current, items, noteItems };
    lit = { current: -1, open: new Set(), acting: new Set() };
  }

  function light(line, open) {
    const { lines, current, items, noteItems } = on;
    const now = line === null ? -1 : (current.get(line) ?? -1);
    const opened = new Set();
    lines.forEach((l, k) => {
      if (l.opens && open.some((c) => c.line === l.opens[0] && (l.opens.length === 1 || c.from === l.opens[1])))
        opened.add(k);
    });
    // A note acts at the operations of its lines, or, with none named, while its line is lit.
    const acting = new Set();
    let n = 0;
    lines.forEach((l, k) => {
      if (!l.note) return;
      const at = l.note.at.length ? l.note.at.includes(line) : k === now || opened.has(k);
      if (at) acting.add(n);
      n++;
    });
    if (now !== lit.current) {
      if (lit.current >= 0) {
        items[lit.current].classList.remove('current');
        items[lit.current].removeAttribute('aria-current');
      }
      if (now >= 0) {
        items[now].classList.add('current');
        items[now].setAttribute('aria-current', 'true');
      }
    }
    items.forEach((item, k) => {
      if (opened.has(k) !== lit.open.has(k)) item.classList.toggle('open', opened.has(k));
    });
    noteItems.forEach((item, k) => {
      if (acting.has(k) === lit.acting.has(k)) return;
      item.classList.toggle('acting', acting.has(k));
      if (acting.has(k)) item.setAttribute('aria-current', 'true');
      else item.removeAttribute('aria-current');
    });
    lit = { current: now, open: opened, acting };
  }

  // The lit line brought into view where the lines scroll in their own box (Large): a
  // third of the way down, or higher where it would not fit whole.
  function reveal() {
    if (lit.current < 0) return;
    const item = on.items[lit.current];
    const box = list.getBoundingClientRect();
    const r = item.getBoundingClientRect();
    const room = list.clientHeight;
    if (r.top < box.top || r.bottom > box.top + room)
      list.scrollTop += r.top - box.top - Math.max(0, Math.min(room / 3, room - r.height));
  }

  return { show, light, reveal };
}
