// helpers.mjs - what the page's tests share: the browser, the page, and the oracle,
// the native tris_trace built from the same sources.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { catalogue, said } from './catalogue.mjs';
import { sortNamed } from './module.mjs';
import { stepsArePasses } from './stepping.mjs';

export { catalogue, said };

const need = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the tests with ctest --preset web`);
  return value;
};

// The test tools, installed in the build tree by the fixture web.tools.
const tools = createRequire(join(need('TRIS_TOOLS'), 'package.json'));
const { chromium } = tools('playwright-core');
const axeSource = readFileSync(tools.resolve('axe-core/axe.min.js'), 'utf8');
export const pagePath = need('TRIS_PAGE');
export const pageUrl = pathToFileURL(pagePath).href;

// The code the sorts run in under these tests, library or taught: ctest runs each test
// in both (web.NAME, web.NAME.taught), with tris_trace run in the same code. Every
// address of the page a test opens that names no code is given this one.
export const code = need('TRIS_CODE');
// The words of the code on show in a catalogue ("as taught").
export const codeSaid = (texts) => said(texts, code === 'taught' ? 'codeTaught' : 'codeLibrary');
export function withCode(url) {
  if (!url.startsWith('file:') || /[?&]code=/.test(url)) return url;
  const [base, query = ''] = url.split('?');
  return `${base}?${query ? `${query}&` : ''}code=${code}`;
}
// The source of the code under test, whose lines the listing shows and the operations give.
export const sourceName = code === 'taught' ? 'src/taught.cpp' : 'src/tris.cpp';
export const sourceText = readFileSync(new URL(`../../${sourceName}`, import.meta.url), 'utf8');
// A page whose every goto names the code.
export function codedPage(page) {
  const goto = page.goto.bind(page);
  page.goto = (url, options) => goto(withCode(url), options);
  return page;
}

// Debian's chromium, headless; Playwright passes --no-sandbox itself.
export function launch() {
  return chromium.launch({
    executablePath: need('TRIS_CHROMIUM'),
    args: ['--disable-background-networking', '--disable-component-update', '--no-first-run'],
  });
}

// How long Playwright waits for a page to load, an element or an address: on a machine
// that other work keeps busy, well beyond its 30 s default.
export const patience = 120_000;

// The page as built, without its policy (a changed script no longer has its hash) and
// changed by `change`, in a file of its own: its address, and the message it stops at
// start with.
export async function brokenStart(browser, change) {
  const html = readFileSync(pagePath, 'utf8');
  const unpoliced = html.replace(
    /(<meta http-equiv="Content-Security-Policy" content=")[^"]*(">)/,
    (_, before, after) => before + after,
  );
  const broken = change(unpoliced);
  if (broken === unpoliced) throw new Error('the change changed nothing');
  const path = join(mkdtempSync(join(tmpdir(), 'tris-')), 'tris.html');
  writeFileSync(path, broken);
  const url = pathToFileURL(path).href;
  const page = codedPage(await browser.newPage());
  page.setDefaultTimeout(patience);
  await page.goto(url);
  await page.getByRole('alert').filter({ hasText: 'could not' }).waitFor();
  const message = await page.getByRole('alert').textContent();
  await page.close();
  return { url, message };
}

// A page that records every request, every error it logs and every breach of its
// policy; with reducedMotion 'reduce', each step drawn at once, with no glide. With
// `clock`, its timers run on Playwright's clock, paused from the start: only
// the test moves it (runFor), so no real time, however long a loaded machine takes
// between two actions, adds a tick to what the test counts.
export async function openPage(
  browser,
  query = '',
  {
    width = 1280,
    height = 900,
    url = pageUrl,
    clock = false,
    scheme = 'light',
    locale = 'en-US',
    reducedMotion = 'no-preference',
  } = {},
) {
  const page = codedPage(
    await browser.newPage({ viewport: { width, height }, colorScheme: scheme, locale, reducedMotion }),
  );
  page.setDefaultTimeout(patience);
  page.errors = [];
  page.requests = [];
  page.on('console', (m) => m.type() === 'error' && page.errors.push(m.text()));
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('request', (r) => page.requests.push(r.url()));
  await page.addInitScript(() => {
    window.policyBreaches = [];
    document.addEventListener('securitypolicyviolation', (e) =>
      window.policyBreaches.push(`${e.violatedDirective}: ${e.blockedURI}`),
    );
  });
  if (clock) {
    // An installed clock runs on with real time until paused; an hour ahead is surely ahead.
    await page.clock.install({ time: new Date('2026-01-01T00:00:00Z') });
    await page.clock.pauseAt(new Date('2026-01-01T01:00:00Z'));
  }
  await page.goto(url + query);
  try {
    await ready(page);
  } catch (e) {
    await page.close();
    throw e;
  }
  return page;
}

// Waits until the page has started, its array on show; or fails at once with the message
// that says why it could not start (a sort of the module with no view, say), which no
// wait would change. It takes the page of either driver, Playwright's or puppeteer's.
// What axe-core finds on the page as it stands, each finding "rule: its elements' targets":
// the violations; with review, also what axe leaves for review of the kinds it once found
// on this page (a scrolling box Tab cannot reach, an ARIA attribute its role forbids, a
// name that is not its label's words), each "for review: rule: targets". A page is
// accessible where the list is empty.
const reviewed = /^(scrollable-region-focusable|aria-prohibited-attr|label-content-name-mismatch)/;
export async function axeViolations(page, { review = false } = {}) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(axeSource);
  const { violations, incomplete } = await page.evaluate(
    (resultTypes) => window.axe.run(document, { resultTypes }),
    review ? ['violations', 'incomplete'] : ['violations'],
  );
  const listed = (results) => results.map((r) => `${r.id}: ${r.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  const forReview = review ? listed(incomplete).filter((r) => reviewed.test(r)) : [];
  return [...listed(violations), ...forReview.map((r) => `for review: ${r}`)];
}

