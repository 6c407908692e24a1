// test_taught.cpp - the taught code's recorded calls and operations against a textbook
// model written here: each sort simulated as the textbook states it, on a copy of the
// values, saying what each step compares and moves. The recorded run must make exactly
// those calls, in that order and nesting, and exactly those operations, on those places
// and values.
#include "each_sort.hpp"
#include "shapes.hpp"
#include "trace.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using trace::Operation;
using trace::Place;
using trace::Sort;
using Array = std::vector<long>;
using Kind  = Operation::Kind;
using In    = Place::In;

// One call or one operation as the model foretells it.
struct Told {
    std::vector<trace::Call> calls;
    std::vector<Operation> operations;
};

Place inArray(std::size_t k) {
    return {In::Array, k};
}

class Model {
  public:
    explicit Model(Array input) : a_(std::move(input)) {}

    Told insertion() {
        const std::size_t n = a_.size();
        enter(Routine::triInsertion, {n});
        for (std::size_t i = 1; i < n; ++i) {
            const long key = a_[i];
            op(Kind::Move, inArray(i), {In::Key, 0}, a_[i]);
            // A signed cursor here: the model runs j down to -1 where the code wraps.
            long j = static_cast<long>(i) - 1;
            while (j >= 0) {
                const auto k       = static_cast<std::size_t>(j);
                const bool shifted = key < a_[k];
                compare({In::Key, 0}, inArray(k), key, a_[k], false, shifted);
                if (!shifted) {
                    break;
                }
                op(Kind::Move, inArray(k), inArray(k + 1), a_[k]);
                a_[k + 1] = a_[k];
                --j;
            }
            const auto landed = static_cast<std::size_t>(j + 1);
            op(Kind::Move, {In::Key, 0}, inArray(landed), key);
            a_[landed] = key;
        }
        leave();
        return told_;
    }

    Told rapide() {
        enter(Routine::triRapide, {a_.size()});
        quick(0, a_.size());
        leave();
        return told_;
    }

    Told fusion() {
        enter(Routine::triFusion, {a_.size()});
        merge(0, a_.size());
        leave();
        return told_;
    }

    const Array& values() const {
        return a_;
    }

  private:
    void quick(std::size_t first, std::size_t size) {
        enter(Routine::sousTriRapide, {first, size});
        if (size - first >= 2) {
            enter(Routine::partition, {first, size});
            const long pivot = a_[size - 1];
            std::size_t i    = first;
            for (std::size_t j = first; j + 1 < size; ++j) {
                const bool left = a_[j] <= pivot;
                compare(inArray(j), {In::Pivot, 0}, a_[j], pivot, true, left);
                if (left) {
                    exchange(i, j);
                    ++i;
                }
            }
            exchange(i, size - 1);
            told_.calls[open_].result = i;
            leave();
            quick(first, i);
            quick(i + 1, size);
        }
        leave();
    }

    void exchange(std::size_t i, std::size_t j) {
        enter(Routine::permuter, {i, j});
        op(Kind::Exchange, inArray(i), inArray(j), a_[i]);
        std::swap(a_[i], a_[j]);
        leave();
    }

    void merge(std::size_t first, std::size_t size) {
        enter(Routine::sousTriFusion, {first, size});
        if (size - first >= 2) {
            const std::size_t middle = (first + size) / 2;
            merge(first, middle);
            merge(middle, size);
            enter(Routine::fusion, {first, middle, size});
            const Array left(a_.begin() + static_cast<long>(first),
                             a_.begin() + static_cast<long>(middle));
            const Array right(a_.begin() + static_cast<long>(middle),
                              a_.begin() + static_cast<long>(size));
            copy(first, left, In::Left);
            copy(middle, right, In::Right);
            std::size_t g = 0;
            std::size_t d = 0;
            for (std::size_t i = first; i < size; ++i) {
                bool takeLeft = d == right.size();
                if (g < left.size() && d < right.size()) {
                    takeLeft = left[g] < right[d];
                    compare({In::Left, g}, {In::Right, d}, left[g], right[d], false, takeLeft);
                }
                const long v = takeLeft ? left[g] : right[d];
                op(Kind::Move, takeLeft ? Place{In::Left, g} : Place{In::Right, d}, inArray(i), v);
                a_[i] = v;
                (takeLeft ? g : d) += 1;
            }
            leave();
        }
        leave();
    }

    void copy(std::size_t from, const Array& block, In into) {
        enter(Routine::copySousTable, {from, block.size()});
        told_.calls[open_].block = into == In::Left ? "ag" : "ad";
        if (!block.empty()) {
            op(Kind::Run, inArray(from), {into, 0}, block[0]).count = block.size();
        }
        leave();
    }

    void enter(Routine routine, std::vector<std::size_t> numbers) {
        trace::Call c;
        c.routine = routine;
        c.numbers = std::move(numbers);
        c.parent  = open_;
        c.depth   = ++depth_;
        told_.calls.push_back(c);
        open_ = told_.calls.size() - 1;
    }
    void leave() {
        --depth_;
        open_ = told_.calls[open_].parent;
    }
    Operation& op(Kind kind, Place a, Place b, long valueA) {
        Operation o;
        o.kind   = kind;
        o.call   = open_;
        o.a      = a;
        o.b      = b;
        o.valueA = valueA;
        told_.operations.push_back(o);
        return told_.operations.back();
    }
    void compare(Place a, Place b, long valueA, long valueB, bool orEqual, bool outcome) {
        Operation& o = op(Kind::Compare, a, b, valueA);
        o.valueB     = valueB;
        o.orEqual    = orEqual;
        o.outcome    = outcome;
    }

