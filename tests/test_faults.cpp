// test_faults.cpp - the sorts under a small stack, without heap memory, and when the heap fails.
#include "alloc_counter.hpp"
#include "each_sort.hpp"
#include "shapes.hpp"

#include <tris/tris.hpp>

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <functional>
#include <new>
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

class SortsUnderASmallStack : public testing::TestWithParam<Shape> {};

// On these shapes every partition leaves one part empty or nearly so. Sorting the
// smaller part by a nested call keeps 20,000 elements within 15 levels, a few KiB in
// any build; a quick sort that nests once per element needs some hundreds of KiB even
// with the small frames of an optimised build, and overflows 32 KiB. With the minimum
// last, every pivot is its range's minimum: the small part is always the left one and
// `first` keeps rising, so a test of the parts' sizes that goes wrong once first > 0
// shows here and on no other shape.
TEST_P(SortsUnderASmallStack, SortTensOfThousandsOfElements) {
    const Array input = makeShape(GetParam(), 20'000, 1);
    Array expected    = input;
    std::sort(expected.begin(), expected.end());

    Array quick  = input;
    Array merged = input;
    runOnStack(std::size_t{32} * 1024, [&] {
        triRapide(quick.data(), quick.size());
        triFusion(merged.data(), merged.size());
    });
    EXPECT_EQ(quick, expected);
    EXPECT_EQ(merged, expected);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SortsUnderASmallStack,
                         testing::Values(Shape::Ascending, Shape::Descending, Shape::Equal,
                                         Shape::AscendingMinLast, Shape::OrganPipe),
                         [](const auto& info) { return std::string(shapeName(info.param)); });

class SortEntry : public VariantTest {};
INSTANTIATE_TEST_SUITE_P(Variants, SortEntry, eachVariant(), variantName);

TEST_P(SortEntry, TouchesNothingAndTakesNoHeapMemoryForCountsZeroAndOne) {
    long one[] = {42};
    alloc::Watch watch;
    GetParam().run(nullptr, 0); // any element access would fault
    GetParam().run(one, 1);
    EXPECT_EQ(watch.report().allocations, 0U);
    EXPECT_EQ(one[0], 42);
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
    Array A = makeShape(Shape::Random, 1000, 3);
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

// Wherever in a whole merge sort the heap fails, at each of its allocations in
// turn, the array still holds every one of its elements.
TEST(TriFusion, LosesNoElementWhenTheHeapFailsAtAnyMerge) {
    const Array input       = makeShape(Shape::FewDistinct, 64, 11);
    std::size_t allocations = 0;
    {
        Array A = input;
        alloc::Watch watch;
        triFusion(A.data(), A.size());
        allocations = watch.report().allocations;
    }
    ASSERT_EQ(allocations, 2 * (input.size() - 1)); // two blocks for each of the 63 merges
    for (std::size_t failing = 1; failing <= allocations; ++failing) {
        Array A = input;
        alloc::Watch watch(failing);
        EXPECT_THROW(triFusion(A.data(), A.size()), std::bad_alloc) << "allocation " << failing;
        EXPECT_TRUE(std::is_permutation(A.begin(), A.end(), input.begin()))
            << "allocation " << failing;
        EXPECT_EQ(watch.report().liveBytes, 0U) << "allocation " << failing;
    }
}

} // namespace
