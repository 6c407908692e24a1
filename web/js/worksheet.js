// worksheet.js - the page on paper: a worksheet of the trace on show, for a class, as
// tris_trace --worksheet prints it. First the rows to fill in: the input as it is, every
// other row's range blank, the step's result left out of its numbers; then, on a page of
// its own, the answer key: the rows as the module traced them, and in brackets the value
// the module marks (the key, the pivot, where it landed), as tris_trace does. Only the
// print style shows it (tris.css); the button prints the page.
/* global $, words */
/* exported makeWorksheet */

// The worksheet's part of the page, in `root`: { show }, which makes it anew for the
// trace of the state when that has changed.
function makeWorksheet(tris, root) {
  let madeFor = null; // the rows it was made for (a new trace, or language, has new rows),
  // and whether Predict was on
  $('printWorksheet').addEventListener('click', () => window.print());

  const cell = (tr, tag, text, className) => {
    const c = document.createElement(tag);
    c.textContent = text;
    if (className) c.className = className;
    tr.append(c);
    return c;
  };

  // The table of the rows: a column per number of a step, then one per index. Blank
  // cells are those a learner fills in; those outside a row's range are left empty on
  // the sheet and pale in the key. Where the sheet asks the ranges too, a step's numbers
  // and all its indexes are blank.
  function table(sort, rows, answered) {
    const n = rows[0].values.length;
    const t = document.createElement('table');
    // Each index's column as wide, in characters, as what the key writes there, brackets
    // and all, and three at least (a sign and two digits), on the sheet too, where it is
    // written in by hand; each number's column two at least. The print style sizes the type so that the table's characters
    // fit the sheet (tris.css).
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
    t.style.setProperty('--chars', String(widths.reduce((a, b) => a + b, labels)));
    t.style.setProperty('--columns', String(sort.heads.length + n));
    const head = t.createTHead().insertRow();
    sort.heads.forEach((h, k) => cell(head, 'th', h, 'number').style.setProperty('--cell', String(numbers[k])));
    widths.forEach((w, k) => cell(head, 'th', String(k), 'at').style.setProperty('--cell', String(w)));
    for (const th of head.cells) th.scope = 'col';
    const body = t.createTBody();
    rows.forEach((row, r) => {
      const tr = body.insertRow();
      const step = r > 0 && r < rows.length - 1;
      const asked = !answered && sort.asksRanges; // every number and every index blank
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
      for (let k = 0; k < n; k++) {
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
  function part({ before = [], heading, under = [] }, sort, rows, answered) {
    const section = document.createElement('section');
    section.className = 'sheet';
    const h = document.createElement('h2');
    h.textContent = heading;
    section.append(...before, h, ...under, table(sort, rows, answered));
    return section;
  }

  // While Predict asks, the key would answer the questions still waiting: the sheet is
  // printed alone, with a line that says why.
  function show(state) {
    const predicting = state.predict.on;
    if (madeFor?.rows === state.rows && madeFor.predicting === predicting) return;
    madeFor = { rows: state.rows, predicting };
    const { sort, rows } = state;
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
          heading: words.text(sort.asksRanges ? 'pageWorksheetFillRanges' : 'pageWorksheetFill', sort.title),
          under: [paragraph(sort.simulated, 'simulated')],
        },
        sort,
        rows,
        false,
      ),
    );
    if (predicting) root.firstChild.append(paragraph(words.text('pageWorksheetNoKey'), 'noKey'));
    else root.append(part({ heading: sort.answers }, sort, rows, true));
  }

  return { show };
}
