// families.hpp - what tris_bench times and tris_counts counts, in one place: the shapes,
// the input of each size, and how far each of the library's sorts goes on each shape.
#pragma once

#include "shapes.hpp"
#include "trace.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

inline constexpr Shape benchShapes[] = {Shape::Random, Shape::Ascending,   Shape::Descending,
                                        Shape::Equal,  Shape::FewDistinct, Shape::NearlySorted};

// The input of n elements of a shape: the shape drawn with seed n.
inline std::vector<long> benchInput(Shape shape, std::size_t n) {
    return makeShape(shape, n, n);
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
    for (const trace::SortInfo& info : trace::sorts) {
        for (const trace::ShapeReach& r : info.reach.shorter) {
            if (std::none_of(allShapes.begin(), allShapes.end(),
                             [&](Shape s) { return r.shape == shapeName(s); })) {
                return &info;
            }
        }
    }
    return nullptr;
}
