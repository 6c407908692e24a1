// module.cpp - the C interface of the page's WebAssembly module, over the trace module.
//
// The page writes an entry's text into the buffer of tris_text, checks it with
// tris_check_value, and once every value is taken runs tris_trace; then it reads each
// row through the tris_row_* functions. Every message that refuses an entry is made here,
// in tris_trace's words. Strings come back NUL-terminated, valid
// until the next call. The module imports nothing: it has no system to call.
#include "trace.hpp"

#include <climits>
#include <cstddef>
#include <new>
#include <string>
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
std::vector<long> values(trace::maxDataValues);
std::string text;   // an entry written by the page
std::string why;    // the page's reason for refusing it
std::string answer; // the last string handed back

const char* handBack(std::string s) {
    answer = std::move(s);
    return answer.c_str();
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

// What the page takes: at most tris_max_values values, each a long of this platform.
TRIS_EXPORT(tris_max_values) int tris_max_values() {
    return static_cast<int>(trace::maxDataValues);
}
TRIS_EXPORT(tris_long_min) long tris_long_min() {
    return LONG_MIN;
}
TRIS_EXPORT(tris_long_max) long tris_long_max() {
    return LONG_MAX;
}

// Room for an entry of `length` bytes, which the page fills before tris_check_value.
TRIS_EXPORT(tris_text) char* tris_text(int length) {
    text.assign(static_cast<std::size_t>(length), '\0');
    return text.data();
}

// Reads the entry as value number `index`; returns null, or the message that names the
// entry and says why it is refused, in tris_trace's words.
TRIS_EXPORT(tris_check_value) const char* tris_check_value(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) {
        return handBack(trace::refused(text, trace::tooManyValues(values.size())));
    }
    long v = 0;
    if (const char* why = trace::parseValue(text, v)) {
        return handBack(trace::refused(text, why));
    }
    values[static_cast<std::size_t>(index)] = v;
    return nullptr;
}

// Room for the reason the page refuses an entry for, written before tris_refused.
TRIS_EXPORT(tris_why) char* tris_why(int length) {
    why.assign(static_cast<std::size_t>(length), '\0');
    return why.data();
}

// The entry refused for that reason, quoted as tris_trace quotes an argument; and why a
// name is no sort, in its words.
TRIS_EXPORT(tris_refused) const char* tris_refused() {
    return handBack(trace::refused(text, why));
}
TRIS_EXPORT(tris_unknown_sort) const char* tris_unknown_sort() {
    return handBack(trace::unknownSort());
}

// Traces sort s on the first n values; returns the number of rows, or 0 for a bad s or n.
TRIS_EXPORT(tris_trace) int tris_trace(int s, int n) {
    if (!sortExists(s) || n < 1 || static_cast<std::size_t>(n) > values.size()) {
        return 0;
    }
    const std::vector<long> input(values.begin(), values.begin() + n);
    current = trace::traceOf(sortAt(s).sort, input);
    return static_cast<int>(current.rows.size());
}

// Row r of the last trace: its values (n of them), the range [first, size) it worked on,
// its numbers (as in tris_trace's label) and its call in the library's names.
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
TRIS_EXPORT(tris_row_label) const char* tris_row_label(int r) {
    return rowExists(r) ? handBack(trace::label(current.sort, row(r))) : nullptr;
}
TRIS_EXPORT(tris_row_call) const char* tris_row_call(int r) {
    return rowExists(r) ? handBack(trace::call(current.sort, row(r))) : nullptr;
}
