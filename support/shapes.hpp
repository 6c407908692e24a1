// shapes.hpp - the input shapes that the tests, the benchmark and the fuzzer sort.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

enum class Shape {
    Random,           // uniform over the whole range of long
    Ascending,        // 0, 1, ..., n-1
    Descending,       // n, n-1, ..., 1
    Equal,            // n times the same value
    FewDistinct,      // uniform over 16 keys, -8 to 7
    NearlySorted,     // ascending, with n/20 pairs of random positions exchanged
    OrganPipe,        // 0, 1, ..., up to n/2, then down again
    AscendingMinLast, // 1, 2, ..., n-1, then 0
    Extremes,         // drawn from LONG_MIN, LONG_MIN+1, -1, 0, 1, LONG_MAX-1, LONG_MAX
};

inline constexpr std::array allShapes = {
    Shape::Random,    Shape::Ascending,        Shape::Descending,
    Shape::Equal,     Shape::FewDistinct,      Shape::NearlySorted,
    Shape::OrganPipe, Shape::AscendingMinLast, Shape::Extremes,
};

// The shape's name in lowerCamelCase ("fewDistinct"), fit for test and benchmark names.
const char* shapeName(Shape shape);

// n elements of the given shape; the random ones are drawn from a generator seeded with seed.
std::vector<long> makeShape(Shape shape, std::size_t n, std::uint64_t seed);
