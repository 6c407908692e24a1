// address.js - the page's address: ?sort=rapide&code=taught&values=5,3,9,1&step=2, or
// shape, count and seed in place of the values; code=library, the sort as the library
// runs it, and code=taught, as it is taught, which a learner who chose neither is shown; &op=m steps by operation, at operation m of the step;
// lang=fr, before the rest, the page's language; &predict=1, Predict's questions (and
// operation steps); &large=1, the page laid out for a projector; &race=comparisons (or
// moves, operations)&raceAt=k, the sorts racing, k of the unit made, and &raceOf=rapide
// for one sort in each of its codes; &columns=random&columnsCount=4096&columnsSeed=1, the
// whole run in columns of that shape, count and seed (columns.js).
/* global defaults, entriesOf, maxSeed, shapes, wholeNumber, words */
/* exported addressOf, unchosenCode, askedBy, raceUnits, countOrWhy, languageAsked, operationAsked, seedOrWhy, stepAsked */

// The units the sorts race in step by (race.js), each with its words.
const raceUnits = {
  comparisons: 'pageRaceComparisons',
  moves: 'pageRaceMoves',
  operations: 'pageRaceOperations',
};

// The code shown to a learner who has not chosen one: the sort as it is taught, which
// the pseudo-code beside it states line for line.
const unchosenCode = 'taught';

// The names an address may hold, in the order addressOf writes them.
const parameterNames = [
  'lang',
  'sort',
  'code',
  'values',
  'shape',
  'count',
  'seed',
  'step',
  'op',
  'predict',
  'large',
  'race',
  'raceAt',
  'raceOf',
  'columns',
  'columnsCount',
  'columnsSeed',
];

// The address's parameters in their order, each [name, value] taken as its field would
// take it: '+' is a plus sign (not a blank, as in a form's encoding) and %20 a blank.
function parameterList(search) {
  const decoded = (text) => {
    try {
      return decodeURIComponent(text);
    } catch {
      return text; // a stray '%' stays as it is, and the value is refused for it
    }
  };
  return search
    .replace(/^\?/, '')
    .split('&')
    .filter((pair) => pair !== '')
    .map((pair) => {
      const at = pair.indexOf('=');
      return at < 0 ? [decoded(pair), ''] : [decoded(pair.slice(0, at)), decoded(pair.slice(at + 1))];
    });
}

// The parameters by name; the first of a name counts.
function parameters(search) {
  const found = new Map();
  for (const [name, value] of parameterList(search)) if (!found.has(name)) found.set(name, value);
  return found;
}

// Why the address's names are refused: each unknown name (a typo: "Sort", "stpe"), and
// each name given more than once (of which the first counts).
function strayNames(search, tris) {
  const names = parameterList(search).map(([name]) => name);
  const unknown = new Set(names.filter((name) => !parameterNames.includes(name)));
  const repeated = parameterNames.filter((name) => names.indexOf(name) !== names.lastIndexOf(name));
  return [
    ...[...unknown].map((name) => tris.refused(name, words.text('pageUnknownParameter', parameterNames.join(', ')))),
    ...repeated.map((name) => tris.refused(name, words.text('pageRepeatedParameter'))),
  ];
}

// The address of a step: the values as the module read them, or the shape that made
// them; in operation steps, the operation within the step as well.
// The language is kept once it was asked for, or when it is not the first (English).
function addressOf({ sort, code, source, rows, step, byOps, op, language, predict, large, race, columns }) {
  const parts = language.kept
    ? [
        ['lang', language.code],
        ['sort', sort.name],
      ]
    : [['sort', sort.name]];
  parts.push(['code', code.name]);
  if (source.shape) {
    parts.push(['shape', source.shape]);
    if (source.shape !== 'sample') parts.push(['count', source.count]);
    if (shapes[source.shape].seeded) parts.push(['seed', source.seed]);
  } else {
    parts.push(['values', rows[0].values.join(',')]);
  }
  parts.push(['step', step]);
  if (byOps) parts.push(['op', op]);
  if (predict.on) parts.push(['predict', 1]);
  if (large) parts.push(['large', 1]);
  if (race) parts.push(['race', race.by], ['raceAt', race.at]);
  if (race?.of) parts.push(['raceOf', race.of]);
  if (columns) parts.push(['columns', columns.shape], ['columnsCount', columns.count], ['columnsSeed', columns.seed]);
  return `?${parts.map(([name, value]) => `${name}=${encodeURIComponent(value).replace(/%2C/g, ',')}`).join('&')}`;
}

