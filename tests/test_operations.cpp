// test_operations.cpp - the operations and counts that the recorded routines report, held
// against what they must be: replayed on the input they give the library's own rows, and
// their numbers equal truths worked out from the input alone.
#include "each_sort.hpp"
#include "record.hpp"
#include "reference.hpp"
#include "shapes.hpp"
#include "trace.hpp"

#include <tris/tris.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using trace::Operation;
using trace::Place;
using trace::Row;
using trace::Sort;
using Array = std::vector<long>;

// An element as the replay sees it: its value and its index in the input.
struct Element {
    long value;
    std::size_t id;
};

// The operations applied, one by one, to the input: an array, the two blocks of the open
// merge, and the key. Written from the operations' meaning alone, not from the recorder.
class Replay {
  public:
    explicit Replay(const Array& input) {
        for (std::size_t k = 0; k < input.size(); ++k) {
            array_.push_back({input[k], k});
        }
    }

    // Applies op, made inside the call c; returns what is wrong with it, or "".
    std::string apply(const trace::Trace& t, const Operation& op) {
        const trace::Call& c = t.calls[op.call];
        if (c.routine == Routine::fusion ||
            (c.routine == Routine::copySousTable && t.calls[c.parent].routine == Routine::fusion)) {
            const trace::Call& f = c.routine == Routine::fusion ? c : t.calls[c.parent];
            if (&f != fusion_) { // a new merge: new blocks
                fusion_ = &f;
                left_.assign(f.numbers[1] - f.numbers[0], {0, trace::none});
                right_.assign(f.numbers[2] - f.numbers[1], {0, trace::none});
            }
        }
        if (op.kind == Operation::Kind::Compare) {
            const Element a = at(t, op, op.a);
            const Element b = at(t, op, op.b);
            if (a.value != op.valueA || b.value != op.valueB || a.id != op.idA || b.id != op.idB) {
                return "compared other elements than those in place";
            }
            const bool outcome = op.orEqual ? a.value <= b.value : a.value < b.value;
            return outcome == op.outcome ? "" : "a comparison with the wrong outcome";
        }
        if (op.kind == Operation::Kind::Exchange) {
            std::swap(at(t, op, op.a), at(t, op, op.b));
            return "";
        }
        std::vector<Element> moved;
        for (std::size_t k = 0; k < op.count; ++k) {
            moved.push_back(at(t, op, {op.a.in, op.a.index + k}));
        }
        if (moved.front().value != op.valueA || moved.front().id != op.idA) {
            return "moved another element than the one in place";
        }
        for (std::size_t k = 0; k < op.count; ++k) {
            at(t, op, {op.b.in, op.b.index + k}) = moved[k];
        }
        return "";
    }

    Array values() const {
        Array v;
        std::transform(array_.begin(), array_.end(), std::back_inserter(v),
                       [](const Element& e) { return e.value; });
        return v;
    }
    std::vector<std::size_t> ids() const {
        std::vector<std::size_t> v;
        std::transform(array_.begin(), array_.end(), std::back_inserter(v),
                       [](const Element& e) { return e.id; });
        return v;
    }
    const std::vector<Element>& array() const {
        return array_;
    }
    const std::vector<Element>& block(Place::In in) const {
        return in == Place::In::Left ? left_ : right_;
    }
    const Element& key() const {
        return key_;
    }

  private:
    Element& at(const trace::Trace& t, const Operation& op, const Place& p) {
        switch (p.in) {
        case Place::In::Array:
            return array_.at(p.index);
        case Place::In::Left:
            return left_.at(p.index);
        case Place::In::Right:
            return right_.at(p.index);
        case Place::In::Key:
            return key_;
        case Place::In::Pivot:
            break;
        }
        // Lomuto's pivot stays at its range's last index until the last exchange.
        return array_.at(t.calls[op.call].numbers[1] - 1);
    }

    std::vector<Element> array_, left_, right_;
    Element key_{0, trace::none};
    const trace::Call* fusion_ = nullptr;
};

// Replays every operation of a trace and checks each row: values and identities.
void expectReplayGivesEveryRow(const trace::Trace& t, const Array& input) {
    Replay replay(input);
    std::size_t done = 0;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const Row& row = t.rows[r];
        ASSERT_EQ(row.firstOp, done) << "row " << r << ": operations left out or counted twice";
        for (; done < row.endOp; ++done) {
            const std::string wrong = replay.apply(t, t.operations[done]);
            ASSERT_EQ(wrong, "") << "operation " << done << ": "
                                 << trace::operationWords(t.operations[done]);
        }
        ASSERT_EQ(replay.values(), row.values) << "row " << r;
        ASSERT_EQ(replay.ids(), row.ids) << "row " << r;
    }
    EXPECT_EQ(done, t.operations.size());
}

class OperationsOf : public VariantTest {};
INSTANTIATE_TEST_SUITE_P(Variants, OperationsOf, eachVariant(), variantName);

TEST_P(OperationsOf, ReplayedOnTheInputGiveEveryRowAndTheSortedArray) {
    const Sort sort        = GetParam().sort();
    const trace::Code code = GetParam().code;
    for (std::size_t n = 1; n <= 64; ++n) {
        const Array input = makeShape(Shape::Random, n, n);
        SCOPED_TRACE(testing::Message() << "random n=" << n);
        expectReplayGivesEveryRow(trace::traceOf(sort, input, code), input);
    }
    for (const Shape shape :
         {Shape::FewDistinct, Shape::Descending, Shape::Equal, Shape::Extremes}) {
        const Array input = makeShape(shape, 256, 3);
        SCOPED_TRACE(shapeName(shape));
        expectReplayGivesEveryRow(trace::traceOf(sort, input, code), input);
    }
}

