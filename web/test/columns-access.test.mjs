// columns-access.test.mjs - the whole run in columns for everyone: axe-core finds no
// violation with the view open (part way, coloured by identity, refusing a count), in the
// light and the dark scheme, at 1280 and 360 px, in English and in French; and at 360 px
// the view stays within the screen's width.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { axeViolations, launch, openPage } from './helpers.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// The view as a learner meets it, its controls found by their ids, which stay the same in
// every language.
const states = [
  ['open, part way', async () => {}],
  ['coloured by identity, part way', (page) => page.locator('#columnsByIdentity').check()],
  [
    'refusing a count past the limit',
    async (page) => {
      await page.locator('#columnsCount').fill('5000');
      await page.locator('#columnsOpen').click();
      await page.locator('#columnsMessage:not(:empty)').waitFor();
    },
  ],
];

for (const scheme of ['light', 'dark']) {
  for (const width of [1280, 360]) {
    test(`axe-core finds no violation in the columns, ${scheme} scheme, ${width} px`, async () => {
      for (const lang of ['en', 'fr']) {
        for (const [name, act] of states) {
          const page = await openPage(browser, `?lang=${lang}&sort=rapide`, { width, scheme });
          await page.locator('#columnsOn').check();
          await page.locator('#columnsCount').fill('512');
          await page.locator('#columnsOpen').click();
          for (let k = 0; k < 3; k++) await page.locator('#columnsForward').click();
          await act(page);
          assert.deepEqual(await axeViolations(page, { review: true }), [], `${lang}, ${name}`);
          const wide = await page.evaluate(() => ({
            page: document.documentElement.scrollWidth,
            view: document.getElementById('columns').getBoundingClientRect().right,
          }));
          assert.ok(
            wide.page <= width && wide.view <= width,
            `${lang}, ${name}: ${JSON.stringify(wide)} at ${width} px`,
          );
          assert.deepEqual(page.errors, []);
          await page.close();
        }
      }
    });
  }
}
