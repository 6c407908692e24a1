// tree-binary.test.mjs - the taught quick sort's tree drawn, in Chromium, read from its
// geometry as a learner sees it: the binary tree of its calls, each sousTriRapide on a
// range of two or more with its partition in its own row and its left and right calls
// side by side one row under it, the left part's on the left, each segment over its call's
// range; held to the calls and parents of the native tris_trace --json --code taught, on
// ascending and random values.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { drawn, launch, openPage } from './helpers.mjs';

const binary = fileURLToPath(new URL('../native/trace/tris_trace', pathToFileURL(process.env.TRIS_WASM)));

// The native calls that the tree draws, in the order they began, each with its range,
// result and parent among them (-1 for the outermost).
function nativeNodes(values) {
  const run = spawnSync(binary, ['--json', '--code', 'taught', 'rapide', ...values.map(String)], {
    encoding: 'utf8',
    maxBuffer: 1 << 26,
  });
  assert.equal(run.status, 0, run.stderr);
  const { calls } = JSON.parse(run.stdout);
  const drawnRoutines = ['sousTriRapide', 'partition'];
  const node = new Map();
  const nodes = [];
  calls.forEach((c, k) => {
    if (!drawnRoutines.includes(c.routine)) return;
    let up = c.parent;
    while (up !== null && !node.has(up)) up = calls[up].parent;
    node.set(k, nodes.length);
    nodes.push({
      routine: c.routine,
      first: c.numbers[0],
      size: c.numbers[1],
      result: c.result,
      parent: up === null ? -1 : node.get(up),
    });
  });
  return nodes;
}

// Each node's segment in pixels from the picture's left and top, by its node's number.
function readSegments() {
  const svg = document.getElementById('callTree');
  const box = svg.getBoundingClientRect();
  const nodes = [...svg.querySelectorAll('g.call')].map((g) => {
    const r = g.querySelector('.segment').getBoundingClientRect();
    return {
      node: Number(g.dataset.node),
      left: r.left - box.left,
      right: r.right - box.left,
      top: r.top - box.top,
      bottom: r.bottom - box.top,
    };
  });
  return { width: box.width, nodes: nodes.sort((a, b) => a.node - b.node) };
}

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

const next = drawn(47);
const inputs = {
  ascending: Array.from({ length: 24 }, (_, k) => k + 1),
  random: Array.from({ length: 30 }, () => (next() % 90) - 20),
};

for (const [shape, values] of Object.entries(inputs)) {
  test(`the taught quick sort's tree is the binary tree of its calls, on ${shape} values`, async () => {
    const expected = nativeNodes(values);
    const page = await openPage(browser, `?sort=rapide&code=taught&values=${values.join(',')}`);
    const { width, nodes } = await page.evaluate(readSegments);
    assert.equal(nodes.length, expected.length, 'a node per call of sousTriRapide and partition');
    const unit = width / values.length;
    const near = (a, b) => Math.abs(a - b) <= 1;
    // Each segment over its call's range; a call on an empty range a tick where it was made.
    expected.forEach((call, k) => {
      const { left, right } = nodes[k];
      if (call.size > call.first) {
        assert.ok(near(left, call.first * unit) && near(right, call.size * unit), `node ${k}: ${left} to ${right} px`);
      } else {
        assert.ok(
          right - left < unit && left >= (call.first - 1) * unit && right <= (call.first + 1) * unit,
          `node ${k}`,
        );
      }
    });
    let rowStep = null;
    let binaryNodes = 0;
    expected.forEach((call, k) => {
      if (call.routine !== 'sousTriRapide' || call.size - call.first < 2) return;
      const children = expected.map((c, x) => ({ ...c, x })).filter((c) => c.parent === k);
      assert.deepEqual(
        children.map((c) => [c.routine, c.first, c.size]),
        [
          ['partition', call.first, call.size],
          ['sousTriRapide', call.first, children[0].result],
          ['sousTriRapide', children[0].result + 1, call.size],
        ],
        `the native record's call ${k}: a partition, then the left part, then the right`,
      );
      const [partition, left, right] = children.map((c) => nodes[c.x]);
      const self = nodes[k];
      // The partition in the call's own row, under its segment; both parts one row lower.
      assert.ok(partition.top >= self.bottom - 1 && partition.bottom <= left.top + 1, `node ${k}: its partition`);
      assert.ok(near(left.top, right.top), `node ${k}: its two calls in one row`);
      assert.ok(left.right <= right.left + 1, `node ${k}: the left part's call left of the right part's`);
      rowStep ??= left.top - self.top;
      assert.ok(rowStep > 0 && near(left.top - self.top, rowStep), `node ${k}: its calls one row under it`);
      binaryNodes++;
    });
    assert.ok(binaryNodes > 0);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}