export async function ready(page) {
  const started = await page.waitForFunction(() => {
    const message = document.getElementById('message')?.textContent ?? '';
    if (message.startsWith('The page could not start')) return { refused: message };
    return document.querySelector('#array:not(:empty)') ? { refused: null } : null;
  });
  const { refused } = await started.jsonValue();
  if (refused) {
    const url = page.url();
    throw new Error(`${refused} (at ${url.length > 100 ? `${url.slice(0, 100)}...` : url})`);
  }
}

// What the page shows of its step in words: the array, the call, and which places are
// outside the step's range.
const readOne = () => ({
  array: document.querySelector('[aria-label=Array]').textContent,
  step: document.querySelector('[aria-label=Step]').textContent,
  outside: [...document.querySelectorAll('#bars .bar')].map((b) => b.dataset.role === 'out'),
});
export const readStep = (page) => page.evaluate(readOne);

// What the picture shows, read from its geometry as drawn: each bar's extent from the
// zero line, its role and fill and outline; the letter that marks a bar; the labels
// under the bars, with the width each value's text would take; a merge's brackets and
// its thin row of the runs before; and the words beside the picture.
function readPicture() {
  const svg = document.getElementById('bars');
  const num = (e, name) => Number(e.getAttribute(name));
  const box = (e) => {
    const b = e.getBBox();
    return { x: b.x, y: b.y, width: b.width, height: b.height };
  };
  const extent = (rect, zero) => {
    const top = num(rect, 'y');
    const bottom = top + num(rect, 'height');
    // A bar stands on its zero line (a value >= 0) or hangs from it (a value < 0).
    const signed = Math.abs(bottom - zero) < 0.01 ? bottom - top : Math.abs(top - zero) < 0.01 ? top - bottom : NaN;
    return { x: num(rect, 'x'), width: num(rect, 'width'), top, bottom, signed };
  };
  const zeroY = (line) => num(line, 'y1');
  const mainZero = svg.querySelector('line.zero:not(.before)');
  const bars = [...svg.querySelectorAll('rect.bar')].map((rect) => {
    const style = getComputedStyle(rect);
    return {
      ...extent(rect, zeroY(mainZero)),
      role: rect.dataset.role,
      fill: style.fill,
      outlined: style.stroke !== 'none' && parseFloat(style.strokeWidth) > 0,
    };
  });
  const probe = document.createElementNS('http://www.w3.org/2000/svg', 'text');
  probe.setAttribute('class', 'value');
  svg.append(probe);
  window.labelWidths ??= new Map(); // kept from step to step: a text's width does not change
  const widths = window.labelWidths;
  const widthOf = (text) => {
    if (!widths.has(text)) {
      probe.textContent = text;
      widths.set(text, probe.getComputedTextLength());
    }
    return widths.get(text);
  };
  const values = document.querySelector('[aria-label=Array]').textContent.split(' ');
  const labels = [...svg.querySelectorAll('text.value')]
    .filter((t) => t !== probe)
    .map((t, k) => ({
      text: t.textContent,
      box: t.textContent ? box(t) : null,
      needs: widthOf(values[k]),
    }));
  const mark = svg.querySelector('text.mark');
  const stripZero = svg.querySelector('line.zero.before');
  const before = stripZero
    ? [...svg.querySelectorAll('rect.before')]
        .map((r, k) => (getComputedStyle(r).display === 'none' ? null : { k, ...extent(r, zeroY(stripZero)) }))
        .filter(Boolean)
    : null;
  probe.remove();
  return {
    bars,
    labels,
    mark: mark && mark.textContent ? { letter: mark.textContent, x: num(mark, 'x'), y: num(mark, 'y') } : null,
    brackets: [...svg.querySelectorAll('path.bracket')].filter((p) => p.getAttribute('d')).map(box),
    runWords: [...svg.querySelectorAll('text.run')].map((t) => t.textContent).filter(Boolean),
    before,
    legend: document.getElementById('legend').textContent,
    detail: document.getElementById('detail').textContent,
    counts: document.getElementById('counts').textContent,
  };
}

