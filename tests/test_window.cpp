// test_window.cpp - a run kept as a window of packed operations, held position by position
// to the full record of the same run, made again when the reader leaves the window.
#include "each_sort.hpp"
#include "families.hpp"
#include "record.hpp"
#include "shapes.hpp"
#include "trace.hpp"
#include "window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using trace::Held;
using trace::WindowedRun;

// Each test starts a WindowedRun for the sort variant given by GetParam() and compares what at()
// returns with an independent source. For small inputs that source is a full trace, which
// positions() unrolls into one expected state per position and expectHolds() compares field by
// field. For large inputs it is std::sort and trace::countsOf, and only the last position is read.
// Another test counts the runs to tell when the window had to be made again. Position p means the
// state after p operations, so a run of N operations has N + 1 positions.
class Window : public VariantTest {};

// The array at every position of the full record, and the comparisons and moves up to it.
struct Expected {
    trace::Memory::Cells A;
    std::size_t comparisons = 0;
    std::size_t moves       = 0;
};

// Entry 0 is the input before any operation. The array is looked up in the trace for each
// position, while the two counts accumulate in one running state that is copied into the result.
// The trace must have at least one row, since the first is read unconditionally.
std::vector<Expected> positions(const trace::Trace& t) {
    std::vector<Expected> all;
    Expected at{{t.rows.front().values, t.rows.front().ids}};
    all.push_back(at);
    // The first and last rows are left out. Had either held operations, the size check after the
    // loop would fail.
    for (std::size_t r = 1; r + 1 < t.rows.size(); ++r) {
        const trace::Row& row = t.rows[r];
        EXPECT_EQ(row.firstOp, all.size() - 1) << "the steps' operations follow one another";
        // m counts the operations done within the row, so it starts at 1. A row with firstOp 4 and
        // endOp 7 reads operations 4, 5 and 6 and appends positions 5, 6 and 7.
        for (std::size_t m = 1; m <= row.endOp - row.firstOp; ++m) {
            const trace::Operation& op = t.operations[row.firstOp + m - 1];
            at.A                       = trace::memoryAt(t, r, m).A;
            if (op.kind == trace::Operation::Kind::Compare) {
                ++at.comparisons;
            } else {
                // An exchange writes two places and counts as 2; an exchange followed by an
                // operation with count 3 brings the total to 5.
                at.moves += op.kind == trace::Operation::Kind::Exchange ? 2 : op.count;
            }
            all.push_back(at);
        }
    }
    EXPECT_EQ(all.size(), t.operations.size() + 1);
    return all;
}

// ASSERT leaves only this helper, so a mismatch skips the remaining fields of that position and
// the caller goes on to the next.
void expectHolds(const Held& held, const Expected& e, std::size_t p) {
    ASSERT_EQ(held.A.values, e.A.values) << "values at position " << p;
    ASSERT_EQ(held.A.ids, e.A.ids) << "identities at position " << p;
    ASSERT_EQ(held.comparisons, e.comparisons) << "comparisons at position " << p;
    ASSERT_EQ(held.moves, e.moves) << "moves at position " << p;
}

struct Inputs {
    std::string name;
    std::vector<long> values;
};

std::vector<Inputs> smallInputs() {
    std::vector<Inputs> all = {{"sample", {std::begin(trace::sample), std::end(trace::sample)}},
                               {"one", {4}},
                               {"none", {}}};
    for (const Shape shape : benchShapes) {
        all.push_back({shapeName(shape), makeShape(shape, 37, 5)});
    }
    return all;
}

// Windows of every size, from one operation to the whole run, and checkpoints in them.
struct Sizes {
    std::size_t window, check;
};
// In the middle two pairs the window is not a multiple of the checkpoint spacing: 7 is 3 + 3 + 1,
// which leaves a short last stretch.
constexpr Sizes sizes[] = {{1, 1}, {7, 3}, {64, 5}, {WindowedRun::defaultWindow, 16}};

