// screenshots.mjs - the README's pictures of the page, at 1280 and at 360 px wide.
//
// Run:  node web/screenshots.mjs build/web/tris.html docs
// writes docs/web.png and docs/web-narrow.png: the quick sort on 24 random values, on
// the step of its first partition. It drives Chromium with the tests' playwright-core,
// which `ctest --preset web` installs beside the page (build/web/web/tools).
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [page, outDir] = process.argv.slice(2);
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
const query = '?sort=rapide&shape=random&count=24&seed=2026&step=1';
for (const [width, height, name] of [[1280, 1000, 'web.png'], [360, 1500, 'web-narrow.png']]) {
  const tab = await browser.newPage({ viewport: { width, height } });
  await tab.goto(pathToFileURL(page).href + query);
  await tab.locator('#array:not(:empty)').waitFor();
  await tab.screenshot({ path: join(outDir, name) });
  console.log(`wrote ${join(outDir, name)}`);
}
await browser.close();