// Every step (or operation) from the current one to the last, by the Step forward
// button: what read() gives of each.
export function allSteps(read) {
  const forward = document.getElementById('forward');
  const steps = [read()];
  while (!forward.disabled) {
    forward.click();
    steps.push(read());
  }
  return steps;
}
export const readAllSteps = (page) => page.evaluate(`(${allSteps})(${readOne})`);
const readAllShown = `() => ({ ...(${readOne})(), picture: (${readPicture})() })`;
export const readAllPictures = (page) => page.evaluate(`(${allSteps})(${readAllShown})`);
export const readShown = (page) => page.evaluate(`(${readAllShown})()`);

// The steps of each sort on the values, by the page's own controls: the values typed
// into the Values field and submitted, each sort's button chosen, then Step forward.
function stepsByControls(read, all, values, sorts) {
  document.getElementById('values').value = values.join(' ');
  document.getElementById('input').requestSubmit();
  const steps = {};
  for (const sort of sorts) {
    const radio = document.querySelector(`input[name=sort][value=${sort}]`);
    if (!radio) throw new Error(`the page offers no sort '${sort}'`);
    radio.checked = false;
    radio.click();
    steps[sort] = all(read);
  }
  return steps;
}
export const readEverySort = (page, values, sorts, { picture = false } = {}) =>
  page.evaluate(
    `(${stepsByControls})(${picture ? readAllShown : readOne}, ${allSteps}, ${JSON.stringify(values)}, ${JSON.stringify(sorts)})`,
  );

