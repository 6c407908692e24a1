// large-motion.test.mjs - the tree of calls drawn and the race in Large, on a classroom's
// projector, read as the class sees them: at 1920 x 1080 the tree's picture on the screen
// beside its outline, clear of it, every node of the whole tree inside its box (zoomed in
// by the keys and fitted again too), one node for each call of the outline, the texts
// beside it 18 px or more;
// at 1024 x 768 the race's lanes side by side on the screen, their texts 18 px or more as drawn, their
// counts each sort's native counts (tris_trace --counts); axe-core finds no violation in
// either, in the light and the dark scheme.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { axeViolations, catalogue, launch, openPage, said } from './helpers.mjs';
import { sortNames } from './module.mjs';
import { native } from './stepping.mjs';

const en = catalogue('en');
const fr = catalogue('fr');
const screen = { width: 1024, height: 768, reducedMotion: 'reduce' };
// The screen where the tree drawn has room beside its outline.
const wide = { ...screen, width: 1920, height: 1080 };

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// What is wrong with the texts on show inside `root`, each at its size on the screen (an
// SVG text scaled as its picture is): a list of faults, and how many were read. Run in
// the page.
function smallTexts(root) {
  const faults = [];
  const range = document.createRange();
  const walker = document.createTreeWalker(root, window.NodeFilter.SHOW_TEXT);
  let texts = 0;
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.textContent.trim() === '') continue;
    const parent = node.parentElement;
    range.selectNodeContents(node);
    const shown = [...range.getClientRects()].some((r) => r.width > 0 && r.height > 0);
    if (!shown || getComputedStyle(parent).visibility !== 'visible') continue;
    const svg = parent.ownerSVGElement;
    const size = parseFloat(getComputedStyle(parent).fontSize) * (svg ? svg.getScreenCTM().a : 1);
    texts++;
    if (size < 18 - 1e-6) faults.push(`'${node.textContent.trim().slice(0, 40)}' is ${size.toFixed(1)} px`);
  }
  return { faults, texts };
}

// The tree's picture as the class sees it: a list of faults, empty when none. Run in the
// page, with smallTexts as textsIn.
function faultsOfTree(textsIn) {
  const faults = [];
  const root = document.documentElement;
  if (root.scrollHeight > window.innerHeight || root.scrollWidth > window.innerWidth)
    faults.push(`the page scrolls: ${root.scrollWidth} x ${root.scrollHeight}`);
  const svg = document.getElementById('callTree');
  const box = svg.getBoundingClientRect();
  const onScreen = (r) =>
    r.width > 0 &&
    r.top >= -0.5 &&
    r.left >= -0.5 &&
    r.bottom <= window.innerHeight + 0.5 &&
    r.right <= window.innerWidth + 0.5;
  if (!onScreen(box) || box.height < 100 || box.width < 300)
    faults.push(`the picture is ${box.width} x ${box.height} at ${box.left},${box.top}`);
  // Inside the tree's box under the words, beside the outline and clear of it.
  const picture = document.getElementById('treePicture').getBoundingClientRect();
  const room = document.getElementById('recursion').getBoundingClientRect();
  const outline = document.getElementById('treeWords').getBoundingClientRect();
  if (picture.top < room.top - 0.5 || picture.bottom > room.bottom + 0.5)
    faults.push(
      `the picture is out of the tree's box: ${picture.top}..${picture.bottom} in ${room.top}..${room.bottom}`,
    );
  if (outline.width < 100 || outline.right > picture.left + 0.5)
    faults.push(`the outline is ${outline.left}..${outline.right}, the picture from ${picture.left}`);
  // Every node of the whole tree inside the box; one for each call of the outline.
  const segments = [...svg.querySelectorAll('g.call')]
    .filter((g) => getComputedStyle(g).display !== 'none')
    .map((g) => g.querySelector('.segment').getBoundingClientRect());
  const calls = [...document.querySelectorAll('#tree button.node')].filter((b) => !b.closest('li').hidden);
  if (segments.length !== calls.length || calls.length === 0)
    faults.push(`${segments.length} nodes drawn for ${calls.length} calls`);
  segments.forEach((r, k) => {
    if (r.left < box.left - 0.5 || r.right > box.right + 0.5 || r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5)
      faults.push(`node ${k} is out of the box: ${r.left},${r.top} to ${r.right},${r.bottom}`);
  });
  const { faults: small, texts } = textsIn(document.getElementById('recursion'));
  if (texts < 3) faults.push(`only ${texts} texts beside the picture`);
  return [...faults, ...small];
}
const treeFaults = (page) => page.evaluate(`(${faultsOfTree})(${smallTexts})`);

