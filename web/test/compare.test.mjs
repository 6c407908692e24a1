// compare.test.mjs - both codes side by side, in Chromium: the panel beside the counts
// gives each code's totals as the native tris_trace --counts --code both gives them, on
// several inputs, and what each of the library's departures saves or adds on the sample
// as worked out by hand.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { catalogue, drawn, launch, openPage, said } from './helpers.mjs';
import { sortNames } from './module.mjs';

const en = catalogue('en');
const binary = fileURLToPath(new URL('../native/trace/tris_trace', pathToFileURL(process.env.TRIS_WASM)));

// The native counts of both codes: by row name, [taught, library, difference] as written.
function nativeBoth(sort, values) {
  const run = spawnSync(binary, ['--counts', '--code', 'both', sort, ...values.map(String)], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  const found = {};
  for (const name of ['comparisons', 'element moves', 'calls', 'deepest nesting']) {
    const [, taught, library, difference] = new RegExp(`^${name} +(\\d+) +(\\d+) +([-+]?\\d+)$`, 'm').exec(run.stdout);
    found[name] = [taught, library, difference];
  }
  return found;
}

// A table of the panel as read: its head's texts, then each row's.
const readTable = async (page, id) => {
  await page.waitForSelector('#bothCodes[aria-busy=false]', { state: 'attached' });
  return page.evaluate(
    (which) => [...document.getElementById(which).rows].map((r) => [...r.cells].map((c) => c.textContent)),
    id,
  );
};

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

const next = drawn(31);
const inputs = [
  [3, 2, 8, 4, 1, 6, 7, 5],
  Array.from({ length: 12 }, (_, k) => k),
  Array.from({ length: 10 }, (_, k) => 10 - k),
  [4, 4, 4, 4, 4, 4],
  Array.from({ length: 20 }, () => (next() % 61) - 30),
];

test("each code's totals, side by side, as tris_trace --counts --code both gives them", async () => {
  const page = await openPage(browser, '');
  for (const sort of sortNames) {
    for (const values of inputs) {
      await page.goto(`${page.url().split('?')[0]}?sort=${sort}&values=${values.join(',')}`);
      const [head, ...rows] = await readTable(page, 'codesTotals');
      assert.deepEqual(head, ['', said(en, 'codeTaught'), said(en, 'codeLibrary'), said(en, 'pageCodesDifference')]);
      const expected = nativeBoth(sort, values);
      assert.deepEqual(
        rows,
        [
          [said(en, 'pageComparisons'), ...expected.comparisons],
          [said(en, 'pageElementMoves'), ...expected['element moves']],
          [said(en, 'pageCodesCalls'), ...expected.calls],
          [said(en, 'pageCodesDeepest'), ...expected['deepest nesting']],
        ],
        `${sort} on ${values}`,
      );
    }
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The sample's departures, worked by hand (comparisons, moves, calls, the library's less
// the taught ones). Insertion: the comparison with A[0] adds one in each pass where the
// key stays (passes 2, 3, 5, 6, 7: +5) and saves three in pass 4, where the key 1 goes to
// the front at once: +2. Quick sort: the taught sort's 5 partitions make 13 exchanges by
// permuter, 8 in their loops (4, 0, 1, 2, 1) on the note's line and 5 that place the
// pivots, where no note is; it nests 10 calls of sousTriRapide, the library 5. Merge: the
// comparison of the last elements adds one in each of the 7 merges; the rest of ad is
// left in place in fusion(A, 0, 2, 4) (2), (4, 5, 6) (1) and (4, 6, 8) (1).
const worked = {
  insertion: [['pageBriefKeyFirst', '+2', '0', '0']],
  rapide: [
    ['pageBriefNested', '0', '0', '-5'],
    ['pageBriefMask', '0', '0', '-8'],
    [null, '0', '0', '-5'],
  ],
  fusion: [
    ['pageBriefLastFirst', '+7', '0', '0'],
    ['pageBriefRest', '0', '-4', '0'],
  ],
};

for (const sort of sortNames) {
  test(`${sort}: what each departure saves or adds on the sample, as worked by hand`, async () => {
    assert.ok(worked[sort], `no departures worked out for '${sort}'`);
    const page = await openPage(browser, `?sort=${sort}&values=3,2,8,4,1,6,7,5`);
    const [head, ...rows] = await readTable(page, 'departures');
    assert.deepEqual(head, ['', ...['pageComparisons', 'pageElementMoves', 'pageCodesCalls'].map((n) => said(en, n))]);
    assert.deepEqual(
      rows,
      worked[sort].map(([brief, ...saved], n) => [
        brief === null ? said(en, 'pageDepartureElsewhere') : `${n + 1}. ${said(en, brief)}`,
        ...saved,
      ]),
    );
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test('both codes side by side fit a phone: the page does not scroll sideways', async () => {
  const page = await openPage(browser, '?sort=fusion&values=3,2,8,4,1,6,7,5&lang=fr', { width: 360, height: 740 });
  const { right, scroll, client } = await page.evaluate(() => ({
    right: Math.max(...[...document.querySelectorAll('#bothCodes table')].map((t) => t.getBoundingClientRect().right)),
    scroll: document.documentElement.scrollWidth,
    client: document.documentElement.clientWidth,
  }));
  assert.ok(right <= client && scroll <= client, `the tables end at ${right} px, the page ${scroll} of ${client} px`);
  await page.close();
});
