// worksheet.test.mjs - the page on paper: under print media it is the worksheet of the
// trace on show and nothing else, its rows to fill in on one page and the answer key on
// the next, on A4 and on Letter, in English and in French; the key is the native
// tris_trace's rows, the blanks their ranges, the brackets where the native worksheet
// puts them.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import { catalogue, code, drawn, launch, numbersOf, openPage, oracle, said } from './helpers.mjs';
import { open, sorts, string } from './module.mjs';

const module = await open();
// A sort's title as the worksheet heads it, in a language: under the taught code, with
// the code's words, as tris_trace writes it ("Tri Rapide, as taught").
const titleOf = (sort, words) => {
  const title = string(module, module.tris_sort_title(sort.index));
  return code === 'taught' ? said(words, 'titleInCode', [title, said(words, 'codeTaught')]) : title;
};

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// The native worksheet, in a language: the answer key's heading, its column heads (the
// step's numbers' heads, without "->" and the indexes), and each row's value in brackets.
function nativeWorksheet(sort, values, language, options = []) {
  const env = { ...process.env, LC_ALL: '', LC_MESSAGES: '', LANG: '', LANGUAGE: language };
  const run = spawnSync(process.env.TRIS_TRACE, ['--worksheet', ...options, sort, ...values.map(String)], {
    encoding: 'utf8',
    env,
  });
  if (run.status !== 0) throw new Error(`tris_trace --worksheet failed: ${run.stderr}`);
  const pages = run.stdout.split('\f\n');
  assert.equal(pages.length, 2, 'the native worksheet is a sheet and a key');
  // A table wider than 80 columns comes in parts, a blank line between two, each with
  // its heads and every row.
  const [heading, ...table] = pages[1].trimEnd().split('\n');
  const parts = table
    .join('\n')
    .split('\n\n')
    .map((part) => part.split('\n'));
  const bracketed = parts[0].slice(1).map(() => null);
  for (const [, ...rows] of parts) {
    rows.forEach((line, r) => (bracketed[r] ??= /\[(-?\d+)\]/.exec(line)?.[1] ?? null));
  }
  // Above the sheet's table: the line for a name and the date, what is simulated, and what
  // to do, in the catalogue's words.
  const words = catalogue(language);
  const fill = ['worksheetFill', 'worksheetFillRanges']
    .map((entry) => said(words, entry))
    .find((f) => pages[0].includes(f));
  const [name] = pages[0].split('\n');
  return {
    name,
    simulated: pages[0].slice(name.length + 1, pages[0].indexOf(fill)),
    asksRanges: fill === said(words, 'worksheetFillRanges'),
    heading,
    heads: parts[0][0]
      .trim()
      .split(/ +/)
      .filter((w) => w !== '->' && !/^\d+$/.test(w)),
    bracketed,
  };
}

// The printed worksheet as it reads: each part's heading, its heads, and its rows, each
// with its first cells (the label or the step's numbers) and its cells by index.
const readPrinted = () =>
  [...document.querySelectorAll('#worksheet .sheet')].map((section) => {
    const cells = (tr, selector) => [...tr.querySelectorAll(selector)];
    const table = section.querySelector('table');
    return {
      paragraphs: [...section.querySelectorAll('p')].map((p) => p.textContent),
      heading: section.querySelector('h2').textContent,
      heads: cells(table.tHead.rows[0], 'th.number').map((c) => c.textContent),
      indexes: cells(table.tHead.rows[0], 'th.at').map((c) => c.textContent),
      rows: [...table.tBodies[0].rows].map((tr) => ({
        label: tr.querySelector('th')?.textContent ?? null,
        numbers: cells(tr, 'td.number').map((c) => ({ text: c.textContent, blank: c.classList.contains('blank') })),
        cells: cells(tr, 'td.inside, td.outside, td.asked').map((c) => ({
          text: c.textContent,
          outside: c.classList.contains('outside'),
          blank: c.classList.contains('blank'),
        })),
      })),
    };
  });