// The rows are the code's: the sorted row is what its public routine makes.
TEST_P(OperationsOf, EndWithWhatThePublicRoutineMakes) {
    for (const Shape shape : allShapes) {
        const Array input = makeShape(shape, 200, 11);
        Array expected    = input;
        GetParam().run(expected.data(), expected.size());
        EXPECT_EQ(trace::traceOf(GetParam().sort(), input, GetParam().code).rows.back().values,
                  expected)
            << shapeName(shape);
    }
}

// Equal elements: the insertion sort keeps them in input order, which the identities show.
TEST(Operations, IdentitiesShowTheInsertionSortIsStable) {
    const Array input = makeShape(Shape::FewDistinct, 64, 5);
    const auto t      = trace::traceOf(Sort::Insertion, input);
    const Row& sorted = t.rows.back();
    for (std::size_t k = 1; k < sorted.values.size(); ++k) {
        if (sorted.values[k - 1] == sorted.values[k]) {
            EXPECT_LT(sorted.ids[k - 1], sorted.ids[k]) << "index " << k;
        }
    }
}

// ---------------------------------------------------------------- counts

std::size_t inversions(const Array& A) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < A.size(); ++i) {
        for (std::size_t j = i + 1; j < A.size(); ++j) {
            count += A[i] > A[j] ? 1 : 0;
        }
    }
    return count;
}

bool movesWithinTheArray(const Operation& op) {
    return (op.kind == Operation::Kind::Move || op.kind == Operation::Kind::Run) &&
           op.a.in == Place::In::Array && op.b.in == Place::In::Array;
}

// Shifts are the inversions; the comparisons are inversions + 2(n - 1) - F - (the sum of
// the indexes of the F passes whose key is a new strict minimum, which compare once and
// shift the whole prefix as one run).
TEST(Counts, OfTheInsertionSortFollowFromTheInversions) {
    for (const Shape shape : allShapes) {
        for (const std::size_t n : {1, 2, 3, 17, 100}) {
            const Array input  = makeShape(shape, n, n + 1);
            const auto t       = trace::traceOf(Sort::Insertion, input);
            std::size_t shifts = 0;
            for (const Operation& op : t.operations) {
                shifts += movesWithinTheArray(op) ? op.count : 0;
            }
            std::size_t minima = 0, minimaIndexes = 0;
            for (std::size_t i = 1; i < n; ++i) {
                if (input[i] <
                    *std::min_element(input.begin(), input.begin() + static_cast<long>(i))) {
                    ++minima;
                    minimaIndexes += i;
                }
            }
            const std::size_t inv = inversions(input);
            SCOPED_TRACE(testing::Message() << shapeName(shape) << " n=" << n);
            EXPECT_EQ(shifts, inv);
            EXPECT_EQ(t.counts.comparisons, inv + 2 * (n > 0 ? n - 1 : 0) - minima - minimaIndexes);
            // The key is lifted and set down once a pass.
            EXPECT_EQ(t.counts.moves, inv + 2 * (n > 0 ? n - 1 : 0));
        }
    }
}

// How many of a step's operations are of the kind.
std::size_t ofKind(const trace::Trace& t, const Row& row, Operation::Kind kind) {
    return static_cast<std::size_t>(
        std::count_if(t.operations.begin() + static_cast<long>(row.firstOp),
                      t.operations.begin() + static_cast<long>(row.endOp),
                      [&](const Operation& op) { return op.kind == kind; }));
}

// Each partition of m elements compares m - 1 times and exchanges once per element <=
// pivot, and once more for the pivot, which lands at the index partition returns.
TEST(Counts, OfEachPartitionFollowFromItsRange) {
    for (const Shape shape : allShapes) {
        const Array input = makeShape(shape, 100, 2);
        const auto t      = trace::traceOf(Sort::Rapide, input);
        for (std::size_t r = 1; r + 1 < t.rows.size(); ++r) {
            const Row& row          = t.rows[r];
            const Array& before     = t.rows[r - 1].values;
            const std::size_t first = row.numbers[0], size = row.numbers[1], p = row.numbers[2];
            const long pivot       = before[size - 1];
            const auto atMostPivot = static_cast<std::size_t>(std::count_if(
                before.begin() + static_cast<long>(first),
                before.begin() + static_cast<long>(size - 1), [&](long x) { return x <= pivot; }));
            SCOPED_TRACE(testing::Message() << shapeName(shape) << " row " << r);
            EXPECT_EQ(ofKind(t, row, Operation::Kind::Compare), size - first - 1);
            EXPECT_EQ(ofKind(t, row, Operation::Kind::Exchange), atMostPivot + 1);
            const Operation& last = t.operations[row.endOp - 1];
            ASSERT_EQ(last.kind, Operation::Kind::Exchange);
            EXPECT_EQ(last.a, (Place{Place::In::Array, p}));
            EXPECT_EQ(last.b, (Place{Place::In::Array, size - 1}));
        }
    }
}

// Each merge of n1 and n2 elements compares the runs' last elements once, then once per
// element taken until one run is used up: n1 + n2 - rest times, where rest is what is
// left of the other run. The left run is used up first when its last element is less
// than the right one's; equal heads take the right run's first.
TEST(Counts, OfEachMergeFollowFromItsTwoRuns) {
    for (const Shape shape : allShapes) {
        const Array input = makeShape(shape, 100, 4);
        const auto t      = trace::traceOf(Sort::Fusion, input);
        for (std::size_t r = 1; r + 1 < t.rows.size(); ++r) {
            const Row& row      = t.rows[r];
            const Array& before = t.rows[r - 1].values;
            const auto at = [&](std::size_t k) { return before.begin() + static_cast<long>(k); };
            const Array left(at(row.numbers[0]), at(row.numbers[1]));
            const Array right(at(row.numbers[1]), at(row.numbers[2]));
            const bool leftFirst = left.back() < right.back();
            const auto rest      = static_cast<std::size_t>(
                leftFirst ? std::count_if(right.begin(), right.end(),
                                               [&](long y) { return y > left.back(); })
                               : std::count_if(left.begin(), left.end(),
                                               [&](long x) { return x >= right.back(); }));
            EXPECT_EQ(ofKind(t, row, Operation::Kind::Compare),
                      1 + left.size() + right.size() - rest)
                << shapeName(shape) << " row " << r;
        }
    }
}

