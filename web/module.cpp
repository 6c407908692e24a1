// module.cpp - the C interface of the page's WebAssembly module, over the trace module.
//
// Every word it hands back is in the language that tris_set_language chose (English at
// first), from the same catalogue as tris_trace's; tris_word gives the page its own words.
// A trace's words are handed back by key (tris_row_words), so that the page puts them
// in whichever language it shows without tracing again.
//
// The page writes its entries into the room that tris_input makes, then one call,
// tris_run, either traces them or gives the message that refuses the first bad one, in
// tris_trace's words with the entry's place said ("The third value, ..."). The rows are
// then read through the tris_row_* functions. The module imports nothing: it has no
// system to call.
//
// What a later call invalidates:
//   - a string handed back (a sort's name, a message, a call): the next call that hands
//     back a string;
//   - the room of tris_input: the next tris_input;
//   - the values of tris_row_values: the next tris_run.
// Any call may grow the memory. That moves nothing inside it, but it detaches every
// JavaScript view of the old buffer, so the page makes its views anew after each call.
// A trap (out of memory) may leave this state half updated: the page then starts a new
// instance and never calls this one again.
#include "record.hpp"
#include "trace.hpp"
#include "window.hpp"
#include "worksheet.hpp"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#define TRIS_EXPORT(name) extern "C" [[clang::export_name(#name)]]

