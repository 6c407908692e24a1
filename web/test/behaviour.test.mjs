// behaviour.test.mjs - the page's controls and keys: stepping, play and speed, focus and
// Tab, and what a step shows.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { catalogue, launch, openPage, readStep, ready, said, sourceName, sourceText } from './helpers.mjs';
import { sortNames, sorts } from './module.mjs';
import { sampleRow } from './sample.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

const stepNumber = async (page) => Number((await page.locator('#position').textContent()).split(' ')[1]);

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

test("the sorts offered are the module's, in its order, each named by its method alone, in each language", async () => {
  // The method's entry in a catalogue, found by its English text: "quick sort" is methodRapide.
  const en = catalogue('en');
  const entryOf = (method) => [...en].find(([name, [text]]) => name.startsWith('method') && text === method)[0];
  for (const code of ['en', 'fr']) {
    const page = await openPage(browser, `?lang=${code}`);
    const offered = await page
      .locator('input[name=sort]')
      .evaluateAll((radios) => radios.map((r) => [r.value, r.labels[0].textContent.trim()]));
    assert.deepEqual(
      offered.map(([value]) => value),
      sortNames,
    );
    assert.deepEqual(
      offered.map(([, label]) => label),
      sorts.map((s) => said(catalogue(code), entryOf(s.method))),
      code,
    );
    await page.close();
  }
});

for (const sort of sortNames) {
  test(`the source shown is ${sourceName}'s own text: ${sort}`, async () => {
    const source = sourceText;
    const page = await openPage(browser);
    await page.locator(`input[name=sort][value=${sort}]`).check();
    const shown = await page.locator('#source').textContent();
    assert.ok(shown.length > 100 && source.includes(shown), sort);
    await page.close();
  });
}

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