TEST(Counts, OfTheQuickSortOfEqualValuesAreQuadratic) {
    for (const std::size_t n : {1, 2, 10, 300}) {
        const trace::Counts c = trace::countsOf(Sort::Rapide, Array(n, 7));
        EXPECT_EQ(c.comparisons, n * (n - 1) / 2) << n;
        EXPECT_EQ(c.calls[static_cast<std::size_t>(Routine::partition)], n - 1) << n;
    }
}

class CountsOf : public VariantTest {};
INSTANTIATE_TEST_SUITE_P(Variants, CountsOf, eachVariant(), variantName);

// The counting run keeps nothing, and must count just what the full trace holds.
TEST_P(CountsOf, AreTheSameWithoutTheTraceAndAddUpItsOperations) {
    const Sort sort        = GetParam().sort();
    const trace::Code code = GetParam().code;
    for (const Shape shape : allShapes) {
        const Array input    = makeShape(shape, 150, 9);
        const auto t         = trace::traceOf(sort, input, code);
        std::size_t compares = 0, moves = 0;
        for (const Operation& op : t.operations) {
            compares += op.kind == Operation::Kind::Compare ? 1 : 0;
            moves += op.kind == Operation::Kind::Exchange  ? 2
                     : op.kind == Operation::Kind::Compare ? 0
                                                           : op.count;
        }
        SCOPED_TRACE(shapeName(shape));
        EXPECT_EQ(t.counts.comparisons, compares);
        EXPECT_EQ(t.counts.moves, moves);
        EXPECT_EQ(trace::countsOf(sort, input, code), t.counts);
    }
}

// How many partitions the quick sort makes of A[first .. size-1]: one, then those of the
// two parts it leaves, in either order since they are apart. Lomuto's partition as it is
// taught (support/reference.hpp) arranges each range as the library's does, so the
// parts are the library's.
std::size_t partitionsOf(Array& A, std::size_t first, std::size_t size) {
    if (size - first < 2) {
        return 0;
    }
    const std::size_t p = textbookPartition(A, first, size);
    return 1 + partitionsOf(A, first, p) + partitionsOf(A, p + 1, size);
}

// The calls of each routine, from the input alone.
//   insertion  triInsertion once;
//   rapide     each partition is followed by one nested sousTriRapide, on its smaller
//              part (empty or not), while the calling loop takes up the larger: one
//              sousTriRapide more than the partitions;
//   fusion     every range of two elements or more is split in two, so the n >= 1
//              values make 2n - 1 sousTriFusion calls, n - 1 of them on two elements or
//              more, each with one merge that fills its two blocks by copySousTable.
using Calls = std::array<std::size_t, trace::routineCount>;
Calls callsOfInsertion(const Array&) {
    Calls calls{};
    calls[static_cast<std::size_t>(Routine::triInsertion)] = 1;
    return calls;
}
Calls callsOfRapide(const Array& input) {
    Array A                      = input;
    const std::size_t partitions = partitionsOf(A, 0, input.size());
    Calls calls{};
    calls[static_cast<std::size_t>(Routine::triRapide)]     = 1;
    calls[static_cast<std::size_t>(Routine::sousTriRapide)] = 1 + partitions;
    calls[static_cast<std::size_t>(Routine::partition)]     = partitions;
    return calls;
}
Calls callsOfFusion(const Array& input) {
    const std::size_t n = input.size();
    Calls calls{};
    calls[static_cast<std::size_t>(Routine::triFusion)]     = 1;
    calls[static_cast<std::size_t>(Routine::sousTriFusion)] = 2 * n - 1;
    calls[static_cast<std::size_t>(Routine::fusion)]        = n - 1;
    calls[static_cast<std::size_t>(Routine::copySousTable)] = 2 * (n - 1);
    return calls;
}

// Each sort's calls and extra memory from the input alone, by the sort's name; a sort of
// the table that has none here fails the test below.
struct WorkedOut {
    Calls (*calls)(const Array&);
    bool blocks; // its merges hold the whole array at the top one
};
const std::map<std::string_view, WorkedOut> workedOut = {
    {"insertion", {callsOfInsertion, false}},
    {"rapide", {callsOfRapide, false}},
    {"fusion", {callsOfFusion, true}},
};

// The extra memory is the most elements that the merges' blocks hold at once. A merge's two
// blocks live while it runs, and no merge runs inside another: the largest merge, that of
// the whole array, holds all n. The other sorts have no blocks. (The taught code's calls
// are held to its textbook model in test_taught.cpp.)
class LibraryCountsOf : public SortTest {};
INSTANTIATE_TEST_SUITE_P(Sorts, LibraryCountsOf, eachSort(), sortName);

TEST_P(LibraryCountsOf, CallsAndExtraMemoryAreThoseWorkedOutFromTheInput) {
    const Sort sort = GetParam().sort;
    const auto it   = workedOut.find(GetParam().name);
    ASSERT_NE(it, workedOut.end()) << "no calls worked out for " << GetParam().name;
    for (const Shape shape : allShapes) {
        for (const std::size_t n : {1, 2, 3, 4, 5, 8, 17, 100, 257}) {
            const Array input       = makeShape(shape, n, n + 5);
            const auto calls        = it->second.calls(input);
            const std::size_t extra = it->second.blocks && n >= 2 ? n : 0;
            // What --counts prints, and the counts of the full trace.
            for (const trace::Counts& c :
                 {trace::countsOf(sort, input), trace::traceOf(sort, input).counts}) {
                SCOPED_TRACE(testing::Message() << shapeName(shape) << " n=" << n);
                for (std::size_t r = 0; r < trace::routineCount; ++r) {
                    EXPECT_EQ(c.calls[r], calls[r]) << trace::routineName(static_cast<Routine>(r));
                }
                EXPECT_EQ(c.extra, extra);
            }
        }
    }
}