// Under print media: no control of the page is seen, and the worksheet's two tables are;
// the second begins a page, and neither may be cut across two.
async function printedLayout(page) {
  return page.evaluate(() => {
    const seen = (e) => e.checkVisibility() && e.getBoundingClientRect().width > 0;
    const controls = [...document.querySelectorAll('button, input, select, textarea, a[href], [tabindex], svg')];
    const sections = [...document.querySelectorAll('#worksheet .sheet')];
    return {
      controls: controls.length,
      seenControls: controls.filter(seen).map((e) => e.id || e.tagName),
      tablesSeen: [...document.querySelectorAll('table')].filter(seen).length,
      worksheetTables: sections.filter((s) => seen(s.querySelector('table'))).length,
      breakBefore: sections.map((s) => getComputedStyle(s).breakBefore),
      breakInside: sections.map((s) => getComputedStyle(s).breakInside),
    };
  });
}

// A PDF's pages, as Chromium writes them: one /Type /Page object each.
const pagesOf = (pdf) => (pdf.toString('latin1').match(/\/Type\s*\/Page\b/g) ?? []).length;

async function checkPrinted(page, sort, values, language) {
  const words = catalogue(language);
  const native = oracle(sort.name, values);
  const key = nativeWorksheet(sort.name, values, language);
  const screen = await printedLayout(page);
  assert.ok(screen.seenControls.length > 10, 'on screen the controls are seen');
  assert.equal(screen.worksheetTables, 0, 'on screen the worksheet is not');

  await page.emulateMedia({ media: 'print' });
  const printed = await printedLayout(page);
  assert.deepEqual(printed.seenControls, [], 'no control is printed');
  assert.equal(printed.tablesSeen, 2, 'two tables are printed');
  assert.equal(printed.worksheetTables, 2);
  assert.deepEqual(printed.breakBefore.slice(1), ['page'], 'the answer key begins a page');
  assert.deepEqual(printed.breakInside, ['avoid', 'avoid'], 'no table is cut across pages');
  for (const format of ['A4', 'Letter']) {
    assert.equal(pagesOf(await page.pdf({ format })), 2, `${format}: one table a page`);
  }

  const [sheet, answers] = await page.evaluate(readPrinted);
  const indexes = values.map((_, k) => String(k));
  // Where the native sheet asks the ranges, so does the printed one, and says so.
  const fill = key.asksRanges ? 'pageWorksheetFillRanges' : 'pageWorksheetFill';
  assert.equal(sheet.heading, said(words, fill, [titleOf(sort, words)]));
  assert.equal(answers.heading, key.heading);
  // The line for a name and the date, and what is simulated, as the native sheet words
  // them, its lines run together; nothing of the kind above the key.
  const flowed = (text) => text.trim().replace(/\s+/g, ' ');
  assert.deepEqual(
    sheet.paragraphs.map(flowed),
    [key.name, key.simulated].map(flowed),
    'the sheet says what is simulated',
  );
  assert.deepEqual(answers.paragraphs, []);
  for (const part of [sheet, answers]) {
    assert.deepEqual(part.heads, key.heads, 'the columns are named as the native worksheet names them');
    assert.deepEqual(part.indexes, indexes);
    assert.equal(part.rows.length, native.length);
  }
  native.forEach((row, r) => {
    const what = `row ${r}, ${row.label}`;
    const numbers = numbersOf(sort.name, row.label);
    const asked = sheet.rows[r];
    const got = answers.rows[r];
    if (numbers === null) {
      const end = said(words, r === 0 ? 'rowInput' : 'rowSorted');
      assert.equal(asked.label, end, what);
      assert.equal(got.label, end, what);
    } else {
      const wanted = sort.columns.map((c) => String(numbers[c]));
      const result = row.label.includes(' -> ') ? wanted.length - 1 : -1;
      assert.deepEqual(
        got.numbers.map((n) => n.text),
        wanted,
        what,
      );
      assert.deepEqual(
        asked.numbers,
        wanted.map((text, k) => (k === result || key.asksRanges ? { text: '', blank: true } : { text, blank: false })),
        `${what}: the result left blank`,
      );
    }
    // The key: the native values, pale outside the range, the one in brackets where
    // the native worksheet has it, at the step's result.
    const marked = got.cells.flatMap((c, k) => (/^\[.*\]$/.test(c.text) ? [k] : []));
    assert.deepEqual(
      got.cells.map((c) => ({ text: c.text.replace(/^\[(.*)\]$/, '$1'), outside: c.outside })),
      row.values.map((text, k) => ({ text, outside: row.outside[k] })),
      `${what}: the key`,
    );
    const bracketed = r === 0 ? null : key.bracketed[r];
    assert.deepEqual(
      marked.map((k) => row.values[k]),
      bracketed === null ? [] : [bracketed],
      what,
    );
    if (marked.length > 0) assert.ok(row.label.endsWith(`-> ${marked[0]}`), `${what}: brackets at the result`);
    // The sheet: the input as it is, and elsewhere a blank for each place of the range.
    assert.deepEqual(
      asked.cells,
      row.values.map((text, k) =>
        r === 0
          ? { text, outside: row.outside[k], blank: false }
          : key.asksRanges
            ? { text: '', outside: false, blank: true }
            : { text: '', outside: row.outside[k], blank: !row.outside[k] },
      ),
      `${what}: the sheet`,
    );
  });
  await page.emulateMedia({ media: 'screen' });
}