// Every sort whose tree the page draws (the insertion sort makes no calls to draw).
test('Large at 1920 x 1080: the tree drawn beside its outline, whole in its box, the texts beside it 18 px or more', async () => {
  let drawn = 0;
  for (const sort of sortNames) {
    for (const [lang, texts] of [
      ['en', en],
      ['fr', fr],
    ]) {
      for (const count of [24, 100, 256]) {
        const what = `${sort}, ${count} values, ${lang}`;
        const page = await openPage(
          browser,
          `?lang=${lang}&sort=${sort}&shape=random&count=${count}&seed=7&large=1&step=3`,
          wide,
        );
        if (await page.evaluate(() => document.getElementById('treePicture').hidden)) {
          await page.close();
          break;
        }
        drawn++;
        assert.deepEqual(await treeFaults(page), [], `${what}: at step 3`);
        // Zoomed in, then the whole tree again; and at the last step, every call returned.
        const view = () => page.evaluate(() => document.getElementById('callTree').getAttribute('viewBox'));
        const whole = await view();
        await page.locator('#callTree g.call').first().focus();
        await page.keyboard.press('+');
        assert.notEqual(await view(), whole, `${what}: zoomed in`);
        await page.keyboard.press('0');
        await page.getByRole('button', { name: said(texts, 'pageLast') }).click();
        assert.deepEqual(await treeFaults(page), [], `${what}: fitted again, at the end`);
        assert.deepEqual(page.errors, []);
        await page.close();
      }
    }
  }
  assert.ok(drawn >= 2 * 3, `${drawn} trees drawn`);
});

// Each sort's native comparisons and element moves on these values.
function nativeCounts(values) {
  return sortNames.map((sort) => {
    const text = native(['--counts', sort, ...values.map(String)]);
    const [, comparisons] = /^comparisons +(\d+)$/m.exec(text);
    const [, moves] = /^element moves +(\d+)/m.exec(text);
    return { sort, comparisons: Number(comparisons), moves: Number(moves) };
  });
}

// The race as the class sees it: its lanes, each with its counts, and the faults of the
// screen. Run in the page, with smallTexts as textsIn.
function readRace(textsIn) {
  const faults = [];
  const root = document.documentElement;
  if (root.scrollHeight > window.innerHeight || root.scrollWidth > window.innerWidth)
    faults.push(`the page scrolls: ${root.scrollWidth} x ${root.scrollHeight}`);
  const lanes = [...document.querySelectorAll('#raceLanes .lane')].map((lane) => {
    const r = lane.getBoundingClientRect();
    const bars = lane.querySelector('svg').getBoundingClientRect();
    if (r.width === 0 || r.top < -0.5 || r.bottom > window.innerHeight + 0.5 || r.right > window.innerWidth + 0.5)
      faults.push(`the lane ${lane.dataset.sort} is not on the screen: ${r.left},${r.top} to ${r.right},${r.bottom}`);
    if (bars.height < window.innerHeight / 4)
      faults.push(`the lane ${lane.dataset.sort}'s picture is ${bars.height} px high`);
    return { sort: lane.dataset.sort, counts: lane.querySelector('.raceCounts').textContent, top: r.top };
  });
  if (new Set(lanes.map((l) => l.top)).size !== 1) faults.push('the lanes are not side by side');
  const { faults: small, texts } = textsIn(document.getElementById('race'));
  if (texts < 20) faults.push(`only ${texts} texts in the race`);
  return { lanes, faults: [...faults, ...small] };
}

test("Large at 1024 x 768: the race's lanes side by side on the screen, 18 px or more, with each sort's native counts", async () => {
  for (const values of [[3, 2, 8, 4, 1, 6, 7, 5], Array.from({ length: 24 }, (_, k) => (k * 37) % 24)]) {
    const counts = nativeCounts(values);
    for (const by of ['comparisons', 'moves']) {
      const end = Math.max(...counts.map((c) => c[by]));
      const page = await openPage(browser, `?values=${values.join(',')}&large=1&race=${by}&raceAt=${end}`, screen);
      await page.locator('#raceLanes .raceCounts:not(:empty)').first().waitFor();
      const { lanes, faults } = await page.evaluate(`(${readRace})(${smallTexts})`);
      const what = `${values.length} values by ${by}`;
      assert.deepEqual(faults, [], what);
      assert.deepEqual(
        lanes.map((l) => [l.sort, l.counts]),
        counts.map((c) => [c.sort, said(en, 'pageRaceFinished', [c.comparisons, c.comparisons, c.moves, c.moves])]),
        `${what}: the end`,
      );
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  }
});

for (const scheme of ['light', 'dark']) {
  test(`axe-core finds no violation in Large with the tree drawn and the race, ${scheme} scheme`, async () => {
    for (const [name, query, size] of [
      ['the tree drawn', '?sort=rapide&shape=random&count=24&seed=5&step=4&large=1', wide],
      ['the tree drawn, in French', '?lang=fr&sort=fusion&shape=random&count=24&seed=5&step=4&large=1', wide],
      ['the race', '?sort=rapide&shape=random&count=24&seed=5&large=1&race=moves&raceAt=40', screen],
    ]) {
      const page = await openPage(browser, query, { ...size, scheme });
      assert.deepEqual(await axeViolations(page), [], name);
      await page.close();
    }
  });
}