// The merge sort's nesting is about log2 n and its blocks hold n elements at the top merge;
// the quick sort's nesting stays within log2 n levels of sousTriRapide even on ascending input.
TEST(Counts, NestingAndExtraMemoryAreThoseOfTheRecursion) {
    const trace::Counts merge = trace::countsOf(Sort::Fusion, makeShape(Shape::Random, 1024, 1));
    EXPECT_EQ(merge.extra, 1024U);
    // triFusion, ten levels of sousTriFusion down to two elements, fusion, copySousTable.
    EXPECT_EQ(merge.deepest, 1 + 10 + 1 + 1);
    // On ascending input every partition leaves the right part empty, and the nested call
    // gets that empty part: triRapide, sousTriRapide, then partition or the nested call.
    const trace::Counts ascending =
        trace::countsOf(Sort::Rapide, makeShape(Shape::Ascending, 1024, 1));
    EXPECT_EQ(ascending.extra, 0U);
    EXPECT_EQ(ascending.deepest, 3U);
    const trace::Counts random = trace::countsOf(Sort::Rapide, makeShape(Shape::Random, 1024, 1));
    EXPECT_LE(random.deepest, 1 + 1 + 10 + 1); // at most log2 n nested sousTriRapide
}

// ---------------------------------------------------------------- lines

// A probe call as it is written on a line of src/tris.cpp: its name, its arguments, and
// the name its result is given, if any ("cle" for "const long cle = probe.lift(A[i]);").
struct Written {
    std::string name;
    std::vector<std::string> args;
    std::string result;
};

// The probe call on the line, its arguments split at the commas outside brackets.
std::optional<Written> probeCallOn(const std::string& line) {
    static const std::regex start(R"((?:(\w+) = )?probe\.(\w+)\()");
    std::smatch m;
    if (!std::regex_search(line, m, start)) {
        return std::nullopt;
    }
    Written w{m.str(2), {""}, m.str(1)};
    int open = 1;
    for (auto c = m.suffix().first; c != line.end(); ++c) {
        open += *c == '(' || *c == '[' ? 1 : *c == ')' || *c == ']' ? -1 : 0;
        if (open == 0) {
            break;
        }
        if (open == 1 && *c == ',') {
            w.args.emplace_back();
        } else if (!(w.args.back().empty() && *c == ' ')) {
            w.args.back() += *c;
        }
    }
    return w;
}

// What a name of tris.cpp points into, as its declarations say: the array parameters A and
// mainT, partition's pointers i, j and last, and fusion's out point into the array;
// copySousTable's underT is either block, fusion's g and gEnd the left block, d and dEnd
// the right one; cle is the key and pivot the pivot. Only an array parameter's index is
// an index into its place: A[j - 1], A + i, and A alone for A[0].
struct Points {
    std::vector<Place::In> into;
    bool isArrayParameter = false;
};
const std::map<std::string, Points, std::less<>> pointsInto = {
    {"A", {{Place::In::Array}, true}},
    {"mainT", {{Place::In::Array}, true}},
    {"underT", {{Place::In::Left, Place::In::Right}, true}},
    {"i", {{Place::In::Array}}},
    {"j", {{Place::In::Array}}},
    {"last", {{Place::In::Array}}},
    {"out", {{Place::In::Array}}},
    {"g", {{Place::In::Left}}},
    {"gEnd", {{Place::In::Left}}},
    {"d", {{Place::In::Right}}},
    {"dEnd", {{Place::In::Right}}},
    {"cle", {{Place::In::Key}}},
    {"pivot", {{Place::In::Pivot}}},
};

// A place as an expression of tris.cpp names it: where it may be, and its index when
// written as a constant ("A[0]") or as a variable plus a constant ("A[j - 1]": j, -1).
struct Named {
    std::vector<Place::In> in; // empty: the expression names no place that the test knows
    bool indexKnown = false;
    std::string variable; // empty for a constant index
    long offset = 0;
};

Named named(const std::string& expression) {
    static const std::regex choice(R"(\w+ \? (.+) : (.+))");
    static const std::regex place(R"(\*?(\w+)(?:\+\+)?(?:\[(.+)\]| \+ (.+))?)");
    static const std::regex index(R"((\d+)|(\w+)(?: ([+-]) (\d+))?)");
    std::smatch m;
    if (std::regex_match(expression, m, choice)) { // either place, at an index not told
        Named either       = named(m.str(1));
        const Named second = named(m.str(2));
        either.in.insert(either.in.end(), second.in.begin(), second.in.end());
        either.indexKnown = false;
        return either;
    }
    if (!std::regex_match(expression, m, place) || !pointsInto.contains(m.str(1))) {
        return {};
    }
    const Points& points = pointsInto.find(m.str(1))->second;
    Named n;
    n.in = points.into;
    if (!points.isArrayParameter) {
        return n;
    }
    const std::string at = m.str(2) + m.str(3);
    std::smatch k;
    if (at.empty()) {
        n.indexKnown = true; // the array parameter itself: its first element
    } else if (std::regex_match(at, k, index)) {
        n.indexKnown = true;
        n.variable   = k.str(2);
        n.offset     = k[1].matched   ? std::stol(k.str(1))
                       : k[4].matched ? (k.str(3) == "-" ? -1 : 1) * std::stol(k.str(4))
                                      : 0;
    }
    return n;
}

