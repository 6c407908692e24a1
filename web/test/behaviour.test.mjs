// behaviour.test.mjs - the page's controls, keys, address, messages, requests and layout.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import {
  expectedStep,
  launch,
  openPage,
  oracle,
  pagePath,
  patience,
  readStep,
  ready,
  unknownSortWords,
} from './helpers.mjs';
import { sortNames, sorts } from './module.mjs';

const sample = [3, 2, 8, 4, 1, 6, 7, 5];

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

const stepNumber = async (page) => Number((await page.locator('#position').textContent()).split(' ')[1]);
const sampleRow = (sort, k) => expectedStep(sort, oracle(sort, sample)[k]);

test("opens on the sample's insertion sort, step 0 of 8", async () => {
  const page = await openPage(browser);
  assert.deepEqual(await readStep(page), sampleRow('insertion', 0));
  assert.equal(await page.locator('#position').textContent(), 'Step 0 of 8');
  assert.equal(await page.getByLabel('Values').inputValue(), '3 2 8 4 1 6 7 5');
  assert.deepEqual(page.errors, []);
});

test('each stepping button and key moves to its step, and stepping by hand pauses', async () => {
  const page = await openPage(browser, '?sort=fusion', { clock: true });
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
  await page.clock.runFor(5000);
  assert.equal(await stepNumber(page), held);
  assert.deepEqual(page.errors, []);
});

test('keys step the trace only where the focus has no use of its own for them', async () => {
  const page = await openPage(browser, '?sort=insertion&step=3', { clock: true });
  const forward = page.getByRole('button', { name: 'Step forward' });
  // Space on a focused button presses that button; the arrows, which a button has no
  // use for, step the trace.
  await forward.focus();
  await page.keyboard.press(' ');
  assert.equal(await stepNumber(page), 4);
  assert.equal(await page.getByRole('button', { name: 'Play' }).count(), 1);
  await page.keyboard.press('ArrowRight');
  assert.equal(await stepNumber(page), 5);
  // A field, the speed and the sorts keep their keys.
  await page.getByLabel('Values').focus();
  await page.keyboard.press('End');
  await page.keyboard.press(' ');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await stepNumber(page), 5);
  assert.equal(await page.getByLabel('Values').inputValue(), '3 2 8 4 1 6 7 5 '); // the blank typed
  await page.getByLabel('Speed').focus();
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.locator('#speedShown').textContent(), '4 steps/s');
  assert.equal(await stepNumber(page), 5);
  // Elsewhere Space plays and pauses.
  await page.locator('#detail').click();
  await page.keyboard.press(' ');
  await page.getByRole('button', { name: 'Pause' }).waitFor();
  await page.keyboard.press(' ');
  await page.getByRole('button', { name: 'Play' }).waitFor();
  assert.deepEqual(page.errors, []);
});

test('focus stays on a working control when the button that holds it stops working', async () => {
  const page = await openPage(browser, '?sort=fusion&step=6');
  await page.getByRole('button', { name: 'Step forward' }).focus();
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  assert.equal(await stepNumber(page), 8);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'play');
  await page.getByRole('button', { name: 'First step' }).focus();
  await page.keyboard.press('Enter');
  assert.equal(await stepNumber(page), 0);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'play');
});

test('play then pause stops on a step, and play from the last step starts again', async () => {
  const page = await openPage(browser, '?sort=rapide&shape=descending&count=40', { clock: true });
  await page.getByRole('button', { name: 'Play' }).click();
  await page.clock.runFor(1100); // 3 steps a second
  assert.equal(await stepNumber(page), 3);
  await page.getByRole('button', { name: 'Pause' }).click();
  await page.clock.runFor(5000);
  assert.equal(await stepNumber(page), 3);

  await page.keyboard.press('End');
  await page.getByRole('button', { name: 'Play' }).click();
  assert.equal(await stepNumber(page), 0);
  await page.clock.runFor(340);
  assert.equal(await stepNumber(page), 1);
});

test('a new speed acts while playing', async () => {
  const page = await openPage(browser, '?sort=insertion&shape=random&count=200&seed=4', { clock: true });
  const speed = page.getByLabel('Speed');
  await speed.focus();
  await page.keyboard.press('Home'); // 1 step a second
  assert.equal(await page.locator('#speedShown').textContent(), '1 step/s');
  await page.getByRole('button', { name: 'Play' }).click();
  await page.clock.runFor(1500);
  assert.equal(await stepNumber(page), 1);
  await speed.focus();
  await page.keyboard.press('End'); // 20 steps a second, without pausing
  await page.clock.runFor(1520);
  assert.equal(await stepNumber(page), 31);
  assert.equal(await page.getByRole('button', { name: 'Pause' }).count(), 1);
});

