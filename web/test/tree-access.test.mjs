// tree-access.test.mjs - the tree of calls within a 360 px screen in both languages, and
// axe-core and the contrast of its nodes' words in both schemes and languages.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { axeViolations, entryFor, launch, openPage, said } from './helpers.mjs';
import { en, fr, readTreeNow } from './tree.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// At 360 px the tree stays within the screen's width, its lit node in view, and the page
// does not scroll sideways; in both languages.
test('the tree at 360 px, in English and in French', async () => {
  for (const lang of ['en', 'fr']) {
    for (const query of [
      `?lang=${lang}&sort=fusion&shape=random&count=256&seed=3&step=120&op=2`,
      `?lang=${lang}&sort=rapide&shape=random&count=256&seed=3&step=60`,
    ]) {
      const page = await openPage(browser, query, { width: 360, height: 740 });
      const seen = await page.evaluate(() => {
        const box = document.getElementById('treeBox').getBoundingClientRect();
        const lit = document.querySelector('#tree [aria-current=step]').getBoundingClientRect();
        return {
          scroll: document.documentElement.scrollWidth,
          right: box.right,
          left: box.left,
          lit: [lit.top, lit.bottom],
          box: [box.top, box.bottom],
        };
      });
      assert.ok(seen.scroll <= 360, `${query}: the page is ${seen.scroll} px wide`);
      assert.ok(seen.left >= 0 && seen.right <= 360, `${query}: the tree's box from ${seen.left} to ${seen.right}`);
      assert.ok(seen.lit[0] >= seen.box[0] && seen.lit[1] <= seen.box[1] + 1, `${query}: the lit node in view`);
      const shown = await readTreeNow(page);
      const cat = lang === 'en' ? en : fr;
      assert.equal(
        shown.about,
        said(cat, entryFor('pageTreeAbout', query.match(/sort=(\w+)/)[1])),
        `${query}: the tree's words`,
      );
      assert.ok(shown.depth.endsWith(`log2 256 = 8.`), `${query}: ${shown.depth}`);
      await page.close();
    }
  }
});

// Told to assistive technology as a tree (Chromium's accessibility tree, and the items'
// places among their siblings): each shown node an item of its level, with its place among its shown siblings and whether it has shown
// calls under it as the levels in order tell them; the calls not begun yet, hidden while
// stepping by operation, are neither shown nor counted.
test('the tree as assistive technology reads it', async () => {
  for (const query of [
    '?sort=rapide&shape=random&count=40&seed=9&step=12&op=5',
    '?sort=fusion&shape=random&count=40&seed=9&step=20&op=7',
    '?sort=rapide&shape=random&count=24&seed=4&step=30',
  ]) {
    const page = await openPage(browser, query);
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const property = (n, name) => n.properties?.find((p) => p.name === name)?.value.value;
    // The places among siblings, which Chromium does not give there, from the items' attributes.
    const places = await page.evaluate(() =>
      [...document.querySelectorAll('#tree [role=treeitem]:not([hidden])')].map((li) =>
        ['aria-posinset', 'aria-setsize'].map((name) => Number(li.getAttribute(name))),
      ),
    );
    const items = nodes
      .filter((n) => !n.ignored && n.role?.value === 'treeitem')
      .map((n, k) => ({ level: property(n, 'level'), place: places[k], expanded: property(n, 'expanded') ?? false }));
    const all = (await readTreeNow(page)).nodes;
    const shown = all.filter((node) => !node.hidden);
    if (query.includes('&op=')) assert.ok(shown.length < all.length, `${query}: calls not begun are hidden`);
    assert.deepEqual(
      items.map((item) => item.level),
      shown.map((node) => node.depth + 1),
      `${query}: the levels`,
    );
    const told = items.map((item, k) => {
      let first = k;
      while (first > 0 && items[first - 1].level >= item.level) first--;
      let last = k;
      while (last + 1 < items.length && items[last + 1].level >= item.level) last++;
      const siblings = items.slice(first, last + 1).filter((other) => other.level === item.level);
      return {
        level: item.level,
        place: [siblings.indexOf(item) + 1, siblings.length],
        expanded: items[k + 1]?.level === item.level + 1,
      };
    });
    assert.deepEqual(items, told, `${query}: the places among siblings`);
    await page.close();
  }
});

// axe-core finds no violation with the tree shown, in each scheme and language, at 1280
// and 360 px; nor what it leaves for review of the kinds a scrolling box can raise.
test('axe-core finds no violation with the tree shown', async () => {
  for (const scheme of ['light', 'dark']) {
    for (const width of [1280, 360]) {
      for (const query of [
        '?sort=rapide&shape=random&count=40&seed=9&step=12&op=5',
        '?lang=fr&sort=rapide&shape=random&count=40&seed=9&step=12',
        '?sort=fusion&shape=random&count=40&seed=9&step=20',
        '?lang=fr&sort=fusion&shape=random&count=40&seed=9&step=20&op=7',
        '?lang=fr&sort=insertion&step=3',
      ]) {
        const page = await openPage(browser, query, { width, scheme });
        const what = `${query}, ${scheme}, ${width} px`;
        assert.deepEqual(await axeViolations(page, { review: true }), [], what);
        // The tree's words in each state of a node keep 4.5:1 against what is behind them.
        for (const [state, ratio] of await page.evaluate(nodeContrasts)) {
          assert.ok(ratio >= 4.5, `${what}: a ${state} node's words at ${ratio.toFixed(2)}:1`);
        }
        await page.close();
      }
    }
  }
});

// The contrast of each node state's words against the background behind them (the lit
// node's own, else the tree's box), computed from the colours as the browser resolved them.
function nodeContrasts() {
  const rgb = (text) =>
    text
      .match(/[\d.]+/g)
      .slice(0, 3)
      .map(Number);
  const luminance = (colour) => {
    const [r, g, b] = rgb(colour).map((v) => {
      const c = v / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const box = getComputedStyle(document.getElementById('treeBox')).backgroundColor;
  const seen = new Map();
  for (const button of document.querySelectorAll('#tree button.node')) {
    const state = button.className.replace('node ', '');
    const own = getComputedStyle(button).backgroundColor;
    const behind = /rgba\(.*, 0\)$/.test(own) || own === 'transparent' ? box : own;
    for (const part of button.children) {
      if (!part.textContent) continue;
      const [a, b] = [luminance(getComputedStyle(part).color), luminance(behind)];
      const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
      seen.set(`${state} ${part.className}`, Math.min(seen.get(`${state} ${part.className}`) ?? Infinity, ratio));
    }
  }
  return [...seen];
}
