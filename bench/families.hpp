// families.hpp - what tris_bench times and tris_counts counts, in one place: the shapes,
// the input of each size, and how far each of the library's sorts goes on each shape.
#pragma once

#include "shapes.hpp"
#include "trace.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr Shape benchShapes[] = {Shape::Random, Shape::Ascending,   Shape::Descending,
                                        Shape::Equal,  Shape::FewDistinct, Shape::NearlySorted};

// The k-th input of n elements of a shape: the shape drawn with seed n for the first,
// which the counts count, and with seeds of their own for the others, which the benchmark
// times one after another so that no sort is timed on values it has just seen.
inline std::vector<long> benchInput(Shape shape, std::size_t n, std::uint64_t k = 0) {
    return makeShape(shape, n, n + (k << 21)); // apart for every n up to 2^21
}

// Sizes are powers of two, from 2^smallestLog2 up to 2^largestLog2 at most.
inline constexpr int smallestLog2 = 8;
inline constexpr int largestLog2  = 20;

// What the largest size of a family may cost, in comparisons and element moves as the
// trace module counts them, foretold as reachWithin says. The quadratic families stop
// where a run would pass it: the insertion sort on random, descending and 16-key values at
// 2^14 (2^15 foretold at 524 million at least), the quick sort on ascending, descending
// and equal values at 2^14 (403 million at most) and on 16 keys, quadratic within each
// key, at 2^16 (395 million); while the quick sort on nearly sorted values keeps every
// size (430 million at 2^20). It lies midway between 430 and 524 million, where the
// sizes are those the benchmark took when they were chosen by hand, but the insertion
// sort's on nearly sorted values, 2^16 rather than 2^14 (243 million, below the quick
// sort's 403).
inline constexpr double reachBudget = 475e6;

// The largest size, as log2, of a family whose run of 2^k values costs cost(k): sizes go
// up from 2^smallestLog2 while the next one's cost, foretold from the costs at a quarter
// and a sixteenth of it as growing by as much again, stays within the budget. The costs
// are measured at those smaller sizes alone, a sixteenth of measuring the size itself,
// and each once.
template <typename Cost> int reachWithin(const Cost& cost, double budget = reachBudget) {
    std::array<double, largestLog2 + 1> measured{};
    const auto at = [&](int log2) {
        auto& c = measured[static_cast<std::size_t>(log2)];
        if (c == 0) {
            c = std::max(1.0, static_cast<double>(cost(log2))); // never 0, so measured once
        }
        return c;
    };
    for (int k = smallestLog2 + 1; k <= largestLog2; ++k) {
        const double quarter = at(k - 2);
        if (quarter * quarter / at(k - 4) > budget) {
            return k - 1;
        }
    }
    return largestLog2;
}

// The cost the budget holds: the comparisons and moves of the benchmark's first input.
inline double costOf(trace::Sort sort, Shape shape, int log2) {
    const trace::Counts c = trace::countsOf(sort, benchInput(shape, std::size_t{1} << log2));
    return static_cast<double>(c.comparisons + c.moves);
}

// The largest n, as log2, that a sort of the table is timed and counted at on a shape:
// worked out from its counts, in a second at most, so that a sort added to the table
// gets its sizes with nothing written for it here.
inline int reachOn(trace::Sort sort, Shape shape) {
    return reachWithin([&](int log2) { return costOf(sort, shape, log2); });
}
