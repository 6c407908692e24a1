// taught.cpp - the sorts of taught.hpp, each step as the textbook states it.
//
// As in tris.cpp, each comparison and element move is written inside a call of `probe`
// (probe.hpp), which this build compiles to the bare operation and the trace module's
// recompiles to a recording one; each routine is defined before the routines that call it.
// The tests between the cursors and the counts are no comparisons of elements: the probe
// is not told of them.
#include "taught.hpp"

#include "probe.hpp"

#include <cstddef>
#include <limits>
#include <memory>

namespace taught {

void triInsertion(long* A, std::size_t n) {
    const auto call = probe.call(Routine::triInsertion, n);
    // j is unsigned: lowered from index 0 it wraps to this, which ends the scan.
    constexpr std::size_t pastZero = std::numeric_limits<std::size_t>::max();
    for (std::size_t i = 1; i < n; ++i) {
        probe.pass(i);
        const long cle = probe.lift(A[i]);
        std::size_t j  = i - 1;
        while (j != pastZero && probe.less(cle < A[j], cle, A[j])) {
            probe.move(A[j + 1] = A[j], A[j]);
            --j;
        }
        probe.move(A[j + 1] = cle, cle);
    }
}

void permuter(long* A, std::size_t i, std::size_t j) {
    const auto call  = probe.call(Routine::permuter, i, j);
    const long inter = A[i];
    A[i]             = A[j];
    A[j]             = inter;
    probe.exchangeIf(true, A[i], A[j]); // the three assignments above: one exchange
}

// Lomuto's scheme, the last element of the range as pivot. j is an int cursor.
std::size_t partition(long* A, std::size_t first, std::size_t size) {
    const auto call  = probe.call(Routine::partition, first, size);
    const long pivot = A[size - 1];
    std::size_t i    = first;
    for (int j = static_cast<int>(first); j < static_cast<int>(size - 1); ++j) {
        if (probe.lessOrEqual(A[j] <= pivot, A[j], pivot)) {
            permuter(A, i, static_cast<std::size_t>(j));
            ++i;
        }
    }
    permuter(A, i, size - 1);
    return call.returns(i);
}

void sousTriRapide(long* A, std::size_t first, std::size_t size) {
    const auto call = probe.call(Routine::sousTriRapide, first, size);
    if (first + 1 >= size) {
        return;
    }
    const std::size_t middle = partition(A, first, size);
    sousTriRapide(A, first, middle);
    sousTriRapide(A, middle + 1, size);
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

// A block of n elements from the heap, left uninitialised: the merge fills it before it
// reads it. (libc++ 14 has no make_unique_for_overwrite; new long[n] is the same there.)
std::unique_ptr<long[]> block(std::size_t n) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    return std::make_unique_for_overwrite<long[]>(n);
#else
    return std::unique_ptr<long[]>(new long[n]);
#endif
}

} // namespace

// i, the write position, is an int cursor.
void fusion(long* A, std::size_t first, std::size_t middle, std::size_t size) {
    const auto call      = probe.call(Routine::fusion, first, middle, size);
    const std::size_t n1 = middle - first;
    const std::size_t n2 = size - middle;
    std::size_t indg     = 0;
    std::size_t indd     = 0;
    auto ag              = block(n1);
    auto ad              = block(n2);
    copySousTable(A, ag.get(), first, n1);
    copySousTable(A, ad.get(), middle, n2);
    // NOLINTBEGIN(bugprone-branch-clone): the textbook's four tests, two of them taking ad's head
    for (int i = static_cast<int>(first); i < static_cast<int>(size); ++i) {
        if (indg == n1) {
            probe.move(A[i] = ad[indd], ad[indd]);
            ++indd;
        } else if (indd == n2) {
            probe.move(A[i] = ag[indg], ag[indg]);
            ++indg;
        } else if (probe.less(ag[indg] < ad[indd], ag[indg], ad[indd])) {
            probe.move(A[i] = ag[indg], ag[indg]);
            ++indg;
        } else {
            probe.move(A[i] = ad[indd], ad[indd]);
            ++indd;
        }
    }
    // NOLINTEND(bugprone-branch-clone)
    ag.reset(); // the blocks released in their order, ag then ad
    ad.reset();
}

void sousTriFusion(long* A, std::size_t first, std::size_t size) {
    const auto call = probe.call(Routine::sousTriFusion, first, size);
    if (first + 1 >= size) {
        return;
    }
    const std::size_t middle = (first + size) / 2;
    sousTriFusion(A, first, middle);
    sousTriFusion(A, middle, size);
    fusion(A, first, middle, size);
}

void triFusion(long* A, std::size_t size) {
    const auto call = probe.call(Routine::triFusion, size);
    sousTriFusion(A, 0, size);
}

} // namespace taught
