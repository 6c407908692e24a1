// fuzz_tris.cpp - libFuzzer target: the sorting routines on arrays made from the fuzzer's bytes.
//
// Build:  cmake --preset fuzz && cmake --build --preset fuzz
// Run:    build/fuzz/fuzz/tris_fuzz -max_total_time=60 CORPUS_DIR fuzz/corpus
//
// Byte 0 picks what is checked: each sort of the trace module's table in turn, in each code
// (the library's, then the taught), then each routine with a range (ranged.hpp), then a
// recorded run; byte 1 how wide each value is (2 bits, 1,
// 4 or 8 bytes: narrow values make duplicates common), bytes 2 to 7 are three 16-bit positions that
// place a range inside the array and a split point inside the range (in a recorded run byte 2 is
// the sort's index in the table instead, in the library's code, then past the sorts in the taught
// code); the rest are the values. Each routine is checked against std::sort or a textbook form,
// and the recorded run of the trace module against the same code's own; any difference aborts.
// The taught quick sort nests once per value on sorted or equal input: the fuzzer's inputs
// (-max_len, 4096 bytes by default) stay far below what the default stack holds.
#include "ranged.hpp"
#include "reference.hpp"
#include "trace.hpp"

#include <tris/tris.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using Array = std::vector<long>;

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

Array values(const std::uint8_t* data, std::size_t size, unsigned width) {
    const std::size_t bytes = width == 0 ? 1 : width;
    Array A;
    for (std::size_t k = 0; k + bytes <= size; k += bytes) {
        std::uint64_t raw = 0;
        std::memcpy(&raw, data + k, bytes);
        if (width == 0) {
            A.push_back(static_cast<long>(raw & 3) - 1); // -1 .. 2
        } else {
            const unsigned shift = 64 - 8 * bytes; // sign-extend the value's own width
            A.push_back(static_cast<long>(raw << shift) >> shift);
        }
    }
    return A;
}

// Checks that A is `before` with its range [first, size) sorted and the rest unchanged.
void checkRange(const Array& A, const Array& before, std::size_t first, std::size_t size) {
    Array expected = before;
    std::sort(expected.begin() + static_cast<long>(first),
              expected.begin() + static_cast<long>(size));
    check(A == expected);
}

// Runs a routine with a range on [first, size), split at middle where it merges, and
// checks what it leaves there against std::sort or the textbook partition.
void checkRoutine(const Ranged& g, Array A, std::size_t first, std::size_t middle,
                  std::size_t size) {
    const trace::RoutineInfo& r = g.info();
    std::size_t numbers[3]      = {};
    numbers[r.first]            = first;
    numbers[r.end]              = size;
    if (r.split != trace::none) {
        numbers[r.split] = middle;
    }
    switch (g.leaves) {
    case Ranged::Leaves::Sorted: {
        const Array before = A;
        g.run(A.data(), numbers);
        checkRange(A, before, first, size);
        break;
    }
    case Ranged::Leaves::Partitioned: {
        if (first == size) {
            break; // a partition needs at least one element
        }
        Array expected        = A;
        const std::size_t p   = textbookPartition(expected, first, size);
        const long pivot      = A[size - 1];
        const std::size_t got = g.run(A.data(), numbers);
        check(got == p && A == expected && A[got] == pivot);
        for (std::size_t k = first; k < size; ++k) {
            check(k < got ? A[k] <= pivot : k == got || A[k] > pivot);
        }
        break;
    }
    case Ranged::Leaves::Merged: {
        // Two sorted runs [first, middle) and [middle, size), merged.
        std::sort(A.begin() + static_cast<long>(first), A.begin() + static_cast<long>(middle));
        std::sort(A.begin() + static_cast<long>(middle), A.begin() + static_cast<long>(size));
        const Array runs = A;
        g.run(A.data(), numbers);
        checkRange(A, runs, first, size);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t header = 8;
    if (size < header) {
        return 0;
    }
    const auto position = [&](std::size_t k, std::size_t limit) {
        return (static_cast<std::size_t>(data[k]) | static_cast<std::size_t>(data[k + 1]) << 8) %
               (limit + 1);
    };
    // The sorts in each code, the routines with a range, then a recorded run.
    constexpr std::size_t variants = trace::sorts.size() * trace::codes.size();
    const std::size_t routine      = data[0] % (variants + std::size(ranged) + 1);
    const unsigned widths[]        = {0, 1, 4, 8};
    const unsigned width           = widths[data[1] % 4];
    const Array input              = values(data + header, size - header, width);
    const std::size_t n            = input.size();
    const std::size_t a            = position(2, n);
    const std::size_t b            = position(4, n);
    const std::size_t rangeFirst   = std::min(a, b);
    const std::size_t rangeEnd     = std::max(a, b);
    const std::size_t middle       = rangeFirst + position(6, rangeEnd - rangeFirst);
    Array A                        = input;

    const auto variant = [](std::size_t k) {
        return std::pair{trace::sorts[k % trace::sorts.size()],
                         static_cast<trace::Code>(k / trace::sorts.size())};
    };
    if (routine < variants) {
        const auto [sort, code] = variant(routine);
        sort.in(code).run(A.data(), n);
        checkRange(A, input, 0, n);
        return 0;
    }
    if (routine - variants < std::size(ranged)) {
        checkRoutine(ranged[routine - variants], A, rangeFirst, middle, rangeEnd);
        return 0;
    }
    // The sort as the trace module runs it, recording: the same result as its code's own,
    // and the same counts as the run that keeps nothing else.
    if (n > trace::maxDataValues) {
        return 0;
    }
    // Byte 2 names the sort and its code; a byte past them is no input.
    if (data[2] >= variants) {
        return 0;
    }
    const auto [sort, code] = variant(data[2]);
    const trace::Trace t    = trace::traceOf(sort.sort, input, code);
    sort.in(code).run(A.data(), n);
    check(t.rows.back().values == A && t.counts == trace::countsOf(sort.sort, input, code));
    return 0;
}
