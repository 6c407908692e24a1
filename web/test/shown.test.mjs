// shown.test.mjs - what the learner reads around the picture, against the native
// tris_trace and the catalogue: Back retraces every operation that Forward made, an
// insertion step is a pass of the one call, the words at the ends of a trace, the
// choices offered only where they act, the speed's plural, the layout that stays put,
// the key of the colours by identity, and play that outlives a change of language.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { catalogue, launch, openPage, oracle, said } from './helpers.mjs';
import { sortNames } from './module.mjs';
import { nativeSteps as stepsOf } from './stepping.mjs';

const en = catalogue('en');
const fr = catalogue('fr');
const sample = [3, 2, 8, 4, 1, 6, 7, 5];

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// The native operations form as steps, each under its call: an insertion pass is named
// "pass i" under triInsertion's one call; each step with its number of operations.
const nativeSteps = (sort, values) =>
  stepsOf(sort, values).map((s) => ({ call: s.call, outer: s.stack[0], operations: s.operations.length }));

// What the learner reads of the place in the trace.
const readPlace = () => ({
  position: document.getElementById('position').textContent,
  operation: document.getElementById('operation').textContent,
  array: document.getElementById('array').textContent,
  detail: document.getElementById('detail').textContent,
});

for (const sort of sortNames) {
  test(`Back in operation steps retraces, one operation at a time, every position that Forward passed: ${sort}`, async () => {
    const page = await openPage(browser, `?sort=${sort}&step=0&op=0`);
    const walked = await page.evaluate(`(() => {
      const read = ${readPlace};
      // A walk ends where its button stops working, or, should it never stop, after
      // more clicks than there are positions.
      const walk = (id, most) => {
        const button = document.getElementById(id);
        const seen = [read()];
        while (!button.disabled && seen.length <= most) {
          button.click();
          seen.push(read());
        }
        return seen;
      };
      const forward = walk('forward', 10000);
      return { forward, back: walk('back', forward.length) };
    })()`);
    // The input, every operation of every step and its beginning, the sorted array.
    const steps = nativeSteps(sort, sample);
    assert.equal(walked.forward.length, 2 + steps.reduce((n, s) => n + s.operations + 1, 0), sort);
    assert.deepEqual(walked.back, walked.forward.slice().reverse(), sort);
    // Each step's last operation leaves the native row.
    const rows = oracle(sort, sample);
    const ends = walked.forward.filter((p) => /operation (\d+) of \1$/.test(p.position)).map((p) => p.array);
    assert.deepEqual(
      ends,
      rows.slice(1, -1).map((r) => r.values.join(' ')),
      sort,
    );
    await page.close();
  });
}

test('an insertion step is a pass under the one call the library made, as tris_trace --ops names it', async () => {
  const steps = nativeSteps('insertion', sample);
  const rows = oracle('insertion', sample);
  for (const [code, texts] of [
    ['en', en],
    ['fr', fr],
  ]) {
    for (const k of [1, 4, 7]) {
      const page = await openPage(browser, `?lang=${code}&sort=insertion&step=${k}&op=0`);
      const { call, outer } = steps[k - 1];
      const pass = said(texts, 'pass', [call.split(' ')[1]]);
      const j = rows[k].label.split(' ').at(-1);
      assert.equal(outer, `triInsertion(A, ${sample.length})`);
      // Where the key lands is said once it has landed, at the pass's last operation.
      assert.equal(
        await page.locator('#step').textContent(),
        said(texts, 'passCall', [outer, pass]),
        `${code} step ${k}`,
      );
      assert.equal(
        await page.locator('#operation').textContent(),
        said(texts, 'pageBegins', [said(texts, 'passCall', [outer, pass])]),
        `${code} step ${k}`,
      );
      assert.deepEqual(await page.locator('#stack li').allTextContents(), [outer], `${code} step ${k}`);
      await page.goto(
        `${page.url().split('?')[0]}?lang=${code}&sort=insertion&step=${k}&op=${steps[k - 1].operations}`,
      );
      await page.locator('#array:not(:empty)').waitFor();
      assert.equal(
        await page.locator('#step').textContent(),
        said(texts, 'insertionCall', [outer, pass, j]),
        `${code} step ${k}, its end`,
      );
      await page.close();
    }
  }
});