// The rows of `tris_trace --data SORT VALUES`: each row's label, values and range flags.
export function oracle(sort, values) {
  const run = spawnSync(need('TRIS_TRACE'), ['--data', sort, ...values.map(String)], {
    encoding: 'utf8',
    maxBuffer: 1 << 26, // 256 values make some megabytes
  });
  if (run.status !== 0) throw new Error(`tris_trace failed: ${run.stderr}`);
  const rows = [];
  for (const line of run.stdout.split('\n')) {
    const head = /^# row (\d+): (.*)$/.exec(line);
    if (head) {
      rows.push({ label: head[2], values: [], outside: [] });
    } else if (/^\d/.test(line)) {
      const [, , value, inRange] = line.split(' ');
      rows.at(-1).values.push(value);
      rows.at(-1).outside.push(inRange === '0');
    }
  }
  return rows;
}

// What the native tris_trace says, in English, of a sort it does not know, without its
// own name in front: "'bulle': unknown sort (insertion, rapide or fusion)".
export function unknownSortWords(name) {
  const run = spawnSync(need('TRIS_TRACE'), [name, '1'], {
    encoding: 'utf8',
    env: { ...process.env, LC_ALL: 'C', LANGUAGE: '' },
  });
  if (run.status !== 2) throw new Error(`tris_trace took the sort '${name}': ${run.stderr}`);
  return run.stderr.trim().replace(/^tris_trace: /, '');
}

// A step's numbers by column, from its native label and the columns the module names:
// "0 8 -> 4" of a partition is { first: 0, size: 8, p: 4 }; null for the input and
// sorted rows.
export function numbersOf(sort, label) {
  if (label === 'input' || label === 'sorted') return null;
  const n = label
    .split(' ')
    .filter((w) => w !== '->')
    .map(Number);
  const { columns } = sortNamed(sort);
  if (n.length !== columns.length)
    throw new Error(`${sort}: the label '${label}' has no number for each of its columns ${columns}`);
  return Object.fromEntries(columns.map((c, k) => [c, n[k]]));
}

// A step's numbers by what the module says each column is: "0 8 -> 4" of a partition is
// { first: 0, end: 8, pivot: 4 }; null for the input and sorted rows.
export function meaningsOf(sort, label) {
  const numbers = numbersOf(sort, label);
  if (!numbers) return null;
  const { columns, meanings } = sortNamed(sort);
  return Object.fromEntries(columns.map((c, k) => [meanings[k], numbers[c]]));
}

const en = catalogue('en');
const span = (a, b) => (a === b ? `A[${a}]` : `A[${a} .. ${b}]`);

// What the columns of a sort's rows say of a step, by what the module says each column
// is, each read from the native row alone: the column that tells what the step left (where
// the key landed, the pivot's final place, the split of a merge) gives the picture's
// roles, mark and runs, and the arguments of the catalogue's words for the step (the
// detail, and in a pass the words that end the call's name); a pass's last index and a
// range's first and end only bound what the others say (`bounds`: those that each reads,
// which the sort's columns must give). A column that is neither, or a column that tells
// without the bounds it reads, makes the step unknown, and the test of its sort fails,
// naming the column and its meaning. The words are the catalogue's entries named for the
// sort ("pageDetailRapide"), in English.
const told = {
  key: {
    bounds: ['last'],
    letter: 'pageKeyLetter',
    landed: ({ key }) => [key],
    picture(e, { key }) {
      e.roles[key] = 'key';
      e.mark = { index: key, letter: said(en, this.letter) };
    },
    detail: ({ last, key }, values) => [last, values[key], key],
  },
  pivot: {
    bounds: ['first', 'end'],
    letter: 'pagePivotLetter',
    places: true, // its steps' places, once placed, are final, and the legend says so
    picture(e, { first, end, pivot }) {
      for (let i = first; i < end; i++) e.roles[i] = i < pivot ? 'low' : i === pivot ? 'pivot' : 'high';
      e.mark = { index: pivot, letter: said(en, this.letter) };
    },
    detail({ first, end, pivot }, values) {
      const part = (a, b) => (a > b ? said(en, 'pageEmpty') : span(a, b));
      return [values[pivot], end - 1, pivot, part(first, pivot - 1), part(pivot + 1, end - 1)];
    },
  },
  split: {
    bounds: ['first', 'end'],
    letter: null,
    picture(e, { first, split, end }, values, before) {
      e.runs = [
        [first, split],
        [split, end],
      ];
      e.before = before;
    },
    detail({ first, split, end }, values, before) {
      const run = (a, b) => before.slice(a, b).join(' ');
      return [
        run(first, split),
        span(first, split - 1),
        run(split, end),
        span(split, end - 1),
        values.slice(first, end).join(' '),
      ];
    },
  },
};
const bounds = ['last', 'first', 'end'];
// The catalogue's entry named for a sort: "pageDetailRapide" of 'pageDetail' and the sort
// rapide.
export const entryFor = (head, sort) => `${head}${sort[0].toUpperCase()}${sort.slice(1)}`;

