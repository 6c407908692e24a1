// address.test.mjs - the page's address: it opens on its step, follows what is on show,
// keeps a shape's seed, keeps its good parts and says what it refused.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  code,
  expectedStep,
  launch,
  openPage,
  oracle,
  pageUrl,
  readStep,
  ready,
  unknownSortWords,
} from './helpers.mjs';
import { empty, notAnInteger, sample } from './sample.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

test('the address opens on its step, and stepping keeps it current', async () => {
  // The address is rewritten once stepping rests 150 ms, on a clock only the test moves:
  // no address of a position passed through can show up between two actions.
  const page = await openPage(browser, '?sort=rapide&values=5,3,9,1&step=2', { clock: true });
  assert.deepEqual(await readStep(page), expectedStep('rapide', oracle('rapide', [5, 3, 9, 1])[2]));
  await page.keyboard.press('ArrowRight');
  await page.clock.runFor(150);
  await page.waitForURL(/step=3$/);
  const link = new URL(page.url());
  assert.equal(link.search, `?sort=rapide&code=${code}&values=5,3,9,1&step=3`);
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

// A learner who arrives with no code chosen is shown the sorts as taught: the choice, the
// listing and the link say so; a code chosen is kept, by the choice and by the link.
test('no code asked for: the sorts as taught, in the choice, the listing and the link', async () => {
  const page = await browser.newPage();
  await page.goto(`${pageUrl}?sort=rapide&step=1`);
  await ready(page);
  assert.equal(await page.locator('input[name=code]:checked').getAttribute('value'), 'taught');
  assert.match(await page.locator('#codeTitle').textContent(), /^src\/taught\.cpp, /);
  assert.match(await page.locator('#link').getAttribute('href'), /^\?sort=rapide&code=taught&/);
  await page.locator('input[name=code][value=library]').check();
  assert.match(await page.locator('#codeTitle').textContent(), /^src\/tris\.cpp, /);
  assert.match(await page.locator('#link').getAttribute('href'), /^\?sort=rapide&code=library&/);
  await page.close();
});

test('a bad address keeps its good parts, shows the nearest step, and says what it refused', async () => {
  const unknownSort = unknownSortWords('bulle');
  const names =
    'lang, sort, code, values, shape, count, seed, step, op, predict, large, race, raceAt, raceOf, columns, columnsCount, columnsSeed';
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
  await page.waitForURL(new RegExp(`\\?sort=rapide&code=${code}&values=5,3,9,1&step=3$`));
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
