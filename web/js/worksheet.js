// worksheet.js - the page on paper: a worksheet of the trace on show, for a class, as
// tris_trace --worksheet prints it. First the rows to fill in: the input as it is, every
// other row's range blank, the step's result left out of its numbers; then, on a page of
// its own, the answer key: the rows as the module traced them, and in brackets the value
// the module marks (the key, the pivot, where it landed), as tris_trace does. Only the
// print style shows it (tris.css); the button prints the page.
/* global $, words */
/* exported makeWorksheet */

// The worksheet's part of the page, in `root`: { show }, which makes it anew for the
// trace of the state when that has changed. Where the sheet would ask the calls' ranges,
// a choice gives them instead (state.givenRanges), for an easier exercise.
function makeWorksheet(tris, root, state, act, render) {
  let madeFor = null; // the rows, code and language it was made for, whether Predict was
  // on, and whether it asked the ranges
  $('printWorksheet').addEventListener('click', () => window.print());
  $('givenRanges').addEventListener('change', () => {
    act.choose({ givenRanges: $('givenRanges').checked });
    render();
  });

  const cell = (tr, tag, text, className) => {
    const c = document.createElement(tag);
    c.textContent = text;
    if (className) c.className = className;
    tr.append(c);
    return c;
  };

  // The print style's measures (tris.css): the sheet's width within its margins, in mm,
  // and the least type, in pt, below which a table is cut into parts.
  const measure = (name) => Number(getComputedStyle(root).getPropertyValue(name));

  // The tables of the rows: a column per number of a step, then one per index. Blank
  // cells are those a learner fills in; those outside a row's range are left empty on
  // the sheet and pale in the key. Where the sheet asks the ranges too, a step's numbers
  // and all its indexes are blank. One table, or where its type would be smaller than
  // the least, the fewest tables that fit, each a run of indexes under the same labels,
  // as even as can be, by the module's rule (worksheetRuns), as tris_trace cuts its own.
  function tables(sort, rows, answered, asksRanges) {
    const n = rows[0].values.length;
    // Each index's column as wide, in characters, as what the key writes there, brackets
    // and all, and three at least (a sign and two digits), on the sheet too, where it is
    // written in by hand; each number's column two at least. The print style sizes the
    // type so that a table's characters fit the sheet.
    const widest = (texts) => Math.max(...texts.map((text) => String(text).length));
    const widths = rows[0].values.map((_, k) =>
      widest(['-99', k, ...rows.map((row) => `${row.values[k]}${row.marked === k ? '[]' : ''}`)]),
    );
    const numbers = sort.heads.map((h, k) =>
      widest(['99', h, ...rows.map((row) => row.numbers[sort.columns[k]] ?? '')]),
    );
    const labels = Math.max(
      numbers.reduce((a, b) => a + b, 0),
      widest([words.text('rowInput'), words.text('rowSorted')]),
    );
    const sum = (from, to) => widths.slice(from, to).reduce((a, b) => a + b, labels);
    // A monospace character is 0.6 em, a point 0.3528 mm; each cell pads 1.4 mm.
    const fits = (from, to) =>
      sum(from, to) * 0.62 * measure('--least-type') * 0.3528 + (sort.heads.length + to - from) * 1.4 <=
      measure('--sheet-width');
    let starts = tris.worksheetRuns(n, 1);
    for (let parts = 2; parts <= n && starts.slice(1).some((to, p) => !fits(starts[p], to)); parts++) {
      starts = tris.worksheetRuns(n, parts);
    }
    return starts
      .slice(1)
      .map((to, p) =>
        table(sort, rows, answered, { from: starts[p], to, widths, numbers, chars: sum(starts[p], to), asksRanges }),
      );
  }

  function table(sort, rows, answered, { from, to, widths, numbers, chars, asksRanges }) {
    const t = document.createElement('table');
    t.style.setProperty('--chars', String(chars));
    t.style.setProperty('--columns', String(sort.heads.length + to - from));
    const head = t.createTHead().insertRow();
    sort.heads.forEach((h, k) => cell(head, 'th', h, 'number').style.setProperty('--cell', String(numbers[k])));
    for (let k = from; k < to; k++) cell(head, 'th', String(k), 'at').style.setProperty('--cell', String(widths[k]));
    for (const th of head.cells) th.scope = 'col';
    const body = t.createTBody();
    rows.forEach((row, r) => {
      const tr = body.insertRow();
      const step = r > 0 && r < rows.length - 1;
      const asked = !answered && asksRanges; // every number and every index blank
      if (step) {
        sort.columns.forEach((c, k) =>
          (k === sort.result || asked) && !answered
            ? cell(tr, 'td', '', 'number blank')
            : cell(tr, 'td', String(row.numbers[c]), 'number'),
        );
      } else {
        const label = cell(tr, 'th', words.text(r === 0 ? 'rowInput' : 'rowSorted'), 'end');
        label.scope = 'row';
        label.colSpan = sort.heads.length;
      }
      const mark = answered ? row.marked : -1;
      for (let k = from; k < to; k++) {
        const inRange = k >= row.first && k < row.size;
        if (r === 0 || answered) {
          const marked = mark === k;
          const value = String(row.values[k]);
          cell(tr, 'td', marked ? `[${value}]` : value, `${inRange ? 'inside' : 'outside'}${marked ? ' landed' : ''}`);
        } else {
          cell(tr, 'td', '', asked ? 'asked blank' : inRange ? 'inside blank' : 'outside');
        }
      }
    });
    return t;
  }

  const paragraph = (text, className) => {
    const p = document.createElement('p');
    p.textContent = text;
    p.className = className;
    return p;
  };

  // A part of the sheet: what comes before its heading, the heading, what comes under
  // it, then the table.
  function part({ before = [], heading, under = [] }, sort, rows, answered, asksRanges = false) {
    const section = document.createElement('section');
    section.className = 'sheet';
    const h = document.createElement('h2');
    h.textContent = heading;
    section.append(...before, h, ...under, ...tables(sort, rows, answered, asksRanges));
    return section;
  }

  // While Predict asks, the key would answer the questions still waiting: the sheet is
  // printed alone, with a line that says why.
  function show() {
    const predicting = state.predict.on;
    const { sort, rows, givenRanges } = state;
    const sheet = sort.sheet[state.code.name]; // its words in the code on show
    const asksRanges = sort.asksRanges && !givenRanges;
    const language = tris.language;
    const same = madeFor?.rows === rows && madeFor.code === state.code && madeFor.language === language;
    if (same && madeFor.predicting === predicting && madeFor.asksRanges === asksRanges) return;
    madeFor = { rows, code: state.code, language, predicting, asksRanges };
    const n = rows[0].values.length;
    const about = predicting ? 'pageWorksheetAboutPredict' : 'pageWorksheetAbout';
    $('worksheetAbout').textContent = words.text(about, tris.maxWorksheetValues);
    if (n > tris.maxWorksheetValues) {
      const p = document.createElement('p');
      p.textContent = words.text('pageWorksheetTooMany', tris.maxWorksheetValues, n);
      root.replaceChildren(p);
      return;
    }
    root.replaceChildren(
      // The sheet: a line for the learner's name and the date, and what is simulated.
      part(
        {
          before: [paragraph(words.text('worksheetName').trim(), 'name')],
          heading: words.text(asksRanges ? 'pageWorksheetFillRanges' : 'pageWorksheetFill', sheet.title),
          under: [paragraph(sheet.simulated, 'simulated')],
        },
        sort,
        rows,
        false,
        asksRanges,
      ),
    );
    if (predicting) root.firstChild.append(paragraph(words.text('pageWorksheetNoKey'), 'noKey'));
    else root.append(part({ heading: sheet.answers }, sort, rows, true));
  }

  return { show };
}
