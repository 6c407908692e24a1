// reference.cpp - reference forms that the tests, the benchmark and the fuzzer compare the
// routines with.
#include "reference.hpp"

#include <algorithm>
#include <utility>

std::size_t textbookPartition(std::vector<long>& A, std::size_t first, std::size_t size) {
    const long pivot = A[size - 1];
    std::size_t i    = first;
    for (std::size_t j = first; j + 1 < size; ++j) {
        if (A[j] <= pivot) {
            std::swap(A[i], A[j]);
            ++i;
        }
    }
    std::swap(A[i], A[size - 1]);
    return i;
}

// The insertion sort's speed target is set against this routine's instruction count
// (bench/count_insertion.sh): libstdc++'s own insertion sort, the one std::sort finishes
// with, is the nearest thing to a standard one. It is internal to libstdc++, so
// configure checks that it is there.
void stdInsertionSort(long* A, std::size_t n) {
    std::__insertion_sort(A, A + n, __gnu_cxx::__ops::__iter_less_iter());
}
