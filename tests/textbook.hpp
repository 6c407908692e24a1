// textbook.hpp - reference forms that the tests and the fuzzer compare the routines with.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// Lomuto's partition as it is taught: one branch and one exchange per element <= pivot.
inline std::size_t textbookPartition(std::vector<long>& A, std::size_t first, std::size_t size) {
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
