// screenshots.mjs - the README's pictures of the page, at 1280 and at 360 px wide.
//
// Run:  node web/screenshots.mjs build/web/tris.html docs
// writes docs/web.png and docs/web-narrow.png: the quick sort on 24 random values, on
// the step of its first partition; and docs/web-operations*.png: steps by operation, a
// partition and a merge half-way, at both widths, in the light and the dark scheme; and
// docs/web-fr.png, the page in French on the partition half-way; and docs/large-*.png,
// Large at a projector's 1024 x 768, a partition and a merge half-way. The others are in
// English, whatever the machine's languages. It drives Chromium with the tests'
// playwright-core, which `ctest --preset web` installs beside the page
// (build/web/web/tools). A third argument takes only the pictures whose names begin
// with it:  node web/screenshots.mjs build/web/tris.html docs large-
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [page, outDir, only = ''] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node web/screenshots.mjs PAGE.html OUT-DIR');
  process.exit(2);
}
const tools = process.env.TRIS_TOOLS ?? join(dirname(resolve(page)), 'web', 'tools');
let chromium;
try {
  ({ chromium } = createRequire(join(tools, 'package.json'))('playwright-core'));
} catch {
  console.error(`screenshots.mjs: no playwright-core in ${tools}: run ctest --preset web first`);
  process.exit(2);
}
const browser = await chromium.launch({ executablePath: process.env.TRIS_CHROMIUM ?? '/usr/bin/chromium' });
const call = '?sort=rapide&shape=random&count=24&seed=2026&step=1';
// Operation steps: the first partition half-way (i, j and the three zones), and the
// last merge half-way (its blocks, their heads and the place being written).
const partition = '?sort=rapide&shape=random&count=24&seed=2026&step=1&op=20';
const merge = '?sort=fusion&shape=random&count=24&seed=2026&step=23&op=36';
const pictures = [
  [1280, 1000, 'light', call, 'web.png'],
  [360, 1500, 'light', call, 'web-narrow.png'],
  [1280, 1120, 'light', partition, 'web-operations.png'],
  [1280, 1120, 'dark', merge, 'web-operations-merge.png'],
  [360, 1900, 'light', merge, 'web-operations-narrow.png'],
  [360, 1900, 'dark', partition, 'web-operations-narrow-partition.png'],
  [1280, 1120, 'light', `?lang=fr&${partition.slice(1)}`, 'web-fr.png'],
  // Large, on the page's own count of values: read from the back of a room.
  [1024, 768, 'light', '?sort=rapide&shape=random&count=16&seed=2026&step=1&op=12&large=1', 'large-partition.png'],
  [1024, 768, 'dark', '?sort=fusion&shape=random&count=16&seed=2026&step=15&op=24&large=1', 'large-merge.png'],
];
for (const [width, height, colorScheme, query, name] of pictures.filter(([, , , , n]) => n.startsWith(only))) {
  const tab = await browser.newPage({ viewport: { width, height }, colorScheme, locale: 'en-US' });
  await tab.goto(pathToFileURL(page).href + query);
  await tab.locator('#array:not(:empty)').waitFor();
  await tab.screenshot({ path: join(outDir, name) });
  console.log(`wrote ${join(outDir, name)}`);
}
await browser.close();
