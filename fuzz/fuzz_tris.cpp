// fuzz_tris.cpp - libFuzzer target: the sorting routines on arrays made from the fuzzer's bytes.
//
// Build:  cmake --preset fuzz && cmake --build --preset fuzz
// Run:    build/fuzz/fuzz/tris_fuzz -max_total_time=60 CORPUS_DIR fuzz/corpus
//
// Byte 0 picks what is checked: each sort of the trace module's table in turn, then the
// inner routines, then a recorded run; byte 1 how wide each value is (2 bits, 1, 4 or 8
// bytes: narrow values make duplicates common), bytes 2 to 7 are three 16-bit positions
// that place a range inside the array and a split point inside the range (in a recorded
// run byte 2 is the sort's index in the table instead); the rest are the values. Each
// routine is checked against std::sort or a textbook form, and the recorded run of the
// trace module against the library's own; any difference aborts.
#include "reference.hpp"
#include "trace.hpp"

#include <tris/tris.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t header = 8;
    constexpr std::size_t inner  = 5; // the cases after the sorts, below
    if (size < header) {
        return 0;
    }
    const auto position = [&](std::size_t k, std::size_t limit) {
        return (static_cast<std::size_t>(data[k]) | static_cast<std::size_t>(data[k + 1]) << 8) %
               (limit + 1);
    };
    const std::size_t routine    = data[0] % (trace::sorts.size() + inner);
    const unsigned widths[]      = {0, 1, 4, 8};
    const unsigned width         = widths[data[1] % 4];
    const Array input            = values(data + header, size - header, width);
    const std::size_t n          = input.size();
    const std::size_t a          = position(2, n);
    const std::size_t b          = position(4, n);
    const std::size_t rangeFirst = std::min(a, b);
    const std::size_t rangeEnd   = std::max(a, b);
    const std::size_t middle     = rangeFirst + position(6, rangeEnd - rangeFirst);
    Array A                      = input;

    if (routine < trace::sorts.size()) {
        trace::sorts[routine].library(A.data(), n);
        checkRange(A, input, 0, n);
        return 0;
    }
    switch (routine - trace::sorts.size()) {
    case 0:
        sousTriRapide(A.data(), rangeFirst, rangeEnd);
        checkRange(A, input, rangeFirst, rangeEnd);
        break;
    case 1:
        sousTriFusion(A.data(), rangeFirst, rangeEnd);
        checkRange(A, input, rangeFirst, rangeEnd);
        break;
    case 2: {
        if (rangeFirst == rangeEnd) {
            break; // partition needs at least one element
        }
        Array expected        = input;
        const std::size_t p   = textbookPartition(expected, rangeFirst, rangeEnd);
        const long pivot      = input[rangeEnd - 1];
        const std::size_t got = partition(A.data(), rangeFirst, rangeEnd);
        check(got == p && A == expected && A[got] == pivot);
        for (std::size_t k = rangeFirst; k < rangeEnd; ++k) {
            check(k < got ? A[k] <= pivot : k == got || A[k] > pivot);
        }
        break;
    }
    case 3: {
        // Two sorted runs [rangeFirst, middle) and [middle, rangeEnd), merged.
        std::sort(A.begin() + static_cast<long>(rangeFirst), A.begin() + static_cast<long>(middle));
        std::sort(A.begin() + static_cast<long>(middle), A.begin() + static_cast<long>(rangeEnd));
        const Array runs = A;
        fusion(A.data(), rangeFirst, middle, rangeEnd);
        checkRange(A, runs, rangeFirst, rangeEnd);
        break;
    }
    case 4: {
        // The sort as the trace module runs it, recording: the same result as the
        // library's, and the same counts as the run that keeps nothing else.
        if (n > trace::maxDataValues) {
            break;
        }
        // Byte 2 names the sort; a byte past the table's sorts is no input.
        if (data[2] >= trace::sorts.size()) {
            break;
        }
        const trace::SortInfo& sort = trace::sorts[data[2]];
        const trace::Trace t        = trace::traceOf(sort.sort, input);
        sort.library(A.data(), n);
        check(t.rows.back().values == A && t.counts == trace::countsOf(sort.sort, input));
        break;
    }
    }
    return 0;
}
