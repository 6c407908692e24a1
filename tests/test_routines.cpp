// test_routines.cpp - each routine of the trace module's table that has a range, run from
// its description (ranged.hpp, trace::routines) as the fuzzer runs it, against std::sort or the
// textbook partition, one test per routine named by it ("Routines/WithARange.../fusion").
#include "ranged.hpp"
#include "reference.hpp"
#include "trace.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <random>
#include <string>
#include <vector>

void PrintTo(const Ranged& g, std::ostream* os) {
    *os << g.name();
}

namespace {

class WithARange : public testing::TestWithParam<Ranged> {};

// Every range of arrays of up to 12 values, narrow ones so that equal values are common,
// split at every point where the routine merges: what the call leaves in the range is
// what its description says, and the rest of the array is untouched.
TEST_P(WithARange, LeavesWhatItsDescriptionSays) {
    const Ranged& g             = GetParam();
    const trace::RoutineInfo& r = g.info();
    std::mt19937 random(23);
    std::uniform_int_distribution<long> value(-2, 3);
    std::size_t calls = 0;
    for (std::size_t n = 0; n <= 12; ++n) {
        std::vector<long> input(n);
        std::generate(input.begin(), input.end(), [&] { return value(random); });
        for (std::size_t first = 0; first <= n; ++first) {
            for (std::size_t size = first; size <= n; ++size) {
                const bool merges = g.leaves == Ranged::Leaves::Merged;
                for (std::size_t middle = first; middle <= (merges ? size : first); ++middle) {
                    std::vector<long> A = input;
                    const auto begin    = A.begin();
                    std::size_t v[3]    = {};
                    v[r.first]          = first;
                    v[r.end]            = size;
                    if (merges) {
                        v[r.split] = middle;
                        std::sort(begin + static_cast<long>(first),
                                  begin + static_cast<long>(middle));
                        std::sort(begin + static_cast<long>(middle),
                                  begin + static_cast<long>(size));
                    }
                    if (g.leaves == Ranged::Leaves::Partitioned && first == size) {
                        continue; // a partition needs at least one element
                    }
                    std::vector<long> expected = A;
                    std::size_t p              = trace::none;
                    if (g.leaves == Ranged::Leaves::Partitioned) {
                        p = textbookPartition(expected, first, size);
                    } else {
                        std::sort(expected.begin() + static_cast<long>(first),
                                  expected.begin() + static_cast<long>(size));
                    }
                    const std::size_t got = g.run(A.data(), v);
                    ++calls;
                    ASSERT_EQ(A, expected)
                        << "n " << n << ", [" << first << ", " << size << "), middle " << middle;
                    ASSERT_EQ(got, p) << "n " << n << ", [" << first << ", " << size << ")";
                }
            }
        }
    }
    EXPECT_GT(calls, 300U);
}

INSTANTIATE_TEST_SUITE_P(Routines, WithARange, testing::ValuesIn(ranged),
                         [](const testing::TestParamInfo<Ranged>& info) {
                             return info.param.name();
                         });

} // namespace