// What the columns of a sort's rows tell of each step: the one column that tells, of
// those above, and the catalogue's words for the step: its detail and legend.
export function stepMeaning(sort) {
  const { columns, meanings } = sortNamed(sort);
  columns.forEach((c, k) => {
    const meaning = meanings[k];
    if (meaning === '') throw new Error(`${sort}: the module says nothing of what its column '${c}' is`);
    if (!bounds.includes(meaning) && !Object.hasOwn(told, meaning))
      throw new Error(`${sort}: the tests know no meaning '${meaning}' for its column '${c}'`);
  });
  if (new Set(meanings).size !== meanings.length)
    throw new Error(`${sort}: two of its columns ${columns} mean the same`);
  const telling = meanings.filter((m) => Object.hasOwn(told, m));
  if (telling.length !== 1) throw new Error(`${sort}: of its columns ${columns}, not one alone tells what a step left`);
  const tells = told[telling[0]];
  const unbounded = tells.bounds.filter((b) => !meanings.includes(b));
  if (unbounded.length)
    throw new Error(
      `${sort}: its column '${columns[meanings.indexOf(telling[0])]}' is '${telling[0]}', which the tests read ` +
        `within ${tells.bounds.join(' and ')}, and it has no column that is ${unbounded.join(' or ')}`,
    );
  // A range given by its end is said to end past its last element.
  const dark = said(en, meanings.includes('end') ? 'pageDarkEnd' : 'pageDark');
  return {
    ...tells,
    detail: (numbers, values, before) => said(en, entryFor('pageDetail', sort), tells.detail(numbers, values, before)),
    legend: said(en, entryFor('pageLegend', sort), [dark, ...(tells.letter ? [said(en, tells.letter)] : [])]),
  };
}

// A row's label as the call the page names: "0 8 -> 4" of a partition is
// "partition(A, 0, 8) -> 4", the routine's call with its numbers and what it gave back;
// "4 -> 0" of an insertion of 8 values is pass 4 of the entry's one call, as tris_trace
// --ops names it: "triInsertion(A, 8), pass 4: key landed at 0".
export function callOf(sort, label, count) {
  if (label === 'input' || label === 'sorted') return label;
  const { landed } = stepMeaning(sort); // a column the tests know no meaning for fails here, named
  const { routine } = sortNamed(sort);
  if (stepsArePasses(sort)) {
    const numbers = meaningsOf(sort, label);
    if (!landed || numbers.last === undefined)
      throw new Error(`${sort}: its passes tell nothing of which pass a row is, or where an element landed`);
    return said(en, `${sort}Call`, [`${routine}(A, ${count})`, said(en, 'pass', [numbers.last]), ...landed(numbers)]);
  }
  const [args, result] = label.split(' -> ');
  return `${routine}(A, ${args.split(' ').join(', ')})${result === undefined ? '' : ` -> ${result}`}`;
}

// The step the page should show for row r of the oracle.
export const expectedStep = (sort, row) => ({
  array: row.values.join(' '),
  step: callOf(sort, row.label, row.values.length),
  outside: row.outside,
});

// Reproducible values for the tests: a 32-bit generator and a few shapes of them.
export function drawn(seed) {
  let a = seed >>> 0;
  return () => {
    a = (Math.imul(a, 1664525) + 1013904223) >>> 0;
    return a;
  };
}