// An assignment's target and source: "A[j] = A[j - 1]".
std::pair<std::string, std::string> assignment(const std::string& expression) {
    const std::size_t at = expression.find(" = ");
    return at == std::string::npos ? std::pair<std::string, std::string>{}
                                   : std::pair{expression.substr(0, at), expression.substr(at + 3)};
}

using Places = std::pair<Named, Named>; // an operation's a and b

// The places that the probe call names as the operation's a and b when the call is that
// operation itself, or nothing: a comparison written as its first argument, of the two
// places it then names; a move written as an assignment from the place it then names,
// or a lift into the key; an exchange of its two places; a run from its first argument
// to its destination. Inside copySousTable each element's move is a step of the block's
// one run.
std::optional<Places> placesOf(const Operation& op, const Written& w, Routine routine) {
    const auto argument         = [&](std::size_t k) { return k < w.args.size() ? w.args[k] : ""; };
    const auto [target, source] = assignment(argument(0));
    const bool moveWritten      = w.name == "move" && !target.empty() && source == argument(1);
    switch (op.kind) {
    case Operation::Kind::Compare:
        if (w.name == (op.orEqual ? "lessOrEqual" : "less") &&
            argument(0).find(op.orEqual ? " <= " : " < ") != std::string::npos) {
            return Places{named(argument(1)), named(argument(2))};
        }
        break;
    case Operation::Kind::Move:
        if (w.name == "lift") {
            return Places{named(argument(0)), named(w.result)};
        }
        if (moveWritten && routine != Routine::copySousTable) {
            return Places{named(source), named(target)};
        }
        break;
    case Operation::Kind::Exchange:
        if (w.name == "swap") {
            return Places{named(argument(0)), named(argument(1))};
        }
        if (w.name == "exchangeIf" && !assignment(argument(2)).first.empty()) {
            return Places{named(argument(1)), named(assignment(argument(2)).first)};
        }
        break;
    case Operation::Kind::Run:
        if (w.name == "copy" || w.name == "move_backward") {
            Named to = named(argument(2));
            // move_backward names the end of the destination, not where the run lands.
            to.indexKnown = to.indexKnown && w.name == "copy";
            return Places{named(argument(0)), to};
        }
        if (moveWritten && routine == Routine::copySousTable) {
            return Places{named(source), named(target)};
        }
        break;
    }
    return std::nullopt;
}

// Whether the place can be the named one; and, when both are named by the same variable,
// whether the two places lie as far apart as the offsets say.
bool isNamed(const Place& p, const Named& n) {
    return std::find(n.in.begin(), n.in.end(), p.in) != n.in.end() &&
           (!n.indexKnown || !n.variable.empty() || static_cast<long>(p.index) == n.offset);
}
bool liesAsWritten(const Operation& op, const Named& a, const Named& b) {
    return !(a.indexKnown && b.indexKnown && !a.variable.empty() && a.variable == b.variable) ||
           static_cast<long>(op.a.index) - a.offset == static_cast<long>(op.b.index) - b.offset;
}

// Each operation's line of src/tris.cpp holds the probe call that reported it, and that
// call is the operation itself, read from the text: a comparison's line compares the
// places compared, a move's assigns the element's place to its destination, and where
// the line says where those are ("A[j] = A[j - 1]": one place apart; "A[0] = cle": at
// index 0), the operation's places are there. And every such probe call is heard.
TEST(Operations, EachIsReportedOnTheLineOfSourceThatMakesIt) {
    std::ifstream file(TRIS_SOURCE_PATH);
    ASSERT_TRUE(file) << TRIS_SOURCE_PATH;
    std::vector<std::string> lines = {""};
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    const std::regex call(R"(probe\.call\(Routine::(\w+),)");
    std::map<std::size_t, int> heard;
    // Every sort of the table, at once: each probe call is heard by one of them.
    for (const trace::SortInfo& info : trace::sorts) {
        SCOPED_TRACE(info.name);
        const auto t = trace::traceOf(info.sort, makeShape(Shape::Random, 40, 8));
        for (const trace::Call& c : t.calls) {
            const std::string& code = lines.at(static_cast<std::size_t>(c.line));
            std::smatch m;
            EXPECT_TRUE(std::regex_search(code, m, call) &&
                        m.str(1) == trace::routineName(c.routine))
                << trace::callWords(c) << ": " << code;
        }
        for (const Operation& op : t.operations) {
            const std::string& code        = lines.at(static_cast<std::size_t>(op.line));
            const std::optional<Written> w = probeCallOn(code);
            const auto places = w ? placesOf(op, *w, t.calls[op.call].routine) : std::nullopt;
            const std::string wrong =
                !places ? "no probe call here makes this operation"
                : !(isNamed(op.a, places->first) && isNamed(op.b, places->second))
                    ? "other places than those written here"
                : !liesAsWritten(op, places->first, places->second)
                    ? "places apart otherwise than written here"
                    : "";
            EXPECT_EQ(wrong, "") << trace::operationWords(op) << ": line " << op.line << ": "
                                 << code;
            ++heard[static_cast<std::size_t>(op.line)];
        }
    }
    const std::regex reports(
        R"(^\s*[^/#].*probe\.(less|lessOrEqual|lift|move|exchangeIf|swap|move_backward|copy)\()");
    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (std::regex_search(lines[n], reports)) {
            EXPECT_TRUE(heard.contains(n)) << "line " << n << " never heard: " << lines[n];
        }
    }
}

// ---------------------------------------------------------------- the routines' states

