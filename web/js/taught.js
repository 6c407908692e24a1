// taught.js - each sort as it is taught, beside the listing: its pseudo-code (the sort's
// view says it, views/<sort>.js), with the line of the operation on show lit as in the listing,
// the lines of the calls open marked open, and the notes where the library departs from
// it, the one that acts at this operation marked.
/* global views, words */
/* exported makeTaught, mappedTaught */

// A line of code as the views name it: without its comment and its runs of blanks.
const taughtCode = (text) =>
  text
    .replace(/\s*\/\/.*$/, '')
    .replace(/\s+/g, ' ')
    .trim();

// Every sort's pseudo-code in every code (each line's `in`, by the code's name), its lines
// of the code's source found by their code: each must be in the file exactly once, or be
// named with its `nth` place among the lines that read the same; each line of the file
// lights one pseudo-code line at most, but where it says `when` the state the operation
// leaves chooses among those that name it; each pseudo-code line is lit by some line,
// but for one that a code names with neither (`{}`), which that code makes no operation
// of; and a note is written once; or the page stops.
function mappedTaught(sorts, codes, files) {
  const mapped = new Map();
  for (const code of codes) {
    const file = files.find((f) => f.name === code.source);
    if (!file) throw new Error(`the page holds no source ${code.source} for the code '${code.name}'`);
    const numbers = new Map(); // code -> its line numbers, in the file's order
    file.lines.forEach((text, k) => {
      const line = taughtCode(text);
      if (line) numbers.set(line, [...(numbers.get(line) ?? []), k + 1]);
    });
    const notes = new Set();
    const ofCode = new Map();
    for (const sort of sorts) {
      const fail = (why) => {
        throw new Error(`the pseudo-code of '${sort.name}' ${why}`);
      };
      const lineOf = (named) => {
        const { text, nth = null } = typeof named === 'string' ? { text: named } : named;
        const all = numbers.get(taughtCode(text)) ?? [];
        if (nth === null && all.length !== 1)
          fail(`names a line that ${file.name} holds ${all.length ? 'more than once' : 'nowhere'}: ${text}`);
        if (nth !== null && !(nth >= 1 && nth <= all.length))
          fail(`names line ${nth} of the lines of ${file.name} that read ${text}, which holds ${all.length}`);
        return all[(nth ?? 1) - 1];
      };
      const taught = views[sort.name].taught;
      if (!Array.isArray(taught) || taught.length === 0) fail('has no line');
      const lines = taught.map((line) => {
        const its = line.in?.[code.name];
        if (!its) fail(`says nothing of line ${line.words} in the code '${code.name}'`);
        const lit = (its.code ?? []).map((named) => ({ line: lineOf(named), when: named.when ?? null }));
        const opens = its.opens ? its.opens.map(lineOf) : null;
        if (lit.length === 0 && opens === null && Object.keys(its).length > 0)
          fail(`line ${line.words} is lit by no line of ${file.name}`);
        if (its.note) {
          if (notes.has(its.note.words)) fail(`writes the note ${its.note.words} twice`);
          notes.add(its.note.words);
        }
        return {
          words: line.words,
          depth: line.depth,
          lit,
          opens,
          note: its.note ? { words: its.note.words, at: its.note.at.map(lineOf) } : null,
        };
      });
      const current = new Map(); // line of the file -> the pseudo-code lines it lights, { k, when }
      lines.forEach((line, k) => {
        for (const { line: n, when } of line.lit) {
          const before = current.get(n) ?? [];
          if (before.length && (when === null || before.some((b) => b.when === null)))
            fail(`lights two lines for line ${n} of ${file.name}`);
          current.set(n, [...before, { k, when }]);
        }
      });
      ofCode.set(sort.name, { lines, current });
    }
    mapped.set(code.name, ofCode);
  }
  return mapped;
}

// The panel: list and notes are the <ol> elements it fills. show(sort, code) writes a
// sort's pseudo-code in the page's language, mapped to the code's source; light(line,
// open, state) lights the pseudo-code line of the file's line `line` (or none), chosen by
// the state the operation left where the line lights more than one, marks open the lines
// of the calls open (each { line, from }: the line its call began on, and the line its
// caller's began on, or null), and marks the notes that act.
function makeTaught(list, notesList, sorts, codes, files) {
  const mapped = mappedTaught(sorts, codes, files);
  let on = null; // { lines, current, items, noteItems }
  let lit = { current: -1, open: new Set(), acting: new Set() };

  function show(sort, code) {
    const { lines, current } = mapped.get(code.name).get(sort.name);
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

  function light(line, open, state) {
    const { lines, current, items, noteItems } = on;
    const lights = line === null ? [] : (current.get(line) ?? []);
    const now = lights.find((l) => l.when === null || (state !== null && l.when(state)))?.k ?? -1;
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