// What step k of a native trace must look like: each bar's role, the marked bar and its
// letter, a merge's runs (before the merge), the detail, the legend's words, the counts.
export function expectedPicture(sort, rows, k) {
  const row = rows[k];
  const numbers = meaningsOf(sort, row.label);
  const values = row.values.map(Number);
  const before = k > 0 ? rows[k - 1].values.map(Number) : null;
  const changed = (r) => (r === 0 ? 0 : rows[r].values.filter((v, i) => v !== rows[r - 1].values[i]).length);
  let soFar = 0;
  for (let r = 1; r <= k; r++) soFar += changed(r);
  const e = {
    values,
    roles: values.map((_, i) => (row.outside[i] ? 'out' : 'in')),
    mark: null,
    runs: [],
    before: null,
    detail: k === 0 ? said(en, 'pageInput', [values.length], values.length === 1 ? 0 : 1) : said(en, 'pageSorted'),
    counts: [changed(k), soFar, rows.length - 1],
  };
  if (!numbers) return e;
  const meaning = stepMeaning(sort);
  meaning.picture(e, numbers, values, before);
  e.detail = meaning.detail(numbers, values, before);
  return e;
}

// The bars' scale in px per unit, fitted to the values they must show: every bar's
// extent must then be its value times the scale, within a pixel (a bar of 0, or of a
// value too small to see, is drawn 1.5 px high).
function fitted(extents, values, what) {
  let hv = 0;
  let vv = 0;
  extents.forEach((h, i) => {
    hv += h * values[i];
    vv += values[i] * values[i];
  });
  const scale = vv === 0 ? 0 : hv / vv;
  extents.forEach((h, i) => {
    const want = scale * values[i];
    const ok = Number.isFinite(h) && (Math.abs(h - want) <= 1 || (Math.abs(want) < 1.5 && Math.abs(h) <= 1.5 + 1e-9));
    if (!ok) throw new Error(`${what}: bar ${i} is ${h} px, where its value ${values[i]} needs ${want.toFixed(2)} px`);
  });
  return scale;
}

