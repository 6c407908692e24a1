// pseudocode.test.mjs - each sort as it is taught, beside the listing: at every operation
// of six inputs, and at every step by call, the pseudo-code line lit is the one that the
// sort's mapping gives for the native line of tris_trace --ops (found by that line's code
// in the source of the code under test), in the catalogue's words, and the one this test
// expects for the operation's kind and line, and where one line makes two, its recorded
// state (taughtFor); the lines marked open are those of the
// native calls open; the notes marked are those that act there. Every operation's line
// maps to a pseudo-code line, and every pseudo-code line and note is lit on some input.
// The panel passes axe-core in both schemes and languages, and at 360 px lies under the
// listing within the page's width.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { allSteps, axeViolations, brokenStart, catalogue, code, drawn, launch, openPage, said } from './helpers.mjs';
import { sortNamed, sortNames } from './module.mjs';
import { native, stepsArePasses } from './stepping.mjs';
import { record } from './tree.mjs';

// In the page, views.js gives each sort's view, its pseudo-code mapping among them.
/* global views */

const en = catalogue('en');
const fr = catalogue('fr');
// The code under test's source: each line of the mapping's is of it.
const sourceName = code === 'taught' ? 'taught.cpp' : 'tris.cpp';
const sourceLines = readFileSync(new URL(`../../src/${sourceName}`, import.meta.url), 'utf8').split('\n');
// A sort's pseudo-code as its view maps it in the code under test, read in the page:
// each line's words, and the lines of the source that light it ({ text, nth }: the nth of
// the lines that read so, or any where nth is null), open it, or make its note act.
const mappingOf = (page, sort) =>
  page.evaluate(
    ([name, chosen]) =>
      views[name].taught.map((l) => {
        const its = l.in[chosen];
        return {
          words: l.words,
          named: Object.keys(its).length > 0,
          code: (its.code ?? []).map((t) =>
            typeof t === 'string' ? { text: t, nth: null } : { text: t.text, nth: t.nth ?? null },
          ),
          opens: its.opens,
          note: its.note,
        };
      }),
    [sort, code],
  );
// A line's code, as the mapping names it: without its comment and its runs of blanks.
const codeOf = (text) =>
  text
    .replace(/\s*\/\/.*$/, '')
    .replace(/\s+/g, ' ')
    .trim();
const codeOfLine = (n) => codeOf(sourceLines[n - 1]);
// Which of the lines that read the same line n is, from 1.
const placeOfLine = (n) => sourceLines.slice(0, n).filter((t) => codeOf(t) === codeOfLine(n)).length;

// The native operations form as positions: for each step, op 0 (the call begun, or the
// pass) then each operation, with the line of the source lit there and the calls open,
// each as { line, from }: the line its call began on and its caller's (or null); and each
// operation's own record from tris_trace --json (op, with the state its routine held),
// its call and the description of that call's routine.
function nativePositions(sort, values) {
  const lines = native(['--ops', sort, ...values.map(String)])
    .split('\n')
    .slice(3, -1);
  // The same run's record: each operation with the state its routine held then.
  const { operations, calls: made, sort: described } = record(sort, values);
  let next = 0;
  const passes = stepsArePasses(sort);
  const stepCall = new RegExp(`^${sortNamed(sort).routine}\\(`);
  const positions = [];
  let open = []; // { level, line } of the calls open
  const calls = (list) => list.map((c, k) => ({ line: c.line, from: k > 0 ? list[k - 1].line : null }));
  for (const text of lines) {
    const [, number, indent, what] = /^( *\d*)  ( *)(.*)$/.exec(text);
    const level = indent.length / 2;
    if (/^(compare|move|exchange) /.test(what)) {
      const within = open.filter((c) => c.level < level);
      const op = operations[next++];
      assert.equal(op.line, Number(number), `${sort}: the record's operation ${next - 1} is on another line`);
      const call = made[op.call];
      const routine = described.routines.find((r) => r.name === call.routine);
      positions.push({ line: Number(number), words: what, open: calls(within), op, call, routine });
      continue;
    }
    if (what.startsWith('pass ')) {
      // A pass begins inside the one call: its line is the call's.
      positions.push({ line: open.at(-1).line, words: what, open: calls(open), step: true });
      continue;
    }
    open = [...open.filter((c) => c.level < level), { level, line: Number(number) }];
    if (!passes && stepCall.test(what))
      positions.push({ line: Number(number), words: what, open: calls(open), step: true });
  }
  assert.equal(next, operations.length, `${sort}: the record's operations, against the operations form`);
  positions.forEach((p, k) => {
    p.lastOfStep = k + 1 === positions.length || positions[k + 1].step === true;
  });
  return positions;
}