// A state as the tests write it out by hand: the cursors by name, the holes, the key,
// the blocks' filled cells, the zones: "i 2 j 3 | low [0,2) high [2,3) ...".
std::string stateWords(const trace::Trace& t, const trace::State& s) {
    if (s.holder == trace::noIndex) {
        return "-";
    }
    std::string w;
    const auto add   = [&w](const std::string& part) { w += (w.empty() ? "" : " ") + part; };
    const auto names = trace::cursorNames(t.calls[s.holder].routine);
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (s.cursors[k] != trace::noIndex) {
            add(std::string(names[k]) + " " + std::to_string(s.cursors[k]));
        }
    }
    if (s.holeFirst < s.holeEnd) {
        add("holes [" + std::to_string(s.holeFirst) + "," + std::to_string(s.holeEnd) + ")");
    }
    if (s.keyId != trace::noIndex) {
        add("key " + std::to_string(s.keyValue));
    }
    if (s.filled[0] + s.filled[1] != 0) {
        add("filled " + std::to_string(s.filled[0]) + " " + std::to_string(s.filled[1]));
    }
    for (std::size_t k = 0; k < s.zoneCount; ++k) {
        const trace::State::Zone z = s.zone(k);
        add((k == 0 ? "| " : "") + std::string(trace::zoneName(z.kind)) + " [" +
            std::to_string(z.from) + "," + std::to_string(z.to) + ")");
    }
    return w;
}

// The states of one step of the sample: as it begins, then once each operation is made.
std::vector<std::string> statesOfStep(Sort sort, std::size_t step) {
    const auto t   = trace::traceOf(sort, {std::begin(trace::sample), std::end(trace::sample)});
    const Row& row = t.rows.at(step);
    std::vector<std::string> states{stateWords(t, row.begin)};
    for (std::size_t o = row.firstOp; o < row.endOp; ++o) {
        states.push_back(stateWords(t, t.operations[o].state));
    }
    return states;
}

using States = std::vector<std::string>;

// 2 3 8 [4] 1 6 7 5: the key 4 is lifted, 8 moves up over its hole, the key lands at 2,
// and cle still holds it.
TEST(States, OfTheSamplesThirdInsertionPassAreWorkedOutByHand) {
    EXPECT_EQ(statesOfStep(Sort::Insertion, 3), (States{
                                                    "i 3",
                                                    "i 3 j 3 holes [3,4) key 4", // lifted
                                                    "i 3 j 3 holes [3,4) key 4", // 4 < 2: no
                                                    "i 3 j 3 holes [3,4) key 4", // 4 < 8: yes
                                                    "i 3 j 2 holes [2,3) key 4", // 8 moves up
                                                    "i 3 j 2 holes [2,3) key 4", // 4 < 3: no
                                                    "i 3 j 2 key 4",             // landed
                                                }));
    // [1] is less than A[0]: the prefix moves up in one run, the hole goes to 0.
    EXPECT_EQ(statesOfStep(Sort::Insertion, 4),
              (States{"i 4", "i 4 j 4 holes [4,5) key 1", "i 4 j 4 holes [4,5) key 1",
                      "i 4 j 0 holes [0,1) key 1", "i 4 j 0 key 1"}));
}

// partition(A, 0, 8) of 3 2 8 4 1 6 7 5 around the pivot 5.
TEST(States, OfTheSamplesFirstPartitionAreWorkedOutByHand) {
    EXPECT_EQ(statesOfStep(Sort::Rapide, 1),
              (States{
                  "i 0 j 0 | low [0,0) high [0,0) low [0,0) todo [0,7) pivot [7,8)",
                  "i 0 j 0 | low [0,0) high [0,0) low [0,1) todo [1,7) pivot [7,8)", // 3 <= 5
                  "i 1 j 1 | low [0,1) high [1,1) low [1,1) todo [1,7) pivot [7,8)", // A[0] A[0]
                  "i 1 j 1 | low [0,1) high [1,1) low [1,2) todo [2,7) pivot [7,8)", // 2 <= 5
                  "i 2 j 2 | low [0,2) high [2,2) low [2,2) todo [2,7) pivot [7,8)", // A[1] A[1]
                  "i 2 j 3 | low [0,2) high [2,3) low [3,3) todo [3,7) pivot [7,8)", // 8 > 5
                  "i 2 j 3 | low [0,2) high [2,3) low [3,4) todo [4,7) pivot [7,8)", // 4 <= 5
                  "i 3 j 4 | low [0,3) high [3,4) low [4,4) todo [4,7) pivot [7,8)", // A[2] A[3]
                  "i 3 j 4 | low [0,3) high [3,4) low [4,5) todo [5,7) pivot [7,8)", // 1 <= 5
                  "i 4 j 5 | low [0,4) high [4,5) low [5,5) todo [5,7) pivot [7,8)", // A[3] A[4]
                  "i 4 j 6 | low [0,4) high [4,6) low [6,6) todo [6,7) pivot [7,8)", // 6 > 5
                  "i 4 j 7 | low [0,4) high [4,7) low [7,7) todo [7,7) pivot [7,8)", // 7 > 5
                  "i 4 | low [0,4) pivot [4,5) high [5,8)", // the pivot to A[4]
              }));
}