// What an address asks for, each part that is valid kept: { sort, source, step, op,
// large }, and
// why each refused part was refused. The step is checked once the trace is made.
function askedBy(search, tris) {
  const p = parameters(search);
  const refused = strayNames(search, tris);
  let sort = tris.sorts[0];
  if (p.has('sort')) {
    sort = tris.sorts.find((s) => s.name === p.get('sort'));
    if (!sort) {
      refused.push(tris.refused(p.get('sort'), tris.unknownSort));
      sort = tris.sorts[0];
    }
  }
  let code = tris.codes.find((c) => c.name === unchosenCode);
  if (!code) throw new Error(`the module has no code '${unchosenCode}', which the page shows unless asked`);
  if (p.has('code')) {
    const named = tris.codes.find((c) => c.name === p.get('code'));
    if (named) code = named;
    else
      refused.push(
        tris.refused(p.get('code'), words.text('pageUnknownCode', tris.codes.map((c) => c.name).join(', '))),
      );
  }
  let source = { shape: 'sample', ...defaults };
  if (p.has('values')) {
    source = { values: entriesOf(tris, p.get('values')) };
  } else if (p.has('shape')) {
    // A name from the address is data: only the table's own keys are shapes, never a
    // name that every object answers to (constructor, toString, __proto__).
    const shape = p.get('shape');
    if (Object.hasOwn(shapes, shape)) {
      const count = p.has('count') ? countOrWhy(p.get('count'), tris) : defaults.count;
      const seed = p.has('seed') ? seedOrWhy(p.get('seed'), tris) : defaults.seed;
      for (const why of [count, seed].filter((x) => typeof x === 'string')) refused.push(why);
      source = {
        shape,
        count: typeof count === 'number' ? count : defaults.count,
        seed: typeof seed === 'number' ? seed : defaults.seed,
      };
    } else {
      refused.push(tris.refused(shape, words.text('pageUnknownShape', Object.keys(shapes).join(', '))));
    }
  }
  // Predict and Large: 1 or 0, read as every number of the address is.
  const choice = (name, why) => {
    if (!p.has(name)) return false;
    const n = wholeNumber(p.get(name), 0, 1);
    if (n === null) refused.push(tris.refused(p.get(name), why));
    return n === 1;
  };
  const predict = choice('predict', words.text('pageNotAChoice'));
  const large = choice('large', words.text('pageNotLarge'));
  // The race: its unit, and how far it has gone (from the start where not said).
  let race = null;
  if (p.has('race')) {
    if (Object.hasOwn(raceUnits, p.get('race'))) {
      const at = p.has('raceAt') ? wholeNumber(p.get('raceAt'), 0, Number.MAX_SAFE_INTEGER) : 0;
      if (at === null) refused.push(tris.refused(p.get('raceAt'), words.text('pageNotARaceAt')));
      // One sort in each of its codes, where its name is given.
      const of = p.has('raceOf') ? p.get('raceOf') : null;
      const known = of === null || tris.sorts.some((s) => s.name === of);
      if (!known) refused.push(tris.refused(of, tris.unknownSort));
      race = { by: p.get('race'), at: at ?? 0, of: known ? of : null };
    } else refused.push(tris.refused(p.get('race'), words.text('pageNotARace')));
  }
  // The whole run in columns: its shape, and its count and seed where given.
  let columns = null;
  if (p.has('columns')) {
    const shape = p.get('columns');
    if (Object.hasOwn(shapes, shape)) {
      const asked = (name, read, otherwise) => {
        if (!p.has(name)) return otherwise;
        const n = read(p.get(name));
        if (typeof n === 'number') return n;
        refused.push(n);
        return otherwise;
      };
      const count = asked(
        'columnsCount',
        (text) =>
          wholeNumber(text, 1, tris.columnsMax) ?? tris.refused(text, words.text('pageNotACount', tris.columnsMax)),
        tris.columnsMax,
      );
      const seed = asked('columnsSeed', (text) => seedOrWhy(text, tris), defaults.seed);
      columns = { shape, count, seed };
    } else {
      refused.push(tris.refused(shape, words.text('pageUnknownShape', Object.keys(shapes).join(', '))));
    }
  }
  return {
    sort,
    code,
    source,
    step: p.has('step') ? p.get('step') : null,
    op: p.has('op') ? p.get('op') : null,
    predict,
    large,
    race,
    columns,
    refused,
  };
}

