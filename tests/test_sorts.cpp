// test_sorts.cpp - the sorting routines on small known cases and against std::sort.
#include "families.hpp"
#include "reference.hpp"
#include "shapes.hpp"
#include "taught.hpp"
#include "trace.hpp"

#include <tris/tris.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Array = std::vector<long>;

const Array sample = {3, 2, 8, 4, 1, 6, 7, 5};
const Array sorted = {1, 2, 3, 4, 5, 6, 7, 8};

// The library's routines and the taught ones (taught.hpp): the routines' cases below hold
// for both, each failure naming the code that failed.
struct Code {
    std::string_view name;
    std::size_t (*partition)(long* A, std::size_t first, std::size_t size);
    void (*permuter)(long* A, std::size_t i, std::size_t j);
    void (*fusion)(long* A, std::size_t first, std::size_t middle, std::size_t size);
    void (*copySousTable)(long* mainT, long* underT, std::size_t id, std::size_t size);
};
const Code codes[] = {
    {"library", ::partition, ::permuter, ::fusion, ::copySousTable},
    {"taught", taught::partition, taught::permuter, taught::fusion, taught::copySousTable},
};

// ---------------------------------------------------------------- partition

struct PartitionCase {
    const char* name;
    Array input;
    std::size_t first;
    std::size_t size;
    std::size_t expectedIndex;
    Array expected;
};

void PrintTo(const PartitionCase& c, std::ostream* os) {
    *os << c.name;
}

class PartitionTest : public testing::TestWithParam<PartitionCase> {};