// Checks what the page drew for step k of a native trace against what the row says.
// `seen` carries the trace's scale from step to step: one scale for the whole trace.
export function checkPicture(assert, sort, rows, k, shown, seen, what) {
  const e = expectedPicture(sort, rows, k);
  const p = shown.picture;
  const n = e.values.length;
  assert.equal(p.bars.length, n, `${what}: bars`);

  const scale = fitted(
    p.bars.map((b) => b.signed),
    e.values,
    what,
  );
  if (scale > 0) {
    if (seen.scale === undefined) seen.scale = scale;
    assert.ok(
      Math.abs(scale - seen.scale) <= 1e-6 * seen.scale,
      `${what}: the scale changed from ${seen.scale} to ${scale}`,
    );
  }

  assert.deepEqual(
    p.bars.map((b) => b.role),
    e.roles,
    `${what}: roles`,
  );
  // A role is seen by its fill: the same for every bar of a role, and the range's fill
  // apart from the rest's and from the right part's stripes.
  const fills = {};
  p.bars.forEach((b) => {
    const group = b.role === 'out' ? 'out' : b.role === 'high' ? 'high' : 'range';
    fills[group] ??= b.fill;
    assert.equal(b.fill, fills[group], `${what}: the fill of bar ${b.role}`);
  });
  if (fills.out && fills.range) assert.notEqual(fills.out, fills.range, `${what}: out and in look alike`);
  if (fills.high && fills.range) assert.notEqual(fills.high, fills.range, `${what}: the parts look alike`);

  // The marked bar: outlined, and its letter at its end, above a bar that rises and
  // below one that falls.
  assert.deepEqual(
    p.bars.map((b, i) => b.outlined && i),
    p.bars.map((_, i) => e.mark !== null && i === e.mark.index && i),
    `${what}: outlined bars`,
  );
  if (e.mark === null) {
    assert.equal(p.mark, null, `${what}: no mark`);
  } else {
    const bar = p.bars[e.mark.index];
    assert.ok(p.mark, `${what}: a mark`);
    assert.equal(p.mark.letter, e.mark.letter, `${what}: the mark's letter`);
    assert.ok(
      p.mark.x >= bar.x && p.mark.x <= bar.x + bar.width,
      `${what}: mark at x ${p.mark.x}, bar ${e.mark.index} from ${bar.x} to ${bar.x + bar.width}`,
    );
    const [near, far] = e.values[e.mark.index] >= 0 ? [bar.top - p.mark.y, 16] : [p.mark.y - bar.bottom, 16];
    assert.ok(near >= 0 && near <= far, `${what}: the mark is ${near} px from its bar's end`);
  }

  // The labels: a value under its bar where it fits, nothing where it would not.
  p.labels.forEach((label, i) => {
    const bar = p.bars[i];
    const slot = bar.width + (n > 1 ? p.bars[1].x - p.bars[0].x - bar.width : 0);
    if (label.text === '') {
      assert.ok(
        label.needs > slot - 3,
        `${what}: label ${i} (${e.values[i]}, ${label.needs} px) left out, though it fits ${slot} px`,
      );
    } else {
      assert.equal(label.text, String(e.values[i]), `${what}: label ${i}`);
      const middle = label.box.x + label.box.width / 2;
      assert.ok(
        label.box.width <= slot && Math.abs(middle - (bar.x + bar.width / 2)) <= 1,
        `${what}: label ${i} overflows its bar`,
      );
    }
  });

  // A merge: its brackets span its runs' bars, and the thin row shows the runs as they
  // were before it, on a scale of their own.
  assert.equal(p.brackets.length, e.runs.length, `${what}: brackets`);
  e.runs.forEach(([from, to], r) => {
    const box = p.brackets[r];
    const [a, b] = [p.bars[from], p.bars[to - 1]];
    assert.ok(
      box.x >= a.x - 1 && box.x <= a.x + a.width / 2,
      `${what}: bracket ${r} starts at ${box.x}, bar ${from} at ${a.x}`,
    );
    const end = box.x + box.width;
    assert.ok(
      end <= b.x + b.width + 1 && end >= b.x + b.width / 2,
      `${what}: bracket ${r} ends at ${end}, bar ${to - 1} at ${b.x + b.width}`,
    );
  });
  if (e.before) {
    const from = e.runs[0][0];
    const to = e.runs[1][1];
    assert.deepEqual(
      p.before.map((b) => b.k),
      Array.from({ length: to - from }, (_, i) => from + i),
      `${what}: the thin row's bars`,
    );
    fitted(
      p.before.map((b) => b.signed),
      p.before.map((b) => e.before[b.k]),
      `${what}: the thin row`,
    );
  } else if (p.before) {
    assert.deepEqual(p.before, [], `${what}: the thin row is empty`);
  }

  assert.equal(p.detail, e.detail, `${what}: detail`);
  // The input and the sorted array have no range, mark nor runs: their legend names none.
  if (!numbersOf(sort, rows[k].label)) {
    assert.equal(p.legend, said(en, 'pageLegendWhole'), `${what}: legend`);
  } else {
    // The sort's legend, and where its steps' places are final, what marks those placed.
    const { legend, places } = stepMeaning(sort);
    const legends = places ? [legend, `${legend} ${said(en, 'pageLegendFinal')}`] : [legend];
    assert.ok(legends.includes(p.legend), `${what}: the legend '${p.legend}', not '${legend}'`);
  }
  const counts =
    /^Places whose value changed: (\d+) in this step, (\d+) in the steps so far; steps in all: (\d+)\./.exec(p.counts);
  assert.ok(counts, `${what}: counts ${p.counts}`);
  assert.deepEqual(counts.slice(1).map(Number), e.counts, `${what}: counts`);
}