for (const sort of sortNames) {
  test(`the input and the sorted array say what they show, by call and by operation: ${sort}`, async () => {
    for (const [code, texts] of [
      ['en', en],
      ['fr', fr],
    ]) {
      const last = oracle(sort, sample).length - 1;
      for (const [step, op] of [
        [0, null],
        [last, null],
        [0, 0],
        [last, 0],
      ]) {
        const page = await openPage(
          browser,
          `?lang=${code}&sort=${sort}&step=${step}${op === null ? '' : `&op=${op}`}`,
        );
        const where = `${code} ${sort} step ${step}${op === null ? '' : ' by operation'}`;
        assert.equal(await page.locator('#legend').textContent(), said(texts, 'pageLegendWhole'), where);
        assert.equal(
          await page.locator('#position').textContent(),
          said(texts, op === null ? 'pagePosition' : 'pagePositionNoOperation', [step, last]),
          where,
        );
        assert.equal(await page.locator('#bars .bar.marked, #bars .bar.key, #bars .bar.pivot').count(), 0, where);
        assert.equal(await page.getByRole('alert').textContent(), '', where);
        await page.close();
      }
    }
  });
}

test('an operation past the end of a step, in digits however many, is its last, with the refusal', async () => {
  const steps = nativeSteps('rapide', sample);
  for (const asked of ['99999999999999999999', '9007199254740993', String(steps[1].operations + 1)]) {
    const page = await openPage(browser, `?sort=rapide&step=2&op=${asked}`);
    const n = steps[1].operations;
    assert.equal(
      await page.getByRole('alert').textContent(),
      `'${asked}': ${said(en, 'pageNotAnOperation', [n])}`,
      asked,
    );
    assert.equal(await page.locator('#position').textContent(), said(en, 'pagePositionOperation', [2, 6, n, n]), asked);
    await page.close();
  }
});

test('an empty field is no value to trace, in either language', async () => {
  for (const [code, texts] of [
    ['en', en],
    ['fr', fr],
  ]) {
    const page = await openPage(browser, `?lang=${code}`);
    const shown = await page.locator('#array').textContent();
    for (const typed of ['', '   ']) {
      await page.locator('#values').fill(typed);
      await page.locator('#values').press('Enter');
      assert.equal(await page.getByRole('alert').textContent(), said(texts, 'pageNoValue'), `${code} '${typed}'`);
      assert.equal(await page.locator('#values').getAttribute('aria-invalid'), 'true');
      assert.equal(await page.locator('#array').textContent(), shown);
    }
    await page.close();
  }
});

test('the speed says one step or operation a second in the singular, more in the plural', async () => {
  for (const [code, texts] of [
    ['en', en],
    ['fr', fr],
  ]) {
    const opened = await openPage(browser, `?lang=${code}&step=2`);
    const speed = opened.locator('#speed');
    const shown = () => opened.locator('#speedShown').textContent();
    await speed.fill('1');
    assert.equal(await shown(), said(texts, 'pageStepsPerSecond', [1], 0), code);
    await speed.fill('2');
    assert.equal(await shown(), said(texts, 'pageStepsPerSecond', [2], 1), code);
    await opened.locator('#byOps').check();
    await speed.fill('1'); // operation speeds: 1, 2, 3, 5 ...
    assert.equal(await shown(), said(texts, 'pageOperationsPerSecond', [1], 0), code);
    await speed.fill('4');
    assert.equal(await shown(), said(texts, 'pageOperationsPerSecond', [5], 1), code);
    await opened.close();
  }
  // The English forms, as a learner reads them.
  const page = await openPage(browser, '?step=2');
  await page.locator('#speed').fill('1');
  assert.equal(await page.locator('#speedShown').textContent(), '1 step/s');
  await page.close();
});

