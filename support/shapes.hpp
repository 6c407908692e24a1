// shapes.hpp - the input shapes that the tests, the benchmark and the fuzzer sort.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The one list of shapes: the enum, allShapes and shapeName all come from it, and
// makeShape's switch warns (-Wswitch) about a shape it does not make.
#define TRIS_SHAPES(X)                                                                             \
    X(Random, "random")                     /* uniform over the whole range of long */             \
    X(Ascending, "ascending")               /* 0, 1, ..., n-1 */                                   \
    X(Descending, "descending")             /* n, n-1, ..., 1 */                                   \
    X(Equal, "equal")                       /* n times the same value */                           \
    X(FewDistinct, "fewDistinct")           /* uniform over 16 keys, -8 to 7 */                    \
    X(NearlySorted, "nearlySorted")         /* ascending, n/20 random pairs exchanged */           \
    X(OrganPipe, "organPipe")               /* 0, 1, ..., up to n/2, then down again */            \
    X(AscendingMinLast, "ascendingMinLast") /* 1, 2, ..., n-1, then 0 */                           \
    X(Extremes, "extremes") /* from LONG_MIN, LONG_MIN+1, -1, 0, 1, LONG_MAX-1, LONG_MAX */

enum class Shape {
#define TRIS_SHAPE_ENUMERATOR(name, text) name,
    TRIS_SHAPES(TRIS_SHAPE_ENUMERATOR)
#undef TRIS_SHAPE_ENUMERATOR
};

inline constexpr std::array allShapes = {
#define TRIS_SHAPE_VALUE(name, text) Shape::name,
    TRIS_SHAPES(TRIS_SHAPE_VALUE)
#undef TRIS_SHAPE_VALUE
};

// The shape's name in lowerCamelCase ("fewDistinct"), fit for test and benchmark names.
const char* shapeName(Shape shape);

// n elements of the given shape; the random ones are drawn from a generator seeded with seed.
std::vector<long> makeShape(Shape shape, std::size_t n, std::uint64_t seed);
