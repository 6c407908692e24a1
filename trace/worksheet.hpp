// worksheet.hpp - a trace as a worksheet for a class: its rows to fill in, then the answer key.
//
// The worksheet is a line for the learner's name and the date, what is simulated, then
// the text form's table with the indexes as column heads and the input row filled in;
// every other row shows its step's numbers, with the step's result (the pivot's or the
// key's index) left blank, and its range [first, size) as blanks, "__", the cells outside
// it empty. Where a range would tell an earlier result (blanksRanges), a step's numbers
// are all blank, and so is every index of its row. After a form feed comes the answer
// key: the same table with the rows filled in as the text form shows them, and where the
// step's routine holds a value apart (the key, the pivot), that value in brackets where
// it landed.
//
// Cells are as wide as the widest value or index, two at least, with a blank between two:
// up to 16 values of up to two characters fit 80 columns with any sort's label. A table
// wider than 80 columns is cut into parts, each a run of indexes under the same labels.
#pragma once

#include "trace.hpp"

#include <cstddef>
#include <string>

namespace trace {

// As many as the operations form takes: a class's exercise, read on one sheet.
inline constexpr std::size_t maxWorksheetValues = 16;

// The width of a terminal, which no line of the worksheet goes past.
inline constexpr std::size_t worksheetWidth = 80;

// The answer key's heading: "Tri Rapide: answer key; the pivot in brackets where it
// landed." The page's printed worksheet says it too.
std::string answersHeading(Sort sort, Language lang = {}, Code code = Code::Library);

// What the worksheet's learner is told under the line for a name and the date: what a row
// is, as the text form's heading says ("size is the index just past the range"), then
// what the sort's step does to the values. The page's printed worksheet says it too.
std::string simulated(Sort sort, Language lang = {}, Code code = Code::Library);

// Where each of `parts` runs of n indexes begins, as even as can be, the first ones an
// index longer where they cannot all be alike; and n at the end. A table too wide for its
// sheet is cut so, in the terminal and on paper alike.
std::vector<std::size_t> runsOf(std::size_t n, std::size_t parts);

// The index whose value the answer key marks in a row: where a step's held value (the
// key, the pivot) landed; none for the input and sorted rows, or a sort that holds
// nothing apart.
std::size_t markedIn(Sort sort, const Row& row);

// Whether a worksheet asks the ranges too: where a step is a call whose result (the
// pivot's index) cuts the ranges of the calls after it, a range on the sheet would give
// that result away, so the sheet leaves each step's numbers blank, and a blank under every
// index, for the learner to work out the calls.
bool blanksRanges(Sort sort);

struct WorksheetOptions {
    enum class Part { Both, Sheet, Key };
    Part part        = Part::Both; // the sheet alone, the key alone, or both
    bool givenRanges = false;      // the ranges on the sheet even where blanksRanges
};

// The worksheet, then "\f\n" and the answer key; or one of them alone.
std::string worksheet(const Trace& t, Language lang = {}, WorksheetOptions options = {});

} // namespace trace
