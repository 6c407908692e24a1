// paint.test.mjs - the page shows its one state, and writes only what changes: drawn
// again with nothing changed (a choice made again), it writes nothing to the page,
// counted by a MutationObserver over the whole document, at positions of each kind; the
// speed and the language on show are the state's, which a control changed behind its
// back (no event) does not move, and a link made after changing them keeps the language.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch, openPage } from './helpers.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

/* global Event, MutationObserver, Node */
// In the page: `act` done with every write to the document recorded; the records, each
// as the element written and what of it.
function writesBy(act) {
  const named = (n) => {
    const e = n.nodeType === Node.ELEMENT_NODE ? n : n.parentElement;
    return e ? `${e.tagName.toLowerCase()}${e.id ? `#${e.id}` : ''}` : String(n.nodeName);
  };
  const observer = new MutationObserver(() => {});
  observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
  act();
  const records = observer.takeRecords();
  observer.disconnect();
  return records.map((r) => `${named(r.target)} ${r.type}${r.attributeName ? ` ${r.attributeName}` : ''}`);
}

// The identity choice made again, as it stands: an action that leaves the state as it
// was, and a render.
const chooseIdentityAgain = () => document.getElementById('identity').dispatchEvent(new Event('change'));
const stepForward = () => document.getElementById('forward').click();

test('drawn again with nothing changed, the page writes nothing; a step writes', async () => {
  const cases = [
    ['by call', '?sort=rapide&values=5,3,9,1,7,2&step=2'],
    ['by operation', '?sort=rapide&values=5,3,9,1,7,2&step=2&op=1'],
    ['the merge by operation', '?sort=fusion&values=5,3,9,1,7,2&step=3&op=2'],
    ['the insertion sort, at the input', '?sort=insertion&values=5,3,9,1'],
    ['in French', '?lang=fr&sort=rapide&values=5,3,9,1,7,2&step=2&op=1'],
    ['laid out for a projector', '?sort=fusion&values=5,3,9,1,7,2&step=3&op=1&large=1'],
  ];
  for (const [what, query] of cases) {
    const page = await openPage(browser, query, { reducedMotion: 'reduce' });
    // The identity colours and their key on, by the learner.
    await page.locator('#identity').check();
    const again = await page.evaluate(`(${writesBy})(${chooseIdentityAgain})`);
    assert.deepEqual(again, [], `${what}: drawn again, the page wrote ${again.join(', ')}`);
    // The observer sees what a step changes: the test can fail.
    const stepped = await page.evaluate(`(${writesBy})(${stepForward})`);
    assert.ok(
      stepped.some((w) => w.startsWith('span#position ')),
      `${what}: a step wrote ${stepped.join(', ')}`,
    );
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test('the speed and the language on show are the state’s, and a link keeps the language', async () => {
  const page = await openPage(browser, '?sort=rapide&values=5,3,9,1', { reducedMotion: 'reduce' });
  const shown = () =>
    page.evaluate(() => ({
      speed: document.getElementById('speed').value,
      speedShown: document.getElementById('speedShown').textContent,
      language: document.getElementById('language').value,
      lang: document.documentElement.lang,
      forward: document.getElementById('forward').textContent,
    }));
  const english = await shown();
  // The slider and the language moved by a script, with no event: the page goes on with
  // its state, and the next render puts the controls back where the state has them.
  await page.evaluate(() => {
    document.getElementById('speed').value = '9';
    document.getElementById('language').value = 'fr';
  });
  await page.evaluate(chooseIdentityAgain);
  assert.deepEqual(await shown(), english);

  // Changed by the learner: the state's, through every render after.
  await page.locator('#speed').fill('7');
  await page.locator('#language').selectOption('fr');
  const french = await shown();
  assert.equal(french.speed, '7');
  assert.equal(french.lang, 'fr');
  assert.notEqual(french.forward, english.forward);
  assert.match(french.speedShown, /^7\s/);
  await page.locator('#forward').click();
  await page.locator('#byOps').check();
  // Stepping by operation, the same slider's position says 30 operations a second.
  assert.match(await page.locator('#speedShown').textContent(), /^30\s/);
  assert.equal((await shown()).speed, '7');
  const link = await page.locator('#link').getAttribute('href');
  assert.match(link, /^\?lang=fr&sort=rapide&/);
  assert.match(link, /&step=1&op=\d+$/);
  await page.close();

  // The link opened: the same language, step and operation.
  const again = await openPage(browser, link, { reducedMotion: 'reduce' });
  assert.equal(await again.evaluate(() => document.documentElement.lang), 'fr');
  assert.equal(await again.locator('#link').getAttribute('href'), link);
  assert.deepEqual(again.errors, []);
  await again.close();
});
