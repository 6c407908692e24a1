// tris.cpp - insertion sort, quick sort (Lomuto partition) and merge sort of long arrays.
#include "tris.hpp"

#include <algorithm>
#include <memory>

void triInsertion(long* A, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i) {
        const long cle = A[i];
        if (cle < A[0]) {
            // The key is the smallest so far: every element before it moves up one place.
            std::move_backward(A, A + i, A + i + 1);
            A[0] = cle;
            continue;
        }
        // Here A[0] <= cle, so the scan stops at index 0 at the latest and needs no
        // bounds test. The test is strict: the key never passes an equal element.
        std::size_t j = i;
        while (cle < A[j - 1]) {
            A[j] = A[j - 1];
            --j;
        }
        A[j] = cle;
    }
}

void triRapide(long* A, std::size_t n) {
    sousTriRapide(A, 0, n);
}

void sousTriRapide(long* A, std::size_t first, std::size_t size) {
    // Only the smaller part is sorted by a nested call; the larger one is taken up by
    // this loop. A nested call therefore gets at most half of its caller's range, and
    // nesting stays within log2(n) levels even on ascending, descending or all-equal
    // input, where every partition leaves one part empty.
    while (size - first > 1) {
        const std::size_t middle = partition(A, first, size);
        if (middle - first < size - middle) {
            sousTriRapide(A, first, middle);
            first = middle + 1;
        } else {
            sousTriRapide(A, middle + 1, size);
            size = middle;
        }
    }
}

std::size_t partition(long* A, std::size_t first, std::size_t size) {
    const std::size_t last = size - 1;
    const long pivot       = A[last];
    std::size_t i          = first; // next slot of the zone of elements <= pivot
    for (std::size_t j = first; j < last; ++j) {
        // Exchange A[i] and A[j] when A[j] <= pivot (i = j included). Written as two
        // selects so that the loop has no branch on data: on random input such a
        // branch is mispredicted half of the time.
        const long x      = A[j];
        const long y      = A[i];
        const bool toLeft = x <= pivot;
        A[i]              = toLeft ? x : y;
        A[j]              = toLeft ? y : x;
        i += toLeft;
    }
    permuter(A, i, last);
    return i;
}

void permuter(long* A, std::size_t i, std::size_t j) {
    const long inter = A[i];
    A[i]             = A[j];
    A[j]             = inter;
}

void triFusion(long* A, std::size_t size) {
    sousTriFusion(A, 0, size);
}

void sousTriFusion(long* A, std::size_t first, std::size_t size) {
    if (size - first < 2) {
        return;
    }
    // Written so that first + size cannot overflow; equal to (first + size) / 2.
    const std::size_t middle = first + (size - first) / 2;
    sousTriFusion(A, first, middle);
    sousTriFusion(A, middle, size);
    fusion(A, first, middle, size);
}

void fusion(long* A, std::size_t first, std::size_t middle, std::size_t size) {
    const std::size_t n1 = middle - first;
    const std::size_t n2 = size - middle;

    // Both blocks are had before the array is touched: if the second cannot be had,
    // std::bad_alloc leaves A as it was and the first block is released on the way out.
    const auto ag = std::make_unique_for_overwrite<long[]>(n1);
    const auto ad = std::make_unique_for_overwrite<long[]>(n2);
    copySousTable(A, ag.get(), first, n1);
    copySousTable(A, ad.get(), middle, n2);

    // The four-way choice for each A[i]:
    //   left run used up         -> take ad[indd]
    //   right run used up        -> take ag[indg]
    //   ag[indg] <  ad[indd]     -> take ag[indg]
    //   ag[indg] >= ad[indd]     -> take ad[indd]   (equal heads: right run first)
    // The last two cases are decided by a select while both runs last; the first two
    // are the tail copies after the loop.
    std::size_t indg = 0;
    std::size_t indd = 0;
    std::size_t i    = first;
    while (indg < n1 && indd < n2) {
        const long g        = ag[indg];
        const long d        = ad[indd];
        const bool takeLeft = g < d;
        A[i++]              = takeLeft ? g : d;
        indg += takeLeft;
        indd += !takeLeft;
    }
    long* const rest = std::copy(ag.get() + indg, ag.get() + n1, A + i);
    std::copy(ad.get() + indd, ad.get() + n2, rest);
}

void copySousTable(long* mainT, long* underT, std::size_t id, std::size_t size) {
    std::copy_n(mainT + id, size, underT);
}