test('"Play stops at the end of each call" is offered in operation steps alone, and the page does not move when the choice changes', async () => {
  for (const [code, texts] of [
    ['en', en],
    ['fr', fr],
  ]) {
    for (const width of [1280, 360]) {
      const page = await openPage(browser, `?lang=${code}&sort=insertion&step=3`, { width });
      const stop = page.getByLabel(said(texts, 'pageStopAtCall'));
      const where = `${code} at ${width} px`;
      const tops = () =>
        page.evaluate(() =>
          ['step', 'operation', 'bars', 'byOps', 'identity'].map(
            (id) => document.getElementById(id).getBoundingClientRect().top,
          ),
        );
      assert.equal(await stop.isVisible(), false, where);
      const byCall = await tops();
      await page.locator('#byOps').check();
      assert.equal(await stop.isVisible(), true, where);
      assert.deepEqual(await tops(), byCall, where);
      await page.locator('#byCalls').check();
      assert.equal(await stop.isVisible(), false, where);
      await page.close();
    }
  }
});

test('changing the language while playing goes on playing', async () => {
  const page = await openPage(browser, '?sort=insertion&shape=random&count=40&seed=4', { clock: true });
  const stepShown = async () => Number((await page.locator('#position').textContent()).split(' ')[1]);
  await page.getByRole('button', { name: 'Play' }).click();
  await page.clock.runFor(1100); // 3 steps a second
  assert.equal(await stepShown(), 3);
  await page.locator('#language').selectOption('fr');
  assert.equal(await page.locator('#play').textContent(), said(fr, 'pagePause'));
  await page.clock.runFor(1100);
  assert.equal(await stepShown(), 6);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("colour by identity has a key from each colour to the element's place in the input", async () => {
  const values = [41, 7, 93, 7, 60, 18, 2, 75, 33, 88];
  const rows = oracle('fusion', values);
  const page = await openPage(browser, `?sort=fusion&values=${values.join(',')}&step=0`);
  const key = page.locator('#identityKey');
  assert.equal(await key.isVisible(), false);
  await page.getByLabel('Colour by identity').check();
  assert.equal(await key.isVisible(), true);
  const readKey = () =>
    page.evaluate(() =>
      [...document.querySelectorAll('#identityKeyList li')].map((li) => ({
        text: li.textContent,
        colour: getComputedStyle(li.querySelector('.swatch')).backgroundColor,
      })),
    );
  const fills = () => page.locator('#bars .bar').evaluateAll((bars) => bars.map((b) => getComputedStyle(b).fill));
  const entries = await readKey();
  assert.equal(await page.locator('#identityKeyLead').textContent(), said(en, 'pageIdentityKey'));
  assert.deepEqual(
    entries.map((e) => e.text),
    rows[0].values.map((v, k) => `A[${k}] = ${v}`),
  );
  assert.equal(new Set(entries.map((e) => e.colour)).size, values.length, 'a colour names one place');
  // On the input each element is at its own place.
  assert.deepEqual(
    await fills(),
    entries.map((e) => e.colour),
  );
  // At every later step each bar's colour leads to a place of the input that held its value.
  for (let k = 1; k < rows.length; k++) {
    await page.getByRole('button', { name: 'Step forward' }).click();
    const shown = await fills();
    shown.forEach((fill, x) => {
      const entry = entries.find((e) => e.colour === fill);
      assert.ok(entry, `step ${k}, bar ${x}: no key for ${fill}`);
      assert.equal(entry.text.split(' = ')[1], rows[k].values[x], `step ${k}, bar ${x}`);
    });
  }
  await page.getByLabel('Colour by identity').uncheck();
  assert.equal(await key.isVisible(), false);
  await page.close();
});
