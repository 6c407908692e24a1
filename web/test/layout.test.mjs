// layout.test.mjs - the page on a phone's first screen, at 360 px, stepping by call and
// by operation.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch, openPage } from './helpers.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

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
    // Every control shown has a box within the screen's width, read in the page in one go
    // (the tree of 256 values holds 511 buttons); Predict's answers are there only for the
    // question that takes them.
    const outside = await page.evaluate(() =>
      [...document.querySelectorAll('button, input')]
        .filter((e) => e.closest('[hidden]') === null)
        .filter((e) => {
          const box = e.getClientRects().length > 0 ? e.getBoundingClientRect() : null;
          return !(box && box.x >= 0 && box.x + box.width <= 360);
        })
        .map((e) => e.outerHTML),
    );
    assert.deepEqual(outside, [], query);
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
