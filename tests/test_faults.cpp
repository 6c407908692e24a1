// test_faults.cpp - the sorts under a small stack, without heap memory, and when the heap fails.
#include "alloc_counter.hpp"
#include "tris.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <functional>
#include <new>
#include <numeric>
#include <random>
#include <vector>

namespace {

using Array = std::vector<long>;

// Runs f on a thread of its own with a stack of the given size, and waits for it.
void runOnStack(std::size_t stackBytes, std::function<void()> f) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, stackBytes), 0);
    pthread_t thread;
    const auto body = [](void* arg) -> void* {
        (*static_cast<std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, body, &f), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attr);
}

struct DeepCase {
    const char* name;
    Array (*make)(std::size_t n);
};
void PrintTo(const DeepCase& c, std::ostream* os) {
    *os << c.name;
}

class SortsUnderASmallStack : public testing::TestWithParam<DeepCase> {};

// On these shapes every partition leaves one part empty: a quick sort that
// recursed into both parts would nest once per element and overflow 256 KiB.
TEST_P(SortsUnderASmallStack, SortTensOfThousandsOfElements) {
    constexpr std::size_t n = 20'000;
    const Array input       = GetParam().make(n);
    Array expected          = input;
    std::sort(expected.begin(), expected.end());

    Array quick  = input;
    Array merged = input;
    runOnStack(std::size_t{256} * 1024, [&] {
        triRapide(quick.data(), quick.size());
        triFusion(merged.data(), merged.size());
    });
    EXPECT_EQ(quick, expected);
    EXPECT_EQ(merged, expected);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SortsUnderASmallStack,
                         testing::Values(DeepCase{"Ascending",
                                                  [](std::size_t n) {
                                                      Array A(n);
                                                      std::iota(A.begin(), A.end(), 0L);
                                                      return A;
                                                  }},
                                         DeepCase{"Descending",
                                                  [](std::size_t n) {
                                                      Array A(n);
                                                      std::iota(A.rbegin(), A.rend(), 0L);
                                                      return A;
                                                  }},
                                         DeepCase{"AllEqual",
                                                  [](std::size_t n) { return Array(n, 7); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SortEntries, TouchNothingAndTakeNoHeapMemoryForCountsZeroAndOne) {
    void (*const entries[])(long*, std::size_t) = {triInsertion, triRapide, triFusion};
    for (auto* entry : entries) {
        long one[] = {42};
        alloc::Watch watch;
        entry(nullptr, 0); // any element access would fault
        entry(one, 1);
        EXPECT_EQ(watch.report().allocations, 0U);
        EXPECT_EQ(one[0], 42);
    }
}

TEST(Fusion, ReleasesItsBlocksAndNeverHoldsMoreThanTheRange) {
    Array A = {2, 3, 4, 8, 1, 5, 6, 7};
    alloc::Watch watch;
    fusion(A.data(), 0, 4, 8);
    const alloc::Report r = watch.report();
    EXPECT_EQ(r.allocations, 2U);
    EXPECT_EQ(r.liveBytes, 0U);
    EXPECT_LE(r.peakBytes, 8 * sizeof(long));
}

TEST(TriFusion, HoldsAtMostNElementsInTemporaryBlocksAtOnce) {
    std::mt19937_64 rng(3);
    Array A(1000);
    for (long& x : A) {
        x = static_cast<long>(rng());
    }
    alloc::Watch watch;
    triFusion(A.data(), A.size());
    const alloc::Report r = watch.report();
    EXPECT_TRUE(std::is_sorted(A.begin(), A.end()));
    EXPECT_EQ(r.liveBytes, 0U);
    EXPECT_LE(r.peakBytes, A.size() * sizeof(long));
}

// A failed allocation, first or second block: std::bad_alloc reaches the
// caller, the array is as it was, and no block is left behind.
TEST(Fusion, LeavesTheArrayAsItWasWhenABlockCannotBeHad) {
    for (std::size_t failing : {1U, 2U}) {
        const Array input = {2, 3, 4, 8, 1, 5, 6, 7};
        Array A           = input;
        alloc::Watch watch(failing);
        EXPECT_THROW(fusion(A.data(), 0, 4, 8), std::bad_alloc) << "allocation " << failing;
        EXPECT_EQ(A, input) << "allocation " << failing;
        EXPECT_EQ(watch.report().liveBytes, 0U) << "allocation " << failing;
    }
}

// Wherever in a whole merge sort the heap fails, the array still holds every
// one of its elements.
TEST(TriFusion, LosesNoElementWhenTheHeapFailsAtAnyMerge) {
    std::mt19937_64 rng(11);
    Array input(64);
    for (long& x : input) {
        x = static_cast<long>(rng() % 100);
    }
    const std::size_t merges = input.size() - 1; // two allocations each
    for (std::size_t failing = 1; failing <= 2 * merges; failing += 5) {
        Array A = input;
        alloc::Watch watch(failing);
        EXPECT_THROW(triFusion(A.data(), A.size()), std::bad_alloc) << "allocation " << failing;
        EXPECT_TRUE(std::is_permutation(A.begin(), A.end(), input.begin()))
            << "allocation " << failing;
        EXPECT_EQ(watch.report().liveBytes, 0U) << "allocation " << failing;
    }
}

} // namespace
