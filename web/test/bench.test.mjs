// bench.test.mjs - how long the page takes, in Chromium, on the largest traces it takes:
// the quick sort of 256 ascending values (every partition leaves one part empty: about
// 66,000 operations) and the insertion sort of 256 random values. It prints the medians
// and the slowest of many runs, and writes them to web-timings.txt beside the page; it
// asserts nothing of the times, which depend on the machine and its load. It prints the
// page's size too, and its module's, raw and as the page carries it. Predict's
// answers on the quick sort's worst case are timed too, and the frames while play glides
// the operations of 256 values (requestAnimationFrame's timestamps).
import assert from 'node:assert/strict';
import { Buffer } from 'node:buffer';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { inflateRawSync } from 'node:zlib';
import { code, launch, openPage, pagePath, ready } from './helpers.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// The files of the library's code are web-frames.txt and web-timings.txt, those of the
// sorts as taught web-frames.taught.txt and web-timings.taught.txt.
const suffix = code === 'library' ? '' : `.${code}`;
const ascending = Array.from({ length: 256 }, (_, k) => k + 1).join(',');

// In the page: the bridge's trace (the module's run and the reading of its rows,
// operations, calls and totals), then a trace by the form (the same, and the page's
// own work and first drawing), each timed `runs` times.
// It runs in the page, where the bridge gives openModule and the page's script TRIS_MODULE.
/* global Event, KeyboardEvent, openModule, shapeEntries, TRIS_MODULE */
function timeTraces(sortName, values, runs, codeName) {
  const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  return openModule(TRIS_MODULE).then((tris) => {
    const sort = tris.sorts.find((s) => s.name === sortName);
    const chosen = tris.codes.find((c) => c.name === codeName);
    const entries = values.split(',');
    const bridge = [];
    let operations = 0;
    for (let k = 0; k < runs; k++) {
      const start = performance.now();
      const { operations: ops, message } = tris.run(sort, entries, chosen);
      bridge.push(performance.now() - start);
      if (message) throw new Error(`the bridge refused the trace: ${message}`);
      operations = ops.count;
    }
    const form = [];
    for (let k = 0; k < runs; k++) {
      document.getElementById('values').value = k % 2 ? values : values.split(',').reverse().join(',');
      const start = performance.now();
      document.getElementById('input').requestSubmit();
      document.getElementById('bars').getBoundingClientRect(); // the layout, forced
      form.push(performance.now() - start);
    }
    return { operations, bridge: [median(bridge), Math.max(...bridge)], form: [median(form), Math.max(...form)] };
  });
}

// Steps drawn one after another by Step forward, each timed with the layout it causes;
// how many of them before the sorted row lit no line of the pseudo-code, looked at after
// each timing, and how many calls the tree of calls drawn beside them has.
function timeSteps(count) {
  const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const forward = document.getElementById('forward');
  const times = [];
  let unlit = 0;
  for (let k = 0; k < count && !forward.disabled; k++) {
    const start = performance.now();
    forward.click();
    document.getElementById('bars').getBoundingClientRect();
    times.push(performance.now() - start);
    if (!forward.disabled && !document.querySelector('#taughtLines li.current')) unlit++;
  }
  const nodes = document.querySelectorAll('#tree button.node').length;
  return { steps: times.length, unlit, median: median(times), slowest: Math.max(...times), nodes };
}

// Predict's answers, each timed with the next step it draws: a comparison answered yes
// (on ascending values each holds), the pivot's place chosen by End then Enter on the
// chooser (the range's last bar). Stepping on where nothing is asked is not timed.
function timeAnswers(count) {
  const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const $ = (id) => document.getElementById(id);
  const times = [];
  let right = 0;
  for (let k = 0; times.length < count && k < 10 * count && !$('forward').disabled; k++) {
    const kind = $('question').dataset.kind;
    if (!kind) {
      $('forward').click();
      continue;
    }
    let act = () => $('answerYes').click();
    if (kind !== 'compare') {
      $('chooser').dispatchEvent(new KeyboardEvent('keydown', { key: 'End', bubbles: true }));
      act = () => $('chooser').dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    }
    const start = performance.now();
    act();
    document.getElementById('bars').getBoundingClientRect();
    times.push(performance.now() - start);
    if ($('verdict').dataset.right === 'true') right++;
    else $('reveal').click();
  }
  return { answers: times.length, right, median: median(times), slowest: Math.max(...times) };
}