    Array a_;
    Told told_;
    std::size_t open_  = trace::none;
    std::size_t depth_ = 0;
};

Told modelOf(Sort sort, const Array& input) {
    Model m(input);
    switch (sort) {
    case Sort::Insertion:
        return m.insertion();
    case Sort::Rapide:
        return m.rapide();
    case Sort::Fusion:
        return m.fusion();
    case Sort::count:
        break;
    }
    ADD_FAILURE() << "no textbook model of this sort";
    return {};
}

// The recorded run of the taught code against the model, call for call and operation for
// operation.
void expectAsTheModelSays(Sort sort, const Array& input) {
    const Told want      = modelOf(sort, input);
    const trace::Trace t = trace::traceOf(sort, input, trace::Code::Taught);
    ASSERT_EQ(t.calls.size(), want.calls.size());
    for (std::size_t c = 0; c < t.calls.size(); ++c) {
        const trace::Call& got = t.calls[c];
        const trace::Call& is  = want.calls[c];
        SCOPED_TRACE(testing::Message() << "call " << c << ": " << trace::callWords(is));
        EXPECT_EQ(got.routine, is.routine);
        EXPECT_EQ(got.numbers, is.numbers);
        EXPECT_EQ(got.result, is.result);
        EXPECT_EQ(got.parent, is.parent);
        EXPECT_EQ(got.depth, is.depth);
        EXPECT_EQ(got.block, is.block);
    }
    ASSERT_EQ(t.operations.size(), want.operations.size());
    for (std::size_t k = 0; k < t.operations.size(); ++k) {
        const Operation& got = t.operations[k];
        const Operation& is  = want.operations[k];
        SCOPED_TRACE(testing::Message() << "operation " << k << ": " << trace::operationWords(is));
        ASSERT_EQ(got.kind, is.kind);
        EXPECT_EQ(got.call, is.call);
        EXPECT_EQ(got.a, is.a);
        EXPECT_EQ(got.b, is.b);
        EXPECT_EQ(got.count, is.count);
        EXPECT_EQ(got.valueA, is.valueA);
        if (is.kind == Kind::Compare) {
            EXPECT_EQ(got.valueB, is.valueB);
            EXPECT_EQ(got.orEqual, is.orEqual);
            EXPECT_EQ(got.outcome, is.outcome);
        }
    }
}

class TaughtAsTheModel : public SortTest {};
INSTANTIATE_TEST_SUITE_P(Sorts, TaughtAsTheModel, eachSort(), sortName);

TEST_P(TaughtAsTheModel, OnTheSample) {
    expectAsTheModelSays(GetParam().sort,
                         Array(std::begin(trace::sample), std::end(trace::sample)));
}

// Random lengths and narrow values, so that ties are common: every tie is where the
// textbook's tests decide (the key stays after an equal one, an equal element goes left
// of the pivot, the right run's head is taken on equal heads).
TEST_P(TaughtAsTheModel, OnRandomInputsWithManyTies) {
    std::mt19937 random(31);
    for (int round = 0; round < 300; ++round) {
        const std::size_t n = random() % 40;
        std::uniform_int_distribution<long> value(-3, round % 2 == 0 ? 3 : 1'000);
        Array input(n);
        for (long& x : input) {
            x = value(random);
        }
        SCOPED_TRACE(testing::Message() << "round " << round << ", n " << n);
        expectAsTheModelSays(GetParam().sort, input);
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST_P(TaughtAsTheModel, OnEveryShape) {
    for (const Shape shape : allShapes) {
        SCOPED_TRACE(shapeName(shape));
        expectAsTheModelSays(GetParam().sort, makeShape(shape, 33, 4));
    }
}

// The sample's operations worked out by hand at the points where the taught code departs
// from the library's: the insertion's first pass compares the key with A[0] alone; the
// partition exchanges A[0] with itself; a merge of one-element runs compares once.
TEST(TaughtOperations, OnTheSampleAreTheTextbooksWords) {
    const Array input(std::begin(trace::sample), std::end(trace::sample));
    const auto words = [&](Sort sort, std::size_t k) {
        return trace::operationWords(
            trace::traceOf(sort, input, trace::Code::Taught).operations[k]);
    };
    EXPECT_EQ(words(Sort::Insertion, 0), "move A[1]=2 -> key");
    EXPECT_EQ(words(Sort::Insertion, 1), "compare key 2 < A[0]=3: yes");
    EXPECT_EQ(words(Sort::Insertion, 2), "move A[0]=3 -> A[1]");
    EXPECT_EQ(words(Sort::Insertion, 3), "move key 2 -> A[0]");
    EXPECT_EQ(words(Sort::Rapide, 0), "compare A[0]=3 <= pivot 5: yes");
    EXPECT_EQ(words(Sort::Rapide, 1), "exchange A[0]=3 A[0]=3");
    EXPECT_EQ(words(Sort::Fusion, 2), "compare ag[0]=3 < ad[0]=2: no");
    EXPECT_EQ(words(Sort::Fusion, 3), "move ad[0]=2 -> A[0]");
    EXPECT_EQ(words(Sort::Fusion, 4), "move ag[0]=3 -> A[1]");
}

} // namespace
