// taught.hpp - the sorts as the textbook states them, beside the library's.
//
// The same routines, under the same names and with the same parameters as those of
// <tris/tris.hpp>, written step for step as they are taught: the insertion sort scans
// down with an unsigned j that wraps past index 0; Lomuto's partition exchanges through
// permuter at every A[j] <= pivot, even when i = j; the quick sort recurses on both parts,
// the left one first, so that it nests n deep on ascending, descending or equal values;
// the merge makes its four tests in their order for every element it writes. The library
// departs from these for speed (src/tris.cpp); these are what it is measured against, and
// what a learner is taught to simulate.
#pragma once

#include <tris/tris.hpp>

namespace taught {

// Each routine of TRIS_ROUTINES, declared with the type of the library's.
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is the name declared
#define TRIS_TAUGHT_ROUTINE(routine) decltype(::routine) routine;
TRIS_ROUTINES(TRIS_TAUGHT_ROUTINE)
#undef TRIS_TAUGHT_ROUTINE

} // namespace taught
