// tris.cpp - insertion sort, quick sort (Lomuto partition) and merge sort of long arrays.
//
// Each comparison and element move is written as itself inside a call of `probe`
// (probe.hpp), which the library's build compiles to the bare operation; the trace
// module compiles this file again with a probe that records them. Each routine is
// defined before the routines that call it, so that in that second build the calls
// reach the recorded routines.
#include <tris/tris.hpp>

#include "probe.hpp"

#include <algorithm>
#include <memory>
#include <utility>

void triInsertion(long* A, std::size_t n) {
    const auto call = probe.call(Routine::triInsertion, n);
    for (std::size_t i = 1; i < n; ++i) {
        probe.pass(i);
        const long cle = probe.lift(A[i]);
        if (probe.less(cle < A[0], cle, A[0])) {
            // The key is the smallest so far: every element before it moves up one place.
            probe.move_backward(A, A + i, A + i + 1);
            probe.move(A[0] = cle, cle);
            continue;
        }
        // Here A[0] <= cle, so the scan stops at index 0 at the latest and needs no
        // bounds test. The test is strict: the key never passes an equal element.
        std::size_t j = i;
        while (probe.less(cle < A[j - 1], cle, A[j - 1])) {
            probe.move(A[j] = A[j - 1], A[j - 1]);
            --j;
        }
        probe.move(A[j] = cle, cle);
    }
}

// Lomuto's scheme: every element <= pivot is exchanged with A[i], the first slot past the
// zone of elements <= pivot, and i moves up one. The loop makes exactly those exchanges,
// but without a branch on the comparison, which random input mispredicts half the time:
//  - y holds the element that belongs at A[i], while the slot itself is scratch: writing
//    A[j] there on every step is right after an exchange and harmless otherwise;
//  - A[j] takes y after an exchange and keeps its element otherwise, chosen with a mask
//    (a plain ?: there is compiled back into a branch);
//  - after an exchange y is the next slot's element, read once A[j] is written.
// The probe hears the exchanges, not the scratch writes. i and j are pointers here.
// With g++, this out-of-line function with the pivot exchange through `last` measured up
// to a third faster on 1M random longs than the same loop inlined into sousTriRapide or
// ended with permuter(A, i - A, size - 1).
[[gnu::noinline]] std::size_t partition(long* A, std::size_t first, std::size_t size) {
    const auto call  = probe.call(Routine::partition, first, size);
    long* const last = A + size - 1;
    const long pivot = *last;
    long* i          = A + first;
    long y           = *i;
    for (long* j = A + first; j < last; ++j) {
        const long x      = *j;
        const bool toLeft = probe.lessOrEqual(x <= pivot, *j, pivot);
        const long mask   = -static_cast<long>(toLeft); // all ones when toLeft
        *i                = x;
        // A[j] = toLeft ? y : x, which completes the exchange of A[i] and A[j] when toLeft.
        probe.exchangeIf(toLeft, *i, *j = x ^ ((x ^ y) & mask));
        const long after = i[1]; // i < last: still inside the range
        i += toLeft;
        y = toLeft ? after : y;
    }
    *i = y;
    probe.swap(*i, *last); // the pivot moves to slot i
    return call.returns(static_cast<std::size_t>(i - A));
}

void permuter(long* A, std::size_t i, std::size_t j) {
    const long inter = A[i];
    A[i]             = A[j];
    A[j]             = inter;
}

void sousTriRapide(long* A, std::size_t first, std::size_t size) {
    const auto call = probe.call(Routine::sousTriRapide, first, size);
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

void triRapide(long* A, std::size_t n) {
    const auto call = probe.call(Routine::triRapide, n);
    sousTriRapide(A, 0, n);
}

void copySousTable(long* mainT, long* underT, std::size_t id, std::size_t size) {
    const auto call = probe.call(Routine::copySousTable, id, size);
    for (std::size_t i = id; i < id + size; ++i) {
        probe.move(underT[i - id] = mainT[i], mainT[i]);
    }
}

namespace {

// A temporary block of n elements, left uninitialised: fusion writes every element
// before it reads it. (libc++ 14, the WebAssembly build's, has no
// make_unique_for_overwrite; new long[n] is the same thing there.)
std::unique_ptr<long[]> block(std::size_t n) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    return std::make_unique_for_overwrite<long[]>(n);
#else
    return std::unique_ptr<long[]>(new long[n]);
#endif
}

} // namespace

void fusion(long* A, std::size_t first, std::size_t middle, std::size_t size) {
    const auto call      = probe.call(Routine::fusion, first, middle, size);
    const std::size_t n1 = middle - first;
    const std::size_t n2 = size - middle;

    // Both blocks are obtained before the array is touched: if the second cannot be had,
    // std::bad_alloc leaves A as it was and the first block is released on the way out.
    const auto ag = block(n1);
    const auto ad = block(n2);
    copySousTable(A, ag.get(), first, n1);
    copySousTable(A, ad.get(), middle, n2);

    // Each A[i], from i = first up, is chosen by the first of these that holds:
    //   left run used up       -> ad[indd]
    //   right run used up      -> ag[indg]
    //   ag[indg] <  ad[indd]   -> ag[indg]
    //   otherwise              -> ad[indd]   (equal heads: the right run's first)
    // The run that is used up first is known from the start: the left one exactly when
    // its last element is less than the right one's. So the loop takes the last two
    // choices, without a branch, until that run is used up; then the other run's rest
    // is taken in order. g and d point at ag[indg] and ad[indd], out at A[i].
    const long* g          = ag.get();
    const long* d          = ad.get();
    const long* const gEnd = g + n1;
    const long* const dEnd = d + n2;
    long* out              = A + first;
    const auto takeOne     = [&] {
        const bool takeLeft = probe.less(*g < *d, *g, *d);
        probe.move(*out++ = takeLeft ? *g : *d, takeLeft ? *g : *d);
        g += takeLeft;
        d += !takeLeft;
    };
    if (n1 != 0 && n2 != 0) {
        if (probe.less(gEnd[-1] < dEnd[-1], gEnd[-1], dEnd[-1])) {
            while (g != gEnd) {
                takeOne();
            }
        } else {
            while (d != dEnd) {
                takeOne();
            }
        }
    }
    // Of the rest of the right run nothing is written: its elements are still in
    // place, since the array already holds them right after the out position.
    probe.copy(g, gEnd, out);
}

void sousTriFusion(long* A, std::size_t first, std::size_t size) {
    const auto call = probe.call(Routine::sousTriFusion, first, size);
    if (size - first < 2) {
        return;
    }
    // Written so that first + size cannot overflow; equal to (first + size) / 2.
    const std::size_t middle = first + (size - first) / 2;
    sousTriFusion(A, first, middle);
    sousTriFusion(A, middle, size);
    fusion(A, first, middle, size);
}

void triFusion(long* A, std::size_t size) {
    const auto call = probe.call(Routine::triFusion, size);
    sousTriFusion(A, 0, size);
}