test('the address opens on its step, and stepping keeps it current', async () => {
  // The address is rewritten once stepping rests 150 ms, on a clock only the test moves:
  // no address of a position passed through can show up between two actions.
  const page = await openPage(browser, '?sort=rapide&values=5,3,9,1&step=2', { clock: true });
  assert.deepEqual(await readStep(page), expectedStep('rapide', oracle('rapide', [5, 3, 9, 1])[2]));
  await page.keyboard.press('ArrowRight');
  await page.clock.runFor(150);
  await page.waitForURL(/step=3$/);
  const link = new URL(page.url());
  assert.equal(link.search, '?sort=rapide&values=5,3,9,1&step=3');
  assert.equal(await page.locator('#link').getAttribute('href'), link.search);

  // A shape's address holds its count and seed, and gives the same values again.
  await page.getByLabel('Count').fill('12');
  await page.getByLabel('Seed').fill('77');
  await page.getByRole('button', { name: 'four keys' }).click();
  await page.keyboard.press('End');
  await page.clock.runFor(150);
  await page.waitForURL(/shape=fourKeys/);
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

// Each bad entry: one message that says which value it is, names it and says why, in
// tris_trace's words; the trace on screen stays as it was, and the field is marked.
const notAnInteger = 'not a base-10 integer (an optional sign, then digits only)';
const empty = 'empty, where a base-10 integer was expected';
const longDigits = '9'.repeat(60000);
const badValues = [
  ['a word', '4 five 6', `The second value, 'five': ${notAnInteger}`],
  ['hexadecimal', '0x10', `The first value, '0x10': ${notAnInteger}`],
  ['a decimal', '1.5 2', `The first value, '1.5': ${notAnInteger}`],
  ['an empty entry', '1,2,,3', `The third value, '': ${empty}`],
  ['an empty field', '', 'no value to trace'],
  ['a field of blanks', '   ', 'no value to trace'],
  ['a comma alone', ',', `The first value, '': ${empty}`],
  ['past long here', '2147483648', "The first value, '2147483648': out of the range of long"],
  ['below long here', '1 -2147483649', "The second value, '-2147483649': out of the range of long"],
  [
    'one value too many',
    Array.from({ length: 257 }, (_, k) => k + 1).join(','),
    "The 257th value, '257': one value too many (at most 256 can be traced)",
  ],
  ['a control character', '5\u001b[31m', `The first value, '5\\x1b[31m': ${notAnInteger}`],
  [
    '60,000 digits',
    longDigits,
    `The first value, '${longDigits.slice(0, 40)}...' (60000 bytes): out of the range of long`,
  ],
];

test('a bad value gets its message, the field is marked, and the trace stays as it was', async () => {
  const page = await openPage(browser, '?sort=rapide&step=3');
  const shown = await readStep(page);
  const field = page.getByLabel('Values');
  for (const [name, text, message] of badValues) {
    await field.fill(text);
    await field.press('Enter');
    assert.equal(await page.getByRole('alert').textContent(), message, name);
    assert.deepEqual(await readStep(page), shown, name);
    assert.equal(await field.getAttribute('aria-invalid'), 'true', name);
    assert.match(await field.getAttribute('aria-describedby'), /\bmessage\b/, name);
  }
  // The longest values of long here are taken, and the message and the mark go.
  await field.fill('2147483647, -2147483648 0');
  await field.press('Enter');
  assert.equal(await page.getByRole('alert').textContent(), '');
  assert.equal(await field.getAttribute('aria-invalid'), null);
  assert.equal(await page.getByLabel('Array').textContent(), '2147483647 -2147483648 0');
  assert.deepEqual(page.errors, []);
});

test('a count or a seed that is no number is named, and Enter in either fills with the shape on show', async () => {
  const page = await openPage(browser, '?sort=fusion&shape=tenthExchanged&count=20&seed=3');
  await page.getByLabel('Count').fill('abc');
  await page.getByLabel('Count').press('Enter');
  assert.equal(await page.getByRole('alert').textContent(), "'abc': not a count from 1 to 256");
  assert.equal(await page.getByLabel('Count').getAttribute('aria-invalid'), 'true');
  await page.getByLabel('Count').fill('12');
  await page.getByLabel('Count').press('Enter');
  await page.waitForURL(/\?sort=fusion&shape=tenthExchanged&count=12&seed=3&step=0$/);
  assert.equal(await page.getByRole('alert').textContent(), '');
  assert.equal((await page.getByLabel('Values').inputValue()).split(' ').length, 12);
  await page.getByLabel('Seed').fill('77');
  await page.getByLabel('Seed').press('Enter');
  await page.waitForURL(/shape=tenthExchanged&count=12&seed=77&step=0$/);
  // On the sample, Enter fills with random values, of the seed in the field.
  await page.getByRole('button', { name: 'the sample' }).click();
  await page.getByLabel('Seed').press('Enter');
  await page.waitForURL(/shape=random&count=12&seed=77&step=0$/);
  assert.deepEqual(page.errors, []);
});

test('choosing a sort traces what the field holds, and keeps a shape a shape', async () => {
  const page = await openPage(browser);
  await page.getByLabel('Values').fill('9 1 8 2');
  await page.getByLabel('Tri Rapide').check();
  assert.deepEqual(await readStep(page), expectedStep('rapide', oracle('rapide', [9, 1, 8, 2])[0]));
  await page.waitForURL(/\?sort=rapide&values=9,1,8,2&step=0$/);
  await page.getByRole('button', { name: 'four keys' }).click();
  await page.getByLabel('Tri Fusion').check();
  await page.waitForURL(/\?sort=fusion&shape=fourKeys&count=16&seed=1&step=0$/);
  assert.deepEqual(page.errors, []);
});

test('an entry of any length gets its message, and when the memory runs out the page goes on', async () => {
  // 70,000 digits in the address: the module's own message, the rest of the address kept.
  const digits = '1'.repeat(70000);
  const page = await openPage(browser, `?sort=fusion&values=${digits}`);
  assert.equal(
    await page.getByRole('alert').textContent(),
    `The first value, '${digits.slice(0, 40)}...' (70000 bytes): out of the range of long`,
  );
  assert.deepEqual(await readStep(page), sampleRow('fusion', 0));
  // 80 MB do not fit the module's 64 MiB: it traps, and a fresh module traces the next.
  await page.evaluate(() => {
    document.getElementById('values').value = '7'.repeat(80e6);
    document.getElementById('input').requestSubmit();
  });
  assert.equal(
    await page.getByRole('alert').textContent(),
    'out of memory: the module could not take this, and has been started afresh',
  );
  await page.getByLabel('Values').fill('5 3 9 1');
  await page.getByLabel('Values').press('Enter');
  assert.equal(await page.getByRole('alert').textContent(), '');
  await page.getByRole('button', { name: 'Last step' }).click();
  assert.deepEqual(await readStep(page), expectedStep('fusion', oracle('fusion', [5, 3, 9, 1]).at(-1)));
  assert.deepEqual(page.errors, []);
});

test('a bad address keeps its good parts, shows the nearest step, and says what it refused', async () => {
  const unknownSort = unknownSortWords('bulle');
  const names = 'lang, sort, values, shape, count, seed, step, op, predict, large';
  const cases = [
    // query, message, then the sort, values and step on show
    [
      '?sort=rapide&values=5,3,9,1&step=999999',
      "'999999': not a step of this trace (0 to 3)",
      'rapide',
      [5, 3, 9, 1],
      3,
    ],
    // The last step is a step; any run of digits past it, however long, is the last.
    ['?sort=rapide&step=6', '', 'rapide', sample, 6],
    [
      '?sort=rapide&step=9007199254740993',
      "'9007199254740993': not a step of this trace (0 to 6)",
      'rapide',
      sample,
      6,
    ],
    [
      '?sort=fusion&step=99999999999999999999999',
      "'99999999999999999999999': not a step of this trace (0 to 8)",
      'fusion',
      sample,
      8,
    ],
    ['?sort=bulle&values=5,3&step=1', unknownSort, 'insertion', [5, 3], 1],
    ['?sort=bulle&step=99', `${unknownSort}\n'99': not a step of this trace (0 to 8)`, 'insertion', sample, 8],
    ['?step=-1', "'-1': not a step of this trace (0 to 8)", 'insertion', sample, 0],
    ['?sort=fusion&step=2x', "'2x': not a step of this trace (0 to 8)", 'fusion', sample, 0],
    ['?sort=fusion&values=1,x,3&step=2', `The second value, 'x': ${notAnInteger}`, 'fusion', sample, 2],
    ['?values=', 'no value to trace', 'insertion', sample, 0],
    ['?values=%20,', `The first value, '': ${empty}`, 'insertion', sample, 0],
    [
      '?sort=rapide&shape=spiral',
      "'spiral': unknown shape (sample, random, ascending, descending, fourKeys, tenthExchanged)",
      'rapide',
      sample,
      0,
    ],
    // A name from the address is looked up among the table's own names, never among
    // those every object answers to.
    ...['__proto__', 'constructor', 'toString', 'hasOwnProperty'].flatMap((name) => [
      [
        `?sort=rapide&shape=${name}&step=2`,
        `'${name}': unknown shape (sample, random, ascending, descending, fourKeys, tenthExchanged)`,
        'rapide',
        sample,
        2,
      ],
      [`?sort=${name}&step=2`, unknownSortWords(name), 'insertion', sample, 2],
      [`?lang=${name}&sort=fusion&step=2`, `'${name}': unknown language (en, fr)`, 'fusion', sample, 2],
    ]),
    [
      '?sort=rapide&shape=descending&count=999',
      "'999': not a count from 1 to 256",
      'rapide',
      [16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1],
      0,
    ],
    ['?shape=random&seed=-4', "'-4': not a seed from 0 to 4294967295", 'insertion', null, 0],
    // A name the address does not know, or gives twice, is named: a typo in a link handed
    // out does not go unnoticed.
    ['?Sort=rapide&step=2', `'Sort': unknown parameter (${names})`, 'insertion', sample, 2],
    ['?sort=rapide&stpe=3', `'stpe': unknown parameter (${names})`, 'rapide', sample, 0],
    [
      '?sort=rapide&values=5,3,9&values=1,2&step=1',
      "'values': given more than once; the first counts",
      'rapide',
      [5, 3, 9],
      1,
    ],
    [
      '?x=1&sort=fusion&step=1&x=2&step=2',
      `'x': unknown parameter (${names})\n'step': given more than once; the first counts`,
      'fusion',
      sample,
      1,
    ],
    ['?values=5%2', "The first value, '5%2': " + notAnInteger, 'insertion', sample, 0],
  ];
  for (const [query, message, sort, values, step] of cases) {
    const opened = await openPage(browser, query);
    assert.equal(await opened.getByRole('alert').textContent(), message, query);
    if (values) assert.deepEqual(await readStep(opened), expectedStep(sort, oracle(sort, values)[step]), query);
    assert.equal(await opened.locator('input[name=sort]:checked').getAttribute('value'), sort, query);
    assert.deepEqual(opened.errors, [], query);
    await opened.close();
  }
  // The address then follows what is on show.
  const page = await openPage(browser, cases[0][0]);
  await page.waitForURL(/\?sort=rapide&values=5,3,9,1&step=3$/);
});

test('the address takes values and the step as the field does: + a sign, %20 a blank', async () => {
  const cases = [
    ['?values=+5,-3&step=+1', [5, -3], 1],
    // Every number of the address is read as a value is: a '+' and leading zeros allowed.
    ['?values=5,-3,7&step=002', [5, -3, 7], 2],
    ['?shape=ascending&count=+03&step=01&large=+0', [1, 2, 3], 1],
    ['?values=3%202%201&step=2', [3, 2, 1], 2],
    ['?values=%204,,%205', `The second value, '': ${empty}`],
    ['?values=3+2', `The first value, '3+2': ${notAnInteger}`], // as the field takes 3+2
  ];
  for (const [query, values, step] of cases) {
    const page = await openPage(browser, query);
    if (Array.isArray(values)) {
      assert.equal(await page.getByRole('alert').textContent(), '', query);
      assert.deepEqual(await readStep(page), expectedStep('insertion', oracle('insertion', values)[step]), query);
    } else {
      assert.equal(await page.getByRole('alert').textContent(), values, query);
    }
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
  assert.match(
    await page.locator('#counts').textContent(),
    /^Places whose value changed: 4 in this step, 4 in the steps so far; steps in all: 6\. These count places, not the work done/,
  );
  assert.match(
    await page.locator('#source').textContent(),
    /std::size_t partition\(long\* A, std::size_t first, std::size_t size\) \{/,
  );

  await page.goto(`${page.url().split('?')[0]}?sort=insertion&step=4`);
  await ready(page);
  assert.equal(
    await page.getByRole('status', { name: 'Step' }).textContent(),
    'triInsertion(A, 8), pass 4: key landed at 0',
  );
  assert.equal(await page.locator('#bars .bar').first().getAttribute('data-role'), 'key');
  assert.match(await page.locator('#source').textContent(), /^void triInsertion\(long\* A, std::size_t n\) \{/m);

  await page.goto(`${page.url().split('?')[0]}?sort=fusion&step=7`);
  await ready(page);
  assert.equal(await page.getByRole('status', { name: 'Step' }).textContent(), 'fusion(A, 0, 4, 8)');
  assert.equal(
    await page.locator('#detail').textContent(),
    'The runs 2 3 4 8 (A[0 .. 3]) and 1 5 6 7 (A[4 .. 7]) became 1 2 3 4 5 6 7 8.',
  );
  assert.deepEqual(await page.locator('.run').allTextContents(), ['left run', 'right run']);
});

test("the sorts offered are the module's, in its order, each named by its method", async () => {
  const page = await openPage(browser);
  const offered = await page
    .locator('input[name=sort]')
    .evaluateAll((radios) => radios.map((r) => [r.value, r.labels[0].textContent.trim()]));
  assert.deepEqual(
    offered.map(([value]) => value),
    sortNames,
  );
  offered.forEach(([value, label], k) =>
    assert.ok(label.includes(sorts[k].method.split(' ')[0]), `${value}: '${label}'`),
  );
});

for (const sort of sortNames) {
  test(`the source shown is src/tris.cpp's own text: ${sort}`, async () => {
    const source = readFileSync(new URL('../../src/tris.cpp', import.meta.url), 'utf8');
    const page = await openPage(browser);
    await page.locator(`input[name=sort][value=${sort}]`).check();
    const shown = await page.locator('#source').textContent();
    assert.ok(shown.length > 100 && source.includes(shown), sort);
    await page.close();
  });
}

test('opened from file:// it makes no request and logs no error', async () => {
  const page = await openPage(browser, '?sort=fusion&shape=random&count=64&seed=3');
  await page.keyboard.press('End');
  await page.waitForURL(/step=64$/); // the page has had time to do all it does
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

test('at 360 px the picture and the step controls come first, and the page does not scroll sideways', async () => {
  const byOperation = [
    '?sort=fusion&shape=random&count=256&seed=9&step=200&op=300',
    '?sort=insertion&shape=random&count=40&seed=9&step=30&op=9',
    '?sort=rapide&shape=random&count=256&seed=9&step=1&op=100',
    '?sort=insertion&values=3,-2,8,4,1,6,7,5&step=4&op=3',
    '?sort=fusion&values=3,-2,8,4,1,6,7,5&step=7&op=4',
    '?sort=rapide&values=3,-2,8,4,1,6,7,5&step=1&op=0&predict=1',
  ];
  for (const query of ['', '?sort=fusion&shape=random&count=256&seed=9&step=100', ...byOperation]) {
    // A phone's first screen: 360 x 740.
    const page = await openPage(browser, query, { width: 360, height: 740 });
    const { scroll, client } = await page.evaluate(() => ({
      scroll: document.documentElement.scrollWidth,
      client: document.documentElement.clientWidth,
    }));
    assert.ok(scroll <= client, `${query}: ${scroll} > ${client}`);
    for (const control of await page.locator('button, input').all()) {
      // Predict's answers are there only for the question that takes them.
      if (await control.evaluate((e) => e.closest('[hidden]') !== null)) continue;
      const box = await control.boundingBox();
      assert.ok(
        box && box.x >= 0 && box.x + box.width <= 360,
        `${query}: ${await control.evaluate((e) => e.outerHTML)}`,
      );
    }
    // On the first screen: every stepping button and the whole picture; the form after them.
    for (const part of [page.locator('#controls button').last(), page.locator('#bars')]) {
      const box = await part.boundingBox();
      assert.ok(
        box.y + box.height <= 740,
        `${query}: ${await part.evaluate((e) => e.id)} ends at ${box.y + box.height} px`,
      );
    }
    const form = await page.getByLabel('Values').boundingBox();
    assert.ok(form.y > (await page.locator('#bars').boundingBox()).y, `${query}: the form comes before the picture`);
    // The source listing scrolls sideways in its own box, which the keyboard reaches.
    assert.equal(await page.locator('pre').getAttribute('tabindex'), '0');
    await page.close();
  }
});

test('every control is reachable by Tab and shows its focus', async () => {
  const page = await openPage(browser, '?step=3'); // no stepping button disabled
  const expected = [
    'first',
    'back',
    'play',
    'forward',
    'last',
    'prevCall',
    'nextCall',
    'speed',
    'byCalls',
    'identity',
    'listing',
    'link',
    'values',
    'trace',
    'insertion',
    'sample',
    'random',
    'fourKeys',
    'count',
    'seed',
  ];
  const reached = [];
  for (let k = 0; k < 50 && !expected.every((id) => reached.includes(id)); k++) {
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => {
      const e = document.activeElement;
      const style = getComputedStyle(e);
      return {
        id: e.id || e.dataset.shape || e.value || (e.tagName === 'PRE' ? 'listing' : e.tagName),
        outline: style.outlineStyle !== 'none' && style.outlineWidth !== '0px',
      };
    });
    assert.ok(focused.outline, `no visible focus on ${focused.id}`);
    reached.push(focused.id);
  }
  for (const id of expected) {
    assert.ok(reached.includes(id), `${id} not reached by Tab: ${reached}`);
  }
});

// The policy that holds the page to its own script and style.
const policyOf = (html) => /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(html)?.[1];
const hashOf = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

test('the page runs under its policy: its own script and style by their hashes, nothing else', async () => {
  const html = readFileSync(pagePath, 'utf8');
  const script = /<script>([^]*?)<\/script>/.exec(html)[1];
  const style = /<style>([^]*?)<\/style>/.exec(html)[1];
  const directives = Object.fromEntries(
    policyOf(html)
      .split(';')
      .map((d) => d.trim().split(/\s+/))
      .map(([name, ...values]) => [name, values]),
  );
  assert.deepEqual(directives, {
    'default-src': ["'none'"],
    'script-src': [hashOf(script), "'wasm-unsafe-eval'"],
    'style-src': [hashOf(style)],
    'base-uri': ["'none'"],
    'form-action': ["'none'"],
  });
  const page = await openPage(browser, '?sort=rapide&step=2');
  assert.deepEqual(await readStep(page), sampleRow('rapide', 2));
  await page.getByRole('button', { name: 'Last step' }).click();
  await page.getByRole('button', { name: 'random' }).click();
  assert.deepEqual(await page.evaluate(() => window.policyBreaches), []);
  assert.deepEqual(page.errors, []);
  // And the policy is in force: a script the page did not bring is refused, and reported.
  await page.evaluate(() => {
    const s = document.createElement('script');
    s.textContent = 'window.ran = true';
    document.body.append(s);
  });
  assert.equal(await page.evaluate(() => window.ran), undefined);
  assert.deepEqual(await page.evaluate(() => window.policyBreaches), ['script-src-elem: inline']);
});

test('a sort the page has no view for stops it at start, with a message', async () => {
  // The page as built, with the merge sort's view renamed and the policy taken out (the
  // script no longer has its hash).
  const html = readFileSync(pagePath, 'utf8');
  const broken = html.replace(policyOf(html), '').replace(/^ {2}fusion: \{$/m, '  fusionRenamed: {');
  assert.notEqual(broken, html);
  const path = join(mkdtempSync(join(tmpdir(), 'tris-')), 'tris.html');
  writeFileSync(path, broken);
  const page = await browser.newPage();
  page.setDefaultTimeout(patience);
  await page.goto(pathToFileURL(path).href);
  await page.getByRole('alert').filter({ hasText: 'could not' }).waitFor();
  assert.equal(
    await page.getByRole('alert').textContent(),
    "The page could not start: the page has no view for the sort 'fusion' (merge sort)",
  );
  // The tests' own opening reads that message and fails with it, rather than wait for an
  // array that will never come.
  await assert.rejects(
    openPage(browser, '?sort=fusion', { url: pathToFileURL(path).href }),
    /^Error: The page could not start: the page has no view for the sort 'fusion' \(merge sort\) \(at file:.*\?sort=fusion\)$/,
  );
  await page.close();
});
