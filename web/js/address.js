// address.js - the page's address: ?sort=rapide&values=5,3,9,1&step=2, or shape, count
// and seed in place of the values; &op=m steps by operation, at operation m of the step;
// lang=fr, before the rest, the page's language; &predict=1, Predict's questions (and
// operation steps); &large=1, the page laid out for a projector.
/* global defaults, entriesOf, maxSeed, shapes, wholeNumber, words */
/* exported addressOf, askedBy, countOrWhy, languageAsked, operationAsked, seedOrWhy, stepAsked */

// The address's parameters, each taken as its field would take it: '+' is a plus sign
// (not a blank, as in a form's encoding) and %20 a blank. The first of a name counts.
function parameters(search) {
  const decoded = (text) => {
    try {
      return decodeURIComponent(text);
    } catch {
      return text; // a stray '%' stays as it is, and the value is refused for it
    }
  };
  const found = new Map();
  for (const pair of search.replace(/^\?/, '').split('&')) {
    if (pair === '') continue;
    const at = pair.indexOf('=');
    const name = decoded(at < 0 ? pair : pair.slice(0, at));
    if (!found.has(name)) found.set(name, at < 0 ? '' : decoded(pair.slice(at + 1)));
  }
  return found;
}

// The address of a step: the values as the module read them, or the shape that made
// them; in operation steps, the operation within the step as well.
// The language is kept once it was asked for, or when it is not the first (English).
function addressOf({ sort, source, rows, step, byOps, op, language, predict, large }) {
  const parts = language.kept
    ? [
        ['lang', language.code],
        ['sort', sort.name],
      ]
    : [['sort', sort.name]];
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
  return `?${parts.map(([name, value]) => `${name}=${encodeURIComponent(value).replace(/%2C/g, ',')}`).join('&')}`;
}

// What an address asks for, each part that is valid kept: { sort, source, step, op,
// large }, and
// why each refused part was refused. The step is checked once the trace is made.
function askedBy(search, tris) {
  const p = parameters(search);
  const refused = [];
  let sort = tris.sorts[0];
  if (p.has('sort')) {
    sort = tris.sorts.find((s) => s.name === p.get('sort'));
    if (!sort) {
      refused.push(tris.refused(p.get('sort'), tris.unknownSort));
      sort = tris.sorts[0];
    }
  }
  let source = { shape: 'sample', ...defaults };
  if (p.has('values')) {
    source = { values: entriesOf(p.get('values')) };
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
  // Predict: 1 or 0.
  let predict = false;
  if (p.has('predict')) {
    if (p.get('predict') === '1' || p.get('predict') === '0') predict = p.get('predict') === '1';
    else refused.push(tris.refused(p.get('predict'), words.text('pageNotAChoice')));
  }
  const large = p.has('large') ? p.get('large') : '0';
  if (large !== '0' && large !== '1') refused.push(tris.refused(large, words.text('pageNotLarge')));
  return {
    sort,
    source,
    step: p.has('step') ? p.get('step') : null,
    op: p.has('op') ? p.get('op') : null,
    predict,
    large: large === '1',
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

// A run of decimal digits (a '+' allowed before it) as a number, however long: past
// 2^53 it is only near the number asked for, but still past the end of any trace. Or null.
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
