// trace.hpp - each sort step by step, as rows of the array, from the library's own routines.
//
// A trace starts with the input row and ends with the sorted row; in between, one row
// per step of the sort:
//   insertion  one per pass i, the array after triInsertion on A[0 .. i]: the key A[i]
//              has landed at index j, and A[0 .. i] is sorted;
//   rapide     one per call partition(A, first, size), in the order the quick sort is
//              taught (left part, then right part); p is the pivot's final index;
//   fusion     one per call fusion(A, first, middle, size), in merge sort's order.
// Every row holds the whole array after its step, the range [first, size) it worked on,
// and the step's numbers (i j; first size p; first middle size).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

enum class Sort { Insertion, Rapide, Fusion };

// Everything the program, the page and the pictures say about a sort, in one place.
struct SortInfo {
    Sort sort;
    std::string_view name;    // on the command line and in the page's address: "rapide"
    std::string_view title;   // "Tri Rapide"
    std::string_view method;  // in English: "quick sort"
    std::string_view routine; // the library routine that each step calls: "partition"
    std::string_view about;   // what a row is: the text form's heading after the title
    std::span<const std::string_view> columns; // a step's numbers, by name
    bool lastIsResult;                         // the last number is what the call gave back
};

inline constexpr std::string_view insertionColumns[] = {"i", "j"};
inline constexpr std::string_view rapideColumns[]    = {"first", "size", "p"};
inline constexpr std::string_view fusionColumns[]    = {"first", "middle", "size"};

// In the order the demonstration runs them.
inline constexpr std::array<SortInfo, 3> sorts = {{
    {Sort::Insertion, "insertion", "Tri Insertion", "insertion sort", "triInsertion",
     "a row per pass i, the array once triInsertion has sorted\n"
     "A[0 .. i]; the key A[i] has landed at index j.\n",
     insertionColumns, true},
    {Sort::Rapide, "rapide", "Tri Rapide", "quick sort", "partition",
     "a row per partition(A, first, size), which leaves the pivot at\n"
     "index p; left part before right, as taught (the library's own loop takes the\n"
     "parts in another order, with the same partitions). Only the range is shown.\n",
     rapideColumns, true},
    {Sort::Fusion, "fusion", "Tri Fusion", "merge sort", "fusion",
     "a row per fusion(A, first, middle, size), which merges\n"
     "A[first .. middle-1] and A[middle .. size-1]. Only the range is shown.\n",
     fusionColumns, false},
}};

const SortInfo& infoOf(Sort sort);

struct Row {
    enum class Kind { Input, Step, Sorted };
    Kind kind = Kind::Step;
    std::vector<std::size_t> numbers; // a step's numbers, one per column of its sort
    std::size_t first = 0;            // the range this step worked on is values[first .. size-1]
    std::size_t size  = 0;
    std::vector<long> values; // the whole array after the step
};

struct Trace {
    Sort sort = Sort::Insertion;
    std::vector<Row> rows; // the input, the steps, the sorted array
};

// The sample of the demonstration, traced when no values are given.
inline constexpr long sample[] = {3, 2, 8, 4, 1, 6, 7, 5};

// The most values each form takes. Both grow as n^2 (a row per step, about n steps),
// and the text, a column per value, is read on a terminal.
inline constexpr std::size_t maxTextValues = 64;
inline constexpr std::size_t maxDataValues = 256;

// Any number of values; the quick sort's trace nests once per level of partition, up
// to n deep, so callers keep n to a limit like those above.
Trace traceOf(Sort sort, const std::vector<long>& input);

// A row's label in both forms: "input", "sorted", "3 -> 1", "0 8 -> 4", "0 1 2".
std::string label(Sort sort, const Row& row);

// A step as the call it was, in the library's names: "triInsertion(A, 4): key landed at 0",
// "partition(A, 0, 8) -> 4", "fusion(A, 0, 1, 2)"; "input" and "sorted" for the ends.
std::string call(Sort sort, const Row& row);

// The trace as an aligned table under a heading that says what a row is; the values
// of a quick-sort or merge row are shown only inside the row's range.
std::string text(const Trace& t);

// The trace for gnuplot: a line "row index value inrange" per element of every row,
// inrange 1 inside the row's range and 0 outside; '#' lines name the rows.
std::string data(const Trace& t);

// A base-10 long: an optional sign, then one digit or more, and nothing else. Returns
// nullptr and sets value, or says what is wrong with the text.
const char* parseValue(std::string_view text, long& value);

// An argument as a message shows it: in quotes, with control characters, bytes that are
// not UTF-8, format and separator characters and a combining mark that has no character
// of its own to sit on escaped (\n, \x1b, \u202e), and a long one cut short after at most
// 40 bytes, with its length said.
std::string quoted(std::string_view arg);

// A refused argument as every message names it: "'12abc': " followed by why.
std::string refused(std::string_view arg, std::string_view why);

// Why a name that is no sort of the table is refused: "unknown sort (insertion, ...)".
std::string unknownSort();

// Why the value after the first `limit` ones is refused.
std::string tooManyValues(std::size_t limit);

// Runs the program on its arguments (without the program's name): what it writes to
// standard output and to standard error, and its exit status (0, or 2 for bad usage).
struct Outcome {
    std::string out;
    std::string err;
    int status            = 0;
    std::string_view what = "the trace"; // what out holds, for when it cannot be written
};
Outcome run(const std::vector<std::string_view>& args);

} // namespace trace
