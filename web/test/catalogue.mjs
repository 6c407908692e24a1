// catalogue.mjs - the words the page's tests expect, read from po/ as the files write
// them: not through the module, whose words they check.
import { readFileSync } from 'node:fs';

// A language's catalogue: each entry's name (its msgctxt) to its texts, the
// English of po/tris.pot for 'en', a language's msgstr forms for its code.
export function catalogue(code) {
  const file = new URL(`../../po/${code === 'en' ? 'tris.pot' : `${code}.po`}`, import.meta.url);
  const entries = new Map();
  let entry = null;
  let field = null;
  const unquote = (text) => JSON.parse(text);
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    const keyword = /^(msgctxt|msgid|msgid_plural|msgstr(?:\[\d\])?) (".*")$/.exec(line);
    if (keyword) {
      if (keyword[1] === 'msgctxt') entries.set(unquote(keyword[2]), (entry = {}));
      field = keyword[1].replace(/\[(\d)\]/, '$1');
      if (entry) entry[field] = unquote(keyword[2]);
    } else if (/^".*"$/.test(line) && entry) {
      entry[field] += unquote(line);
    } else if (line === '') {
      entry = null; // a blank line ends an entry
    }
  }
  const texts = new Map();
  for (const [name, e] of entries) {
    const english = [e.msgid, e.msgid_plural].filter((t) => t !== undefined);
    const translated =
      e.msgid_plural === undefined
        ? [e.msgstr]
        : Object.keys(e)
            .filter((k) => /^msgstr\d$/.test(k))
            .sort()
            .map((k) => e[k]);
    texts.set(name, code === 'en' ? english : translated);
  }
  return texts;
}

// An entry's text with {0}, {1}... filled in turn; form k of a plural entry.
export function said(texts, name, args = [], form = 0) {
  const forms = texts.get(name);
  if (!forms) throw new Error(`no entry '${name}' in the catalogue`);
  return forms[form].replace(/\{(\d)\}/g, (all, k) => (k < args.length ? String(args[k]) : all));
}