// What the sort's mapping gives at a position: the pseudo-code line lit (exactly one
// line of the mapping holds the native line's code), the lines open, the notes acting.
// The taught partition makes both its exchanges on one line of permuter: the one that
// places the pivot is the last operation of its step, and lights the later line.
function expected(taught, position, where) {
  const here = codeOfLine(position.line);
  const place = placeOfLine(position.line);
  let lit = taught.flatMap((l, k) =>
    l.code.some((t) => codeOf(t.text) === here && (t.nth === null || t.nth === place)) ? [k] : [],
  );
  if (lit.length === 2 && code === 'taught') lit = [position.lastOfStep ? lit[1] : lit[0]];
  assert.equal(lit.length, 1, `${where}: line ${position.line} (${here}) maps to ${lit.length} pseudo-code lines`);
  const open = taught.flatMap((l, k) =>
    l.opens &&
    position.open.some(
      (c) =>
        codeOf(l.opens[0]) === codeOfLine(c.line) &&
        (l.opens.length === 1 || (c.from !== null && codeOf(l.opens[1]) === codeOfLine(c.from))),
    )
      ? [k]
      : [],
  );
  const notes = taught.filter((l) => l.note);
  const acting = notes.flatMap((l, n) => {
    const k = taught.indexOf(l);
    const acts = l.note.at.length ? l.note.at.some((t) => codeOf(t) === here) : lit[0] === k || open.includes(k);
    return acts ? [n] : [];
  });
  return { current: lit[0], open, acting };
}

// The pseudo-code line each operation lights, written here and not read from the page:
// the operation's kind (a step's call, or a pass) and the code of its line of the
// source, to the catalogue's entry of the line taught for it; where one line of code
// makes operations of two taught lines, the entry is told by the state the routine
// recorded with the operation.
// In the taught merge, a head taken once the other block is used up is the rest of its
// block copied (its cursor past the other block's end: the split less the first for
// ag's g, the end less the split for ad's d); taken while both hold elements, it follows
// the comparison of the heads.
const usedUp = {
  g: ({ numbers }, { first, split }) => numbers[split] - numbers[first],
  d: ({ numbers }, { split, end }) => numbers[end] - numbers[split],
};
const takes =
  (other) =>
  ({ op, call, routine }) =>
    op.state.cursors[other] === usedUp[other](call, routine) ? 'pageTaughtFusion11' : 'pageTaughtFusion10';
