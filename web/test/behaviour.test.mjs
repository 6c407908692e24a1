// behaviour.test.mjs - the page's controls, keys, address, messages, requests and layout.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { expectedStep, launch, openPage, oracle, pagePath, readStep } from './helpers.mjs';

const sample = [3, 2, 8, 4, 1, 6, 7, 5];

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

const stepNumber = async (page) => Number((await page.locator('#position').textContent()).split(' ')[1]);
const sampleRow = (sort, k) => expectedStep(sort, oracle(sort, sample)[k]);

test('opens on the sample\'s insertion sort, step 0 of 8', async () => {
  const page = await openPage(browser);
  assert.deepEqual(await readStep(page), sampleRow('insertion', 0));
  assert.equal(await page.locator('#position').textContent(), 'Step 0 of 8');
  assert.equal(await page.getByLabel('Values').inputValue(), '3 2 8 4 1 6 7 5');
  assert.deepEqual(page.errors, []);
});

test('each stepping button and key moves to its step, and stepping by hand pauses', async () => {
  const page = await openPage(browser, '?sort=fusion');
  const cases = [
    [() => page.getByRole('button', { name: 'Step forward' }).click(), 1],
    [() => page.keyboard.press('ArrowRight'), 2],
    [() => page.getByRole('button', { name: 'Last step' }).click(), 8],
    [() => page.getByRole('button', { name: 'Step back' }).click(), 7],
    [() => page.keyboard.press('ArrowLeft'), 6],
    [() => page.keyboard.press('Home'), 0],
    [() => page.keyboard.press('End'), 8],
    [() => page.getByRole('button', { name: 'First step' }).click(), 0],
  ];
  for (const [act, step] of cases) {
    await act();
    assert.equal(await stepNumber(page), step);
    assert.deepEqual(await readStep(page), sampleRow('fusion', step), `step ${step}`);
  }
  // Playing, then a step by hand: the page pauses there.
  await page.keyboard.press(' ');
  await page.getByRole('button', { name: 'Pause' }).waitFor();
  await page.keyboard.press('ArrowRight');
  const held = await stepNumber(page);
  await page.getByRole('button', { name: 'Play' }).waitFor();
  await page.waitForTimeout(900);
  assert.equal(await stepNumber(page), held);
  assert.deepEqual(page.errors, []);
});

test('Space on a focused button plays or pauses, and does not press the button', async () => {
  const page = await openPage(browser, '?sort=insertion&step=3');
  await page.getByRole('button', { name: 'Step forward' }).focus();
  await page.keyboard.press(' ');
  await page.getByRole('button', { name: 'Pause' }).waitFor();
  await page.keyboard.press(' ');
  await page.getByRole('button', { name: 'Play' }).waitFor();
  const step = await stepNumber(page);
  assert.ok(step >= 3 && step <= 5, `step ${step}`);
});

test('play then pause stops on a step, and play from the last step starts again', async () => {
  const page = await openPage(browser, '?sort=rapide&shape=descending&count=40');
  await page.getByRole('button', { name: 'Play' }).click();
  await page.waitForFunction(() => Number(document.getElementById('position').textContent.split(' ')[1]) >= 2);
  await page.getByRole('button', { name: 'Pause' }).click();
  const stopped = await stepNumber(page);
  await page.waitForTimeout(1000);
  assert.equal(await stepNumber(page), stopped);
  assert.ok(stopped >= 2);

  await page.keyboard.press('End');
  await page.getByRole('button', { name: 'Play' }).click();
  await page.waitForFunction(() => document.getElementById('position').textContent.startsWith('Step 1 '));
});

test('a new speed acts while playing', async () => {
  const page = await openPage(browser, '?sort=insertion&shape=random&count=200&seed=4');
  const speed = page.getByLabel('Speed');
  await speed.focus();
  await page.keyboard.press('Home'); // 1 step a second
  assert.equal(await page.locator('#speedShown').textContent(), '1 steps/s');
  await page.getByRole('button', { name: 'Play' }).click();
  await page.waitForTimeout(1500);
  const slow = await stepNumber(page);
  assert.ok(slow <= 2, `at 1 step a second, step ${slow} after 1.5 s`);
  await speed.focus();
  await page.keyboard.press('End'); // 20 steps a second, without pausing
  await page.waitForTimeout(1500);
  const fast = await stepNumber(page);
  assert.ok(fast - slow >= 8, `at 20 steps a second, ${fast - slow} steps in 1.5 s`);
  assert.equal(await page.getByRole('button', { name: 'Pause' }).count(), 1);
});

