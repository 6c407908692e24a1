// access.test.mjs - the page for everyone: axe-core finds no violation at 1280 and
// 360 px, at load, mid-trace and with a message shown, in the light and the dark scheme
// (and finds the faults it is there for, put on the page); the focus ring and every bar
// fill keep 3:1 against the background, computed here.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { axeViolations, catalogue, launch, openPage, ready, said } from './helpers.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// The page in each state a learner meets: as it opens, in the middle of a partition,
// of a merge (with its thin row and brackets), the sorts racing beside the tree of calls
// drawn, and refusing an entry.
const states = [
  ['at load', '', null],
  ['mid-trace, quick sort', '?sort=rapide&shape=random&count=24&seed=2026&step=3', null],
  ['mid-trace, merge sort', '?sort=fusion&shape=random&count=24&seed=5&step=9', null],
  ['a partition half-way, by operation', '?sort=rapide&shape=random&count=24&seed=2026&step=1&op=20', null],
  [
    'a merge half-way, by operation, coloured by identity',
    '?sort=fusion&shape=random&count=24&seed=5&step=20&op=30',
    (page) => page.getByLabel('Colour by identity').check(),
  ],
  ['an insertion pass, the key lifted', '?sort=insertion&shape=random&count=24&seed=5&step=9&op=4', null],
  [
    'the sorts racing, the tree drawn and zoomed',
    '?sort=rapide&shape=random&count=24&seed=5&race=moves&raceAt=40',
    (page) => page.locator('#treeZoomIn').click(),
  ],
  [
    'with a message',
    '?sort=insertion&step=2',
    async (page) => {
      await page.getByLabel('Values').fill('1 two 3');
      await page.getByLabel('Values').press('Enter');
      await page.getByRole('alert').filter({ hasText: 'two' }).waitFor();
    },
  ],
];

// The same in French, its controls found by their French names.
const fr = catalogue('fr');
const frenchStates = [
  ['at load, in French', '?lang=fr', null],
  ['a partition half-way, in French', '?lang=fr&sort=rapide&shape=random&count=24&seed=2026&step=1&op=20', null],
  [
    'a merge half-way, in French, coloured by identity',
    '?lang=fr&sort=fusion&shape=random&count=24&seed=5&step=20&op=30',
    (page) => page.getByLabel(said(fr, 'pageIdentity')).check(),
  ],
  ['the sorts racing, in French', '?lang=fr&sort=fusion&shape=random&count=24&seed=5&race=comparisons&raceAt=30', null],
  [
    'the quick sort racing in each of its codes, in French',
    '?lang=fr&sort=fusion&shape=random&count=24&seed=5&race=comparisons&raceOf=rapide&raceAt=30',
    null,
  ],
  [
    'an insertion pass, the key lifted, in French',
    '?lang=fr&sort=insertion&shape=random&count=24&seed=5&step=9&op=4',
    null,
  ],
  [
    'with a message, in French',
    '?lang=fr&sort=insertion&step=2',
    async (page) => {
      await page.getByLabel(said(fr, 'pageValues'), { exact: true }).fill('1 deux 3');
      await page.getByLabel(said(fr, 'pageValues'), { exact: true }).press('Enter');
      await page.getByRole('alert').filter({ hasText: 'deux' }).waitFor();
    },
  ],
];

for (const scheme of ['light', 'dark']) {
  for (const width of [1280, 360]) {
    test(`axe-core finds no violation, ${scheme} scheme, ${width} px`, async () => {
      for (const [name, query, act] of [...states, ...frenchStates]) {
        const page = await openPage(browser, query, { width, scheme });
        if (act) await act(page);
        assert.deepEqual(await axeViolations(page, { review: true }), [], name);
        await page.close();
      }
    });
  }
}

// The check finds what it is there for: words too faint to read and a box that scrolls
// with nothing in it that Tab reaches; and, left for review, a name on an element with no
// role that takes one.
test('axe-core, as the tests run it, finds faint words, a scrolling box Tab cannot reach and a name to review', async () => {
  const page = await openPage(browser, '');
  await page.evaluate(() => {
    const faint = document.createElement('p');
    faint.id = 'faint';
    faint.style.color = '#eee';
    faint.textContent = 'Faint words';
    const box = document.createElement('div');
    box.id = 'box';
    box.style.cssText = 'height: 2em; overflow: auto';
    box.textContent = 'Words that scroll. '.repeat(200);
    const named = document.createElement('span');
    named.id = 'named';
    named.setAttribute('aria-label', 'A name');
    named.textContent = 'Words';
    document.body.append(faint, box, named);
  });
  const found = await axeViolations(page, { review: true });
  assert.ok(found.includes('color-contrast: #faint'), found.join('\n'));
  assert.ok(found.includes('scrollable-region-focusable: #box'), found.join('\n'));
  assert.ok(found.includes('for review: aria-prohibited-attr: #named'), found.join('\n'));
  await page.close();
});

