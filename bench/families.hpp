// families.hpp - what tris_bench times and tris_counts counts, in one place: the shapes,
// the input of each size, and how far each of the library's sorts goes on each shape.
#pragma once

#include "shapes.hpp"
#include "trace.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr Shape benchShapes[] = {Shape::Random, Shape::Ascending,   Shape::Descending,
                                        Shape::Equal,  Shape::FewDistinct, Shape::NearlySorted};

// The k-th input of n elements of a shape: the shape drawn with seed n for the first,
// which the counts count, and with seeds of their own for the others, which the benchmark
// times one after another so that no sort is timed on values it has just seen.
inline std::vector<long> benchInput(Shape shape, std::size_t n, std::uint64_t k = 0) {
    return makeShape(shape, n, n + (k << 21)); // apart for every n up to 2^21
}

// Sizes are powers of two, from 2^smallestLog2 up.
inline constexpr int smallestLog2 = 8;

// The largest n a sort is measured at on a shape, as log2: the sort's description says
// it (trace::sorts), 2^20 where it stays near n log n, less where it turns quadratic.
inline int reachOn(const trace::Reach& reach, Shape shape) {
    const auto it =
        std::find_if(reach.shorter.begin(), reach.shorter.end(),
                     [&](const trace::ShapeReach& r) { return r.shape == shapeName(shape); });
    return it == reach.shorter.end() ? reach.maxLog2 : it->maxLog2;
}

// A shape that a sort's reach names and that is no shape at all, or null: the benchmark
// and the counts refuse to start on one, which would else be measured to 2^20.
inline const trace::SortInfo* misnamedReach() {
    const auto isShape = [](std::string_view name) {
        return std::any_of(allShapes.begin(), allShapes.end(),
                           [&](Shape s) { return name == shapeName(s); });
    };
    const auto misnamed = [&](const trace::SortInfo& info) {
        return !std::all_of(info.reach.shorter.begin(), info.reach.shorter.end(),
                            [&](const trace::ShapeReach& r) { return isShape(r.shape); });
    };
    const auto* const it = std::find_if(trace::sorts.begin(), trace::sorts.end(), misnamed);
    return it == trace::sorts.end() ? nullptr : it;
}
