// trace.hpp - each sort step by step, as rows of the array, from the library's own routines.
//
// A trace starts with the input row and ends with the sorted row; in between, one row
// per step of the sort:
//   insertion  one per pass i, the array after triInsertion on A[0 .. i]: the key A[i]
//              has landed at index j, and A[0 .. i] is sorted;
//   rapide     one per call partition(A, first, size), in the order the quick sort is
//              taught (left part, then right part); p is the pivot's final index;
//   fusion     one per call fusion(A, first, middle, size), in merge sort's order.
// Every row holds the whole array after its step and the range [first, size) it worked on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

enum class Sort { Insertion, Rapide, Fusion };

struct Row {
    std::string label;     // "3 -> 1" for a pass, "0 8 -> 4" for a partition, "0 1 2" for a merge
    std::size_t first = 0; // the range this step worked on is values[first .. size-1]
    std::size_t size  = 0;
    std::vector<long> values; // the whole array after the step
};

struct Trace {
    Sort sort = Sort::Insertion;
    std::vector<Row> rows; // "input", the steps, "sorted"
};

// The sample of the demonstration, traced when no values are given.
inline const std::vector<long> sample = {3, 2, 8, 4, 1, 6, 7, 5};

// The most values a trace takes: its text has a row per step, so it grows as n^2.
inline constexpr std::size_t maxValues = 64;

Trace traceOf(Sort sort, const std::vector<long>& input);

// The trace as an aligned table under a heading that says what a row is; the values
// of a quick-sort or merge row are shown only inside the row's range.
std::string text(const Trace& t);

// The trace for gnuplot: a line "row index value inrange" per element of every row,
// inrange 1 inside the row's range and 0 outside; '#' lines name the rows.
std::string data(const Trace& t);

// Runs the program on its arguments (without the program's name): what it writes to
// standard output and to standard error, and its exit status (0, or 2 for bad usage).
struct Outcome {
    std::string out;
    std::string err;
    int status = 0;
};
Outcome run(const std::vector<std::string_view>& args);

} // namespace trace