TEST_P(PartitionTest, ReturnsPivotIndexAndMakesTheDescribedExchanges) {
    const PartitionCase& c = GetParam();
    for (const Code& code : codes) {
        Array A = c.input;
        EXPECT_EQ(code.partition(A.data(), c.first, c.size), c.expectedIndex) << code.name;
        EXPECT_EQ(A, c.expected) << code.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartitionTest,
    testing::Values(
        PartitionCase{"Sample", sample, 0, 8, 4, {3, 2, 4, 1, 5, 6, 7, 8}},
        PartitionCase{"TwoInOrder", {1, 2}, 0, 2, 1, {1, 2}},
        PartitionCase{"TwoOutOfOrder", {2, 1}, 0, 2, 0, {1, 2}},
        PartitionCase{"TwoEqualStayLeft", {5, 5}, 0, 2, 1, {5, 5}},
        PartitionCase{"OneElement", {7}, 0, 1, 0, {7}},
        PartitionCase{"AllBelowPivot", {1, 2, 3}, 0, 3, 2, {1, 2, 3}},
        PartitionCase{"AllAbovePivot", {3, 2, 1}, 0, 3, 0, {1, 2, 3}},
        PartitionCase{"InnerRange", {9, 3, 1, 2, 0}, 1, 4, 2, {9, 1, 2, 3, 0}},
        PartitionCase{"ExtremeValues", {LONG_MAX, LONG_MIN, 0}, 0, 3, 1, {LONG_MIN, 0, LONG_MAX}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Partition, MatchesTheTextbookFormOnRandomArrays) {
    std::mt19937_64 rng(7);
    for (std::size_t n = 1; n <= 300; ++n) {
        std::uniform_int_distribution<long> value(-5, 5); // many equal to the pivot
        Array A(n);
        for (long& x : A) {
            x = value(rng);
        }
        Array expected          = A;
        const std::size_t first = rng() % n;
        const std::size_t p     = textbookPartition(expected, first, n);
        for (const Code& code : codes) {
            Array B = A;
            EXPECT_EQ(code.partition(B.data(), first, n), p) << code.name << ", n = " << n;
            EXPECT_EQ(B, expected) << code.name << ", n = " << n;
        }
    }
}

// ---------------------------------------------------------------- permuter

TEST(Permuter, ExchangesTwoElementsAndNothingElse) {
    for (const Code& code : codes) {
        Array A = {10, 20, 30};
        code.permuter(A.data(), 0, 2);
        EXPECT_EQ(A, (Array{30, 20, 10})) << code.name;
        code.permuter(A.data(), 1, 1);
        EXPECT_EQ(A, (Array{30, 20, 10})) << code.name;
    }
}

// ---------------------------------------------------------------- fusion

struct FusionCase {
    const char* name;
    Array input;
    std::size_t first;
    std::size_t middle;
    std::size_t size;
    Array expected;
};

void PrintTo(const FusionCase& c, std::ostream* os) {
    *os << c.name;
}

class FusionTest : public testing::TestWithParam<FusionCase> {};

TEST_P(FusionTest, MergesTwoSortedRunsInPlace) {
    const FusionCase& c = GetParam();
    for (const Code& code : codes) {
        Array A = c.input;
        code.fusion(A.data(), c.first, c.middle, c.size);
        EXPECT_EQ(A, c.expected) << code.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FusionTest,
    testing::Values(FusionCase{"Interleaved", {2, 3, 4, 8, 1, 5, 6, 7}, 0, 4, 8, sorted},
                    FusionCase{"LeftRunAllSmaller", {1, 2, 3, 4}, 0, 2, 4, {1, 2, 3, 4}},
                    FusionCase{"RightRunAllSmaller", {3, 4, 1, 2}, 0, 2, 4, {1, 2, 3, 4}},
                    FusionCase{"UnequalRuns", {5, 1, 2, 3, 4, 6}, 0, 1, 6, {1, 2, 3, 4, 5, 6}},
                    FusionCase{"EqualHeads", {1, 2, 2, 1, 2, 2}, 0, 3, 6, {1, 1, 2, 2, 2, 2}},
                    FusionCase{"EmptyLeftRun", {4, 1, 2, 0}, 1, 1, 3, {4, 1, 2, 0}},
                    FusionCase{"EmptyRightRun", {4, 1, 2, 0}, 1, 3, 3, {4, 1, 2, 0}},
                    FusionCase{"InnerRange", {9, 2, 5, 1, 3, 0}, 1, 3, 5, {9, 1, 2, 3, 5, 0}},
                    FusionCase{"ExtremeValues",
                               {LONG_MIN, LONG_MAX, LONG_MIN, 0},
                               0,
                               2,
                               4,
                               {LONG_MIN, LONG_MIN, 0, LONG_MAX}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- copySousTable

TEST(CopySousTable, CopiesTheNamedRunToTheStartOfTheBlock) {
    for (const Code& code : codes) {
        Array mainT  = {1, 2, 3, 4, 5};
        Array underT = {0, 0, 0, 0};
        code.copySousTable(mainT.data(), underT.data(), 1, 3);
        EXPECT_EQ(underT, (Array{2, 3, 4, 0})) << code.name;
        EXPECT_EQ(mainT, (Array{1, 2, 3, 4, 5})) << code.name;
    }
}

TEST(CopySousTable, CopiesNothingForACountOfZero) {
    for (const Code& code : codes) {
        Array mainT  = {1, 2};
        Array underT = {7};
        code.copySousTable(mainT.data(), underT.data(), 2, 0);
        EXPECT_EQ(underT, (Array{7})) << code.name;
    }
}

// ---------------------------------------------------------------- the sorts

// Every sort, called the way a caller would: an entry on a whole array, or a
// range routine on A[first .. size-1].
struct Sort {
    std::string name;
    void (*whole)(long* A, std::size_t n);                       // an entry, or null
    void (*range)(long* A, std::size_t first, std::size_t size); // a range routine, or null
    std::optional<trace::Sort> of; // the sort of the table an entry runs, in either code

    void run(long* A, std::size_t first, std::size_t size) const {
        if (whole != nullptr) {
            whole(A + first, size - first);
        } else {
            range(A, first, size);
        }
    }
};

void PrintTo(const Sort& sort, std::ostream* os) {
    *os << sort.name;
}

// The entries of the trace module's table, under the library's names, then the range
// routines; then the same as taught (taught.hpp), "taught_triRapide".
const std::vector<Sort> sorts = [] {
    std::vector<Sort> all;
    all.reserve(2 * trace::sorts.size() + 4); // the entries in both codes, four range routines
    for (const trace::SortInfo& info : trace::sorts) {
        all.push_back(
            {std::string(trace::routineName(info.entry)), info.library().run, nullptr, info.sort});
    }
    all.push_back({"sousTriRapide", nullptr, sousTriRapide, std::nullopt});
    all.push_back({"sousTriFusion", nullptr, sousTriFusion, std::nullopt});
    for (const trace::SortInfo& info : trace::sorts) {
        all.push_back({"taught_" + std::string(trace::routineName(info.entry)),
                       info.in(trace::Code::Taught).run.run, nullptr, info.sort});
    }
    all.push_back({"taught_sousTriRapide", nullptr, taught::sousTriRapide, std::nullopt});
    all.push_back({"taught_sousTriFusion", nullptr, taught::sousTriFusion, std::nullopt});
    return all;
}();

class EachSort : public testing::TestWithParam<Sort> {};

TEST_P(EachSort, TurnsTheSampleIntoOneToEight) {
    Array A = sample;
    GetParam().run(A.data(), 0, A.size());
    EXPECT_EQ(A, sorted);
}

TEST_P(EachSort, OrdersNegativeValuesBySignedValue) {
    Array A = {3, -1, LONG_MIN, -4, 0, LONG_MAX, -1};
    GetParam().run(A.data(), 0, A.size());
    EXPECT_EQ(A, (Array{LONG_MIN, -4, -1, -1, 0, 3, LONG_MAX}));
}

TEST_P(EachSort, LeavesEverythingOutsideAnInnerRangeUntouched) {
    Array A = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    GetParam().run(A.data(), 3, 7);
    EXPECT_EQ(A, (Array{9, 8, 7, 3, 4, 5, 6, 2, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(Sorts, EachSort, testing::ValuesIn(sorts),
                         [](const auto& info) { return std::string(info.param.name); });

// 200,000 values; for a sort that turns quadratic on random values, in either code, as
// many as its benchmark takes there. The differential table below covers every sort on
// smaller arrays.
TEST_P(EachSort, AgreesWithStdSortOnALargeRandomArray) {
    const Sort& sort    = GetParam();
    const int reach     = sort.of ? reachOn(*sort.of, Shape::Random) : largestLog2;
    const std::size_t n = reach < largestLog2 ? std::size_t{1} << reach : 200'000;
    const Array input   = makeShape(Shape::Random, n, 2026);
    Array expected      = input;
    std::sort(expected.begin(), expected.end());
    Array A = input;
    GetParam().run(A.data(), 0, A.size());
    EXPECT_EQ(A, expected);
}

// A key less than everything before it moves that whole prefix up as one run of i
// elements, by std::move_backward: on large input, runs of many thousands, which the
// differential table below (4,099 values at most) never reaches. 20,000 values, some
// 50 ms in Release (2 s under the sanitizers): each pass i of the descending ones moves
// a run of i elements, and the random ones (seed 24) one of 18,699, besides their
// one-by-one shifts.
TEST(TriInsertion, AgreesWithStdSortWhereItMovesRunsOfThousands) {
    for (const Shape shape : {Shape::Descending, Shape::Random}) {
        const Array input = makeShape(shape, 20'000, 24);
        // The longest run: the last index whose value is less than all before it.
        std::size_t longestRun = 0;
        long least             = input[0];
        for (std::size_t i = 1; i < input.size(); ++i) {
            if (input[i] < least) {
                least      = input[i];
                longestRun = i;
            }
        }
        EXPECT_GT(longestRun, 15'000U) << shapeName(shape);
        Array expected = input;
        std::sort(expected.begin(), expected.end());
        Array A = input;
        triInsertion(A.data(), A.size());
        EXPECT_EQ(A, expected) << shapeName(shape);
    }
}

// The differential table: every sort against std::sort on arrays of many shapes
// and sizes, each placed between two guard zones that must come out unchanged.
using DifferentialParam = std::tuple<Sort, Shape, std::size_t>;

class SortsAgreeWithStdSort : public testing::TestWithParam<DifferentialParam> {};

TEST_P(SortsAgreeWithStdSort, InsideTheRangeAndTouchNothingOutside) {
    const auto& [sort, shape, n] = GetParam();
    const std::uint64_t seed     = n * 31 + static_cast<std::uint64_t>(shape);
    constexpr std::size_t guard  = 5;

    const Array values = makeShape(shape, n, seed);
    Array A            = makeShape(Shape::Random, guard, seed + 1);
    A.insert(A.end(), values.begin(), values.end());
    const Array right = makeShape(Shape::Random, guard, seed + 2);
    A.insert(A.end(), right.begin(), right.end());

    Array expected = A;
    std::sort(expected.begin() + guard, expected.end() - guard);
    sort.run(A.data(), guard, guard + n);
    EXPECT_EQ(A, expected);
}

std::string differentialName(const testing::TestParamInfo<DifferentialParam>& info) {
    const auto& [sort, shape, n] = info.param;
    return std::string(sort.name) + "_" + shapeName(shape) + "_" + std::to_string(n);
}

INSTANTIATE_TEST_SUITE_P(Table, SortsAgreeWithStdSort,
                         testing::Combine(testing::ValuesIn(sorts), testing::ValuesIn(allShapes),
                                          testing::Values(0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 64,
                                                          100, 257, 1000, 4099)),
                         differentialName);

} // namespace
