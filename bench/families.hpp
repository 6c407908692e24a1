// families.hpp - what tris_bench times and tris_counts counts, in one place: the shapes,
// the input of each size, and how far each of the library's sorts goes on each shape.
#pragma once

#include "shapes.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

inline constexpr Shape benchShapes[] = {Shape::Random, Shape::Ascending,   Shape::Descending,
                                        Shape::Equal,  Shape::FewDistinct, Shape::NearlySorted};

// The input of n elements of a shape: the shape drawn with seed n.
inline std::vector<long> benchInput(Shape shape, std::size_t n) {
    return makeShape(shape, n, n);
}

// Sizes are powers of two, from 2^smallestLog2 up.
inline constexpr int smallestLog2 = 8;

// The largest n a sort is measured at on a shape, as log2: 2^20 where it
// stays near n log n, less where it turns quadratic. Sorts are named as the library
// names them ("triRapide"); any other (std::sort) goes to 2^20 everywhere.
inline int reachOn(std::string_view sort, Shape shape) {
    struct Reach {
        std::string_view sort;
        Shape shape;
        int maxLog2;
    };
    constexpr Reach shorter[] = {
        {"triInsertion", Shape::Random, 14},      {"triInsertion", Shape::Descending, 14},
        {"triInsertion", Shape::FewDistinct, 14}, {"triInsertion", Shape::NearlySorted, 14},
        {"triRapide", Shape::Ascending, 14},      {"triRapide", Shape::Descending, 14},
        {"triRapide", Shape::Equal, 14},          {"triRapide", Shape::FewDistinct, 16},
    };
    const auto* it = std::find_if(std::begin(shorter), std::end(shorter), [&](const Reach& r) {
        return r.sort == sort && r.shape == shape;
    });
    return it == std::end(shorter) ? 20 : it->maxLog2;
}
