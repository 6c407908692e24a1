// entry.test.mjs - what the form takes: a bad value, count or seed gets its message in
// tris_trace's words and marks its field, an entry of any length is refused, and a
// module that runs out of memory is replaced.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { code, expectedStep, launch, openPage, oracle, readStep } from './helpers.mjs';
import { empty, notAnInteger, sampleRow } from './sample.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// Each bad entry: one message that says which value it is, names it and says why, in
// tris_trace's words; the trace on screen stays as it was, and the field is marked.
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
  await page.waitForURL(new RegExp(`\\?sort=fusion&code=${code}&shape=tenthExchanged&count=12&seed=3&step=0$`));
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
  await page.getByLabel('quick sort').check();
  assert.deepEqual(await readStep(page), expectedStep('rapide', oracle('rapide', [9, 1, 8, 2])[0]));
  await page.waitForURL(new RegExp(`\\?sort=rapide&code=${code}&values=9,1,8,2&step=0$`));
  await page.getByRole('button', { name: 'four keys' }).click();
  await page.getByLabel('merge sort').check();
  await page.waitForURL(new RegExp(`\\?sort=fusion&code=${code}&shape=fourKeys&count=16&seed=1&step=0$`));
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
