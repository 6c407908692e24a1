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

// The last trace's identities: each row's element k came from the input's index ids[k].
TRIS_EXPORT(tris_row_ids) const std::size_t* tris_row_ids(int r) {
    return rowExists(r) ? row(r).ids.data() : nullptr;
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

// An index that may be trace::none, as -1.
int indexOrMinusOne(std::size_t k) {
    return k == trace::none ? -1 : static_cast<int>(k);
}

} // namespace

// The last trace's operations, 0 .. tris_op_count() - 1, in the order they were made.
// kind: 0 compare, 1 move, 2 exchange, 3 run; a place (which 0 for a, 1 for b) is in
// 0 the array, 1 the left block ag, 2 the right block ad, 3 the key, 4 the pivot, at
// index; value and id are those there before the operation. A bad index gives -1.
TRIS_EXPORT(tris_op_count) int tris_op_count() {
    return static_cast<int>(current.operations.size());
}
TRIS_EXPORT(tris_op_kind) int tris_op_kind(int o) {
    return opExists(o) ? static_cast<int>(op(o).kind) : -1;
}
TRIS_EXPORT(tris_op_line) int tris_op_line(int o) {
    return opExists(o) ? op(o).line : -1;
}
TRIS_EXPORT(tris_op_call) int tris_op_call(int o) {
    return opExists(o) ? indexOrMinusOne(op(o).call) : -1;
}
TRIS_EXPORT(tris_op_place) int tris_op_place(int o, int which) {
    return opExists(o) ? static_cast<int>(which == 0 ? op(o).a.in : op(o).b.in) : -1;
}
TRIS_EXPORT(tris_op_index) int tris_op_index(int o, int which) {
    return opExists(o) ? static_cast<int>(which == 0 ? op(o).a.index : op(o).b.index) : -1;
}
TRIS_EXPORT(tris_op_value) long tris_op_value(int o, int which) {
    return opExists(o) ? (which == 0 ? op(o).valueA : op(o).valueB) : -1;
}
TRIS_EXPORT(tris_op_id) int tris_op_id(int o, int which) {
    return opExists(o) ? indexOrMinusOne(which == 0 ? op(o).idA : op(o).idB) : -1;
}
// A run's number of elements (1 for the other kinds); a comparison's test and outcome.
TRIS_EXPORT(tris_op_length) int tris_op_length(int o) {
    return opExists(o) ? static_cast<int>(op(o).count) : -1;
}
TRIS_EXPORT(tris_op_or_equal) int tris_op_or_equal(int o) {
    return opExists(o) ? static_cast<int>(op(o).orEqual) : -1;
}
TRIS_EXPORT(tris_op_outcome) int tris_op_outcome(int o) {
    return opExists(o) ? static_cast<int>(op(o).outcome) : -1;
}
TRIS_EXPORT(tris_op_words) const char* tris_op_words(int o) {
    return opExists(o) ? handBack(trace::operationWords(op(o))) : nullptr;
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

// The last trace's counts; calls of routine k, 0 .. tris_routine_count() - 1, named by
// tris_routine_name(k).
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
TRIS_EXPORT(tris_count_calls) int tris_count_calls(int k) {
    return k >= 0 && k < tris_routine_count()
               ? static_cast<int>(current.counts.calls[static_cast<std::size_t>(k)])
               : -1;
}
TRIS_EXPORT(tris_count_deepest) int tris_count_deepest() {
    return static_cast<int>(current.counts.deepest);
}
TRIS_EXPORT(tris_count_extra) int tris_count_extra() {
    return static_cast<int>(current.counts.extra);
}

namespace {

constexpr int opFields = 14;
std::vector<int> opTable;
trace::Counts totals;

} // namespace

// The last trace's operations as one table of tris_op_fields() numbers an operation,
// for a page that reads them all at once: kind, line, call, the place of a (in, index),
// the place of b (in, index), length, orEqual, outcome, value at a, value at b, id at a,
// id at b; as the tris_op_* functions give them. Valid until the next trace.
TRIS_EXPORT(tris_op_fields) int tris_op_fields() {
    return opFields;
}
TRIS_EXPORT(tris_op_table) const int* tris_op_table() {
    opTable.clear();
    opTable.reserve(current.operations.size() * opFields);
    for (int o = 0; o < tris_op_count(); ++o) {
        const int fields[opFields] = {tris_op_kind(o),
                                      tris_op_line(o),
                                      tris_op_call(o),
                                      tris_op_place(o, 0),
                                      tris_op_index(o, 0),
                                      tris_op_place(o, 1),
                                      tris_op_index(o, 1),
                                      tris_op_length(o),
                                      tris_op_or_equal(o),
                                      tris_op_outcome(o),
                                      static_cast<int>(tris_op_value(o, 0)),
                                      static_cast<int>(tris_op_value(o, 1)),
                                      tris_op_id(o, 0),
                                      tris_op_id(o, 1)};
        opTable.insert(opTable.end(), fields, fields + opFields);
    }
    return opTable.data();
}

// The counts of sort s on the last trace's input, read by the tris_total_* functions:
// what each sort would do on the same values. Returns 0 for a bad s or no trace.
TRIS_EXPORT(tris_totals) int tris_totals(int s) {
    if (!sortExists(s) || current.rows.empty()) {
        return 0;
    }
    totals = trace::countsOf(sortAt(s).sort, current.rows.front().values);
    return 1;
}
TRIS_EXPORT(tris_total_comparisons) int tris_total_comparisons() {
    return static_cast<int>(totals.comparisons);
}
TRIS_EXPORT(tris_total_moves) int tris_total_moves() {
    return static_cast<int>(totals.moves);
}