// Frames while play glides the operations of a 256-value trace, for `ms` of the page's
// time: the gaps between requestAnimationFrame's timestamps, their median and the
// slowest, and how many passed a 60 Hz frame by half of one (a frame dropped).
function timeFrames(ms) {
  return new Promise((done) => {
    const stamps = [];
    const frame = (now) => {
      stamps.push(now);
      if (now - stamps[0] < ms) requestAnimationFrame(frame);
      else {
        const gaps = stamps.slice(1).map((t, k) => t - stamps[k]);
        const sorted = gaps.slice().sort((a, b) => a - b);
        done({
          frames: gaps.length,
          median: sorted[Math.floor(sorted.length / 2)],
          slowest: sorted.at(-1),
          dropped: gaps.filter((g) => g > 1.5 * (1000 / 60)).length,
        });
      }
    };
    document.getElementById('play').click();
    requestAnimationFrame(frame);
  });
}

test('frames while the operations of 256 values glide, printed', async () => {
  const lines = [];
  for (const [name, query] of [
    ['quick sort of 256 ascending values', `?sort=rapide&values=${ascending}&step=1&op=0`],
    ['insertion sort of 256 random values', '?sort=insertion&shape=random&count=256&seed=7&step=128&op=0'],
    ['merge sort of 256 random values', '?sort=fusion&shape=random&count=256&seed=7&step=200&op=0'],
  ]) {
    const page = await openPage(browser, query);
    // 10 operations a second, each gliding 80 ms.
    await page.locator('#stopAtCall').uncheck();
    await page.locator('#speed').fill('5');
    const f = await page.evaluate(`(${timeFrames})(3000)`);
    const line =
      `${name}, gliding at 10 operations a second: ${f.frames} frames in 3 s, ` +
      `a frame every ${f.median.toFixed(1)} ms (median; slowest ${f.slowest.toFixed(1)} ms), ${f.dropped} dropped`;
    lines.push(line);
    console.log(line);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
  writeFileSync(join(dirname(pagePath), `web-frames${suffix}.txt`), `${lines.join('\n')}\n`);
});

// The page's size, and of it the module's, which it carries deflated in base64.
function sizes() {
  const html = readFileSync(pagePath, 'utf8');
  const base64 = /const TRIS_MODULE = "([^"]*)"/.exec(html)[1];
  const deflated = Buffer.from(base64, 'base64');
  const wasm = readFileSync(process.env.TRIS_WASM);
  assert.deepEqual(inflateRawSync(deflated), wasm, 'the page carries the module as built');
  return { page: Buffer.byteLength(html), base64: base64.length, deflated: deflated.length, wasm: wasm.length };
}

test('timings of the largest traces and of a step, printed', async () => {
  const lines = [];
  const say = (line) => {
    lines.push(line);
    console.log(line);
  };
  const size = sizes();
  say(
    `the page: ${size.page} bytes, of which ${size.base64} the module's (${size.wasm} bytes, deflated to ` +
      `${size.deflated}, in base64)`,
  );
  const page = await openPage(browser, `?sort=rapide&values=${ascending}&step=1&op=0`);
  const quick = await page.evaluate(`(${timeTraces})('rapide', '${ascending}', 11, '${code}')`);
  assert.ok(quick.operations > 60000, `the worst case has ${quick.operations} operations`);
  say(
    `quick sort of 256 ascending values (${quick.operations} operations): traced by the bridge in ` +
      `${quick.bridge[0].toFixed(1)} ms (median of 11; slowest ${quick.bridge[1].toFixed(1)} ms), by the form ` +
      `with its first drawing in ${quick.form[0].toFixed(1)} ms (slowest ${quick.form[1].toFixed(1)} ms)`,
  );

  const quickByOps = 'quick sort of 256 ascending values, by operation';
  for (const [name, query] of [
    [quickByOps, `?sort=rapide&values=${ascending}&step=1&op=0`],
    ['quick sort of 256 ascending values, by call', `?sort=rapide&values=${ascending}&step=0`],
    [
      'insertion sort of 256 random values, by operation',
      '?sort=insertion&shape=random&count=256&seed=7&step=128&op=0',
    ],
    ['merge sort of 256 random values, by operation', '?sort=fusion&shape=random&count=256&seed=7&step=200&op=0'],
  ]) {
    await page.goto(`${page.url().split('?')[0]}${query}`);
    await ready(page);
    const steps = await page.evaluate(`(${timeSteps})(600)`);
    assert.ok(steps.steps > 100, `${name}: ${steps.steps} steps`);
    assert.equal(steps.unlit, 0, `${name}: steps that lit no line of the pseudo-code`);
    say(
      `${name}: a step drawn with its pseudo-code line in ${steps.median.toFixed(2)} ms (median of ${steps.steps}; ` +
        `slowest ${steps.slowest.toFixed(2)} ms)${name === quickByOps ? '; target 4 ms' : ''}` +
        (steps.nodes ? `, with the tree of its ${steps.nodes} calls` : ''),
    );
  }
  // Predict on the same worst case, comparisons asked as well as the pivot's place.
  await page.goto(`${page.url().split('?')[0]}?sort=rapide&values=${ascending}&step=1&op=0&predict=1`);
  await page.locator('#array:not(:empty)').waitFor();
  await page.locator('#askKinds input[data-kind=compare]').check();
  const answers = await page.evaluate(`(${timeAnswers})(600)`);
  assert.ok(answers.answers > 100, `${answers.answers} answers`);
  assert.equal(answers.right, answers.answers, "each answer is the library's");
  say(
    `Predict on the quick sort of 256 ascending values: an answer and the next step drawn in ` +
      `${answers.median.toFixed(2)} ms (median of ${answers.answers}; slowest ${answers.slowest.toFixed(2)} ms; target 4 ms)`,
  );
  writeFileSync(join(dirname(pagePath), `web-timings${suffix}.txt`), `${lines.join('\n')}\n`);
  assert.deepEqual(page.errors, []);
});