const query = (sort, values, language = 'en') => `?lang=${language}&sort=${sort}&values=${values.join(',')}`;

for (const sort of sorts) {
  test(`printed, the worksheet of 16 values and its key on a page each, in English: ${sort.name}`, async () => {
    const next = drawn(24 + sort.index);
    const values = Array.from({ length: 16 }, () => (next() % 199) - 99);
    const page = await openPage(browser, query(sort.name, values));
    await checkPrinted(page, sort, values, 'en');
    await page.close();
  });

  test(`printed, the worksheet in French, and again once the language is switched: ${sort.name}`, async () => {
    const values = [3, 2, 8, 4, 1, 6, 7, 5];
    const page = await openPage(browser, query(sort.name, values, 'fr'));
    await checkPrinted(page, sort, values, 'fr');
    await page.locator('#language').selectOption('en');
    await page.locator('html[lang=en]').waitFor();
    await checkPrinted(page, sort, values, 'en');
    await page.close();
  });
}

test('the button prints, reached by Tab, and says what is printed', async () => {
  const page = await openPage(browser, query('insertion', [3, 1, 2]));
  await page.evaluate(() => {
    window.printed = 0;
    window.print = () => window.printed++;
  });
  const en = catalogue('en');
  const button = page.getByRole('button', { name: said(en, 'pageWorksheetPrint') });
  await assert.doesNotReject(button.waitFor());
  const about = await page.locator('#worksheetAbout').textContent();
  assert.equal(about, said(en, 'pageWorksheetAbout', [16]));
  let reached = false;
  for (let k = 0; k < 60 && !reached; k++) {
    await page.keyboard.press('Tab');
    reached = await page.evaluate(() => document.activeElement.id === 'printWorksheet');
  }
  assert.ok(reached, 'Tab reaches the button');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => window.printed), 1);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('more values than a worksheet takes: printed, a line says so, and no table', async () => {
  const values = Array.from({ length: 17 }, (_, k) => 17 - k);
  const page = await openPage(browser, query('rapide', values));
  await page.emulateMedia({ media: 'print' });
  const printed = await printedLayout(page);
  assert.deepEqual(printed.seenControls, []);
  assert.equal(printed.tablesSeen, 0);
  const text = await page.locator('#worksheet').innerText();
  assert.equal(text.trim(), said(catalogue('en'), 'pageWorksheetTooMany', [16, 17]));
  assert.equal(pagesOf(await page.pdf({ format: 'A4' })), 1);
  await page.close();
});

// The width a sheet of paper leaves inside the page's 15 mm margins, in CSS pixels (96 a
// inch): A4 is 210 mm wide, Letter 8.5 in.
const printable = { A4: Math.floor(((210 - 30) / 25.4) * 96), Letter: Math.floor((8.5 - 30 / 25.4) * 96) };

// Under print media, at a sheet's printable width: the cells and heads whose text is cut
// onto two lines, and how far the widest table runs past the sheet's edge.
async function cutCells(page) {
  return page.evaluate(() => {
    const tables = [...document.querySelectorAll('#worksheet .sheet')].map((section) =>
      [...section.querySelectorAll('table')].map((t) => ({
        indexes: [...t.querySelectorAll('th.at')].map((c) => Number(c.textContent)),
        rows: t.tBodies[0].rows.length,
        points: (parseFloat(getComputedStyle(t).fontSize) * 72) / 96,
      })),
    );
    const lines = (e) => {
      const range = document.createRange();
      range.selectNodeContents(e);
      return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
    };
    const cells = [...document.querySelectorAll('#worksheet th, #worksheet td')];
    const right = Math.max(
      ...[...document.querySelectorAll('#worksheet table')].map((t) => t.getBoundingClientRect().right),
    );
    return {
      tables,
      cut: cells.filter((c) => c.textContent !== '' && lines(c) > 1).map((c) => c.textContent),
      past: Math.max(0, Math.ceil(right - document.documentElement.clientWidth)),
    };
  });
}

