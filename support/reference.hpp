// reference.hpp - reference forms that the tests, the benchmark and the fuzzer compare the
// routines with.
#pragma once

#include <cstddef>
#include <vector>

// Lomuto's partition as it is taught: one branch and one exchange per element <= pivot.
std::size_t textbookPartition(std::vector<long>& A, std::size_t first, std::size_t size);

// The standard library's own insertion sort (libstdc++'s std::__insertion_sort), the
// yardstick for triInsertion. Out of line, like the routine it is measured against.
void stdInsertionSort(long* A, std::size_t n);
