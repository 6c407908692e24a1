// helpers.mjs - what the page's tests share: the browser, the page, and the oracle,
// the native tris_trace built from the same sources.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const need = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the tests with ctest --preset web`);
  return value;
};

// The test tools, installed in the build tree by the fixture web.tools.
const tools = createRequire(join(need('TRIS_TOOLS'), 'package.json'));
const { chromium } = tools('playwright-core');
export const axeSource = readFileSync(tools.resolve('axe-core/axe.min.js'), 'utf8');
export const pagePath = need('TRIS_PAGE');
export const pageUrl = pathToFileURL(pagePath).href;

// Debian's chromium, headless; Playwright passes --no-sandbox itself.
export function launch() {
  return chromium.launch({
    executablePath: need('TRIS_CHROMIUM'),
    args: ['--disable-background-networking', '--disable-component-update', '--no-first-run'],
  });
}

// A page that records every request and every error it logs.
export async function openPage(browser, query = '', { width = 1280, url = pageUrl } = {}) {
  const page = await browser.newPage({ viewport: { width, height: 900 } });
  page.errors = [];
  page.requests = [];
  page.on('console', (m) => m.type() === 'error' && page.errors.push(m.text()));
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('request', (r) => page.requests.push(r.url()));
  await page.goto(url + query);
  await page.locator('#array:not(:empty)').waitFor();
  return page;
}

// What the page shows of its step: the array, the call in words, and which places are
// outside the step's range.
const readOne = () => ({
  array: document.querySelector('[aria-label=Array]').textContent,
  step: document.querySelector('[aria-label=Step]').textContent,
  outside: [...document.querySelectorAll('#bars .bar')].map((b) => b.dataset.role === 'out'),
});
export const readStep = (page) => page.evaluate(readOne);

// Every step from the current one to the last, by the Step forward button.
function allSteps(read) {
  const forward = document.getElementById('forward');
  const steps = [read()];
  while (!forward.disabled) {
    forward.click();
    steps.push(read());
  }
  return steps;
}
export const readAllSteps = (page) => page.evaluate(`(${allSteps})(${readOne})`);

// The steps of each sort on the values, by the page's own controls: the values typed
// into the Values field and submitted, each sort's button chosen, then Step forward.
function stepsByControls(read, all, values, sorts) {
  document.getElementById('values').value = values.join(' ');
  document.getElementById('input').requestSubmit();
  const steps = {};
  for (const sort of sorts) {
    const radio = document.querySelector(`input[name=sort][value=${sort}]`);
    radio.checked = false;
    radio.click();
    steps[sort] = all(read);
  }
  return steps;
}
export const readEverySort = (page, values, sorts) =>
  page.evaluate(`(${stepsByControls})(${readOne}, ${allSteps}, ${JSON.stringify(values)}, ${JSON.stringify(sorts)})`);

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

// A row's label as the call the page names: "0 8 -> 4" of a partition is
// "partition(A, 0, 8) -> 4".
export function callOf(sort, label) {
  if (label === 'input' || label === 'sorted') return label;
  const n = label.split(' ').filter((w) => w !== '->');
  if (sort === 'insertion') return `triInsertion(A, ${Number(n[0]) + 1}): key landed at ${n[1]}`;
  if (sort === 'rapide') return `partition(A, ${n[0]}, ${n[1]}) -> ${n[2]}`;
  return `fusion(A, ${n.join(', ')})`;
}

// The step the page should show for row r of the oracle.
export const expectedStep = (sort, row) => ({
  array: row.values.join(' '),
  step: callOf(sort, row.label),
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