namespace {

// Without exceptions a failed new would return null and the routines would write
// through it: a trap ends the call instead, and the page reports it.
[[noreturn]] void outOfMemory() {
    __builtin_trap();
}

// Set first of all: _initialize runs this file's initialisers in order, before the page
// calls anything.
[[maybe_unused]] const std::new_handler noHandlerBefore = std::set_new_handler(outOfMemory);

trace::Trace current;
std::size_t traced = 0;     // the handle of current, its number among the traces made
std::vector<char> input;    // the entries' lengths, 4 bytes each, then their texts
std::size_t inputCount = 0; // how many entries input holds
std::string answer;         // the last string handed back
trace::Language language;   // the language of every word handed back
trace::Code chosenCode = trace::Code::Library; // whose routines tris_run and tris_totals run

const char* handBack(std::string s) {
    answer = std::move(s);
    return answer.c_str();
}

// The entries that the page wrote into input; fewer if their lengths overrun it.
std::vector<std::string_view> entries() {
    std::vector<std::string_view> found;
    std::size_t at = 4 * inputCount;
    for (std::size_t k = 0; k < inputCount; ++k) {
        std::uint32_t length = 0;
        std::memcpy(&length, input.data() + 4 * k, 4);
        if (length > input.size() - at) {
            break;
        }
        found.emplace_back(input.data() + at, length);
        at += length;
    }
    return found;
}

// "first" to "tenth" in words, then "11th", "22nd", "257th": the entry's ending
// chosen by the last digits as English chooses it.
std::string ordinal(std::size_t n) {
    std::string_view words = language.text(trace::Msg::pageOrdinals);
    for (std::size_t k = 1; k < n && !words.empty(); ++k) {
        const std::size_t blank = words.find(' ');
        words.remove_prefix(blank == std::string_view::npos ? words.size() : blank + 1);
    }
    if (n >= 1 && n <= 10 && !words.empty()) {
        return std::string(words.substr(0, words.find(' ')));
    }
    const std::size_t tens = n % 100;
    const std::size_t ones = n % 10;
    using enum trace::Msg;
    const trace::Msg ending = (tens >= 11 && tens <= 13) ? pageOrdinalTh
                              : ones == 1                ? pageOrdinalSt
                              : ones == 2                ? pageOrdinalNd
                              : ones == 3                ? pageOrdinalRd
                                                         : pageOrdinalTh;
    return language.format(ending, {std::to_string(n)});
}

// A text in JSON's quotes, as the page reads it: '"', '\\' and the control characters
// escaped.
std::string quotedText(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += {'\\', c};
        } else if (u < 0x20) {
            constexpr std::string_view hex = "0123456789abcdef";
            quoted += "\\u00";
            quoted += {hex[u >> 4U], hex[u & 0xfU]};
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Value number `place` (from 1) refused: "The third value, '': empty, where ...".
std::string valueRefused(std::size_t place, std::string_view entry, std::string_view why) {
    return language.format(trace::Msg::pageValueRefused,
                           {ordinal(place), trace::refused(entry, why, language)});
}

bool sortExists(int s) {
    return s >= 0 && static_cast<std::size_t>(s) < trace::sorts.size();
}

const trace::SortInfo& sortAt(int s) {
    return trace::sorts[static_cast<std::size_t>(s)];
}

// The codes by index, as tris_code_name numbers them.
bool codeExists(int c) {
    return c >= 0 && static_cast<std::size_t>(c) < trace::codes.size();
}

const trace::CodeInfo& codeAt(int c) {
    return trace::codes[static_cast<std::size_t>(c)];
}

bool rowExists(int r) {
    return r >= 0 && static_cast<std::size_t>(r) < current.rows.size();
}

const trace::Row& row(int r) {
    return current.rows[static_cast<std::size_t>(r)];
}

// An index that may be trace::none, as -1.
int indexOrMinusOne(std::size_t k) {
    return k == trace::none ? -1 : static_cast<int>(k);
}

} // namespace

// The sorts of the trace module's table, by index: 0 .. tris_sort_count() - 1; a bad
// index gives null, or 0 columns.
TRIS_EXPORT(tris_sort_count) int tris_sort_count() {
    return static_cast<int>(trace::sorts.size());
}
TRIS_EXPORT(tris_sort_name) const char* tris_sort_name(int s) {
    return sortExists(s) ? handBack(std::string(sortAt(s).name)) : nullptr;
}
TRIS_EXPORT(tris_sort_title) const char* tris_sort_title(int s) {
    return sortExists(s) ? handBack(std::string(sortAt(s).title)) : nullptr;
}
TRIS_EXPORT(tris_sort_method) const char* tris_sort_method(int s) {
    return sortExists(s) ? handBack(std::string(language.text(sortAt(s).method.msg))) : nullptr;
}
TRIS_EXPORT(tris_sort_routine) const char* tris_sort_routine(int s) {
    return sortExists(s) ? handBack(std::string(trace::routineName(sortAt(s).step))) : nullptr;
}
TRIS_EXPORT(tris_sort_column_count) int tris_sort_column_count(int s) {
    return sortExists(s) ? static_cast<int>(sortAt(s).columns.size()) : 0;
}
TRIS_EXPORT(tris_sort_column) const char* tris_sort_column(int s, int k) {
    if (k < 0 || k >= tris_sort_column_count(s)) {
        return nullptr;
    }
    return handBack(std::string(sortAt(s).columns[static_cast<std::size_t>(k)]));
}
// What column k is: "first", "end", "split", "last", "key", "pivot" (columnMeaning),
// or "" where the sort's description does not say.
TRIS_EXPORT(tris_sort_column_meaning) const char* tris_sort_column_meaning(int s, int k) {
    if (k < 0 || k >= tris_sort_column_count(s)) {
        return nullptr;
    }
    return handBack(std::string(trace::columnMeaning(sortAt(s), static_cast<std::size_t>(k))));
}
// What a step's routine holds apart from the array, as its places are named: "key",
// "pivot", "blocks" (a merge's ag and ad), blank-separated; "" for nothing.
TRIS_EXPORT(tris_sort_holds) const char* tris_sort_holds(int s) {
    if (!sortExists(s)) {
        return nullptr;
    }
    const trace::RoutineInfo& step = trace::infoOf(sortAt(s).step);
    std::string holds(trace::apartName(step.apart));
    if (step.blocks == trace::RoutineInfo::Blocks::Merge) {
        holds += holds.empty() ? "blocks" : " blocks";
    }
    return handBack(holds);
}

// What a printed worksheet needs of a sort, as tris_trace --worksheet has it: a column's
// head in the language chosen ("début"), the column of the step's result, which the
// worksheet leaves blank (-1 if none), whether it asks the ranges too (the quick sort's,
// whose ranges would tell the pivots' places), the answer key's heading, and what the
// sheet says is simulated; and the most values a worksheet takes.
TRIS_EXPORT(tris_sort_column_head) const char* tris_sort_column_head(int s, int k) {
    if (k < 0 || k >= tris_sort_column_count(s)) {
        return nullptr;
    }
    return handBack(
        std::string(trace::columnHead(sortAt(s).columns[static_cast<std::size_t>(k)], language)));
}
TRIS_EXPORT(tris_sort_result_column) int tris_sort_result_column(int s) {
    return sortExists(s) && sortAt(s).lastIsResult ? tris_sort_column_count(s) - 1 : -1;
}
TRIS_EXPORT(tris_sort_answers_heading) const char* tris_sort_answers_heading(int s, int c) {
    return sortExists(s) && codeExists(c)
               ? handBack(trace::answersHeading(sortAt(s).sort, language, codeAt(c).code))
               : nullptr;
}
TRIS_EXPORT(tris_sort_asks_ranges) int tris_sort_asks_ranges(int s) {
    return sortExists(s) && trace::blanksRanges(sortAt(s).sort) ? 1 : 0;
}
TRIS_EXPORT(tris_sort_simulated) const char* tris_sort_simulated(int s, int c) {
    return sortExists(s) && codeExists(c)
               ? handBack(trace::simulated(sortAt(s).sort, language, codeAt(c).code))
               : nullptr;
}
// A sort's title as a worksheet heads it in code c: "Tri Rapide, as taught".
TRIS_EXPORT(tris_sort_title_in) const char* tris_sort_title_in(int s, int c) {
    return sortExists(s) && codeExists(c)
               ? handBack(trace::titleIn(sortAt(s).sort, codeAt(c).code, language))
               : nullptr;
}
TRIS_EXPORT(tris_worksheet_max_values) int tris_worksheet_max_values() {
    return static_cast<int>(trace::maxWorksheetValues);
}
// Where the p-th of `parts` runs of n indexes begins (p = parts gives n), as a worksheet
// too wide for its sheet is cut; -1 for no such run.
TRIS_EXPORT(tris_worksheet_run_start) int tris_worksheet_run_start(int n, int parts, int p) {
    if (n < 1 || parts < 1 || parts > n || p < 0 || p > parts) {
        return -1;
    }
    const auto starts = trace::runsOf(static_cast<std::size_t>(n), static_cast<std::size_t>(parts));
    return static_cast<int>(starts[static_cast<std::size_t>(p)]);
}

// What the page takes: at most tris_max_values values, each a long of this platform;
// and the sample that tris_trace and the demonstration sort.
TRIS_EXPORT(tris_max_values) int tris_max_values() {
    return static_cast<int>(trace::maxDataValues);
}
TRIS_EXPORT(tris_long_min) long tris_long_min() {
    return LONG_MIN;
}
TRIS_EXPORT(tris_long_max) long tris_long_max() {
    return LONG_MAX;
}
TRIS_EXPORT(tris_sample_count) int tris_sample_count() {
    return static_cast<int>(std::size(trace::sample));
}
TRIS_EXPORT(tris_sample_value) long tris_sample_value(int k) {
    return k >= 0 && k < tris_sample_count() ? trace::sample[k] : 0;
}

// The catalogue's languages, by index: 0 (English) .. tris_language_count() - 1, each by
// its code ("fr"); tris_set_language chooses the language of every word handed back from
// then on, and a bad index leaves it as it is.
TRIS_EXPORT(tris_language_count) int tris_language_count() {
    return static_cast<int>(std::size(trace::catalogue::languages));
}
TRIS_EXPORT(tris_language_code) const char* tris_language_code(int k) {
    return k >= 0 && k < tris_language_count()
               ? handBack(std::string(trace::catalogue::languages[k].code))
               : nullptr;
}
TRIS_EXPORT(tris_set_language) void tris_set_language(int k) {
    if (k >= 0 && k < tris_language_count()) {
        language = trace::Language::named(trace::catalogue::languages[k].code).value();
    }
}

// The catalogue's entries, by index: 0 .. tris_word_count() - 1, each by its name (its
// msgctxt, "pageTitle"); tris_word gives its text in the language chosen, where n < 0,
// or its plural form for the count n. English where the language lacks it.
TRIS_EXPORT(tris_word_count) int tris_word_count() {
    return static_cast<int>(trace::catalogue::entries);
}
TRIS_EXPORT(tris_word_name) const char* tris_word_name(int e) {
    return e >= 0 && e < tris_word_count() ? handBack(std::string(trace::catalogue::names[e]))
                                           : nullptr;
}
TRIS_EXPORT(tris_word) const char* tris_word(int e, long n) {
    if (e < 0 || e >= tris_word_count()) {
        return nullptr;
    }
    const auto msg = static_cast<trace::Msg>(e);
    return handBack(std::string(n < 0 ? language.text(msg)
                                      : language.text(msg, static_cast<unsigned long>(n))));
}

// Whether language k's own catalogue holds entry e (tris_word falls back to English where
// it does not): 0 for a bad index.
TRIS_EXPORT(tris_word_in) int tris_word_in(int k, int e) {
    if (k < 0 || k >= tris_language_count() || e < 0 || e >= tris_word_count()) {
        return 0;
    }
    const auto& texts = trace::catalogue::languages[k].texts[static_cast<std::size_t>(e)];
    return texts[0].empty() ? 0 : 1;
}

// Room for `count` entries of `bytes` bytes in all: the page writes each entry's length
// as 4 bytes, little-endian, then the entries' texts one after another.
TRIS_EXPORT(tris_input) char* tris_input(int count, int bytes) {
    inputCount = count > 0 ? static_cast<std::size_t>(count) : 0;
    input.assign(4 * inputCount + (bytes > 0 ? static_cast<std::size_t>(bytes) : 0), '\0');
    return input.data();
}

namespace {

// A page that reads several traces at once (the race's lanes, each with its states and
// memory read as it is drawn) has each by its handle: the trace in use is current, the
// others wait here, the least recently used first. As many wait as there are sorts, the
// most lanes a race has, and no more than keptOperations operations in all (some 18 MiB
// with their states), so that a new trace of the most values still has room beside them
// in the module's memory; an older one is dropped, and a page that asks for it again
// traces it again (the run is the same).
struct Kept {
    std::size_t handle;
    trace::Trace held;
};
std::vector<Kept> kept;
std::size_t tracesMade               = 0; // how many traces were made
constexpr std::size_t keptOperations = 100000;

// current waits among the kept, the oldest dropped while there is no room; none is then
// in use until the next is made or chosen.
void park() {
    if (traced == 0) {
        return;
    }
    kept.push_back({traced, std::move(current)});
    current                   = {};
    traced                    = 0;
    const auto operationsKept = [] {
        return std::accumulate(
            kept.begin(), kept.end(), std::size_t{0},
            [](std::size_t n, const Kept& k) { return n + k.held.operations.size(); });
    };
    while (!kept.empty() &&
           (kept.size() > trace::sorts.size() || operationsKept() > keptOperations)) {
        kept.erase(kept.begin());
    }
}

// Makes the trace `make` gives current, once the one in use has been parked: it is made
// beside the kept alone.
template <typename Make> void useNew(Make make) {
    park();
    current = make();
    traced  = ++tracesMade;
}

// Makes the trace of this handle current, if it is kept.
bool use(std::size_t handle) {
    if (handle == traced) {
        return true;
    }
    const auto found = std::find_if(kept.begin(), kept.end(),
                                    [handle](const Kept& k) { return k.handle == handle; });
    if (found == kept.end()) {
        return false;
    }
    Kept& wanted      = *found;
    trace::Trace held = std::move(wanted.held);
    kept.erase(found);
    park();
    current = std::move(held);
    traced  = handle;
    return true;
}

// The entries read as values, at most `most` of them: null, or the message that refuses
// the first bad entry, the first past the limit, or no entry at all.
const char* valuesOfEntries(std::size_t most, std::vector<long>& values) {
    for (const std::string_view text : entries()) {
        if (values.size() == most) {
            return handBack(valueRefused(values.size() + 1, text,
                                         trace::tooManyValues(values.size(), language)));
        }
        long v = 0;
        if (const char* why = trace::parseValue(text, v, language)) {
            return handBack(valueRefused(values.size() + 1, text, why));
        }
        values.push_back(v);
    }
    if (values.empty()) {
        return handBack(std::string(language.text(trace::Msg::pageNoValue)));
    }
    return nullptr;
}

} // namespace

// Traces sort s on the entries: returns null, the rows ready to read, or the message
// that refuses the first bad entry or the first past the limit.
TRIS_EXPORT(tris_run) const char* tris_run(int s) {
    if (!sortExists(s)) {
        return handBack("no sort of index " + std::to_string(s));
    }
    std::vector<long> values;
    if (const char* why = valuesOfEntries(trace::maxDataValues, values)) {
        return why;
    }
    useNew([&] { return trace::traceOf(sortAt(s).sort, values, chosenCode); });
    return nullptr;
}

// The handle of the trace just made; tris_use(h) makes trace h the one that every
// tris_row_*, tris_op_*, tris_call_*, tris_count_*, tris_memory and tris_totals reads,
// and returns 1, or 0 where it was dropped (which leaves the one in use as it is).
TRIS_EXPORT(tris_handle) int tris_handle() {
    return static_cast<int>(traced);
}
TRIS_EXPORT(tris_use) int tris_use(int h) {
    return h > 0 && use(static_cast<std::size_t>(h)) ? 1 : 0;
}

// The entries of the text written into tris_input's room as its one entry (the Values
// field as typed), parted as tris_trace parts an argument (trace::entriesOf): a JSON
// array of strings; null where the room holds no one entry.
TRIS_EXPORT(tris_entries) const char* tris_entries() {
    const std::vector<std::string_view> texts = entries();
    if (texts.size() != 1) {
        return nullptr;
    }
    std::string out = "[";
    for (const std::string_view entry : trace::entriesOf(texts[0])) {
        out += (out.size() == 1 ? "" : ",") + quotedText(entry);
    }
    return handBack(out + "]");
}

// The first entry refused for the reason the second gives, quoted as tris_trace quotes
// an argument; and why a name is no sort, in its words.
TRIS_EXPORT(tris_refuse) const char* tris_refuse() {
    const std::vector<std::string_view> texts = entries();
    return texts.size() == 2 ? handBack(trace::refused(texts[0], texts[1], language)) : nullptr;
}
TRIS_EXPORT(tris_unknown_sort) const char* tris_unknown_sort() {
    return handBack(trace::unknownSort(language));
}

// Row r of the last trace: its values (as many as were traced), the range
// [first, size) it worked on and its numbers (as in tris_trace's label); its call is
// below (tris_row_words). tris_row_count gives how many rows there are.
TRIS_EXPORT(tris_row_count) int tris_row_count() {
    return static_cast<int>(current.rows.size());
}
TRIS_EXPORT(tris_row_values) const long* tris_row_values(int r) {
    return rowExists(r) ? row(r).values.data() : nullptr;
}
TRIS_EXPORT(tris_row_first) int tris_row_first(int r) {
    return rowExists(r) ? static_cast<int>(row(r).first) : -1;
}
TRIS_EXPORT(tris_row_size) int tris_row_size(int r) {
    return rowExists(r) ? static_cast<int>(row(r).size) : -1;
}
TRIS_EXPORT(tris_row_number_count) int tris_row_number_count(int r) {
    return rowExists(r) ? static_cast<int>(row(r).numbers.size()) : 0;
}
TRIS_EXPORT(tris_row_number) int tris_row_number(int r, int k) {
    if (k < 0 || k >= tris_row_number_count(r)) {
        return -1;
    }
    return static_cast<int>(row(r).numbers[static_cast<std::size_t>(k)]);
}

namespace {

// Words by key, as the page fills them in the language on show: a text as it is, in
// quotes, or [entry, argument...], each argument words again; JSON, which the page reads
// as it is.
std::string keyed(trace::Msg msg, std::initializer_list<std::string_view> args = {}) {
    std::string out = "[" + quotedText(trace::catalogue::names[static_cast<std::size_t>(msg)]);
    for (const std::string_view arg : args) {
        out += ",";
        out += arg;
    }
    return out + "]";
}

// A row's call in words by key, as trace::call and trace::callName say it: whole with what
// the step gives back. A step of a sort of passes is named by the one call that makes them
// all and the pass ("triInsertion(A, 8), pass 4: ..."); any other step's call is the
// library's names and numbers, alike in every language.
std::string rowWords(const trace::Row& r, bool whole) {
    using enum trace::Msg;
    if (r.kind == trace::Row::Kind::Input) {
        return keyed(rowInput);
    }
    if (r.kind == trace::Row::Kind::Sorted) {
        return keyed(rowSorted);
    }
    const trace::SortInfo& info = trace::infoOf(current.sort);
    if (!info.pass) {
        return quotedText(whole ? trace::call(current.sort, r) : trace::callName(current.sort, r));
    }
    const std::string called = quotedText(std::string(trace::routineName(info.step)) + "(A, " +
                                          std::to_string(r.values.size()) + ")");
    const std::string inPass = keyed(trace::Msg::pass, {quotedText(std::to_string(r.numbers[0]))});
    if (!whole && info.lastIsResult) {
        return keyed(passCall, {called, inPass});
    }
    // As trace::call: the call, the pass, then the pass's numbers after i.
    std::string words = keyed(info.pass->words, {called, inPass});
    words.pop_back();
    for (std::size_t k = 1; k < r.numbers.size(); ++k) {
        words += "," + quotedText(std::to_string(r.numbers[k]));
    }
    return words + "]";
}

} // namespace

// The call of row r in words by key (rowWords): whole = 1 with what it gives back
// ("partition(A, 0, 8) -> 3"), whole = 0 without it; null for a bad row.
TRIS_EXPORT(tris_row_words) const char* tris_row_words(int r, int whole) {
    return rowExists(r) ? handBack(rowWords(row(r), whole != 0)) : nullptr;
}
// The operation that decides what row r's step gives back: the step's last, the
// partition's exchange that puts the pivot in its place or the pass's move that lands
// the key. -1 where a step gives nothing back; until that operation is made, the page
// names the step by its call without it.
TRIS_EXPORT(tris_row_result_op) int tris_row_result_op(int r) {
    const bool gives = rowExists(r) && row(r).kind == trace::Row::Kind::Step &&
                       trace::infoOf(current.sort).lastIsResult && row(r).endOp > row(r).firstOp;
    return gives ? static_cast<int>(row(r).endOp) - 1 : -1;
}

// The index whose value a worksheet's answer key marks in row r (the key or the pivot,
// where it landed), or -1.
TRIS_EXPORT(tris_row_marked) int tris_row_marked(int r) {
    return rowExists(r) ? indexOrMinusOne(trace::markedIn(current.sort, row(r))) : -1;
}

// The last trace's identities: each row's element k came from the input's index ids[k].
TRIS_EXPORT(tris_row_ids) const std::size_t* tris_row_ids(int r) {
    return rowExists(r) ? row(r).ids.data() : nullptr;
}
// The call of row r's step (an insertion pass: triInsertion's), an index of the
// tris_call_* functions; -1 for the input and sorted rows.
TRIS_EXPORT(tris_row_call_index) int tris_row_call_index(int r) {
    return rowExists(r) && row(r).kind == trace::Row::Kind::Step ? indexOrMinusOne(row(r).call)
                                                                 : -1;
}
// A step's operations are those from tris_row_first_op(r) up to tris_row_end_op(r) - 1.
TRIS_EXPORT(tris_row_first_op) int tris_row_first_op(int r) {
    return rowExists(r) ? static_cast<int>(row(r).firstOp) : -1;
}
TRIS_EXPORT(tris_row_end_op) int tris_row_end_op(int r) {
    return rowExists(r) ? static_cast<int>(row(r).endOp) : -1;
}

namespace {

bool opExists(int o) {
    return o >= 0 && static_cast<std::size_t>(o) < current.operations.size();
}

const trace::Operation& op(int o) {
    return current.operations[static_cast<std::size_t>(o)];
}

bool callExists(int c) {
    return c >= 0 && static_cast<std::size_t>(c) < current.calls.size();
}

const trace::Call& callAt(int c) {
    return current.calls[static_cast<std::size_t>(c)];
}

} // namespace

// The last trace's operations, 0 .. tris_op_count() - 1, in the order they were made:
// their numbers in the table of tris_op_table, which the page puts into words.
TRIS_EXPORT(tris_op_count) int tris_op_count() {
    return static_cast<int>(current.operations.size());
}

// The last trace's calls, 0 .. tris_call_count() - 1, in the order they began; the
// parent of the outermost is -1, and depth counts the calls open, itself included.
TRIS_EXPORT(tris_call_count) int tris_call_count() {
    return static_cast<int>(current.calls.size());
}
TRIS_EXPORT(tris_call_parent) int tris_call_parent(int c) {
    return callExists(c) ? indexOrMinusOne(callAt(c).parent) : -1;
}
TRIS_EXPORT(tris_call_depth) int tris_call_depth(int c) {
    return callExists(c) ? static_cast<int>(callAt(c).depth) : -1;
}
TRIS_EXPORT(tris_call_line) int tris_call_line(int c) {
    return callExists(c) ? callAt(c).line : -1;
}
TRIS_EXPORT(tris_call_words) const char* tris_call_words(int c) {
    return callExists(c) ? handBack(trace::callWords(callAt(c))) : nullptr;
}
// The same without its result, as it stands while the call is open.
TRIS_EXPORT(tris_call_name) const char* tris_call_name(int c) {
    return callExists(c) ? handBack(trace::callName(callAt(c))) : nullptr;
}
// The routine of call c, an index of tris_routine_name; what it returned (partition: the
// pivot's final place), or -1 for a routine that returns nothing.
TRIS_EXPORT(tris_call_routine) int tris_call_routine(int c) {
    return callExists(c) ? static_cast<int>(callAt(c).routine) : -1;
}
TRIS_EXPORT(tris_call_result) int tris_call_result(int c) {
    return callExists(c) ? indexOrMinusOne(callAt(c).result) : -1;
}
// The range call c works on: its first index (end = 0) or the index past its last
// (end = 1); -1 for a routine without a range (the sorts' entries).
TRIS_EXPORT(tris_call_range) int tris_call_range(int c, int end) {
    if (!callExists(c))
        return -1;
    const trace::Call& call = callAt(c);
    const auto& info        = trace::routines[static_cast<std::size_t>(call.routine)];
    const std::size_t at    = end != 0 ? info.end : info.first;
    return indexOrMinusOne(at == trace::none ? trace::none : call.numbers[at]);
}

// The routines, 0 .. tris_routine_count() - 1, named by tris_routine_name(k); and the
// last trace's counts.
TRIS_EXPORT(tris_routine_count) int tris_routine_count() {
    return static_cast<int>(trace::routineCount);
}
TRIS_EXPORT(tris_routine_name) const char* tris_routine_name(int k) {
    if (k < 0 || k >= tris_routine_count()) {
        return nullptr;
    }
    return handBack(std::string(trace::routineName(static_cast<Routine>(k))));
}
TRIS_EXPORT(tris_count_comparisons) int tris_count_comparisons() {
    return static_cast<int>(current.counts.comparisons);
}
TRIS_EXPORT(tris_count_moves) int tris_count_moves() {
    return static_cast<int>(current.counts.moves);
}

namespace {

// One field of the operation table: its name, as the page reads it, and its number.
struct OpField {
    const char* name;
    int (*of)(const trace::Operation&);
};

// The operation table's layout, the one place that says it: the page takes the fields'
// names and order from tris_op_field_name. A place is in 0 the array, 1 the left block
// ag, 2 the right block ad, 3 the key, 4 the pivot; values and ids are those there
// before the operation, an id the element's index in the input (-1 for none).
constexpr OpField opFields[] = {
    {"kind", [](const trace::Operation& o) { return static_cast<int>(o.kind); }},
    {"line", [](const trace::Operation& o) { return o.line; }},
    {"call", [](const trace::Operation& o) { return indexOrMinusOne(o.call); }},
    {"aIn", [](const trace::Operation& o) { return static_cast<int>(o.a.in); }},
    {"aIndex", [](const trace::Operation& o) { return indexOrMinusOne(o.a.index); }},
    {"bIn", [](const trace::Operation& o) { return static_cast<int>(o.b.in); }},
    {"bIndex", [](const trace::Operation& o) { return indexOrMinusOne(o.b.index); }},
    {"length", [](const trace::Operation& o) { return indexOrMinusOne(o.count); }},
    {"orEqual", [](const trace::Operation& o) { return static_cast<int>(o.orEqual); }},
    {"outcome", [](const trace::Operation& o) { return static_cast<int>(o.outcome); }},
    {"aValue", [](const trace::Operation& o) { return static_cast<int>(o.valueA); }},
    {"bValue", [](const trace::Operation& o) { return static_cast<int>(o.valueB); }},
    {"aId", [](const trace::Operation& o) { return indexOrMinusOne(o.idA); }},
    {"bId", [](const trace::Operation& o) { return indexOrMinusOne(o.idB); }},
};
constexpr int opFieldCount = static_cast<int>(std::size(opFields));

// One field of a routine's state (trace::State), as the page reads it.
struct StateField {
    const char* name;
    int (*of)(const trace::State&);
};

int indexOrMinusOne(trace::Index k) {
    return k == trace::noIndex ? -1 : static_cast<int>(k);
}
template <std::size_t k> int cursor(const trace::State& s) {
    return indexOrMinusOne(s.cursors[k]);
}
template <std::size_t k> int zoneEnd(const trace::State& s) {
    return static_cast<int>(s.zoneEnds[k]);
}
template <std::size_t k> int zoneKind(const trace::State& s) {
    return static_cast<int>(s.zoneKinds[k]);
}

// The state's layout, as tris_op_state and tris_row_state give it: the call holding it (-1 for
// none), its cursors, named by tris_routine_cursor of that call's routine (-1 for a
// cursor that holds nothing), the holes A[holeFirst .. holeEnd-1], the cells of ag and
// ad filled, the key's identity (-1 for none) and value, and zoneCount zones, one after
// the other from zonesFrom, zone k ending before zoneEnd<k>, of the kind zoneKind<k>
// (named by tris_zone_kind_name).
static_assert(trace::State::maxCursors == 3 && trace::State::maxZones == 5,
              "stateFields lists each cursor and each zone");
constexpr StateField stateFields[] = {
    {"holder", [](const trace::State& s) { return indexOrMinusOne(s.holder); }},
    {"cursor0", cursor<0>},
    {"cursor1", cursor<1>},
    {"cursor2", cursor<2>},
    {"holeFirst", [](const trace::State& s) { return static_cast<int>(s.holeFirst); }},
    {"holeEnd", [](const trace::State& s) { return static_cast<int>(s.holeEnd); }},
    {"filledLeft", [](const trace::State& s) { return static_cast<int>(s.filled[0]); }},
    {"filledRight", [](const trace::State& s) { return static_cast<int>(s.filled[1]); }},
    {"keyId", [](const trace::State& s) { return indexOrMinusOne(s.keyId); }},
    {"keyValue", [](const trace::State& s) { return static_cast<int>(s.keyValue); }},
    {"zoneCount", [](const trace::State& s) { return static_cast<int>(s.zoneCount); }},
    {"zonesFrom", [](const trace::State& s) { return static_cast<int>(s.zonesFrom); }},
    {"zoneEnd0", zoneEnd<0>},
    {"zoneEnd1", zoneEnd<1>},
    {"zoneEnd2", zoneEnd<2>},
    {"zoneEnd3", zoneEnd<3>},
    {"zoneEnd4", zoneEnd<4>},
    {"zoneKind0", zoneKind<0>},
    {"zoneKind1", zoneKind<1>},
    {"zoneKind2", zoneKind<2>},
    {"zoneKind3", zoneKind<3>},
    {"zoneKind4", zoneKind<4>},
};
constexpr int stateFieldCount = static_cast<int>(std::size(stateFields));

template <class Out> void putState(const trace::State& s, Out out) {
    std::transform(std::begin(stateFields), std::end(stateFields), out,
                   [&s](const StateField& field) { return field.of(s); });
}

std::vector<int> opTable;
std::vector<int> stateTable;
trace::Counts totals;

} // namespace

// The last trace's operations as one table of tris_op_fields() numbers an operation,
// for a page that reads them all at once, field k named by tris_op_field_name(k): kind
// (0 compare, 1 move, 2 exchange, 3 run), line, call, the place of a (in, index), the
// place of b (in, index), length, orEqual, outcome, value at a, value at b, id at a, id
// at b. Valid until the next trace.
TRIS_EXPORT(tris_op_fields) int tris_op_fields() {
    return opFieldCount;
}
TRIS_EXPORT(tris_op_field_name) const char* tris_op_field_name(int k) {
    if (k < 0 || k >= opFieldCount) {
        return nullptr;
    }
    const OpField& field = opFields[k];
    return field.name;
}
TRIS_EXPORT(tris_op_table) const int* tris_op_table() {
    opTable.clear();
    opTable.reserve(current.operations.size() * opFieldCount);
    for (const trace::Operation& o : current.operations) {
        std::transform(std::begin(opFields), std::end(opFields), std::back_inserter(opTable),
                       [&o](const OpField& field) { return field.of(o); });
    }
    return opTable.data();
}

// The state the routine holds once operation o is made, and as row r's step begins (the
// input and sorted rows hold none): tris_state_fields() numbers, field k named by
// tris_state_field_name(k) (stateFields). Null for a bad index; valid until the next
// call of either.
TRIS_EXPORT(tris_state_fields) int tris_state_fields() {
    return stateFieldCount;
}
TRIS_EXPORT(tris_state_field_name) const char* tris_state_field_name(int k) {
    if (k < 0 || k >= stateFieldCount) {
        return nullptr;
    }
    const StateField& field = stateFields[k];
    return field.name;
}
namespace {
const int* handBackState(const trace::State& s) {
    stateTable.clear();
    putState(s, std::back_inserter(stateTable));
    return stateTable.data();
}
} // namespace
TRIS_EXPORT(tris_op_state) const int* tris_op_state(int o) {
    return opExists(o) ? handBackState(op(o).state) : nullptr;
}
TRIS_EXPORT(tris_row_state) const int* tris_row_state(int r) {
    return rowExists(r) ? handBackState(row(r).begin) : nullptr;
}
// The states of operations first .. first + count - 1 at once, one after the other as
// tris_op_state gives each, for a page that reads many; null where the range overruns the
// operations. Valid until the next call of it or of tris_op_state.
TRIS_EXPORT(tris_op_states) const int* tris_op_states(int first, int count) {
    if (first < 0 || count < 1 || !opExists(first) || !opExists(first + count - 1)) {
        return nullptr;
    }
    stateTable.clear();
    const auto from = current.operations.begin() + first;
    std::for_each(from, from + count, [](const trace::Operation& o) {
        putState(o.state, std::back_inserter(stateTable));
    });
    return stateTable.data();
}

namespace {
std::vector<int> memoryTable;
trace::Memory shown; // the last memory handed back: of row shownRow after shownMade operations
std::size_t shownTrace = 0; // the trace it is of, by its number
std::size_t shownRow   = 0;
std::size_t shownMade  = 0;
} // namespace

// The memory of row r's step once its first m operations are made (trace::memoryAt): the
// sizes of A, ag and ad, then the values of each, then the identities of each (-1 for a
// cell not yet written). Null for a bad row; valid until the next call of it.
TRIS_EXPORT(tris_memory) const int* tris_memory(int r, int m) {
    if (!rowExists(r) || m < 0) {
        return nullptr;
    }
    // Stepping forward through a step takes its memory on from the position before.
    const auto k    = static_cast<std::size_t>(r);
    const auto made = static_cast<std::size_t>(m);
    if (shownTrace == traced && shownRow == k && shownMade <= made) {
        trace::advance(current, k, shownMade, made, shown);
    } else {
        shown = trace::memoryAt(current, k, made);
    }
    shownTrace                              = traced;
    shownRow                                = k;
    shownMade                               = made;
    const trace::Memory& memory             = shown;
    const trace::Memory::Cells* const all[] = {&memory.A, &memory.ag, &memory.ad};
    memoryTable.clear();
    const auto out = std::back_inserter(memoryTable);
    std::transform(std::begin(all), std::end(all), out,
                   [](const auto* cells) { return static_cast<int>(cells->values.size()); });
    for (const auto* cells : all) {
        std::transform(cells->values.begin(), cells->values.end(), out,
                       [](long v) { return static_cast<int>(v); });
    }
    for (const auto* cells : all) {
        std::transform(cells->ids.begin(), cells->ids.end(), out,
                       [](std::size_t id) { return indexOrMinusOne(id); });
    }
    return memoryTable.data();
}

// The names of routine k's cursors, 0 .. tris_routine_cursor_count(k) - 1, in the order
// of a state's cursor0, cursor1, ...: "i", "j"; "g", "d", "out"; and the names of the
// zones' kinds, 0 .. tris_zone_kind_count() - 1: "low", "high", "todo", ...
TRIS_EXPORT(tris_routine_cursor_count) int tris_routine_cursor_count(int k) {
    return k >= 0 && k < static_cast<int>(trace::routineCount)
               ? static_cast<int>(trace::cursorNames(static_cast<Routine>(k)).size())
               : 0;
}
TRIS_EXPORT(tris_routine_cursor) const char* tris_routine_cursor(int k, int c) {
    if (c < 0 || c >= tris_routine_cursor_count(k)) {
        return nullptr;
    }
    return handBack(
        std::string(trace::cursorNames(static_cast<Routine>(k))[static_cast<std::size_t>(c)]));
}
TRIS_EXPORT(tris_zone_kind_count) int tris_zone_kind_count() {
    return static_cast<int>(trace::ZoneKind::count);
}
TRIS_EXPORT(tris_zone_kind_name) const char* tris_zone_kind_name(int k) {
    return k >= 0 && k < tris_zone_kind_count()
               ? handBack(std::string(trace::zoneName(static_cast<trace::ZoneKind>(k))))
               : nullptr;
}

// The counts of sort s on the last trace's input, read by the tris_total_* functions:
// what each sort would do on the same values. Returns 0 for a bad s or no trace.
TRIS_EXPORT(tris_totals) int tris_totals(int s) {
    if (!sortExists(s) || current.rows.empty()) {
        return 0;
    }
    totals = trace::countsOf(sortAt(s).sort, current.rows.front().values, chosenCode);
    return 1;
}
TRIS_EXPORT(tris_total_comparisons) int tris_total_comparisons() {
    return static_cast<int>(totals.comparisons);
}
TRIS_EXPORT(tris_total_moves) int tris_total_moves() {
    return static_cast<int>(totals.moves);
}

// The codes each sort runs in (trace::codes), by index: 0 .. tris_code_count() - 1, each
// with its name in the address ("taught"), its words ("as taught") and the source file
// its operations' lines are of ("src/taught.cpp"); a bad index gives null.
// tris_set_code chooses the code of every trace and count made from then on (the
// library's at first).
TRIS_EXPORT(tris_code_count) int tris_code_count() {
    return static_cast<int>(trace::codes.size());
}
TRIS_EXPORT(tris_code_name) const char* tris_code_name(int c) {
    return codeExists(c) ? handBack(std::string(codeAt(c).name)) : nullptr;
}
TRIS_EXPORT(tris_code_words) const char* tris_code_words(int c) {
    return codeExists(c) ? handBack(std::string(language.text(codeAt(c).words.msg))) : nullptr;
}
TRIS_EXPORT(tris_code_source) const char* tris_code_source(int c) {
    return codeExists(c) ? handBack(std::string(codeAt(c).source)) : nullptr;
}
TRIS_EXPORT(tris_set_code) void tris_set_code(int c) {
    if (codeExists(c)) {
        chosenCode = codeAt(c).code;
    }
}

// A whole run of thousands of values, for the page's columns: kept as a window of its
// operations and made again from the start where the page goes outside it (window.hpp),
// so that a run of 17 million operations fits in the module's memory, which a full trace
// of it would pass many times over. tris_columns_open runs sort s on the entries, in the
// code chosen, and returns null, or the message that refuses the first bad entry or the
// first past tris_columns_max_values; tris_columns_at(p) moves to position p (0 to
// tris_columns_operations(), once p operations are made) and returns the array there, whose
// identities tris_columns_ids gives and whose counts so far tris_columns_comparisons and
// tris_columns_moves; the run's own are tris_columns_total_*. Both pointers hold until the
// next tris_columns_at or tris_columns_open.
namespace {
constexpr std::size_t columnsMaxValues = 4096;
std::vector<trace::WindowedRun> columnsRun; // none, or the run open
const trace::Held* columnsHeld = nullptr;
} // namespace

TRIS_EXPORT(tris_columns_max_values) int tris_columns_max_values() {
    return static_cast<int>(columnsMaxValues);
}
TRIS_EXPORT(tris_columns_open) const char* tris_columns_open(int s) {
    columnsRun.clear();
    columnsHeld = nullptr;
    if (!sortExists(s)) {
        return handBack("no sort of index " + std::to_string(s));
    }
    std::vector<long> values;
    if (const char* why = valuesOfEntries(columnsMaxValues, values)) {
        return why;
    }
    columnsRun.emplace_back(sortAt(s).sort, chosenCode, std::move(values));
    columnsHeld = &columnsRun.back().at(0);
    return nullptr;
}
TRIS_EXPORT(tris_columns_count) int tris_columns_count() {
    return columnsHeld == nullptr ? 0 : static_cast<int>(columnsHeld->A.values.size());
}
TRIS_EXPORT(tris_columns_operations) int tris_columns_operations() {
    return columnsRun.empty() ? 0 : static_cast<int>(columnsRun.back().operations());
}
TRIS_EXPORT(tris_columns_at) const long* tris_columns_at(int p) {
    if (columnsRun.empty()) {
        return nullptr;
    }
    columnsHeld = &columnsRun.back().at(p > 0 ? static_cast<std::size_t>(p) : 0);
    return columnsHeld->A.values.data();
}
TRIS_EXPORT(tris_columns_ids) const std::size_t* tris_columns_ids() {
    return columnsHeld == nullptr ? nullptr : columnsHeld->A.ids.data();
}
TRIS_EXPORT(tris_columns_comparisons) int tris_columns_comparisons() {
    return columnsHeld == nullptr ? 0 : static_cast<int>(columnsHeld->comparisons);
}
TRIS_EXPORT(tris_columns_moves) int tris_columns_moves() {
    return columnsHeld == nullptr ? 0 : static_cast<int>(columnsHeld->moves);
}
TRIS_EXPORT(tris_columns_total_comparisons) int tris_columns_total_comparisons() {
    return columnsRun.empty() ? 0 : static_cast<int>(columnsRun.back().counts().comparisons);
}
TRIS_EXPORT(tris_columns_total_moves) int tris_columns_total_moves() {
    return columnsRun.empty() ? 0 : static_cast<int>(columnsRun.back().counts().moves);
}