const taughtFor = {
  library: new Map([
    ['pass const auto call = probe.call(Routine::triInsertion, n);', 'pageTaughtInsertion2'],
    ['move const long cle = probe.lift(A[i]);', 'pageTaughtInsertion3'],
    ['compare while (probe.less(cle < A[j - 1], cle, A[j - 1])) {', 'pageTaughtInsertion4'],
    ['compare if (probe.less(cle < A[0], cle, A[0])) {', 'pageTaughtInsertion4'],
    ['move probe.move(A[j] = A[j - 1], A[j - 1]);', 'pageTaughtInsertion5'],
    ['move probe.move_backward(A, A + i, A + i + 1);', 'pageTaughtInsertion5'],
    ['move probe.move(A[j] = cle, cle);', 'pageTaughtInsertion6'],
    ['move probe.move(A[0] = cle, cle);', 'pageTaughtInsertion6'],
    ['call const auto call = probe.call(Routine::partition, first, size);', 'pageTaughtRapide6'],
    ['compare const bool toLeft = probe.lessOrEqual(x <= pivot, *j, pivot);', 'pageTaughtRapide7'],
    ['exchange probe.exchangeIf(toLeft, *i, *j = x ^ ((x ^ y) & mask));', 'pageTaughtRapide8'],
    ['exchange probe.swap(*i, *last);', 'pageTaughtRapide9'],
    ['call const auto call = probe.call(Routine::fusion, first, middle, size);', 'pageTaughtFusion6'],
    ['move probe.move(underT[i - id] = mainT[i], mainT[i]);', 'pageTaughtFusion7'],
    ['compare if (probe.less(gEnd[-1] < dEnd[-1], gEnd[-1], dEnd[-1])) {', 'pageTaughtFusion8'],
    ['compare const bool takeLeft = probe.less(*g < *d, *g, *d);', 'pageTaughtFusion9'],
    ['move probe.move(*out++ = takeLeft ? *g : *d, takeLeft ? *g : *d);', 'pageTaughtFusion10'],
    ['move probe.copy(g, gEnd, out);', 'pageTaughtFusion11'],
  ]),
  taught: new Map([
    ['pass const auto call = probe.call(Routine::triInsertion, n);', 'pageTaughtInsertion2'],
    ['move const long cle = probe.lift(A[i]);', 'pageTaughtInsertion3'],
    ['compare while (j != pastZero && probe.less(cle < A[j], cle, A[j])) {', 'pageTaughtInsertion4'],
    ['move probe.move(A[j + 1] = A[j], A[j]);', 'pageTaughtInsertion5'],
    ['move probe.move(A[j + 1] = cle, cle);', 'pageTaughtInsertion6'],
    ['call const auto call = probe.call(Routine::partition, first, size);', 'pageTaughtRapide6'],
    ['compare if (probe.lessOrEqual(A[j] <= pivot, A[j], pivot)) {', 'pageTaughtRapide7'],
    // permuter's one exchange: in the loop, where the partition holds its j, or once
    // the loop is over, where it holds none, placing the pivot.
    [
      'exchange probe.exchangeIf(true, A[i], A[j]);',
      ({ op }) => (op.state.cursors.j === null ? 'pageTaughtRapide9' : 'pageTaughtRapide8'),
    ],
    ['call const auto call = probe.call(Routine::fusion, first, middle, size);', 'pageTaughtFusion6'],
    ['move probe.move(underT[i - id] = mainT[i], mainT[i]);', 'pageTaughtFusion7'],
    ['compare } else if (probe.less(ag[indg] < ad[indd], ag[indg], ad[indd])) {', 'pageTaughtFusion9'],
    ['move probe.move(A[i] = ag[indg], ag[indg]);', takes('d')],
    ['move probe.move(A[i] = ad[indd], ad[indd]);', takes('g')],
  ]),
}[code];
function taughtAt(position, where) {
  const kind = !position.step ? position.words.split(' ')[0] : position.words.startsWith('pass ') ? 'pass' : 'call';
  const key = `${kind} ${codeOfLine(position.line)}`;
  assert.ok(taughtFor.has(key), `${where}: the test expects no pseudo-code line for ${key}`);
  const entry = taughtFor.get(key);
  return said(en, typeof entry === 'function' ? entry(position) : entry);
}

// What the page shows of the pseudo-code at this position.
function readTaught() {
  const items = [...document.querySelectorAll('#taughtLines li')];
  const indexes = (list, cls) => list.flatMap((e, k) => (e.classList.contains(cls) ? [k] : []));
  const current = indexes(items, 'current');
  const notes = [...document.querySelectorAll('#taughtNotes li')];
  return {
    position: document.getElementById('position').textContent,
    current,
    currentText: current.length === 1 ? items[current[0]].firstChild.textContent : null,
    ariaCurrent: items.filter((e) => e.getAttribute('aria-current') === 'true').length,
    open: indexes(items, 'open'),
    acting: indexes(notes, 'acting'),
    lines: items.map((e) => e.firstChild.textContent),
    notes: notes.map((e) => e.textContent),
  };
}

