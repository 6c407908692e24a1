// families.hpp - what tris_bench times and tris_counts counts, in one place: the shapes,
// the input of each size, and how far each of the library's sorts goes on each shape.
#pragma once

#include "shapes.hpp"
#include "trace.hpp"

#include <algorithm>
#include <cmath>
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
// where a run would pass it: the insertion sort on random, descending and 16-key values
// at 2^14 (2^15 foretold at 491 million at least), the quick sort on ascending,
// descending and equal values at 2^14 (402 million at most) and on 16 keys, quadratic
// within each key, at 2^16 (388 million). Midway between 402 and 491 million, it gives
// the sizes the benchmark took when they were chosen by hand, but for the insertion sort
// on nearly sorted values: 2^16 rather than 2^14 (244 million, below the quick sort's 402).
inline constexpr double reachBudget = 445e6;

// Where measuring stops: the first size whose run passes this many comparisons and
// moves. Beyond it the costs are foretold, so that working out every family's sizes
// counts some 100 million operations, a fifth of a second.
inline constexpr double cheapCost = 2e6;

// The largest size, as log2, of a family whose run of 2^k values costs cost(k): the
// largest within the budget. Costs are measured from 2^4 up to the first size that passes
// `cheap`, 2^m, and foretold beyond as growing on at the pace of the last two doublings:
// cost(k) = cost(m) * g^(k - m), g the square root of cost(m) / cost(m - 2).
template <typename Cost>
int reachWithin(const Cost& cost, double budget = reachBudget, double cheap = cheapCost) {
    constexpr int fromLog2 = 4;   // the smallest size measured
    std::vector<double> measured; // measured[k - fromLog2] is cost(k)
    for (int k = fromLog2; k <= largestLog2; ++k) {
        measured.push_back(std::max(1.0, static_cast<double>(cost(k))));
        if (measured.back() > cheap && measured.size() >= 3) { // 2^(m-2) measured too
            break;
        }
    }
    const int m       = fromLog2 + static_cast<int>(measured.size()) - 1; // the last size measured
    const double last = measured.back();
    const double growth = std::sqrt(last / measured[measured.size() - 3]);
    for (int k = smallestLog2; k <= largestLog2; ++k) {
        const double foretold = k <= m ? measured[static_cast<std::size_t>(k - fromLog2)]
                                       : last * std::pow(growth, k - m);
        if (foretold > budget) {
            return std::max(k - 1, smallestLog2);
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
// worked out from its counts, in some tens of milliseconds, so that a sort added to the table
// gets its sizes with nothing written for it here.
inline int reachOn(trace::Sort sort, Shape shape) {
    return reachWithin([&](int log2) { return costOf(sort, shape, log2); });
}