// The blank boxes of the sheet whose edges are not drawn: each box's four edges, read
// from a screenshot, must each be dark somewhere across the line.
async function openBoxes(page) {
  const boxes = await page.evaluate(() =>
    [...document.querySelectorAll('#worksheet .sheet:first-child td.blank')].map((c) => {
      const r = c.getBoundingClientRect();
      return {
        left: r.left,
        top: r.top + window.scrollY,
        right: r.right,
        bottom: r.bottom + window.scrollY,
        what: c.closest('tr').rowIndex,
      };
    }),
  );
  const shot = (await page.screenshot({ fullPage: true })).toString('base64');
  const scale = await page.evaluate(() => window.devicePixelRatio);
  const reader = await browser.newPage();
  const unclosed = await reader.evaluate(
    async ({ png, cells, ratio }) => {
      const bitmap = await window.createImageBitmap(await (await window.fetch(`data:image/png;base64,${png}`)).blob());
      const canvas = new window.OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const darkest = (x0, y0, x1, y1) => {
        const [x, y] = [Math.round(x0 * ratio), Math.round(y0 * ratio)];
        const data = context.getImageData(
          x,
          y,
          Math.max(1, Math.round((x1 - x0) * ratio)),
          Math.max(1, Math.round((y1 - y0) * ratio)),
        ).data;
        let least = 255;
        for (let k = 0; k < data.length; k += 4) least = Math.min(least, data[k], data[k + 1], data[k + 2]);
        return least;
      };
      const found = [];
      for (const b of cells) {
        const [mx, my] = [(b.left + b.right) / 2, (b.top + b.bottom) / 2];
        const edges = {
          top: darkest(mx, b.top - 2, mx + 1, b.top + 2),
          bottom: darkest(mx, b.bottom - 2, mx + 1, b.bottom + 2),
          left: darkest(b.left - 2, my, b.left + 2, my + 1),
          right: darkest(b.right - 2, my, b.right + 2, my + 1),
        };
        for (const [edge, least] of Object.entries(edges))
          if (least > 100) found.push(`row ${b.what}, x ${Math.round(mx)}: ${edge}`);
      }
      return found;
    },
    { png: shot, cells: boxes, ratio: scale },
  );
  await reader.close();
  return unclosed;
}

test('printed on A4 and on Letter, every box of the sheet closed, and no number or head cut, in French with wide values', async () => {
  const values = [-5, 12, -40, 7, 0, -1, 33, 2, -100, 8, 15, 1, -7, 99, 3, -2];
  for (const sort of sorts) {
    for (const [format, width] of Object.entries(printable)) {
      const page = await openPage(browser, query(sort.name, values, 'fr'), { width, height: 1000 });
      await page.emulateMedia({ media: 'print' });
      const what = `${sort.name}, ${format}`;
      assert.deepEqual(await openBoxes(page), [], `${what}: every box closed`);
      const { cut, past, tables } = await cutCells(page);
      assert.deepEqual({ cut, past }, { cut: [], past: 0 }, `${what}: nothing cut, nothing past the edge`);
      assert.deepEqual(
        tables.map((part) => part.length),
        [1, 1],
        `${what}: one table each`,
      );
      assert.equal(pagesOf(await page.pdf({ format })), 2, `${what}: one table a page`);
      await page.close();
    }
  }
});

