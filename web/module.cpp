// module.cpp - the C interface of the page's WebAssembly module, over the trace module.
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
#include "trace.hpp"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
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
std::vector<char> input;    // the entries' lengths, 4 bytes each, then their texts
std::size_t inputCount = 0; // how many entries input holds
std::string answer;         // the last string handed back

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

// "first" to "tenth" in words, then "11th", "22nd", "257th".
std::string ordinal(std::size_t n) {
    constexpr std::string_view words[] = {"first", "second",  "third",  "fourth", "fifth",
                                          "sixth", "seventh", "eighth", "ninth",  "tenth"};
    if (n >= 1 && n <= std::size(words)) {
        return std::string(words[n - 1]);
    }
    const std::size_t tens = n % 100;
    const std::size_t ones = n % 10;
    const char* suffix     = (tens >= 11 && tens <= 13) ? "th"
                             : ones == 1                ? "st"
                             : ones == 2                ? "nd"
                             : ones == 3                ? "rd"
                                                        : "th";
    return std::to_string(n) + suffix;
}

// Value number `place` (from 1) refused: "The third value, '': empty, where ...".
std::string valueRefused(std::size_t place, std::string_view entry, std::string_view why) {
    return "The " + ordinal(place) + " value, " + trace::refused(entry, why);
}

bool sortExists(int s) {
    return s >= 0 && static_cast<std::size_t>(s) < trace::sorts.size();
}

const trace::SortInfo& sortAt(int s) {
    return trace::sorts[static_cast<std::size_t>(s)];
}

bool rowExists(int r) {
    return r >= 0 && static_cast<std::size_t>(r) < current.rows.size();
}

const trace::Row& row(int r) {
    return current.rows[static_cast<std::size_t>(r)];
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
    return sortExists(s) ? handBack(std::string(sortAt(s).method)) : nullptr;
}
TRIS_EXPORT(tris_sort_routine) const char* tris_sort_routine(int s) {
    return sortExists(s) ? handBack(std::string(sortAt(s).routine)) : nullptr;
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

// Room for `count` entries of `bytes` bytes in all: the page writes each entry's length
// as 4 bytes, little-endian, then the entries' texts one after another.
TRIS_EXPORT(tris_input) char* tris_input(int count, int bytes) {
    inputCount = count > 0 ? static_cast<std::size_t>(count) : 0;
    input.assign(4 * inputCount + (bytes > 0 ? static_cast<std::size_t>(bytes) : 0), '\0');
    return input.data();
}

// Traces sort s on the entries: returns null, the rows ready to read, or the message
// that refuses the first bad entry or the first past the limit.
TRIS_EXPORT(tris_run) const char* tris_run(int s) {
    if (!sortExists(s)) {
        return handBack("no sort of index " + std::to_string(s));
    }
    const std::vector<std::string_view> texts = entries();
    std::vector<long> values;
    for (const std::string_view text : texts) {
        if (values.size() == trace::maxDataValues) {
            return handBack(
                valueRefused(values.size() + 1, text, trace::tooManyValues(values.size())));
        }
        long v = 0;
        if (const char* why = trace::parseValue(text, v)) {
            return handBack(valueRefused(values.size() + 1, text, why));
        }
        values.push_back(v);
    }
    if (values.empty()) {
        return handBack("no value to trace");
    }
    current = trace::traceOf(sortAt(s).sort, values);
    return nullptr;
}

// The first entry refused for the reason the second gives, quoted as tris_trace quotes
// an argument; and why a name is no sort, in its words.
TRIS_EXPORT(tris_refuse) const char* tris_refuse() {
    const std::vector<std::string_view> texts = entries();
    return texts.size() == 2 ? handBack(trace::refused(texts[0], texts[1])) : nullptr;
}
TRIS_EXPORT(tris_unknown_sort) const char* tris_unknown_sort() {
    return handBack(trace::unknownSort());
}

// Row r of the last trace: its values (as many as were traced), the range
// [first, size) it worked on, its numbers (as in tris_trace's label) and its call in
// the library's names. tris_row_count gives how many rows there are.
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
TRIS_EXPORT(tris_row_call) const char* tris_row_call(int r) {
    return rowExists(r) ? handBack(trace::call(current.sort, row(r))) : nullptr;
}
