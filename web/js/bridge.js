// bridge.js - the trace module, compiled to WebAssembly (TRIS_MODULE), behind its C
// interface (web/module.cpp). The page reads rows from it; it never orders anything itself.
'use strict';
/* exported openModule, opKinds, placeNames, words */

// The catalogue's words in the page's language ({ text, plural }), once the module is open.
let words = null;

// The module's bytes from the page's text of them, deflated (web/assemble.mjs) then in
// base64. Text that is not base64, or bytes that do not inflate, fail in the browser's
// own words, which name no module: the page says what was damaged.
async function inflated(base64) {
  try {
    const deflated = new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))]);
    return await new Response(deflated.stream().pipeThrough(new DecompressionStream('deflate-raw'))).arrayBuffer();
  } catch {
    throw new Error('the module embedded in the page is damaged');
  }
}

// Strings come back NUL-terminated in the module's memory; long is 32 bits on wasm32, so
// a row's values are an Int32Array. Any call may grow the memory, which detaches every
// view of the old buffer: a view is made from memory.buffer after the call that gave its
// pointer, used at once, and never kept.
async function openModule(base64) {
  const compiled = await WebAssembly.compile(await inflated(base64));
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  let m = null;
  // A trap (out of memory) may leave the instance half updated: a new one takes its place.
  // A new instance speaks the language chosen (set below, once there is one).
  let language = 0;
  let instance = 0; // which instance m is: a trace's handle is good in its own alone
  const fresh = () => {
    instance += 1;
    m = new WebAssembly.Instance(compiled, {}).exports;
    m._initialize();
    m.tris_set_language(language);
  };
  fresh();

  const string = (p) => {
    if (p === 0) return null;
    const bytes = new Uint8Array(m.memory.buffer, p);
    return decoder.decode(bytes.subarray(0, bytes.indexOf(0)));
  };

  // The entries of a text too large for the module to part.
  const tooLarge = Object.freeze([]);

  // Writes the entries into the module's input room: each one's length, then the texts.
  const put = (entries) => {
    const texts = entries.map((e) => encoder.encode(e));
    const bytes = texts.reduce((sum, t) => sum + t.length, 0);
    const room = m.tris_input(texts.length, bytes);
    const lengths = new DataView(m.memory.buffer, room, 4 * texts.length);
    const memory = new Uint8Array(m.memory.buffer);
    let at = room + 4 * texts.length;
    texts.forEach((t, k) => {
      lengths.setUint32(4 * k, t.length, true);
      memory.set(t, at);
      at += t.length;
    });
  };

  // The catalogue's languages and entries; every word the module hands back is in the
  // language chosen last. An entry's text is kept once read, its plural forms are not.
  const languages = Array.from({ length: m.tris_language_count() }, (_, k) => string(m.tris_language_code(k)));
  const entry = new Map(Array.from({ length: m.tris_word_count() }, (_, e) => [string(m.tris_word_name(e)), e]));
  let known = new Map();
  const word = (name, n = -1) => {
    const e = entry.get(name);
    if (e === undefined) throw new Error(`the catalogue has no entry '${name}'`);
    if (n >= 0) return string(m.tris_word(e, n));
    if (!known.has(name)) known.set(name, string(m.tris_word(e, -1)));
    return known.get(name);
  };
  // An entry's text with {0}, {1}... filled in turn by args; plural takes the form that
  // suits `count`, which args name where the text says it; sentence begins with a
  // capital, but what is filled in keeps its case: "ag is used up", not "Ag".
  const fill = (text, args) => text.replace(/\{(\d)\}/g, (all, k) => (k < args.length ? String(args[k]) : all));
  const capital = (text) => text.charAt(0).toUpperCase() + text.slice(1);
  // Words by key as the module hands them (tris_row_words), in JSON: a text as it is, or
  // [entry, argument...], each argument words by key again. Read only when shown.
  const filled = (said) => (typeof said === 'string' ? said : fill(word(said[0]), said.slice(1).map(filled)));
  const keyed = (json) => filled(JSON.parse(json));
  // The entries of `names` that a language's catalogue lacks, [{ name, language }]: every
  // language lacks an entry that the catalogue does not hold at all.
  const entriesLacking = (names) =>
    names.flatMap((name) =>
      languages
        .filter((_, k) => !entry.has(name) || m.tris_word_in(k, entry.get(name)) === 0)
        .map((code) => ({ name, language: code })),
    );
  const chosenWords = {
    keyed,
    text: (name, ...args) => fill(word(name), args),
    plural: (name, count, ...args) => fill(word(name, count), args),
    sentence: (name, ...args) => fill(capital(word(name)), args),
  };

  const sorts = [];
  for (let s = 0; s < m.tris_sort_count(); s++) {
    const columns = [];
    for (let k = 0; k < m.tris_sort_column_count(s); k++) columns.push(string(m.tris_sort_column(s, k)));
    sorts.push({
      index: s,
      name: string(m.tris_sort_name(s)),
      title: string(m.tris_sort_title(s)),
      method: string(m.tris_sort_method(s)),
      routine: string(m.tris_sort_routine(s)),
      columns,
      result: m.tris_sort_result_column(s), // the column a worksheet leaves blank, or -1
      asksRanges: m.tris_sort_asks_ranges(s) === 1, // whether a worksheet leaves every number blank
    });
  }
  // The codes each sort runs in, in the module's order: the library's, then the taught
  // one; each with its name in the address, its words and the source its lines are of.
  const codes = Array.from({ length: m.tris_code_count() }, (_, c) => ({
    index: c,
    name: string(m.tris_code_name(c)),
    source: string(m.tris_code_source(c)),
  }));
  // The words of the sorts' table that depend on the language: what a sort is called,
  // and on a worksheet its columns' heads; and by code (its name), the worksheet's title,
  // its answer key's heading and what it simulates, which say the code they are of.
  const wordSorts = () => {
    for (const s of sorts) {
      s.method = string(m.tris_sort_method(s.index));
      s.heads = s.columns.map((_, k) => string(m.tris_sort_column_head(s.index, k)));
      s.sheet = Object.fromEntries(
        codes.map((c) => [
          c.name,
          {
            title: string(m.tris_sort_title_in(s.index, c.index)),
            answers: string(m.tris_sort_answers_heading(s.index, c.index)),
            simulated: string(m.tris_sort_simulated(s.index, c.index)),
          },
        ]),
      );
    }
  };
  wordSorts();
  const wordCodes = () => {
    for (const c of codes) c.words = string(m.tris_code_words(c.index));
  };
  wordCodes();
  const sample = Array.from({ length: m.tris_sample_count() }, (_, k) => m.tris_sample_value(k));
  // The library's routines, as it spells them, in the module's order.
  const routines = Array.from({ length: m.tris_routine_count() }, (_, k) => string(m.tris_routine_name(k)));

  // The names of each routine's cursors, by the routine's name, and of the zones' kinds.
  const cursorNames = Object.fromEntries(
    routines.map((name, k) => [
      name,
      Array.from({ length: m.tris_routine_cursor_count(k) }, (_, c) => string(m.tris_routine_cursor(k, c))),
    ]),
  );
  const zoneKinds = Array.from({ length: m.tris_zone_kind_count() }, (_, k) => string(m.tris_zone_kind_name(k)));
  const fieldsOf = (count, name) => Object.fromEntries(Array.from({ length: count }, (_, k) => [string(name(k)), k]));
  const stateLayout = { width: m.tris_state_fields(), field: fieldsOf(m.tris_state_fields(), m.tris_state_field_name) };
  const stateRead = ['holder', 'holeFirst', 'holeEnd', 'filledLeft', 'filledRight', 'keyId', 'keyValue'];
  const lacking = [...stateRead, 'zoneCount', 'zonesFrom'].filter((name) => !(name in stateLayout.field));
  if (lacking.length) throw new Error(`the module's states have no field ${lacking.join(', ')}`);

  // A routine's state as the module recorded it, at `at` in its memory (tris_op_state,
  // tris_row_state), the routine of the call holding it read from `calls`: null where no
  // call holds one. { cursors by name (null for one that holds nothing), holes { from,
  // to }, the cells of ag and ad filled, key { value, id } or null, zones [{ from, to,
  // kind }] }.
  const stateOf = (where, calls) => {
    const fields = new Int32Array(m.memory.buffer, where, stateLayout.width);
    const f = (name) => fields[stateLayout.field[name]];
    const holder = f('holder');
    if (holder < 0) return null;
    const cursors = {};
    cursorNames[calls[holder].routine].forEach((name, k) => {
      const at = f(`cursor${k}`);
      cursors[name] = at < 0 ? null : at;
    });
    const zones = [];
    for (let k = 0, from = f('zonesFrom'); k < f('zoneCount'); from = f(`zoneEnd${k}`), k++)
      zones.push({ from, to: f(`zoneEnd${k}`), kind: zoneKinds[f(`zoneKind${k}`)] });
    return {
      holder,
      cursors,
      holes: { from: f('holeFirst'), to: f('holeEnd') },
      filled: { ag: f('filledLeft'), ad: f('filledRight') },
      key: f('keyId') < 0 ? null : { value: f('keyValue'), id: f('keyId') },
      zones,
    };
  };

  // The rows of the trace just made: values, range, numbers by column name, call in words
  // by key (and apart, its name alone and the operation that decides what it gives back),
  // and the state its step begins with. The input row's range is the whole array, so its size
  // is the number of values.
  const rows = (sort, calls) => {
    const found = [];
    const n = m.tris_row_size(0);
    for (let r = 0; r < m.tris_row_count(); r++) {
      const numbers = {};
      for (let k = 0; k < m.tris_row_number_count(r); k++) numbers[sort.columns[k]] = m.tris_row_number(r, k);
      const call = string(m.tris_row_words(r, 1));
      const callName = string(m.tris_row_words(r, 0));
      const at = m.tris_row_values(r);
      const values = Array.from(new Int32Array(m.memory.buffer, at, n));
      const ids = Array.from(new Uint32Array(m.memory.buffer, m.tris_row_ids(r), n));
      found.push({
        values,
        ids,
        first: m.tris_row_first(r),
        size: m.tris_row_size(r),
        numbers,
        call,
        callName,
        resultOp: m.tris_row_result_op(r),
        marked: m.tris_row_marked(r), // the index a worksheet's answer key marks, or -1
        callIndex: m.tris_row_call_index(r),
        firstOp: m.tris_row_first_op(r),
        endOp: m.tris_row_end_op(r),
        begin: stateOf(m.tris_row_state(r), calls),
      });
    }
    return found;
  };

  // The operation table's layout, as the module gives it: each field's place in an
  // operation's numbers, by name, and how many numbers an operation has.
  const opLayout = { width: m.tris_op_fields(), field: fieldsOf(m.tris_op_fields(), m.tris_op_field_name) };

  // The memory of row k's step once its first `made` operations are made, as the module
  // makes it again from the operations: { memory, ids }, each of A, ag and ad.
  const memoryAt = (use, k, made) => {
    use();
    const at = m.tris_memory(k, made); // may grow the memory: the buffer is taken after it
    const names = ['A', 'ag', 'ad'];
    const sizes = Array.from(new Int32Array(m.memory.buffer, at, names.length));
    const total = sizes.reduce((sum, size) => sum + size, 0);
    const cells = new Int32Array(m.memory.buffer, at + 4 * names.length, 2 * total);
    const part = (from) => {
      const found = {};
      names.forEach((name, x) => {
        found[name] = Array.from(cells.subarray(from, from + sizes[x]));
        from += sizes[x];
      });
      return found;
    };
    return { memory: part(0), ids: part(total) };
  };

  // The trace's operations, as one table of opLayout.width numbers each, copied out of
  // the module's memory; its calls, each with the one it was made from; its
  // counts; and what each sort would count on the same values.
  const operations = (use) => {
    const count = m.tris_op_count();
    const at = m.tris_op_table(); // may grow the memory: the buffer is taken after it
    const table = new Int32Array(m.memory.buffer, at, count * opLayout.width).slice();
    const calls = Array.from({ length: m.tris_call_count() }, (_, c) => ({
      words: string(m.tris_call_words(c)),
      name: string(m.tris_call_name(c)),
      parent: m.tris_call_parent(c),
      depth: m.tris_call_depth(c),
      line: m.tris_call_line(c),
      routine: routines[m.tris_call_routine(c)],
      result: m.tris_call_result(c),
      range: [m.tris_call_range(c, 0), m.tris_call_range(c, 1)], // [first, end), or -1 without one
    }));
    const totals = sorts.map((s) => {
      m.tris_totals(s.index);
      return { comparisons: m.tris_total_comparisons(), moves: m.tris_total_moves() };
    });
    return {
      table,
      layout: opLayout,
      // The state once operation o is made.
      stateAt: (o) => {
        use();
        return stateOf(m.tris_op_state(o), calls);
      },
      // The states once each of the operations `list` (ascending) is made, read from the
      // module a run of operations at a time.
      statesAt: (list) => {
        const found = [];
        const run = 4096;
        for (let k = 0; k < list.length;) {
          use();
          const first = list[k];
          const n = Math.min(run, count - first);
          const from = m.tris_op_states(first, n); // may grow the memory: read at once
          for (; k < list.length && list[k] < first + n; k++)
            found.push(stateOf(from + 4 * stateLayout.width * (list[k] - first), calls));
        }
        return found;
      },
      memoryAt: (k, made) => memoryAt(use, k, made),
      count,
      calls,
      counts: { comparisons: m.tris_count_comparisons(), moves: m.tris_count_moves() },
      totals,
    };
  };

  return {
    sorts,
    codes,
    routines,
    opLayout,
    sample,
    maxValues: m.tris_max_values(),
    maxWorksheetValues: m.tris_worksheet_max_values(),
    // Where each of `parts` runs of n indexes begins, and n at the end: a worksheet too
    // wide for its sheet is cut so, as tris_trace cuts its own.
    worksheetRuns: (n, parts) => Array.from({ length: parts + 1 }, (_, p) => m.tris_worksheet_run_start(n, parts, p)),
    longMin: m.tris_long_min(),
    longMax: m.tris_long_max(),
    unknownSort: string(m.tris_unknown_sort()),
    languages,
    lacking: entriesLacking,
    words: chosenWords,
    get language() {
      return languages[language];
    },

    // From now on every word, the module's and the page's, in the language of this code.
    setLanguage(code) {
      const k = languages.indexOf(code);
      if (k < 0 || k === language) return;
      language = k;
      m.tris_set_language(k);
      known = new Map();
      wordSorts();
      wordCodes();
      this.unknownSort = string(m.tris_unknown_sort());
    },

    // One call: the sort's trace of the entries in a code, { rows, operations }, or
    // { message } that refuses the first bad entry, or says the memory ran out. The module
    // keeps several traces, each by its handle: the trace's states and memory, read later,
    // are read from its own, which is traced again where the module has dropped it.
    run(sort, entries, code) {
      if (entries === tooLarge) return { message: chosenWords.text('pageOutOfMemory') };
      const trace = () => {
        m.tris_set_code(code.index);
        return string(m.tris_run(sort.index));
      };
      try {
        put(entries);
        const why = trace();
        if (why !== null) return { message: why };
        let handle = { instance, number: m.tris_handle() };
        const use = () => {
          if (handle.instance === instance && m.tris_use(handle.number) === 1) return;
          put(entries);
          trace();
          handle = { instance, number: m.tris_handle() };
        };
        const made = operations(use);
        return { rows: rows(sort, made.calls), operations: made };
      } catch (e) {
        if (!(e instanceof WebAssembly.RuntimeError)) throw e;
        fresh();
        return { message: chosenWords.text('pageOutOfMemory') };
      }
    },

    // A whole run of up to columnsMax values, kept by the module as a window of its
    // operations (web/module.cpp, tris_columns_*): { count, operations, totals, at(p) },
    // at(p) the array, the identities and the counts once p operations are made, copied
    // out of the module's memory; or { message }.
    columnsMax: m.tris_columns_max_values(),
    // The module's memory, which only grows: the most it has held so far.
    memoryBytes: () => m.memory.buffer.byteLength,
    columns(sort, entries, code) {
      try {
        put(entries);
        m.tris_set_code(code.index);
        const why = string(m.tris_columns_open(sort.index));
        if (why !== null) return { message: why };
        const count = m.tris_columns_count();
        const opened = instance;
        return {
          count,
          operations: m.tris_columns_operations(),
          totals: { comparisons: m.tris_columns_total_comparisons(), moves: m.tris_columns_total_moves() },
          at(p) {
            if (instance !== opened) return null;
            const values = new Int32Array(m.memory.buffer, m.tris_columns_at(p), count).slice();
            const ids = new Uint32Array(m.memory.buffer, m.tris_columns_ids(), count).slice();
            return { values, ids, comparisons: m.tris_columns_comparisons(), moves: m.tris_columns_moves() };
          },
        };
      } catch (e) {
        if (!(e instanceof WebAssembly.RuntimeError)) throw e;
        fresh();
        return { message: chosenWords.text('pageOutOfMemory') };
      }
    },

    // The entries of a text, as the module's reader parts tris_trace's arguments; where
    // the module cannot take the text, tooLarge, which run refuses as out of memory.
    entries(text) {
      try {
        put([text]);
        return JSON.parse(string(m.tris_entries()));
      } catch (e) {
        if (!(e instanceof WebAssembly.RuntimeError)) throw e;
        fresh();
        return tooLarge;
      }
    },

    // A text refused for a reason, quoted as tris_trace quotes an argument.
    refused(text, why) {
      try {
        put([text, why]);
        return string(m.tris_refuse());
      } catch (e) {
        if (!(e instanceof WebAssembly.RuntimeError)) throw e;
        fresh();
        return chosenWords.text('pageOutOfMemory');
      }
    },
  };
}

// What the numbers of an operation mean (web/module.cpp): kind (Compare, Move, Exchange,
// Run), and the place in which a and b are (the array, ag, ad, the key, the pivot).
const opKinds = ['compare', 'move', 'exchange', 'run'];
const placeNames = ['A', 'ag', 'ad', 'key', 'pivot'];