TEST(States, OfTheSamplesMergesAreWorkedOutByHand) {
    // fusion(A, 0, 1, 2) of 3 2: the right run is used up first, the left's rest copied.
    EXPECT_EQ(statesOfStep(Sort::Fusion, 1),
              (States{
                  "g 0 d 0 out 0 | merged [0,0) copied [0,0) todo [0,2)",
                  "g 0 d 0 out 0 holes [0,1) filled 1 0 | merged [0,0) copied [0,1) todo [1,2)",
                  "g 0 d 0 out 0 holes [0,2) filled 1 1 | merged [0,0) copied [0,2) todo [2,2)",
                  "g 0 d 0 out 0 holes [0,2) filled 1 1 | merged [0,0) copied [0,2) todo [2,2)",
                  "g 0 d 0 out 0 holes [0,2) filled 1 1 | merged [0,0) copied [0,2) todo [2,2)",
                  "g 0 d 1 out 1 holes [1,2) filled 1 1 | merged [0,1) copied [1,2) todo [2,2)",
                  "g 1 d 1 out 2 filled 1 1 | merged [0,2) copied [2,2) todo [2,2)",
              }));
    // fusion(A, 4, 5, 6) of 1 6: the left run is used up first, and 6 is in place.
    EXPECT_EQ(statesOfStep(Sort::Fusion, 4),
              (States{
                  "g 0 d 0 out 4 | merged [4,4) copied [4,4) todo [4,6)",
                  "g 0 d 0 out 4 holes [4,5) filled 1 0 | merged [4,4) copied [4,5) todo [5,6)",
                  "g 0 d 0 out 4 holes [4,6) filled 1 1 | merged [4,4) copied [4,6) todo [6,6)",
                  "g 0 d 0 out 4 holes [4,6) filled 1 1 | merged [4,4) copied [4,6) todo [6,6)",
                  "g 0 d 0 out 4 holes [4,6) filled 1 1 | merged [4,4) copied [4,6) todo [6,6)",
                  "g 1 d 0 out 5 filled 1 1 | merged [4,6) copied [6,6) todo [6,6)",
              }));
}

// Each state agrees with the memory the operations leave (replayed from their meaning,
// not by the recorder), and names the places the routine's next operation uses.
std::string disagreement(const trace::Trace& t, const trace::State& s, const Replay& memory,
                         const Operation* next) {
    if (s.holder == trace::noIndex) {
        return "";
    }
    const trace::Call& c           = t.calls[s.holder];
    const trace::RoutineInfo& info = trace::infoOf(c.routine);
    const auto& A                  = memory.array();
    const auto nextIs = [&](Operation::Kind kind) { return next != nullptr && next->kind == kind; };
    // Every zone lies inside the call's range, one after the other.
    std::size_t at = info.first == trace::none ? 0 : c.numbers[info.first];
    for (std::size_t k = 0; k < s.zoneCount; ++k) {
        const trace::State::Zone z = s.zone(k);
        if (z.from != at || z.to < z.from) {
            return "zone " + std::to_string(k) + " does not follow the one before";
        }
        at = z.to;
    }
    if (s.zoneCount != 0 && at != c.numbers[info.end]) {
        return "the zones do not cover the call's range";
    }
    if (info.apart == trace::RoutineInfo::Apart::Key) {
        const std::size_t j = s.cursors[1];
        if (s.keyId != trace::noIndex &&
            (memory.key().id != s.keyId || memory.key().value != s.keyValue)) {
            return "the key is not the element lifted";
        }
        if (s.holeFirst < s.holeEnd && (s.holeEnd != s.holeFirst + 1 || s.holeFirst != j)) {
            return "the hole is not j alone";
        }
        if (s.keyId != trace::noIndex && s.holeFirst == s.holeEnd && A[j].id != s.keyId) {
            return "the key did not land at j";
        }
        if (nextIs(Operation::Kind::Compare) && s.holeFirst < s.holeEnd && next->b.index != 0 &&
            next->b.index + 1 != j) {
            return "the next comparison is not with A[0] nor A[j-1]";
        }
    } else if (info.apart == trace::RoutineInfo::Apart::Pivot) {
        const std::size_t last = c.numbers[info.end] - 1;
        // The pivot's identity: the element the call's comparisons name as the pivot.
        const long pivot = s.cursors[1] == trace::noIndex ? A[s.cursors[0]].value : A[last].value;
        for (std::size_t k = 0; k < s.zoneCount; ++k) {
            const trace::State::Zone z = s.zone(k);
            for (std::size_t x = z.from; x < z.to; ++x) {
                const bool low = A[x].value <= pivot;
                if ((z.kind == trace::ZoneKind::Low && !low) ||
                    (z.kind == trace::ZoneKind::High && low) ||
                    (z.kind == trace::ZoneKind::Pivot && A[x].value != pivot)) {
                    return "A[" + std::to_string(x) + "] is not in its zone";
                }
            }
        }
        if (nextIs(Operation::Kind::Compare) && next->a.index != s.cursors[1]) {
            return "the next comparison is not of A[j]";
        }
        if (nextIs(Operation::Kind::Exchange) &&
            (next->a.index != s.cursors[0] ||
             (next->b.index != last && next->b.index != s.cursors[1]))) {
            return "the next exchange is not of A[i] and A[j], nor of A[i] and the pivot";
        }
    } else {
        const std::size_t first = c.numbers[info.first], split = c.numbers[info.split];
        const std::size_t end = c.numbers[info.end];
        const auto& ag        = memory.block(Place::In::Left);
        const auto& ad        = memory.block(Place::In::Right);
        const std::size_t g = s.cursors[0], d = s.cursors[1], out = s.cursors[2];
        const bool filled = s.filled[0] == split - first && s.filled[1] == end - split;
        if (filled) {
            // Merged so far, the heads' rests and the elements in place outside the holes:
            // the blocks' elements, each once.
            std::vector<std::size_t> ids, range;
            for (const auto* block : {&ag, &ad}) {
                for (const Element& e : *block) {
                    range.push_back(e.id);
                }
            }
            for (std::size_t x = first; x < end; ++x) {
                if (!s.isHole(x)) {
                    ids.push_back(A[x].id);
                }
            }
            for (std::size_t x = g; x < ag.size(); ++x) {
                ids.push_back(ag[x].id);
            }
            for (std::size_t x = d; x < ad.size() && s.holeFirst < s.holeEnd; ++x) {
                ids.push_back(ad[x].id);
            }
            std::sort(ids.begin(), ids.end());
            std::sort(range.begin(), range.end());
            if (ids != range) {
                return "the holes are not the elements still to write";
            }
            if (s.holeFirst < s.holeEnd && s.holeFirst != out) {
                return "the holes do not begin at out";
            }
        } else if (s.holeFirst != first || s.holeEnd != first + s.filled[0] + s.filled[1]) {
            return "the holes are not the places copied";
        }
        for (std::size_t x = 0; x < s.filled[0] + s.filled[1]; ++x) {
            const auto& cell = x < s.filled[0] ? ag[x] : ad[x - s.filled[0]];
            if (cell.id != A[first + x].id && s.isHole(first + x)) {
                return "a hole's element is not its block's cell";
            }
        }
        if (next != nullptr && next->kind != Operation::Kind::Compare &&
            next->b.in == Place::In::Array &&
            (next->b.index != out || next->a.index != (next->a.in == Place::In::Left ? g : d))) {
            return "the next write is not of a head at out";
        }
    }
    return "";
}