// A run of 4,096 values in columns, in a module of its own beside the page's heaviest
// traces (each sort of 256 ascending values, as a race keeps them): the time the bridge
// takes to open it and to go to its end (the window made again), and the module's
// memory after, which only grows, so the most it has held.
function columnsInModule(sortName, codeName, entries) {
  return openModule(TRIS_MODULE).then((tris) => {
    const chosen = tris.codes.find((c) => c.name === codeName);
    const worst = Array.from({ length: 256 }, (_, k) => String(k + 1));
    for (const s of tris.sorts) tris.run(s, worst, chosen);
    const sort = tris.sorts.find((s) => s.name === sortName);
    let start = performance.now();
    const run = tris.columns(sort, entries, chosen);
    const open = performance.now() - start;
    if (run.message) throw new Error(run.message);
    start = performance.now();
    run.at(run.operations);
    const end = performance.now() - start;
    return { operations: run.operations, open, end, memory: tris.memoryBytes() };
  });
}

// In the page: the view opened by its form (the run opened and its first drawing), then
// played at its fastest for `ms`: the operations a second made, by the frames' timestamps.
function columnsInPage(shape, ms) {
  const $ = (id) => document.getElementById(id);
  // Opened first on one value, so that the form opens the run anew.
  $('columnsShape').value = shape;
  $('columnsCount').value = '1';
  $('columnsForm').requestSubmit();
  $('columnsCount').value = '4096';
  const start = performance.now();
  $('columnsForm').requestSubmit();
  $('columnsCanvas').getBoundingClientRect();
  const open = performance.now() - start;
  $('columnsSpeed').value = String($('columnsSpeed').options.length - 1);
  $('columnsSpeed').dispatchEvent(new Event('change'));
  return new Promise((done) => {
    const at = () => Number($('columnsCanvas').dataset.at);
    let first = null;
    const frame = (now) => {
      if (first === null) first = { now, at: at() };
      if (now - first.now < ms && $('columnsPlay').textContent !== 'Play') requestAnimationFrame(frame);
      else {
        const made = at() - first.at;
        $('columnsPlay').click();
        done({ open, perSecond: (made * 1000) / (now - first.now) });
      }
    };
    $('columnsPlay').click();
    requestAnimationFrame(() => requestAnimationFrame(frame));
  });
}

test('the columns of 4,096 values: the time to open, the memory, the operations a second, printed', async () => {
  const lines = [];
  const page = await openPage(browser, '?sort=insertion');
  await page.locator('#columnsOn').check();
  // Every shape but the sample, whose 8 values are the same at any count.
  const shapes = (await page.locator('#columnsShape option').evaluateAll((os) => os.map((o) => o.value))).filter(
    (s) => s !== 'sample',
  );
  const sortNames = await page.locator('#sorts input').evaluateAll((is) => is.map((i) => i.value));
  for (const sortName of sortNames) {
    await page.goto(`${page.url().split('?')[0]}?sort=${sortName}`);
    await ready(page);
    await page.locator('#columnsOn').check();
    for (const shape of shapes) {
      const entries = await page.evaluate(([s]) => shapeEntries({ shape: s, count: 4096, seed: 1 }, []), [shape]);
      const m = await page.evaluate(`(${columnsInModule})('${sortName}', '${code}', ${JSON.stringify(entries)})`);
      const p = await page.evaluate(`(${columnsInPage})('${shape}', 1500)`);
      const line =
        `columns, ${sortName} on ${shape} (${entries.length} values, ${m.operations} operations): opened by the ` +
        `bridge in ${m.open.toFixed(0)} ms, by the form with its drawing in ${p.open.toFixed(0)} ms; its end made ` +
        `again in ${m.end.toFixed(0)} ms; the module's memory at most ${(m.memory / 2 ** 20).toFixed(1)} MiB ` +
        `beside the page's traces; played at ${Math.round(p.perSecond)} operations a second`;
      lines.push(line);
      console.log(line);
    }
  }
  writeFileSync(join(dirname(pagePath), `web-columns${suffix}.txt`), `${lines.join('\n')}\n`);
  assert.deepEqual(page.errors, []);
  await page.close();
});