// The language a tag names ("fr", "fr-FR", "pt_BR") among the catalogue's codes: the
// code with its country, else the language alone; or undefined.
function languageOfTag(tag, codes) {
  const code = tag.replace('-', '_');
  return (
    codes.find((c) => c.toLowerCase() === code.toLowerCase()) ??
    codes.find((c) => c === code.split('_')[0].toLowerCase())
  );
}

// The page's language: the address's lang, else the first of the browser's languages
// that the catalogue has, else English: { code, kept, refusedTag }, refusedTag the
// address's lang where the catalogue has no such language (refused in the page's
// language once it is chosen).
function languageAsked(search, browserTags, codes) {
  const p = parameters(search);
  const asked = p.has('lang') ? languageOfTag(p.get('lang'), codes) : undefined;
  if (asked) return { code: asked, kept: true };
  const browser = browserTags.map((tag) => languageOfTag(tag, codes)).find(Boolean);
  const code = browser ?? codes[0];
  return { code, kept: code !== codes[0], refusedTag: p.has('lang') ? p.get('lang') : null };
}

// A count or a seed from its text: the number, or the message that refuses it.
function countOrWhy(text, tris) {
  return wholeNumber(text, 1, tris.maxValues) ?? tris.refused(text, words.text('pageNotACount', tris.maxValues));
}
function seedOrWhy(text, tris) {
  return wholeNumber(text, 0, maxSeed) ?? tris.refused(text, words.text('pageNotASeed', maxSeed));
}

// Every number of the address is read one way, as a value is: decimal digits, leading
// zeros and a '+' before them allowed (step=+1 and step=001 are step 1, predict=01 is 1).
// A run of them as a number, however long: past 2^53 it is only near the number asked
// for, but still past the end of any trace. Or null.
function digitsAsked(text) {
  const digits = /^\+?(\d+)$/.exec(text.trim());
  return digits ? Number(digits[1]) : null;
}

// The step an address asks for, on a trace of `last` + 1 rows: { step }, the nearest
// step with why the one asked for is refused where it is no step.
function stepAsked(text, last, tris) {
  if (text === null) return { step: 0 };
  const step = digitsAsked(text);
  if (step !== null && step <= last) return { step };
  const why = tris.refused(text, words.text('pageNotAStep', last));
  return { step: step === null ? 0 : last, why };
}

// The operation an address asks for in a step of `last` operations: { op }, the nearest
// with why the one asked for is refused where it is none.
function operationAsked(text, last, tris) {
  const op = digitsAsked(text);
  if (op !== null && op <= last) return { op };
  const why = tris.refused(text, words.text('pageNotAnOperation', last));
  return { op: op === null ? 0 : last, why };
}