function inputs() {
  const next = drawn(25);
  const random = (n, size) => Array.from({ length: n }, () => (next() % (2 * size + 1)) - size);
  return [
    ['sample', [3, 2, 8, 4, 1, 6, 7, 5]],
    ['runs of one element', [5, 1, 4, 2, 8]],
    ['random 11 of both signs', random(11, 30)],
    ['random 14 with repeats', random(14, 3)],
    ['descending 9', Array.from({ length: 9 }, (_, k) => 9 - k)],
    ['all equal 7', Array(7).fill(4)],
  ];
}

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

for (const sort of sortNames) {
  test(`the pseudo-code line lit at every operation and step is the mapping's for the native line, and every line is lit: ${sort}`, async () => {
    const page = await openPage(browser, `?sort=${sort}`);
    const base = page.url().split('?')[0];
    const taught = await mappingOf(page, sort);
    const litSomewhere = new Set();
    const actedSomewhere = new Set();
    const texts = taught.map((l) => said(en, l.words));
    for (const [name, values] of inputs()) {
      const positions = nativePositions(sort, values);
      // By operation: every position from step 1, operation 0, to the sorted row.
      await page.goto(`${base}?sort=${sort}&values=${values.join(',')}&step=1&op=0`);
      await page.locator('#array:not(:empty)').waitFor();
      const shown = await page.evaluate(`(${allSteps})(${readTaught})`);
      assert.equal(shown.length, positions.length + 1, `${sort} on ${name}: positions`);
      positions.forEach((position, k) => {
        const s = shown[k];
        const where = `${sort} on ${name}, ${s.position} (${position.words}, line ${position.line})`;
        const want = expected(taught, position, where);
        assert.deepEqual(s.lines, texts, `${where}: the pseudo-code, in the catalogue's words`);
        assert.deepEqual(s.current, [want.current], `${where}: the line lit`);
        assert.equal(s.currentText, texts[want.current], `${where}: the words of the line lit`);
        assert.equal(s.currentText, taughtAt(position, where), `${where}: the line taught for the operation`);
        assert.equal(s.ariaCurrent, 1, `${where}: one line marked current for a screen reader`);
        assert.deepEqual(s.open, want.open, `${where}: the lines of the calls open`);
        assert.deepEqual(s.acting, want.acting, `${where}: the notes that act`);
        litSomewhere.add(want.current);
        for (const o of want.open) litSomewhere.add(o);
        for (const n of want.acting) actedSomewhere.add(n);
      });
      // The sorted row: nothing lit.
      assert.deepEqual(shown.at(-1).current, [], `${sort} on ${name}: the sorted row lights no line`);

      // By call: each step lights the line its call (or its pass) began on.
      await page.goto(`${base}?sort=${sort}&values=${values.join(',')}&step=1`);
      await page.locator('#array:not(:empty)').waitFor();
      const byCall = await page.evaluate(`(${allSteps})(${readTaught})`);
      const steps = positions.filter((p) => p.step);
      assert.equal(byCall.length, steps.length + 1, `${sort} on ${name}: steps by call`);
      steps.forEach((position, k) => {
        const where = `${sort} on ${name}, by call, ${byCall[k].position}`;
        const want = expected(taught, position, where);
        assert.deepEqual(byCall[k].current, [want.current], `${where}: the line lit`);
        assert.equal(byCall[k].currentText, taughtAt(position, where), `${where}: the line taught for the call`);
        assert.deepEqual(byCall[k].open, want.open, `${where}: the lines of the calls open`);
      });
    }
    // Every line is lit somewhere, but for one the code makes no operation of (the taught
    // merge's loop, whose tests of the runs' ends the probe does not hear).
    const never = texts.filter((_, k) => !litSomewhere.has(k) && taught[k].named);
    assert.deepEqual(never, [], `${sort}: pseudo-code lines lit on none of the inputs`);
    const notes = taught.filter((l) => l.note).map((l) => l.note.words);
    // A sort whose library code reads as its pseudo-code has no note: none is asked for.
    if (code === 'taught') assert.deepEqual(notes, [], `${sort}: as taught, the code is the pseudo-code's: no note`);
    const silent = notes.filter((_, n) => !actedSomewhere.has(n));
    assert.deepEqual(silent, [], `${sort}: notes that act on none of the inputs`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test('the pseudo-code and its notes in French are the catalogue French, each note once', async () => {
  const page = await openPage(browser, '?lang=fr&sort=fusion&values=5,1,4,2,8&step=2&op=5');
  const all = [];
  for (const sort of sortNames) {
    await page.locator(`input[name=sort][value=${sort}]`).check();
    await page.locator('#taughtLines li').first().waitFor();
    const taught = await mappingOf(page, sort);
    const s = await page.evaluate(readTaught);
    assert.deepEqual(
      s.lines,
      taught.map((l) => said(fr, l.words)),
      `${sort}: the lines`,
    );
    const notes = taught.filter((l) => l.note).map((l) => l.note.words);
    assert.deepEqual(
      s.notes,
      notes.map((n) => said(fr, n)),
      `${sort}: the notes`,
    );
    all.push(...notes);
  }
  assert.equal(new Set(all).size, all.length, 'a note written twice');
  assert.equal(await page.locator('#taughtTitle').textContent(), said(fr, 'pageTaughtTitle'));
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The French pseudo-code names what it assigns, and its loops' variables, as the code
// does (cle, not clé), its words around them in French; p is the partition's index as
// tris_trace's rows name it.
test('the French pseudo-code assigns and loops over the variables of src/tris.cpp', () => {
  const libraryLines = readFileSync(new URL('../../src/tris.cpp', import.meta.url), 'utf8').split('\n');
  const identifiers = new Set(libraryLines.flatMap((l) => codeOf(l).match(/[A-Za-z_]\w*/g) ?? []));
  identifiers.add('p');
  const named = [...fr]
    .filter(([name]) => /^pageTaught[A-Z]\w*\d$/.test(name))
    .flatMap(([name, [text]]) =>
      [...text.matchAll(/([^\s;:(),]+?)(?:\[[^\]]*\])?\s*←|\bpour (\S+) de\b/gu)].map((m) => [name, m[1] ?? m[2]]),
    );
  assert.ok(named.length > 15, `${named.length} variables named`);
  assert.deepEqual(
    named.filter(([, v]) => !identifiers.has(v)),
    [],
  );
});

// Where a note acts and calls are nested, in each language and scheme, wide and narrow.
const states = [
  ['insertion, the key compared with A[0]', '?sort=insertion&values=3,2,8,4,1,6,7,5&step=4&op=2'],
  ['a partition exchanging, calls nested', '?sort=rapide&shape=random&count=24&seed=2026&step=3&op=6'],
  ['a merge comparing last elements', '?sort=fusion&values=3,2,8,4,1,6,7,5&step=7&op=3'],
];
for (const scheme of ['light', 'dark']) {
  for (const language of ['en', 'fr']) {
    test(`axe-core finds no violation with the pseudo-code, ${scheme} scheme, ${language}`, async () => {
      for (const width of [1280, 360]) {
        for (const [name, query] of states) {
          const page = await openPage(browser, `${query}&lang=${language}`, { width, scheme });
          assert.equal(await page.locator('#taughtLines li.current').count(), 1, `${name}: a line lit`);
          assert.deepEqual(await axeViolations(page), [], `${name}, ${width} px: violations`);
          await page.close();
        }
      }
    });
  }
}

test('at 360 px the pseudo-code lies under the listing, within the page; beside it at 1280 px', async () => {
  for (const [query, language] of [
    ['?sort=fusion&values=3,2,8,4,1,6,7,5&step=7&op=3', 'en'],
    ['?sort=rapide&shape=random&count=24&seed=2026&step=3&op=6&lang=fr', 'fr'],
  ]) {
    const narrow = await openPage(browser, query, { width: 360, height: 740 });
    const boxes = await narrow.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
      return {
        listing: box('listing'),
        taught: box('taught'),
        lines: [...document.querySelectorAll('#taughtLines li, #taughtNotes li')].map((e) =>
          e.getBoundingClientRect().toJSON(),
        ),
        scrollWidth: document.documentElement.scrollWidth,
      };
    });
    assert.ok(boxes.taught.top >= boxes.listing.bottom, `${language}: the pseudo-code under the listing`);
    assert.equal(boxes.scrollWidth, 360, `${language}: the page scrolls sideways`);
    for (const b of boxes.lines) assert.ok(b.left >= 0 && b.right <= 360, `${language}: a line out of the page`);
    await narrow.close();

    const wide = await openPage(browser, query, { width: 1280 });
    const [listing, lines] = await wide.evaluate(() =>
      ['listing', 'taughtLines'].map((id) => document.getElementById(id).getBoundingClientRect().toJSON()),
    );
    // Its lines on the listing's left, from the listing's top.
    assert.ok(lines.right <= listing.left, `${language}: the pseudo-code on the left of the listing`);
    assert.ok(
      lines.top >= listing.top - 40 && lines.top < listing.top + 40,
      `${language}: the pseudo-code from the listing's top (${lines.top} against ${listing.top})`,
    );
    await wide.close();
  }
});

// The message the page as built, changed by `change`, stops at start with.
const startMessage = async (change) => (await brokenStart(browser, change)).message;

test('a sort without its pseudo-code, or with a line of code the file lacks or holds twice, stops the page at start', async () => {
  assert.equal(
    await startMessage((html) =>
      html.replace(/(drawsSort\('insertion', \{\n[^]*?^) {2}taught: \[$/m, '$1  untaught: ['),
    ),
    "The page could not start: the view of 'insertion' has no taught",
  );
  assert.equal(
    await startMessage((html) =>
      html.replace(
        "taught: { opens: [callOf('triInsertion', 'n')] }",
        "untaught: { opens: [callOf('triInsertion', 'n')] }",
      ),
    ),
    "The page could not start: the pseudo-code of 'insertion' says nothing of line pageTaughtInsertion1 in the code 'taught'",
  );
  assert.equal(
    await startMessage((html) => html.replace("code: ['probe.swap(*i, *last);']", "code: ['std::swap(*i, *last);']")),
    "The page could not start: the pseudo-code of 'rapide' names a line that src/tris.cpp holds nowhere: std::swap(*i, *last);",
  );
  assert.equal(
    await startMessage((html) => html.replace("code: ['probe.copy(g, gEnd, out);']", "code: ['takeOne();']")),
    "The page could not start: the pseudo-code of 'fusion' names a line that src/tris.cpp holds more than once: takeOne();",
  );
});

// size is where a range ends, past its last element: partition(A, 4, 7) holds 3. Where
// a learner first meets it, in the pseudo-code and in the words of the picture's range,
// it is said so, in both languages.
test('size read as an end: the first pseudo-code line that names it and the legend give A[first .. size − 1], size − first elements', async () => {
  for (const lang of ['en', 'fr'])
    for (const sort of sortNames) {
      const page = await openPage(browser, `?lang=${lang}&sort=${sort}&step=1`);
      const lines = await page.locator('#taughtLines li').allTextContents();
      const legend = await page.locator('#legend').textContent();
      const first = lines.find((l) => /\bsize\b/.test(l));
      if (first === undefined) {
        assert.doesNotMatch(legend, /\bsize\b/, `${lang} ${sort}`);
      } else {
        assert.match(first, /A\[first \.\. size − 1\]/, `${lang} ${sort}: ${first}`);
        assert.match(legend, /A\[first \.\. size − 1\], .*size − first /, `${lang} ${sort}: ${legend}`);
      }
      await page.close();
    }
});
