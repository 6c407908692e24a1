// predict.test.mjs - stepping by operation in Chromium: no step's result on show before
// the operation that decides it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { catalogue, expectedStep, launch, openPage, oracle, said } from './helpers.mjs';
import { sortNames } from './module.mjs';
import { nativeSteps } from './stepping.mjs';

const en = catalogue('en');
const fr = catalogue('fr');

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// What names a step, operation by operation: its heading, the words of its operation,
// the calls open.
const readNames = (page) =>
  page.evaluate(() => ({
    heading: document.getElementById('step').textContent,
    words: document.getElementById('operation').textContent,
    stack: [...document.querySelectorAll('#stack li')].map((li) => li.textContent),
  }));

// No spoiler: a step that gives something back (a partition's "-> p", the key's place)
// is named by its call alone until the operation that decides it is made, then whole, as
// by call; in English and French, from an address at operation 0 and stepping on.
for (const sort of sortNames) {
  test(`${sort}: a step's result is not on show before the operation that decides it`, async () => {
    const values = [3, 2, 8, 4, 1, 6, 7, 5];
    const rows = oracle(sort, values);
    const steps = nativeSteps(sort, values);
    for (const [lang, texts] of [
      ['en', en],
      ['fr', fr],
    ]) {
      const page = await openPage(browser, `?lang=${lang}&sort=${sort}&values=${values.join(',')}&step=1&op=0`, {
        clock: true,
      });
      for (let k = 1; k < rows.length - 1; k++) {
        const count = steps[k - 1].operations.length;
        const gives = rows[k].label.includes(' -> ');
        const seen = [];
        for (let m = 0; m <= count; m++) {
          seen.push(await readNames(page));
          await page.keyboard.press('ArrowRight');
        }
        const full = seen[count].heading;
        if (lang === 'en') assert.equal(full, expectedStep(sort, rows[k]).step, `${sort} step ${k}`);
        assert.equal(seen[0].words, said(texts, 'pageBegins', [seen[0].heading]), `${sort} step ${k}`);
        seen.forEach(({ heading, stack }, m) => {
          const what = `${lang}: ${sort} step ${k}, operation ${m} of ${count}`;
          for (const call of stack) assert.ok(!call.includes(' -> '), `${what}: ${call} open`);
          if (!gives || m === count) return assert.equal(heading, full, what);
          assert.ok(
            full.startsWith(heading) && heading.length < full.length,
            `${what}: '${heading}' (whole: '${full}')`,
          );
          assert.ok(!heading.includes(' -> '), what);
        });
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });
}
