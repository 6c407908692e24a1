// sound.test.mjs - the tones, heard through a stand-in for Web Audio that records what
// the page asks of it: none until the learner turns sound on; then one for each
// comparison or move shown, its pitch rising with the value that the native operation
// (tris_trace --ops) names; none stepping back or once sound is off again.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch, openPage, ready } from './helpers.mjs';
import { native } from './stepping.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// Web Audio as the page uses it, each tone recorded with its pitch and start.
function fakeAudio() {
  window.audio = { contexts: 0, tones: [] };
  window.AudioContext = class {
    constructor() {
      window.audio.contexts++;
      this.currentTime = 0;
      this.destination = {};
    }
    createOscillator() {
      const tone = {};
      window.audio.tones.push(tone);
      return {
        frequency: { setValueAtTime: (pitch) => (tone.pitch = pitch) },
        connect: (next) => next,
        start: (at) => (tone.at = at),
        stop: () => {},
      };
    }
    createGain() {
      return { gain: { setValueAtTime() {}, linearRampToValueAtTime() {} }, connect: (next) => next };
    }
    resume() {
      return Promise.resolve();
    }
    suspend() {
      return Promise.resolve();
    }
  };
}

const values = [3, 2, 8, 4, 1, 6, 7, 5];
const tones = (page) => page.evaluate(() => window.audio);

test('sound is off until turned on; then a tone per operation shown, its pitch from the value', async () => {
  const page = await openPage(browser, `?sort=rapide&values=${values.join(',')}&step=1&op=0`);
  await page.addInitScript(fakeAudio);
  await page.reload();
  await ready(page);
  assert.equal(await page.locator('#sound').isChecked(), false, 'off at first');
  for (let k = 0; k < 3; k++) await page.locator('#forward').click();
  assert.deepEqual(await tones(page), { contexts: 0, tones: [] }, 'no sound while off');

  // On: the next five operations, each with its tone; a value's pitch rises with it.
  await page.locator('#back').click();
  await page.locator('#back').click();
  await page.locator('#back').click();
  await page.locator('#sound').check();
  for (let k = 0; k < 5; k++) await page.locator('#forward').click();
  const ops = native(['--ops', 'rapide', ...values.map(String)])
    .split('\n')
    .filter((line) => /^\s*\d+\s+(compare|move|exchange) /.test(line))
    .slice(0, 5)
    .map((line) => Number(/=(-?\d+)/.exec(line)[1]));
  const heard = await tones(page);
  assert.equal(heard.contexts, 1);
  assert.equal(heard.tones.length, 5, 'a tone per operation');
  for (let a = 0; a < 5; a++) {
    for (let b = 0; b < 5; b++) {
      const [pa, pb] = [heard.tones[a].pitch, heard.tones[b].pitch];
      assert.equal(Math.sign(pa - pb), Math.sign(ops[a] - ops[b]), `the tones of ${ops[a]} and ${ops[b]}`);
    }
  }
  // Stepping back, or a jump to the end, plays nothing; nor anything once sound is off.
  await page.locator('#back').click();
  await page.locator('#last').click();
  await page.locator('#first').click();
  await page.locator('#sound').uncheck();
  await page.locator('#forward').click(); // the first step, begun
  await page.locator('#forward').click(); // its first operation
  assert.equal((await tones(page)).tones.length, 5, 'no more tones');
  assert.deepEqual(page.errors, []);
  await page.close();
});
