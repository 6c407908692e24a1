// firstscreen.test.mjs - the page's first screen at a desk, 1280 x 800, in English and
// French: the sort on show and the choice of another, the values, the stepping buttons,
// what to press first (at the input, naming the sort) and the picture, all on it; the
// refusals of a bad address beside the position, on it too; and at 360 px the refusals
// there as well, the page not scrolling sideways.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { catalogue, launch, openPage, said } from './helpers.mjs';

const texts = { en: catalogue('en'), fr: catalogue('fr') };
let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// Which of the parts named are not whole on the first screen.
function offScreen(selectors) {
  return selectors.filter((selector) => {
    const e = document.querySelector(selector);
    const r = e?.getBoundingClientRect();
    return !r || r.width === 0 || r.top < 0 || r.bottom > window.innerHeight || r.right > window.innerWidth;
  });
}

test('the first screen at 1280 x 800: the sort and how to change it, the values, what to press first, the picture', async () => {
  for (const lang of ['en', 'fr'])
    for (const query of ['', '&sort=rapide&shape=random&count=24&seed=2026']) {
      const page = await openPage(browser, `?lang=${lang}${query}`, { width: 1280, height: 800 });
      const missing = await page.evaluate(offScreen, [
        '#sorts input:checked',
        '#sorts label:last-of-type',
        '#values',
        '#trace',
        '#forward',
        '#play',
        '#begin',
        '#bars',
      ]);
      assert.deepEqual(missing, [], `${lang}${query}`);
      // What to press first names the sort on show and the buttons by their own words.
      const begin = await page.locator('#begin').textContent();
      const method = await page.locator('#sorts input:checked').evaluate((e) => e.labels[0].textContent);
      for (const word of [said(texts[lang], 'pageForward'), said(texts[lang], 'pagePlay')])
        assert.ok(begin.includes(word), `${lang}: '${begin}' names ${word}`);
      const named = /:\s(.+?)\.\s/.exec(begin)?.[1] ?? '';
      assert.ok(named !== '' && method.includes(named), `${lang}: '${begin}' names '${method}'`);
      // Past the input it is no longer said.
      await page.locator('#forward').click();
      assert.equal(await page.locator('#begin').textContent(), '', `${lang}: said after the input`);
      await page.close();
    }
});

test("a bad address's refusals beside the position, on the first screen, at 1280 and 360 px", async () => {
  for (const [width, height] of [
    [1280, 800],
    [360, 740],
  ]) {
    const page = await openPage(browser, '?sort=bogus&values=1,x&step=999&lang=de', { width, height });
    const alert = page.getByRole('alert');
    const refused = await alert.textContent();
    for (const what of ["'de'", "'bogus'", "'x'", "'999'"]) assert.ok(refused.includes(what), `${width}: ${refused}`);
    assert.deepEqual(await page.evaluate(offScreen, ['#message', '#position']), [], `${width} px`);
    // Beside the position: the line under it, in the stepping buttons' group.
    const [position, message] = await Promise.all([page.locator('#position'), alert].map((l) => l.boundingBox()));
    assert.ok(
      message.y >= position.y + position.height - 1 && message.y <= position.y + position.height + 8,
      `${width} px`,
    );
    assert.ok(
      await page.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth),
      `${width} px: the page scrolls sideways`,
    );
    await page.close();
  }
});