TEST_P(Window, HoldsAtEveryPositionWhatTheFullRecordHolds) {
    for (const Inputs& in : smallInputs()) {
        const trace::Trace t = trace::traceOf(GetParam().sort(), in.values, GetParam().code);
        const std::vector<Expected> e = positions(t);
        for (const Sizes& s : sizes) {
            SCOPED_TRACE(in.name + ", window " + std::to_string(s.window) + " checked every " +
                         std::to_string(s.check));
            WindowedRun run(GetParam().sort(), GetParam().code, in.values, s.window, s.check);
            // Fatal, because last indexes e below, and e has one entry more than the trace has
            // operations.
            ASSERT_EQ(run.operations(), t.operations.size());
            EXPECT_EQ(run.counts(), t.counts);
            const std::size_t last = run.operations();
            // Forward, then back, then in jumps both ways.
            for (std::size_t p = 0; p <= last; ++p) {
                expectHolds(run.at(p), e[p], p);
            }
            // The decrement sits in the condition, so the body sees last down to 0 without an
            // unsigned p >= 0 test that could never end.
            for (std::size_t p = last + 1; p-- > 0;) {
                expectHolds(run.at(p), e[p], p);
            }
            for (std::size_t k = 0; k <= 2 * last; ++k) {
                // With last = 99 the positions go 0, 19, 38, 57, 76, 95, 14. The divisor is at
                // least 1 even when a run has no operation.
                const std::size_t p = (k * 7919) % (last + 1);
                expectHolds(run.at(p), e[p], p);
                EXPECT_EQ(run.position(), p);
            }
            expectHolds(run.at(last + 5), e[last], last); // past the end: the end
        }
    }
}

// Passing both end iterators makes lists of different lengths unequal instead of reading past the
// shorter one.
bool samePacked(const std::vector<trace::Packed>& a, const std::vector<trace::Packed>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const trace::Packed& x, const trace::Packed& y) {
                          return x.a == y.a && x.b == y.b && x.count == y.count &&
                                 x.kind == y.kind && x.in == y.in;
                      });
}

TEST_P(Window, MadeAgainIsTheWindowItWas) {
    const std::vector<long> values = makeShape(Shape::Random, 60, 3);
    WindowedRun run(GetParam().sort(), GetParam().code, values, 32, 4);
    const std::size_t last = run.operations();
    // With a window of 32, more than 200 operations keep the start, middle and end from sharing
    // one.
    ASSERT_GT(last, 200U);
    run.at(last / 2);
    const std::vector<trace::Packed> middle = run.window();
    const std::size_t first                 = run.windowFirst();
    // Held by value, like the window before it, so later reads cannot change what is compared.
    const Held held                         = run.at(last / 2 + 3);
    EXPECT_EQ(run.runs(), 2U);
    run.at(last);
    run.at(0);
    // The end and the start each cost one run, taking the total from 2 to 4; returning to the
    // middle costs the fifth.
    EXPECT_EQ(run.runs(), 4U);
    run.at(last / 2);
    EXPECT_EQ(run.runs(), 5U);
    EXPECT_EQ(run.windowFirst(), first);
    EXPECT_TRUE(samePacked(run.window(), middle));
    const Held again = run.at(last / 2 + 3);
    EXPECT_EQ(again.A.values, held.A.values);
    EXPECT_EQ(again.A.ids, held.A.ids);
    EXPECT_EQ(again.moves, held.moves);
    EXPECT_EQ(run.runs(), 5U) << "inside the window, no run again";
}

#if defined(TRIS_INSTRUMENTED_BUILD)
constexpr std::size_t largest = 512; // the quadratic shapes are many times slower there
#else
constexpr std::size_t largest = 4096;
#endif

// The most values the page takes, on every shape: the counts are trace::countsOf's, and
// the last position holds the sorted array with the whole run's comparisons and moves.
TEST_P(Window, CountsAtTheEndAreTheRunsOnEveryShapeOfTheMostValues) {
    for (const Shape shape : allShapes) {
        SCOPED_TRACE(shapeName(shape));
        const std::vector<long> values = makeShape(shape, largest, largest);
        WindowedRun run(GetParam().sort(), GetParam().code, values);
        const trace::Counts counts = trace::countsOf(GetParam().sort(), values, GetParam().code);
        EXPECT_EQ(run.counts(), counts);
        const Held& end          = run.at(run.operations());
        std::vector<long> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(end.A.values, sorted);
        EXPECT_EQ(end.comparisons, counts.comparisons);
        EXPECT_EQ(end.moves, counts.moves);
    }
}

// Runs every TEST_P above once for each variant.
INSTANTIATE_TEST_SUITE_P(Variants, Window, eachVariant(), variantName);

} // namespace