test('the address opens on its step, and stepping keeps it current', async () => {
  const page = await openPage(browser, '?sort=rapide&values=5,3,9,1&step=2');
  assert.deepEqual(await readStep(page), expectedStep('rapide', oracle('rapide', [5, 3, 9, 1])[2]));
  await page.keyboard.press('ArrowRight');
  await page.waitForURL(/step=3$/);
  const link = new URL(page.url());
  assert.equal(link.search, '?sort=rapide&values=5,3,9,1&step=3');
  assert.equal(await page.locator('#link').getAttribute('href'), link.search);

  // A shape's address holds its count and seed, and gives the same values again.
  await page.getByLabel('Count').fill('12');
  await page.getByLabel('Seed').fill('77');
  await page.getByRole('button', { name: 'few distinct' }).click();
  await page.keyboard.press('End');
  await page.waitForURL(/shape=fewDistinct/);
  const values = await page.getByLabel('Values').inputValue();
  const again = await openPage(browser, new URL(page.url()).search);
  assert.equal(await again.getByLabel('Values').inputValue(), values);
  assert.deepEqual(await readStep(again), await readStep(page));
  assert.equal(new URL(page.url()).searchParams.get('seed'), '77');
});

test('random draws a fresh seed, shows it, and the link keeps it', async () => {
  const page = await openPage(browser);
  await page.getByRole('button', { name: 'random' }).click();
  await page.waitForURL(/shape=random/);
  const seed = await page.getByLabel('Seed').inputValue();
  assert.equal(new URL(page.url()).searchParams.get('seed'), seed);
  const count = Number(await page.getByLabel('Count').inputValue());
  assert.equal((await page.getByLabel('Values').inputValue()).split(' ').length, count);
});

// Each bad entry: one message that names it and says why, in tris_trace's words, and
// the trace on screen stays as it was.
const notAnInteger = 'not a base-10 integer (an optional sign, then digits only)';
const badValues = [
  ['a word', '4 five 6', `'five': ${notAnInteger}`],
  ['hexadecimal', '0x10', `'0x10': ${notAnInteger}`],
  ['a decimal', '1.5 2', `'1.5': ${notAnInteger}`],
  ['an empty entry', '1,,2', "'': empty, where a base-10 integer was expected"],
  ['past long here', '2147483648', "'2147483648': out of the range of long"],
  ['below long here', '1 -2147483649', "'-2147483649': out of the range of long"],
  ['one value too many', Array.from({ length: 257 }, (_, k) => k + 1).join(','), "'257': one value too many: at most 256 can be traced"],
  ['a control character', '5\u001b[31m', `'5\\x1b[31m': ${notAnInteger}`],
];

test('a bad value gets its message and the trace stays as it was', async () => {
  const page = await openPage(browser, '?sort=rapide&step=3');
  const before = await readStep(page);
  for (const [name, text, message] of badValues) {
    await page.getByLabel('Values').fill(text);
    await page.getByLabel('Values').press('Enter');
    assert.equal(await page.getByRole('alert').textContent(), message, name);
    assert.deepEqual(await readStep(page), before, name);
  }
  // The longest value of long here is taken, and the message goes.
  await page.getByLabel('Values').fill('2147483647, -2147483648 0');
  await page.getByLabel('Values').press('Enter');
  assert.equal(await page.getByRole('alert').textContent(), '');
  assert.equal(await page.getByLabel('Array').textContent(), '2147483647 -2147483648 0');
  assert.deepEqual(page.errors, []);
});

test('a bad address opens on the sample with its message', async () => {
  const cases = [
    ['?sort=bulle', "'bulle': unknown sort (insertion, rapide or fusion)"],
    ['?sort=rapide&step=99', "'99': not a step of this trace (0 to 6)"],
    ['?step=-1', "'-1': not a step of this trace (0 to 8)"],
    ['?step=2x', "'2x': not a step of this trace (0 to 8)"],
    ['?values=1,x,3', `'x': ${notAnInteger}`],
    ['?values=', "'': empty, where a base-10 integer was expected"],
    ['?shape=spiral', "'spiral': unknown shape (sample, random, ascending, descending, fewDistinct, nearlySorted)"],
    ['?shape=random&count=999', "'999': not a count from 1 to 256"],
    ['?shape=random&seed=-4', "'-4': not a seed from 0 to 4294967295"],
  ];
  for (const [query, message] of cases) {
    const page = await openPage(browser, query);
    assert.equal(await page.getByRole('alert').textContent(), message, query);
    assert.deepEqual(await readStep(page), sampleRow('insertion', 0), query);
    assert.deepEqual(page.errors, [], query);
    await page.close();
  }
});

