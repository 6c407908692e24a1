// race.test.mjs - the sorts racing on the same values, held to the native counts of each
// sort (tris_trace --counts): at the end every lane says its sort's comparisons and
// element moves; in step by comparisons (or moves) no lane has made more than the race's
// count of them, and each has made all it can; the link keeps the race.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { catalogue, launch, openPage, readAllPictures, said } from './helpers.mjs';
import { open, sortNames, string } from './module.mjs';
import { native } from './stepping.mjs';
import { random } from './tree.mjs';

const en = catalogue('en');
let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// The codes of each sort, by their names, as the module has them.
const codeNames = await (async () => {
  const m = await open();
  return Array.from({ length: m.tris_code_count() }, (_, c) => string(m, m.tris_code_name(c)));
})();

// Each sort's native comparisons and element moves (in the code asked, else the library's).
function nativeCounts(values, sorts = sortNames, code = () => []) {
  return sorts.map((sort, k) => {
    const text = native(['--counts', ...code(k), sort, ...values.map(String)]);
    const [, comparisons] = /^comparisons +(\d+)$/m.exec(text);
    const [, moves] = /^element moves +(\d+)/m.exec(text);
    return { sort, comparisons: Number(comparisons), moves: Number(moves) };
  });
}

const readRace = (page) =>
  page.evaluate(() => ({
    shown: !document.getElementById('race').hidden,
    lanes: [...document.querySelectorAll('#raceLanes .lane')].map((lane) => ({
      sort: lane.dataset.sort,
      code: lane.dataset.code ?? null,
      counts: lane.querySelector('.raceCounts').textContent,
      bars: lane.querySelectorAll('rect.bar').length,
    })),
    position: document.getElementById('racePosition').textContent,
    link: document.getElementById('link').getAttribute('href'),
  }));

const inputs = [[3, 2, 8, 4, 1, 6, 7, 5], random(3, 24, 100), Array.from({ length: 40 }, (_, k) => k + 1)];
const units = { comparisons: 'pageRaceComparisons', moves: 'pageRaceMoves', operations: 'pageRaceOperations' };