// The memory that memoryAt makes again for a position is the one the replay reached:
// the array, and each block's cells written so far.
void expectMemoryAt(const trace::Trace& t, std::size_t o, const Replay& replay) {
    const auto row = std::find_if(t.rows.begin(), t.rows.end(), [o](const Row& r) {
        return r.kind == Row::Kind::Step && r.firstOp <= o && o < r.endOp;
    });
    ASSERT_NE(row, t.rows.end());
    const trace::Memory memory =
        trace::memoryAt(t, static_cast<std::size_t>(row - t.rows.begin()), o + 1 - row->firstOp);
    ASSERT_EQ(memory.A.values, replay.values()) << "operation " << o;
    ASSERT_EQ(memory.A.ids, replay.ids()) << "operation " << o;
    for (const auto& [in, cells] :
         {std::pair{Place::In::Left, &memory.ag}, std::pair{Place::In::Right, &memory.ad}}) {
        for (std::size_t k = 0; k < cells->ids.size(); ++k) {
            if (cells->ids[k] != trace::none) {
                ASSERT_EQ(cells->ids[k], replay.block(in).at(k).id) << "operation " << o;
                ASSERT_EQ(cells->values[k], replay.block(in).at(k).value) << "operation " << o;
            }
        }
    }
}

class StatesOf : public SortTest {};
INSTANTIATE_TEST_SUITE_P(Sorts, StatesOf, eachSort(), sortName);

TEST_P(StatesOf, AgreeWithTheMemoryTheOperationsLeaveOnRandomInputs) {
    for (std::size_t n = 1; n <= 48; ++n) {
        for (const Shape shape : {Shape::Random, Shape::FewDistinct, Shape::Descending}) {
            const Array input = makeShape(shape, n, n);
            const auto t      = trace::traceOf(GetParam().sort, input);
            Replay replay(input);
            for (std::size_t o = 0; o < t.operations.size(); ++o) {
                ASSERT_EQ(replay.apply(t, t.operations[o]), "");
                // The routine's next operation, if the same call makes it.
                const Operation* next =
                    o + 1 < t.operations.size() &&
                            t.operations[o + 1].state.holder == t.operations[o].state.holder
                        ? &t.operations[o + 1]
                        : nullptr;
                expectMemoryAt(t, o, replay);
                ASSERT_EQ(disagreement(t, t.operations[o].state, replay, next), "")
                    << shapeName(shape) << " n=" << n << ", operation " << o << ": "
                    << trace::operationWords(t.operations[o]) << "; "
                    << stateWords(t, t.operations[o].state);
            }
        }
    }
}

// The routines that hold a state name its cursors; the others, which no state names as
// its holder, have none to name.
TEST(States, NameCursorsForTheRoutinesThatHoldThemAlone) {
    std::vector<bool> holds(trace::routineCount, false);
    for (const trace::SortInfo& sort : trace::sorts) {
        const auto t =
            trace::traceOf(sort.sort, {std::begin(trace::sample), std::end(trace::sample)});
        for (const Operation& op : t.operations) {
            if (op.state.holder != trace::noIndex) {
                holds[static_cast<std::size_t>(t.calls[op.state.holder].routine)] = true;
            }
        }
    }
    for (const trace::RoutineInfo& r : trace::routines) {
        EXPECT_EQ(trace::cursorNames(r.routine).empty(),
                  !holds[static_cast<std::size_t>(r.routine)])
            << r.name;
    }
}

// ---------------------------------------------------------------- the forms

TEST(OperationsForm, ListsTheSamplesFirstPartitionUnderItsCalls) {
    const std::string ops = trace::operations(trace::traceOf(Sort::Rapide, {3, 1, 2}));
    const auto line       = [](const char* code) {
        std::ifstream file(TRIS_SOURCE_PATH);
        std::string text;
        for (int n = 1; std::getline(file, text); ++n) {
            if (text.find(code) != std::string::npos) {
                std::string number = std::to_string(n);
                return std::string(4 - number.size(), ' ') + number;
            }
        }
        return std::string("?");
    };
    EXPECT_EQ(ops, "Tri Rapide: every comparison and move, under the call that makes it, with\n"
                   "its line in src/tris.cpp.\n"
                   "line  operation\n" +
                       line("Routine::triRapide") + "  triRapide(A, 3)\n" +
                       line("Routine::sousTriRapide") + "    sousTriRapide(A, 0, 3)\n" +
                       line("Routine::partition") + "      partition(A, 0, 3) -> 1\n" +
                       line("probe.lessOrEqual(") + "        compare A[0]=3 <= pivot 2: no\n" +
                       line("probe.lessOrEqual(") + "        compare A[1]=1 <= pivot 2: yes\n" +
                       line("probe.exchangeIf(") + "        exchange A[0]=3 A[1]=1\n" +
                       line("probe.swap(") + "        exchange A[1]=3 A[2]=2\n" +
                       line("Routine::sousTriRapide") + "      sousTriRapide(A, 0, 1)\n");
}

} // namespace
