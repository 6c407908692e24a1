// families.hpp - what tris_bench times and tris_counts counts, in one place: the shapes,
// the input of each size, and how far each of the library's sorts goes on each shape.
#pragma once

#include "shapes.hpp"
#include "trace.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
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

// A sort's sizes: powers of two up to 2^maxLog2, where it stays near n log n, and less on
// the shapes where it turns quadratic.
struct ShapeReach {
    Shape shape;
    int maxLog2;
};
struct Reach {
    int maxLog2 = 0;
    std::span<const ShapeReach> shorter{};
};

inline constexpr ShapeReach insertionShorter[] = {{Shape::Random, 14},
                                                  {Shape::Descending, 14},
                                                  {Shape::FewDistinct, 14},
                                                  {Shape::NearlySorted, 14}};
inline constexpr ShapeReach rapideShorter[]    = {
       {Shape::Ascending, 14}, {Shape::Descending, 14}, {Shape::Equal, 14}, {Shape::FewDistinct, 16}};

// In the order of trace::Sort.
inline constexpr std::array<Reach, static_cast<std::size_t>(trace::Sort::count)> reaches = {{
    {.maxLog2 = 20, .shorter = insertionShorter},
    {.maxLog2 = 20, .shorter = rapideShorter},
    {.maxLog2 = 20},
}};

// A sort left without sizes stops the build here, named (trace.hpp's check::need).
constexpr bool reachesComplete() {
    for (std::size_t k = 0; k < reaches.size(); ++k) {
        trace::check::need(reaches[k].maxLog2 > 0, trace::sorts[k].name, "its benchmark sizes");
    }
    return true;
}
static_assert(reachesComplete());

constexpr const Reach& reachOf(trace::Sort sort) {
    return reaches[static_cast<std::size_t>(sort)];
}

// The largest n a sort is measured at on a shape, as log2.
constexpr int reachOn(const Reach& reach, Shape shape) {
    const auto it = std::find_if(reach.shorter.begin(), reach.shorter.end(),
                                 [&](const ShapeReach& r) { return r.shape == shape; });
    return it == reach.shorter.end() ? reach.maxLog2 : it->maxLog2;
}