test('while Predict asks, the sheet is printed without the key, a line says why; Predict off, the key again', async () => {
  const values = [3, 2, 8, 4, 1, 6, 7, 5];
  for (const language of ['en', 'fr']) {
    const words = catalogue(language);
    const page = await openPage(browser, `${query('rapide', values, language)}&step=0&predict=1`);
    assert.equal(await page.locator('#worksheetAbout').textContent(), said(words, 'pageWorksheetAboutPredict', [16]));
    await page.emulateMedia({ media: 'print' });
    const printed = await printedLayout(page);
    assert.equal(printed.tablesSeen, 1, `${language}: the sheet alone`);
    const text = await page.locator('#worksheet').innerText();
    assert.ok(!text.includes(nativeWorksheet('rapide', values, language).heading), `${language}: no key`);
    assert.ok(text.trim().endsWith(said(words, 'pageWorksheetNoKey')), `${language}: why not`);
    assert.equal(pagesOf(await page.pdf({ format: 'A4' })), 1);
    await page.emulateMedia({ media: 'screen' });
    await page.locator('#predict').uncheck();
    assert.equal(await page.locator('#worksheetAbout').textContent(), said(words, 'pageWorksheetAbout', [16]));
    await checkPrinted(
      page,
      sorts.find((s) => s.name === 'rapide'),
      values,
      language,
    );
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// The widest values a page takes: the type would be too small to read in one table, so
// each table is cut into runs of indexes, as even as can be, the first ones an index
// longer, each with every row, its type 8 pt at least, and nothing cut or past the edge.
test('printed, values too wide for one table are cut into runs of indexes, as even as can be', async () => {
  const values = Array.from({ length: 16 }, (_, k) => (k % 2 === 0 ? -2147483648 + k : 2147483647 - k));
  for (const sort of sorts) {
    const page = await openPage(browser, query(sort.name, values, 'fr'), { width: printable.A4, height: 1000 });
    await page.emulateMedia({ media: 'print' });
    const { cut, past, tables } = await cutCells(page);
    assert.deepEqual({ cut, past }, { cut: [], past: 0 }, `${sort.name}: nothing cut, nothing past the edge`);
    for (const part of tables) {
      const sizes = part.map((t) => t.indexes.length);
      assert.ok(sizes.length > 1, `${sort.name}: cut, ${sizes}`);
      assert.deepEqual(
        part.flatMap((t) => t.indexes),
        values.map((_, k) => k),
        `${sort.name}: every index once, in order`,
      );
      const sorted = [...sizes].sort((a, b) => b - a);
      assert.deepEqual(sizes, sorted, `${sort.name}: the longer runs first, ${sizes}`);
      assert.ok(sorted[0] - sorted.at(-1) <= 1, `${sort.name}: as even as can be, ${sizes}`);
      for (const t of part) {
        assert.equal(t.rows, part[0].rows, `${sort.name}: every row in every part`);
        assert.ok(t.points >= 8, `${sort.name}: type of ${t.points} pt`);
      }
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// Where the sheet asks the calls' ranges, a choice beside the button gives them, for an
// easier exercise: the sheet is then the native one with --ranges; where it asks none,
// the choice is not shown.
test('the choice that gives the ranges: the sheet is then tris_trace --ranges, and only where they are asked', async () => {
  const values = [3, 2, 8, 4, 1, 6, 7, 5];
  for (const sort of sorts) {
    const page = await openPage(browser, query(sort.name, values, 'fr'));
    const choice = page.getByRole('checkbox', { name: said(catalogue('fr'), 'pageWorksheetGivenRanges') });
    const asks = nativeWorksheet(sort.name, values, 'fr').asksRanges;
    assert.equal(await choice.isVisible(), asks, `${sort.name}: the choice shown where the ranges are asked`);
    if (asks) {
      await choice.check();
      await page.emulateMedia({ media: 'print' });
      const [sheet] = await page.evaluate(readPrinted);
      const given = nativeWorksheet(sort.name, values, 'fr', ['--ranges']);
      assert.equal(given.asksRanges, false);
      assert.equal(sheet.heading, said(catalogue('fr'), 'pageWorksheetFill', [titleOf(sort, catalogue('fr'))]));
      const native = oracle(sort.name, values);
      native.forEach((row, r) => {
        const numbers = numbersOf(sort.name, row.label);
        if (numbers === null) return;
        assert.deepEqual(
          sheet.rows[r].numbers.map((n) => n.blank),
          sort.columns.map((_, k) => row.label.includes(' -> ') && k === sort.columns.length - 1),
          `row ${r}: only the result blank`,
        );
        assert.deepEqual(
          sheet.rows[r].cells.map((c) => c.blank),
          row.outside.map((out) => !out),
          `row ${r}: the range's boxes`,
        );
      });
      await page.emulateMedia({ media: 'screen' });
      await choice.uncheck();
      await checkPrinted(page, sort, values, 'fr');
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});
