// shapes.cpp - the input shapes that the tests, the benchmark and the fuzzer sort.
#include "shapes.hpp"

#include <algorithm>
#include <climits>
#include <iterator>
#include <numeric>
#include <random>
#include <utility>

// Turns a Shape into its name and into a vector of test input. The name table is expanded from the
// same list as the enum, in the same order, so the enumerator's value serves as the index. A
// vector depends on shape, n and seed alone, because the generator is local to each call.
const char* shapeName(Shape shape) {
    constexpr const char* names[] = {
#define TRIS_SHAPE_NAME(name, text) text,
        TRIS_SHAPES(TRIS_SHAPE_NAME)
#undef TRIS_SHAPE_NAME
    };
    return names[static_cast<std::size_t>(shape)];
}

std::vector<long> makeShape(Shape shape, std::size_t n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<long> A(n);
    switch (shape) {
    case Shape::Random:
        std::generate(A.begin(), A.end(), [&] { return static_cast<long>(rng()); });
        break;
    case Shape::Ascending:
        std::iota(A.begin(), A.end(), 0L);
        break;
    case Shape::Descending:
        std::iota(A.rbegin(), A.rend(), 1L);
        break;
    case Shape::Equal:
        std::fill(A.begin(), A.end(), 7L);
        break;
    case Shape::FewDistinct:
        // The remainder is unsigned, so it becomes a long before 8 is taken off: 3 gives -5
        // instead of wrapping.
        std::generate(A.begin(), A.end(), [&] { return static_cast<long>(rng() % 16) - 8; });
        break;
    case Shape::NearlySorted:
        std::iota(A.begin(), A.end(), 0L);
        for (std::size_t k = 0; k < n / 20; ++k) {
            // Below n = 20 the loop makes no exchange, so % n never sees zero.
            std::swap(A[rng() % n], A[rng() % n]);
        }
        break;
    case Shape::OrganPipe:
        for (std::size_t i = 0; i < n; ++i) {
            // n = 5 gives 0, 1, 2, 2, 1.
            A[i] = static_cast<long>(std::min(i, n - i));
        }
        break;
    case Shape::AscendingMinLast:
        std::iota(A.begin(), A.end(), 1L);
        if (n != 0) {
            A[n - 1] = 0;
        }
        break;
    case Shape::Extremes: {
        const long extremes[] = {LONG_MIN, LONG_MIN + 1, -1, 0, 1, LONG_MAX - 1, LONG_MAX};
        std::generate(A.begin(), A.end(), [&] { return extremes[rng() % std::size(extremes)]; });
        break;
    }
    }
    return A;
}
