// record.hpp - a trace as structured data: the record that tris_trace --json writes and
// that the page's module hands over, and what a sort's description says of its steps.
#pragma once

#include "trace.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

// What column k of a sort's rows is, as its description says: a pass's numbers are its
// i, the last index of the A[0 .. i] it covers, the first of an A[i .. n-1], or the pass
// alone ("pass") where it bounds neither end, and where its last move put what it holds
// apart; a call's are its range's first and end and a merge's split, by the step
// routine's positions, and what it gave back, the final place of what it holds apart:
// "first", "end", "split", "last", "pass", "key", "pivot"; empty for a column that the
// description does not explain.
std::string_view columnMeaning(const SortInfo& s, std::size_t k);

// What a routine holds apart from the array, by the name its operations give its place:
// "key", "pivot", or "" for nothing.
std::string_view apartName(RoutineInfo::Apart apart);

// The names that the record gives places, operations, rows and a routine's blocks.
std::string_view placeName(Place::In in);        // "A", "ag", "ad", "key", "pivot"
std::string_view kindName(Operation::Kind kind); // "compare", "move", "exchange", "run"

// What a step's operations leave part way: the array A and a merge's blocks ag and ad,
// each cell's value and the identity of its element (none for a cell not yet written).
// The key and the pivot are the state's and the operations' (State, Operation).
struct Memory {
    struct Cells {
        std::vector<long> values;
        std::vector<std::size_t> ids;
    };
    Cells A, ag, ad;
};

// The memory of row r's step once its first m operations are made (all of them if it
// has fewer), made again from the row before by those operations; for the input and
// sorted rows, their own.
Memory memoryAt(const Trace& t, std::size_t r, std::size_t m);

// The same memory taken on from operation `from` of row r's step, which it holds, to
// operation `to`: stepping forward makes one operation again, not the whole step.
void advance(const Trace& t, std::size_t r, std::size_t from, std::size_t to, Memory& memory);

// The trace as one line of JSON, the same in every language: its sort's description
// ("sort": name, title, what a step is, its columns and what each is, its routines with
// their ranges' positions and the names of their cursors), then "rows", "calls",
// "operations" (each with the state its routine holds once it is made) and "counts".
// An index that is none is null.
std::string json(const Trace& t);

} // namespace trace