// WCAG's contrast of two sRGB colours, from their relative luminance.
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, bl] = colour.map((c) => c / 255).map((c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}
const rgb = (css) => {
  const m = /^rgba?\((\d+), (\d+), (\d+)(?:, ([\d.]+))?\)$/.exec(css);
  assert.ok(m && (m[4] === undefined || Number(m[4]) === 1), `not an opaque colour: ${css}`);
  return m.slice(1, 4).map(Number);
};

for (const scheme of ['light', 'dark']) {
  test(`the focus ring and every bar fill keep 3:1 against the background, ${scheme} scheme`, async () => {
    const page = await openPage(browser, '?sort=rapide&values=5,-3,9,1,7,2&step=1', { scheme });
    const colours = await page.evaluate(() => {
      const fill = (e) => getComputedStyle(e).fill;
      const roles = {};
      for (const bar of document.querySelectorAll('#bars .bar')) roles[bar.dataset.role] = fill(bar);
      document.getElementById('forward').focus({ focusVisible: true });
      return {
        background: getComputedStyle(document.documentElement).backgroundColor,
        body: getComputedStyle(document.body).backgroundColor,
        focus: getComputedStyle(document.getElementById('forward')).outlineColor,
        roles,
        // The right part's stripes: both colours of the pattern.
        stripes: [...document.querySelectorAll('#stripes *')].map((e) =>
          e.tagName === 'line' ? getComputedStyle(e).stroke : fill(e),
        ),
      };
    });
    await page.goto(page.url().replace(/\?.*/, '?sort=fusion&values=5,-3,9,1,7,2&step=3'));
    await ready(page);
    const merge = await page.evaluate(() => ({
      out: getComputedStyle(document.querySelector('#bars .bar.out')).fill,
      before: getComputedStyle(document.querySelector('#bars rect.before:not(.hidden)')).fill,
    }));
    assert.ok(colours.body === 'rgba(0, 0, 0, 0)' || colours.body === colours.background, 'one background');
    const background = rgb(colours.background);
    assert.equal(
      scheme === 'dark',
      contrast(background, [0, 0, 0]) < contrast(background, [255, 255, 255]),
      'the scheme asked for',
    );
    assert.deepEqual(Object.keys(colours.roles).sort(), ['high', 'low', 'pivot']);
    // By operation, coloured by identity: every element's colour, the blocks' and the
    // key's, and the fills of the roles that only operation steps have.
    await page.goto(page.url().replace(/\?.*/, '?sort=fusion&shape=random&count=64&seed=5&step=63&op=90'));
    await ready(page);
    await page.getByLabel('Colour by identity').check();
    // (The places copied into a block are drawn empty, with no fill: their elements are
    // the blocks' cells.)
    const identities = await page.evaluate(() =>
      [...document.querySelectorAll('#bars rect.bar:not(.stale), #bars rect.cell:not(.hidden)')].map(
        (b) => getComputedStyle(b).fill,
      ),
    );
    assert.ok(new Set(identities).size >= 64, `one colour an element: ${new Set(identities).size}`);
    await page.getByLabel('Colour by identity').uncheck();
    const operationFills = await page.evaluate(() => [
      ...[...document.querySelectorAll('#bars rect.cell.head, #bars rect.cell.taken')].map(
        (b) => `${b.getAttribute('class')}=${getComputedStyle(b).fill}`,
      ),
      ...[...document.querySelectorAll('#bars rect.gap:not(.hidden)')].map(
        (g) => `gap's frame=${getComputedStyle(g).stroke}`,
      ),
    ]);
    // A partition's elements not yet examined.
    await page.goto(page.url().replace(/\?.*/, '?sort=rapide&shape=random&count=64&seed=5&step=1&op=10'));
    await ready(page);
    operationFills.push(
      ...(await page.evaluate(() =>
        [...document.querySelectorAll('#bars rect.bar.todo')].map(
          (b) => `${b.getAttribute('class')}=${getComputedStyle(b).fill}`,
        ),
      )),
    );
    assert.ok(
      ['todo', 'taken', 'gap'].every((role) => operationFills.some((f) => f.includes(role))),
      operationFills.join(' '),
    );
    const fills = {
      focus: colours.focus,
      ...colours.roles,
      stripes: colours.stripes[0],
      stripeLines: colours.stripes[1],
      merged: merge.out,
      before: merge.before,
    };
    identities.forEach((fill, k) => {
      fills[`identity ${k}`] = fill;
    });
    for (const f of operationFills) fills[f.split('=')[0]] = f.split('=')[1];
    assert.equal(colours.roles.high, 'url("#stripes")');
    delete fills.high;
    for (const [what, css] of Object.entries(fills)) {
      const ratio = contrast(rgb(css), background);
      assert.ok(ratio >= 3, `${what} ${css}: ${ratio.toFixed(2)}:1 against ${colours.background}`);
    }
  });
}
