// totals.test.mjs - the table of each sort's totals fits the page whatever the number of
// sorts: at 360 px each sort's line reads its name and its numbers side by side, and the
// table is no wider than the page; at 1280 px it keeps a column per sort. More sorts than
// the module has are made by copying the last one's cells, with a longer name.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch, openPage } from './helpers.mjs';
import { sorts } from './module.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// The table padded to `count` sorts; then each cell's box, by the table's rows (the
// head, then comparisons and moves), a sort's cells at the same index of each row.
function totalsWith(count) {
  const table = document.getElementById('totals');
  const rows = [...table.rows];
  for (let k = rows[0].cells.length - 1; k < count; k++) {
    rows.forEach((row, r) => {
      const copy = row.cells[row.cells.length - 1].cloneNode(true);
      copy.classList.remove('this');
      copy.textContent = r === 0 ? `a sort of a longer name ${k + 1}` : String(123456 + k);
      row.append(copy);
    });
  }
  const box = (e) => {
    const b = e.getBoundingClientRect();
    return { left: b.left, right: b.right, top: b.top, bottom: b.bottom };
  };
  return {
    table: box(table),
    cells: rows.map((row) => [...row.cells].map(box)),
    scroll: document.documentElement.scrollWidth,
    client: document.documentElement.clientWidth,
  };
}

const near = (a, b) => Math.abs(a - b) <= 1;

for (const [width, counts] of [
  [360, [sorts.length, 4, 8]],
  [1280, [sorts.length, 4]],
]) {
  for (const count of new Set(counts)) {
    test(`the totals of ${count} sorts fit ${width} px, each sort's numbers with its name`, async () => {
      const page = await openPage(browser, '?sort=rapide&values=5,-3,9,1,7,2,2,8,0,4,6,3&step=1&op=2', {
        width,
      });
      const { table, cells, scroll, client } = await page.evaluate(`(${totalsWith})(${count})`);
      assert.equal(cells[0].length, 1 + count, 'a cell for each sort in the head');
      assert.ok(scroll <= client, `the page scrolls sideways: ${scroll} > ${client}`);
      assert.ok(table.left >= 0 && table.right <= client, `the table spans ${table.left} to ${table.right} px`);
      for (let k = 1; k <= count; k++) {
        const [name, comparisons, moves] = cells.map((row) => row[k]);
        for (const cell of [name, comparisons, moves]) {
          assert.ok(cell.left >= table.left - 1 && cell.right <= table.right + 1, `sort ${k}: a cell out of the table`);
        }
        if (width === 360) {
          // A line per sort: its name, then its comparisons, then its moves.
          assert.ok(near(name.top, comparisons.top) && near(name.top, moves.top), `sort ${k}: not on one line`);
          assert.ok(name.right <= comparisons.left + 1 && comparisons.right <= moves.left + 1, `sort ${k}: order`);
        } else {
          // A column per sort, as before: its name over its comparisons over its moves.
          assert.ok(near(name.left, comparisons.left) && near(name.left, moves.left), `sort ${k}: not one column`);
          assert.ok(name.bottom <= comparisons.top + 1 && comparisons.bottom <= moves.top + 1, `sort ${k}: order`);
        }
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
}