test("the race's counts are each sort's native counts", async () => {
  const page = await openPage(browser, '?race=comparisons');
  for (const values of inputs) {
    const counts = nativeCounts(values);
    for (const by of ['comparisons', 'moves']) {
      const what = `${values.length} values by ${by}`;
      const end = Math.max(...counts.map((c) => c[by]));
      const base = `${page.url().split('?')[0]}?values=${values.join(',')}&race=${by}`;
      // At the end, every sort finished with all its counts.
      await page.goto(`${base}&raceAt=${end}`);
      await page.locator('#raceLanes .raceCounts:not(:empty)').first().waitFor();
      const last = await readRace(page);
      assert.ok(last.shown, what);
      assert.deepEqual(
        last.lanes.map((l) => [l.sort, l.counts, l.bars]),
        counts.map((c) => [
          c.sort,
          said(en, 'pageRaceFinished', [c.comparisons, c.comparisons, c.moves, c.moves]),
          values.length,
        ]),
        `${what}: the end`,
      );
      assert.equal(
        last.position,
        said(en, 'pageRacePosition', [said(en, units[by]), end, end]),
        `${what}: the longest run`,
      );
      // In step: at k of the unit, a sort not finished has made k of them, or fewer
      // where its next operation makes several moves (an exchange two, a run one per
      // element: n at most).
      for (const k of [1, Math.floor(end / 3), Math.floor(end / 2)]) {
        await page.goto(`${base}&raceAt=${k}`);
        await page.locator('#raceLanes .raceCounts:not(:empty)').first().waitFor();
        const mid = await readRace(page);
        mid.lanes.forEach((lane, s) => {
          const c = counts[s];
          const [made, inAll] = (by === 'comparisons' ? [0, 1] : [2, 3]).map((n) =>
            Number(lane.counts.match(/\d+/g)[n]),
          );
          assert.equal(inAll, c[by], `${what} at ${k}: ${c.sort}'s ${by} in all`);
          if (c[by] <= k) assert.equal(made, c[by], `${what} at ${k}: ${c.sort} has made all its ${by}`);
          else {
            const slack = by === 'comparisons' ? 0 : values.length - 1;
            assert.ok(made <= k && made >= k - slack, `${what} at ${k}: ${c.sort} made ${made}`);
          }
        });
      }
    }
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the race is kept by its link, and stepped by its buttons', async () => {
  const values = inputs[1];
  const counts = nativeCounts(values);
  const page = await openPage(browser, `?values=${values.join(',')}`);
  assert.equal((await readRace(page)).shown, false, 'no race at first');
  await page.getByLabel('Race the sorts').check();
  await page.getByLabel('element moves').check();
  for (let k = 0; k < 5; k++) await page.locator('#raceForward').click();
  await page.locator('#raceBack').click();
  const raced = await readRace(page);
  assert.match(raced.link, /&race=moves&raceAt=4$/);
  const again = await openPage(browser, raced.link);
  const kept = await readRace(again);
  assert.deepEqual(kept.lanes, raced.lanes, 'the same race from its link');
  assert.equal(
    kept.position,
    said(en, 'pageRacePosition', [said(en, 'pageRaceMoves'), 4, Math.max(...counts.map((c) => c.moves))]),
  );
  // An address with a unit the race has not is refused, and the rest kept.
  const refused = await openPage(browser, `?values=${values.join(',')}&race=fast`);
  assert.match(await refused.locator('#message').textContent(), new RegExp(said(en, 'pageNotARace')));
  assert.equal((await readRace(refused)).shown, false);
  for (const p of [page, again, refused]) {
    assert.deepEqual(p.errors, []);
    await p.close();
  }
});

// Play on a clock only the test moves: a tick each 50 ms, as many of the unit as the speed
// slider's operations a second make in 50 ms (at least one); paused, it stays; at its end
// it stops, and plays again from the start.
test('the race played: a tick each 50 ms at the speed chosen, paused, and from the start again at its end', async () => {
  const values = inputs[1];
  const end = Math.max(...nativeCounts(values).map((c) => c.comparisons));
  const page = await openPage(browser, `?values=${values.join(',')}&race=comparisons`, { clock: true });
  const play = page.locator('#racePlay');
  const shown = async () => ({
    position: await page.locator('#racePosition').textContent(),
    play: await play.textContent(),
  });
  const at = (k, button) => ({
    position: said(en, 'pageRacePosition', [said(en, 'pageRaceComparisons'), k, end]),
    play: said(en, button),
  });
  await play.click(); // 3 operations a second: one comparison a tick
  await page.clock.runFor(520);
  assert.deepEqual(await shown(), at(10, 'pagePause'), 'ten ticks');
  await play.click();
  await page.clock.runFor(1000);
  assert.deepEqual(await shown(), at(10, 'pagePlay'), 'paused, it stays');
  await page.locator('#speed').fill('20'); // 1,000 a second: 50 a tick
  await play.click();
  await page.clock.runFor(70);
  assert.deepEqual(await shown(), at(60, 'pagePause'), 'one tick at 1,000 a second');
  await page.clock.runFor(60 * end);
  assert.deepEqual(await shown(), at(end, 'pagePlay'), 'stopped at its end');
  await play.click();
  assert.deepEqual(await shown(), at(0, 'pagePause'), 'from the start again');
  await page.clock.runFor(70);
  assert.deepEqual(await shown(), at(50, 'pagePause'), 'one tick from the start');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("one sort in each of its codes: each lane's counts are that code's native counts, chosen in the race and kept by its link", async () => {
  const values = random(7, 24, 50);
  const page = await openPage(browser, `?values=${values.join(',')}&race=comparisons`);
  for (const sort of sortNames) {
    const counts = nativeCounts(
      values,
      codeNames.map(() => sort),
      (k) => ['--code', codeNames[k]],
    );
    const end = Math.max(...counts.map((c) => c.comparisons));
    await page.selectOption('#raceOf', sort);
    const base = page.url().split('?')[0] + (await readRace(page)).link.replace(/&raceAt=\d+/, '');
    assert.match(base, new RegExp(`&race=comparisons&raceOf=${sort}$`), `${sort}: the link keeps the choice`);
    await page.goto(`${base}&raceAt=${end}`);
    await page.locator('#raceLanes .raceCounts:not(:empty)').first().waitFor();
    const last = await readRace(page);
    assert.deepEqual(
      last.lanes.map((l) => [l.sort, l.code, l.counts, l.bars]),
      counts.map((c, k) => [
        sort,
        codeNames[k],
        said(en, 'pageRaceFinished', [c.comparisons, c.comparisons, c.moves, c.moves]),
        values.length,
      ]),
      `${sort}: each code's counts at the end`,
    );
  }
  // Back to every sort; a name that is no sort is refused, and the race of every sort kept.
  await page.selectOption('#raceOf', '');
  assert.deepEqual(
    (await readRace(page)).lanes.map((l) => [l.sort, l.code]),
    sortNames.map((sort) => [sort, null]),
  );
  const refused = await openPage(browser, `?values=${values.join(',')}&race=moves&raceOf=bulle`);
  assert.match(await refused.locator('#message').textContent(), /'bulle'/);
  assert.deepEqual(
    (await readRace(refused)).lanes.map((l) => [l.sort, l.code]),
    sortNames.map((sort) => [sort, null]),
  );
  for (const p of [page, refused]) {
    assert.deepEqual(p.errors, []);
    await p.close();
  }
});

test("the race's pictures are laid out anew at each width of the window", async () => {
  const values = random(5, 24, 100);
  const page = await openPage(browser, `?values=${values.join(',')}&race=moves&raceAt=20`);
  // Each lane's picture drawn at its own width, not scaled (its labels at the size the
  // style gives them), its bars filling it. Read two frames on, by which the resize and
  // its observers (delivered after a frame's callbacks) have run.
  const lanes = () =>
    page.evaluate(async () => {
      for (let k = 0; k < 2; k++) await new Promise(requestAnimationFrame);
      return [...document.querySelectorAll('#raceLanes svg')].map((svg) => {
        const box = svg.getBoundingClientRect();
        const right = Math.max(
          ...[...svg.querySelectorAll('rect.bar')].map((bar) => bar.getBoundingClientRect().right),
        );
        return { width: box.width, drawn: svg.viewBox.baseVal.width, right: (right - box.left) / box.width };
      });
    });
  const widths = [];
  for (const width of [1280, 360, 900]) {
    await page.setViewportSize({ width, height: 900 });
    await page.waitForFunction((w) => document.documentElement.clientWidth === w, width);
    const shown = await lanes();
    widths.push(Math.round(shown[0].width));
    for (const lane of shown) {
      assert.ok(
        Math.abs(lane.drawn - lane.width) <= 1,
        `at ${width} px: drawn at ${lane.drawn}, shown at ${lane.width}`,
      );
      assert.ok(lane.right > 0.9 && lane.right <= 1.001, `at ${width} px: the bars end at ${lane.right}`);
    }
  }
  assert.equal(new Set(widths).size, widths.length, `a width of the lanes at each width of the window: ${widths}`);
  // And where the room beside them changes, the window's width kept.
  await page.evaluate(() => (document.getElementById('race').style.width = '200px'));
  for (const lane of await lanes()) assert.ok(Math.abs(lane.drawn - lane.width) <= 1, `narrowed: ${lane.drawn}`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the page's own trace, stepped while the race is on, is the one it shows without it", async () => {
  // The lanes are traced after the page's own, and drawn after it at each step: its
  // states and memory are still read from its own trace in the module.
  const address = `?sort=rapide&values=${random(9, 16, 40).join(',')}&step=1&op=0`;
  const alone = await openPage(browser, address);
  const racing = await openPage(browser, `${address}&race=operations`);
  await racing.selectOption('#raceOf', 'fusion');
  assert.deepEqual(await readAllPictures(racing), await readAllPictures(alone));
  for (const p of [alone, racing]) {
    assert.deepEqual(p.errors, []);
    await p.close();
  }
});