test('what a step shows: its call, its marks and its counts', async () => {
  const page = await openPage(browser, '?sort=rapide&step=1');
  assert.equal(await page.getByRole('status', { name: 'Step' }).textContent(), 'partition(A, 0, 8) -> 4');
  const roles = await page.locator('#bars .bar').evaluateAll((bars) => bars.map((b) => b.dataset.role));
  assert.deepEqual(roles, ['low', 'low', 'low', 'low', 'pivot', 'high', 'high', 'high']);
  assert.equal(await page.locator('.mark').textContent(), 'P');
  // 3 2 8 4 1 6 7 5 became 3 2 4 1 5 6 7 8: four places hold another value.
  assert.match(await page.locator('#counts').textContent(), /^Moved by this step: 4; by the steps so far: 4; steps in all: 6\./);
  assert.match(await page.locator('#source').textContent(), /std::size_t partition\(long\* A, std::size_t first, std::size_t size\) \{/);

  await page.goto(`${page.url().split('?')[0]}?sort=insertion&step=4`);
  await page.locator('#array:not(:empty)').waitFor();
  assert.equal(await page.getByRole('status', { name: 'Step' }).textContent(), 'triInsertion(A, 5): key landed at 0');
  assert.equal(await page.locator('#bars .bar').first().getAttribute('data-role'), 'key');
  assert.match(await page.locator('#source').textContent(), /^void triInsertion\(long\* A, std::size_t n\) \{/m);

  await page.goto(`${page.url().split('?')[0]}?sort=fusion&step=7`);
  await page.locator('#array:not(:empty)').waitFor();
  assert.equal(await page.getByRole('status', { name: 'Step' }).textContent(), 'fusion(A, 0, 4, 8)');
  assert.equal(await page.locator('#detail').textContent(), 'The runs 2 3 4 8 (A[0 .. 3]) and 1 5 6 7 (A[4 .. 7]) became 1 2 3 4 5 6 7 8.');
  assert.deepEqual(await page.locator('.run').allTextContents(), ['left run', 'right run']);
});

test('the source shown is src/tris.cpp\'s own text', async () => {
  const source = readFileSync(new URL('../../src/tris.cpp', import.meta.url), 'utf8');
  const page = await openPage(browser);
  for (const sort of ['insertion', 'rapide', 'fusion']) {
    await page.locator(`input[name=sort][value=${sort}]`).check();
    const shown = await page.locator('#source').textContent();
    assert.ok(shown.length > 100 && source.includes(shown), sort);
  }
});

test('opened from file:// it makes no request and logs no error', async () => {
  const page = await openPage(browser, '?sort=fusion&shape=random&count=64&seed=3');
  await page.keyboard.press('End');
  await page.waitForTimeout(300);
  assert.deepEqual(page.requests, [page.requests[0]]);
  assert.ok(page.requests[0].startsWith('file://'));
  assert.deepEqual(page.errors, []);
});

test('served over HTTP it works the same, with the one request for the page', async () => {
  const html = readFileSync(pagePath);
  const server = createServer((request, response) => {
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    response.end(html);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    const url = `http://127.0.0.1:${server.address().port}/tris.html`;
    const page = await openPage(browser, '?sort=rapide&step=1', { url });
    assert.deepEqual(await readStep(page), sampleRow('rapide', 1));
    assert.equal(page.requests.length, 1);
    assert.deepEqual(page.errors, []);
  } finally {
    server.close();
  }
});

test('at 360 px wide nothing scrolls sideways and every control is on screen', async () => {
  for (const query of ['', '?sort=fusion&shape=random&count=256&seed=9&step=100']) {
    const page = await openPage(browser, query, { width: 360 });
    const { scroll, client } = await page.evaluate(() => ({ scroll: document.documentElement.scrollWidth, client: document.documentElement.clientWidth }));
    assert.ok(scroll <= client, `${query}: ${scroll} > ${client}`);
    for (const control of await page.locator('button, input').all()) {
      const box = await control.boundingBox();
      assert.ok(box && box.x >= 0 && box.x + box.width <= 360, `${query}: ${await control.evaluate((e) => e.outerHTML)}`);
    }
    await page.close();
  }
});

test('every control is reachable by Tab and shows its focus', async () => {
  const page = await openPage(browser, '?step=3'); // no stepping button disabled
  const reached = new Set();
  while (!reached.has('link')) {
    assert.ok(reached.size < 40, `Tab went past the link: ${[...reached]}`);
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => {
      const e = document.activeElement;
      const style = getComputedStyle(e);
      return { id: e.id || e.dataset.shape || e.value, outline: style.outlineStyle !== 'none' && style.outlineWidth !== '0px' };
    });
    assert.ok(focused.outline, `no visible focus on ${focused.id}`);
    reached.add(focused.id);
  }
  for (const id of ['values', 'trace', 'insertion', 'sample', 'random', 'count', 'seed', 'first', 'back', 'play', 'forward', 'last', 'speed', 'link']) {
    assert.ok(reached.has(id), `${id} not reached by Tab`);
  }
});
