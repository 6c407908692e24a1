// inputs.js - what the page traces: typed values, or a shape of values made from a count
// and a seed.
/* exported defaults, entriesOf, maxSeed, shapeEntries, shapes, wholeNumber */

// The count and seed the fields start with.
const defaults = { count: 16, seed: 1 };
const maxSeed = 4294967295;

// A small seeded generator (mulberry32): the same seed gives the same values everywhere.
function generator(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return (t ^ (t >>> 14)) >>> 0;
  };
}

const ascending = (n) => Array.from({ length: n }, (_, k) => k + 1);

// The shapes that fill the Values field, in the order of their buttons, each with the
// catalogue's entry that names it. `seeded` ones draw from the seed; the sample is the
// module's own, whatever the count.
const shapes = {
  sample: { words: 'pageShapeSample', make: (n, next, sample) => sample.slice() },
  random: {
    words: 'pageShapeRandom',
    seeded: true,
    make: (n, next) => Array.from({ length: n }, () => 1 + (next() % 99)),
  },
  ascending: { words: 'pageShapeAscending', make: ascending },
  descending: { words: 'pageShapeDescending', make: (n) => ascending(n).reverse() },
  fourKeys: {
    words: 'pageShapeFourKeys',
    seeded: true,
    make: (n, next) => Array.from({ length: n }, () => 1 + (next() % 4)),
  },
  tenthExchanged: {
    words: 'pageShapeTenthExchanged',
    seeded: true,
    make: (n, next) => {
      const A = ascending(n);
      for (let k = 0; k < Math.max(1, Math.floor(n / 10)); k++) {
        const i = next() % n;
        const j = next() % n;
        [A[i], A[j]] = [A[j], A[i]];
      }
      return A;
    },
  },
};

// A shape's values, as entries for the module.
const shapeEntries = ({ shape, count, seed }, sample) => shapes[shape].make(count, generator(seed), sample).map(String);

// The Values field's entries, parted by the module's reader, which parts tris_trace's
// arguments: commas or blanks between them, and an empty entry where a comma has no
// value on one side; none in a field of blanks alone.
const entriesOf = (tris, text) => tris.entries(text);

// A whole number from `low` to `high` in decimal digits (a '+' allowed before them, as
// in a value), or null.
function wholeNumber(text, low, high) {
  const digits = /^\+?(\d+)$/.exec(text.trim());
  if (!digits) return null;
  const n = Number(digits[1]);
  return n >= low && n <= high ? n : null;
}
