// taught.hpp - the three sorts as the textbook states them, beside the library's.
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

#include <cstddef>

namespace taught {

void triInsertion(long* A, std::size_t n);

void triRapide(long* A, std::size_t n);
void sousTriRapide(long* A, std::size_t first, std::size_t size);
std::size_t partition(long* A, std::size_t first, std::size_t size);
void permuter(long* A, std::size_t i, std::size_t j);

void triFusion(long* A, std::size_t size);
void sousTriFusion(long* A, std::size_t first, std::size_t size);
void fusion(long* A, std::size_t first, std::size_t middle, std::size_t size);
void copySousTable(long* mainT, long* underT, std::size_t id, std::size_t size);

} // namespace taught
