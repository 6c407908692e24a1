// test_trace.cpp - the traces' rows, their text, and tris_trace's command line.
#include "alloc_counter.hpp"
#include "each_sort.hpp"
#include "process.hpp"
#include "ranged.hpp"
#include "record.hpp"
#include "shapes.hpp"
#include "trace.hpp"

#include <tris/tris.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using trace::Row;
using trace::Sort;
using Array = std::vector<long>;

// Rows worked out by hand from the algorithms on the sample 3 2 8 4 1 6 7 5.
struct StepRow {
    std::string label;
    std::size_t first;
    std::size_t size;
    Array values;
};

struct SampleCase {
    const char* name;
    Sort sort;
    std::vector<StepRow> rows;
    trace::Code code = trace::Code::Library;
};

void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.name;
}

const Array sample = {3, 2, 8, 4, 1, 6, 7, 5};
const Array sorted = {1, 2, 3, 4, 5, 6, 7, 8};

const std::string notAnInteger = "not a base-10 integer (an optional sign, then digits only)\n";
const std::string empty        = "empty, where a base-10 integer was expected\n";
const std::string unknownSort  = "unknown sort (" + sortNames("or") + ")\n";
const std::string onlyCountsRead =
    "tris_trace: '-': standard input is read only by --counts (--counts SORT -)\n";

class SampleTrace : public testing::TestWithParam<SampleCase> {};

TEST_P(SampleTrace, HasTheRowsWorkedOutByHand) {
    const SampleCase& c = GetParam();
    const auto t        = trace::traceOf(c.sort, sample, c.code);
    ASSERT_EQ(t.rows.size(), c.rows.size() + 2);
    EXPECT_EQ(trace::label(c.sort, t.rows.front()), "input");
    EXPECT_EQ(t.rows.front().values, sample);
    EXPECT_EQ(trace::label(c.sort, t.rows.back()), "sorted");
    EXPECT_EQ(t.rows.back().values, sorted);
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        const Row& got      = t.rows[r + 1];
        const StepRow& want = c.rows[r];
        EXPECT_EQ(trace::label(c.sort, got), want.label) << "row " << r + 1;
        EXPECT_EQ(got.first, want.first) << "row " << r + 1;
        EXPECT_EQ(got.size, want.size) << "row " << r + 1;
        EXPECT_EQ(got.values, want.values) << "row " << r + 1;
    }
}

// Each sort's rows of the sample, worked out by hand.
const SampleCase sampleCases[] = {
    // Pass i leaves A[0 .. i] sorted; equal keys never pass each other.
    SampleCase{"Insertion",
               Sort::Insertion,
               {{"1 -> 0", 0, 2, {2, 3, 8, 4, 1, 6, 7, 5}},
                {"2 -> 2", 0, 3, {2, 3, 8, 4, 1, 6, 7, 5}},
                {"3 -> 2", 0, 4, {2, 3, 4, 8, 1, 6, 7, 5}},
                {"4 -> 0", 0, 5, {1, 2, 3, 4, 8, 6, 7, 5}},
                {"5 -> 4", 0, 6, {1, 2, 3, 4, 6, 8, 7, 5}},
                {"6 -> 5", 0, 7, {1, 2, 3, 4, 6, 7, 8, 5}},
                {"7 -> 4", 0, 8, {1, 2, 3, 4, 5, 6, 7, 8}}}},
    // Lomuto around the last element: 3, 2, 4 and 1 are exchanged in turn
    // to the front, then the pivot 5 to index 4. The smaller part is
    // sorted first, by a nested call (counted with the pivot's slot:
    // 4 elements against 3 + 1, so the right part), the larger then by
    // the loop; within 5 .. 7 and 0 .. 3 likewise.
    SampleCase{"Rapide",
               Sort::Rapide,
               {{"0 8 -> 4", 0, 8, {3, 2, 4, 1, 5, 6, 7, 8}},
                {"5 8 -> 7", 5, 8, {3, 2, 4, 1, 5, 6, 7, 8}},
                {"5 7 -> 6", 5, 7, {3, 2, 4, 1, 5, 6, 7, 8}},
                {"0 4 -> 0", 0, 4, {1, 2, 4, 3, 5, 6, 7, 8}},
                {"1 4 -> 2", 1, 4, {1, 2, 3, 4, 5, 6, 7, 8}}}},
    // Halves split at first + (size - first) / 2, merged bottom up.
    SampleCase{"Fusion",
               Sort::Fusion,
               {{"0 1 2", 0, 2, {2, 3, 8, 4, 1, 6, 7, 5}},
                {"2 3 4", 2, 4, {2, 3, 4, 8, 1, 6, 7, 5}},
                {"0 2 4", 0, 4, {2, 3, 4, 8, 1, 6, 7, 5}},
                {"4 5 6", 4, 6, {2, 3, 4, 8, 1, 6, 7, 5}},
                {"6 7 8", 6, 8, {2, 3, 4, 8, 1, 6, 5, 7}},
                {"4 6 8", 4, 8, {2, 3, 4, 8, 1, 5, 6, 7}},
                {"0 4 8", 0, 8, {1, 2, 3, 4, 5, 6, 7, 8}}}},
    // As taught, the insertion sort's passes end where the library's do.
    SampleCase{"TaughtInsertion",
               Sort::Insertion,
               {{"1 -> 0", 0, 2, {2, 3, 8, 4, 1, 6, 7, 5}},
                {"2 -> 2", 0, 3, {2, 3, 8, 4, 1, 6, 7, 5}},
                {"3 -> 2", 0, 4, {2, 3, 4, 8, 1, 6, 7, 5}},
                {"4 -> 0", 0, 5, {1, 2, 3, 4, 8, 6, 7, 5}},
                {"5 -> 4", 0, 6, {1, 2, 3, 4, 6, 8, 7, 5}},
                {"6 -> 5", 0, 7, {1, 2, 3, 4, 6, 7, 8, 5}},
                {"7 -> 4", 0, 8, {1, 2, 3, 4, 5, 6, 7, 8}}},
               trace::Code::Taught},
    // As taught, both parts by nested calls, the left one first: 0 .. 3 (pivot 1 to
    // index 0, then 1 .. 3), then 5 .. 7; empty and one-element parts make no step.
    SampleCase{"TaughtRapide",
               Sort::Rapide,
               {{"0 8 -> 4", 0, 8, {3, 2, 4, 1, 5, 6, 7, 8}},
                {"0 4 -> 0", 0, 4, {1, 2, 4, 3, 5, 6, 7, 8}},
                {"1 4 -> 2", 1, 4, {1, 2, 3, 4, 5, 6, 7, 8}},
                {"5 8 -> 7", 5, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
                {"5 7 -> 6", 5, 7, {1, 2, 3, 4, 5, 6, 7, 8}}},
               trace::Code::Taught},
    // As taught, the halves split at (first + size) / 2: the library's merges, in its order.
    SampleCase{"TaughtFusion",
               Sort::Fusion,
               {{"0 1 2", 0, 2, {2, 3, 8, 4, 1, 6, 7, 5}},
                {"2 3 4", 2, 4, {2, 3, 4, 8, 1, 6, 7, 5}},
                {"0 2 4", 0, 4, {2, 3, 4, 8, 1, 6, 7, 5}},
                {"4 5 6", 4, 6, {2, 3, 4, 8, 1, 6, 7, 5}},
                {"6 7 8", 6, 8, {2, 3, 4, 8, 1, 6, 5, 7}},
                {"4 6 8", 4, 8, {2, 3, 4, 8, 1, 5, 6, 7}},
                {"0 4 8", 0, 8, {1, 2, 3, 4, 5, 6, 7, 8}}},
               trace::Code::Taught}};

INSTANTIATE_TEST_SUITE_P(Sample, SampleTrace, testing::ValuesIn(sampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TraceOf : public VariantTest {};
INSTANTIATE_TEST_SUITE_P(Variants, TraceOf, eachVariant(), variantName);

TEST_P(TraceOf, HasItsRowsOfTheSampleWorkedOutByHand) {
    EXPECT_TRUE(std::ranges::any_of(sampleCases,
                                    [&](const SampleCase& c) {
                                        return c.sort == GetParam().sort() &&
                                               c.code == GetParam().code;
                                    }))
        << "no rows of the sample worked out for " << testing::PrintToString(GetParam())
        << " (sampleCases)";
}

// Whether a step leaves its row's range sorted: a pass, where its description says so; a
// call, unless its routine leaves the range partitioned.
bool leavesSorted(const trace::SortInfo& s) {
    if (s.stepIs == trace::SortInfo::Step::Pass) {
        return s.pass->sorted;
    }
    const auto* const g = std::ranges::find(ranged, s.step, &Ranged::routine);
    return g != std::end(ranged) && g->leaves != Ranged::Leaves::Partitioned;
}

// On random arrays of every length up to the limit: the trace starts from the input,
// ends with what the code's sort makes of it, and each step changes its own range only.
TEST_P(TraceOf, EndsWithTheSortsResultAndEachRowChangesOnlyItsRange) {
    const Sort sort = GetParam().sort();
    for (const Shape shape : {Shape::Random, Shape::FewDistinct, Shape::Descending}) {
        for (std::size_t n = 1; n <= trace::maxTextValues; ++n) {
            const Array input = makeShape(shape, n, n);
            Array expected    = input;
            GetParam().run(expected.data(), expected.size());
            const auto t = trace::traceOf(sort, input, GetParam().code);
            SCOPED_TRACE(testing::Message() << shapeName(shape) << " n=" << n);
            ASSERT_GE(t.rows.size(), 2U);
            EXPECT_EQ(t.rows.front().values, input);
            EXPECT_EQ(t.rows.back().values, expected);
            for (std::size_t r = 1; r + 1 < t.rows.size(); ++r) {
                const Row& before = t.rows[r - 1];
                const Row& row    = t.rows[r];
                ASSERT_LT(row.first + 1, row.size); // a step works on two elements or more
                ASSERT_LE(row.size, n);
                for (std::size_t k = 0; k < n; ++k) {
                    if (k < row.first || k >= row.size) {
                        EXPECT_EQ(row.values[k], before.values[k]) << "row " << r << " index " << k;
                    }
                }
                Array was(before.values.begin() + static_cast<long>(row.first),
                          before.values.begin() + static_cast<long>(row.size));
                Array is(row.values.begin() + static_cast<long>(row.first),
                         row.values.begin() + static_cast<long>(row.size));
                EXPECT_TRUE(std::is_permutation(was.begin(), was.end(), is.begin())) << "row " << r;
                // Every step leaves its range sorted, but where its description says
                // otherwise: a partition.
                if (leavesSorted(GetParam().info)) {
                    EXPECT_TRUE(std::is_sorted(is.begin(), is.end())) << "row " << r;
                }
            }
        }
    }
}

TEST(TraceCall, NamesEachStepAsTheCallItWasInTheLibrarysNamesAndWithoutWhatItGivesBack) {
    using Kind = Row::Kind;
    const struct {
        Sort sort;
        Row row;
        const char* call;
        const char* name;   // before the operation that decides the result
        const char* french; // the name in French
    } cases[] = {
        {Sort::Insertion,
         {.numbers = {3, 0}, .size = 4, .values = {1, 2, 3, 8, 6, 5}},
         "triInsertion(A, 6), pass 3: key landed at 0",
         "triInsertion(A, 6), pass 3",
         "triInsertion(A, 6), passe 3"},
        {Sort::Rapide,
         {.numbers = {0, 8, 4}, .size = 8},
         "partition(A, 0, 8) -> 4",
         "partition(A, 0, 8)",
         "partition(A, 0, 8)"},
        {Sort::Fusion,
         {.numbers = {0, 1, 2}, .size = 2},
         "fusion(A, 0, 1, 2)",
         "fusion(A, 0, 1, 2)",
         "fusion(A, 0, 1, 2)"},
        {Sort::Rapide, {.kind = Kind::Input, .size = 8}, "input", "input", "entrée"},
        {Sort::Fusion, {.kind = Kind::Sorted, .size = 8}, "sorted", "sorted", "trié"},
    };
    for (const trace::SortInfo& s : trace::sorts) {
        EXPECT_TRUE(std::ranges::any_of(
            cases, [&](const auto& c) { return c.sort == s.sort && c.row.kind == Kind::Step; }))
            << "no step of " << s.name << " named by hand (cases)";
    }
    const trace::Language fr = trace::Language::named("fr").value();
    for (const auto& c : cases) {
        EXPECT_EQ(trace::call(c.sort, c.row), c.call);
        EXPECT_EQ(trace::callName(c.sort, c.row), c.name);
        EXPECT_EQ(trace::callName(c.sort, c.row, fr), c.french);
    }
}

// A pass described whole: what its row covers, in its i and n, what each of its numbers
// is, and its call in words, read from the description alone. Besides the insertion
// sort's own, passes that no sort of the table makes: one with no key and i alone, over
// A[0 .. n-1-i], and one over A[i .. n-1].
TEST(TracePass, IsReadFromItsDescriptionAloneWhateverItsNumbersAndRange) {
    using Number                           = trace::Pass::Number;
    static constexpr Number alone[]        = {Number::I};
    static constexpr Number landed[]       = {Number::I, Number::Landed};
    static constexpr std::string_view i[]  = {"i"};
    static constexpr std::string_view ij[] = {"i", "j"};
    const struct {
        Routine step; // what its calls hold apart: triInsertion the key, triRapide nothing
        trace::Pass pass;
        std::span<const std::string_view> columns;
        std::vector<std::size_t> numbers; // of a pass of 6 values
        std::size_t first, end;           // what that pass covers
        std::vector<std::string_view> meanings;
        const char* call;
    } cases[] = {
        {Routine::triInsertion,
         *trace::infoOf(Sort::Insertion).pass,
         ij,
         {3, 0},
         0,
         4,
         {"last", "key"},
         "triInsertion(A, 6), pass 3: key landed at 0"},
        {Routine::triRapide,
         {.numbers = alone, .words = trace::Msg::passCall, .end = {.i = -1, .n = 1}},
         i,
         {2},
         0,
         4,
         {"pass"},
         "triRapide(A, 6), pass 2"},
        {Routine::triInsertion,
         {.numbers = landed,
          .words   = trace::Msg::insertionCall,
          .first   = {.i = 1},
          .end     = {.n = 1}},
         ij,
         {2, 5},
         2,
         6,
         {"first", "key"},
         "triInsertion(A, 6), pass 2: key landed at 5"},
    };
    for (const auto& c : cases) {
        trace::SortInfo s = trace::infoOf(Sort::Insertion);
        s.step            = c.step;
        s.pass            = c.pass;
        s.columns         = c.columns;
        s.lastIsResult    = c.pass.numbers.back() == Number::Landed;
        SCOPED_TRACE(c.call);
        const std::size_t pass = c.numbers.front();
        EXPECT_EQ(c.pass.first.at(pass, 6), c.first);
        EXPECT_EQ(c.pass.end.at(pass, 6), c.end);
        std::vector<std::string_view> meanings;
        for (std::size_t k = 0; k < s.columns.size(); ++k) {
            meanings.push_back(trace::columnMeaning(s, k));
        }
        EXPECT_EQ(meanings, c.meanings);
        const Row row{.numbers = c.numbers, .size = c.end, .values = Array(6)};
        EXPECT_EQ(trace::call(s, row), c.call);
    }
}

TEST(TraceText, AlignsTheRowsUnderTheIndexesAndShowsOnlyTheRangeOfAMerge) {
    EXPECT_EQ(trace::text(trace::traceOf(Sort::Fusion, {10, -3, 7})),
              "Tri Fusion: a row per fusion(A, first, middle, size), which merges\n"
              "A[first .. middle-1] and A[middle .. size-1]; size is the index just past the\n"
              "range, not a count. Only the range is shown.\n"
              "first middle size   0   1   2\n"
              "input              10  -3   7\n"
              "    1      2    3      -3   7\n"
              "    0      1    3  -3   7  10\n"
              "sorted             -3   7  10\n");
}

// A pass works on A[0 .. i], but the rest of the array is shown too: the keys to come.
TEST(TraceText, ShowsTheWholeArrayOnEveryInsertionRow) {
    EXPECT_EQ(trace::text(trace::traceOf(Sort::Insertion, {3, 1, 2, 4})),
              "Tri Insertion: a row per pass i, the array once triInsertion has sorted\n"
              "A[0 .. i]; the key A[i] has landed at index j.\n"
              "i -> j  0  1  2  3\n"
              "input   3  1  2  4\n"
              "1 -> 0  1  3  2  4\n"
              "2 -> 1  1  2  3  4\n"
              "3 -> 3  1  2  3  4\n"
              "sorted  1  2  3  4\n");
}

TEST(TraceData, HasALinePerElementOfEveryRowWithItsRangeFlag) {
    const std::string d = trace::data(trace::traceOf(Sort::Rapide, {2, 1}));
    EXPECT_EQ(d, "# Tri Rapide: row index value inrange\n"
                 "# row 0: input\n"
                 "0 0 2 1\n"
                 "0 1 1 1\n"
                 "\n"
                 "# row 1: 0 2 -> 0\n"
                 "1 0 1 1\n"
                 "1 1 2 1\n"
                 "\n"
                 "# row 2: sorted\n"
                 "2 0 1 1\n"
                 "2 1 2 1\n");
}

// The program as a user runs it.
process::Finished runTrace(std::vector<std::string> args,
                           process::Output output = process::Output::Pipe) {
    return process::run({TRIS_TRACE_PATH, std::move(args), process::Input::Empty, output, {}});
}

using process::exitStatus;

// trace::run with `text` as its standard input.
trace::Outcome runOnInput(const std::vector<std::string_view>& args, const std::string& text) {
    std::FILE* in = std::tmpfile();
    EXPECT_NE(in, nullptr);
    EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), in), text.size());
    std::rewind(in);
    trace::Outcome o = trace::run(args, in);
    std::fclose(in);
    return o;
}

TEST(TrisTrace, WritesTheSameTraceToAPipeAFileAndATerminal) {
    const std::string expected = trace::run({}).out;
    ASSERT_TRUE(expected.starts_with("Tri Insertion: "));
    EXPECT_NE(expected.find("\nTri Rapide: "), std::string::npos);
    EXPECT_NE(expected.find("\nTri Fusion: "), std::string::npos);
    EXPECT_NE(expected.find("\n    0    8 -> 4  3  2  4  1  5  6  7  8\n"
                            "    5    8 -> 7                 6  7  8\n"),
              std::string::npos);
    for (const auto output :
         {process::Output::Pipe, process::Output::File, process::Output::Terminal}) {
        const process::Finished f = runTrace({}, output);
        ASSERT_EQ(f.failure, "");
        EXPECT_EQ(f.out, expected);
        EXPECT_EQ(f.err, "");
        EXPECT_EQ(exitStatus(f), 0);
    }
}

TEST(TrisTrace, ReportsAFailedWriteWithExitStatusOne) {
    const process::Finished f = runTrace({}, process::Output::Full);
    ASSERT_EQ(f.failure, "");
    EXPECT_EQ(f.err, "tris_trace: cannot write the trace: No space left on device\n");
    EXPECT_EQ(exitStatus(f), 1);
}

// A reader that stops early, as `| head -1` does, ends the program by SIGPIPE, silently,
// with the shell's status 141: the convention of the programs of a pipeline. That is when
// the output is more than the pipe holds; the sample's traces, 1.5 kB written at once,
// are in the pipe before head can stop reading, and the program ends with status 0.
TEST(TrisTrace, DiesOfSigpipeWhenItsReaderStopsEarly) {
    struct sigaction was {};
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &was), 0);
    if (was.sa_handler == SIG_IGN) {
        GTEST_SKIP() << "SIGPIPE is ignored here, and so it would be in the program";
    }
    // Far more than a pipe holds (some 800 kB), so that it is written after head is gone.
    const process::Finished f = process::run(
        {.path = "/bin/sh",
         .args = {"-c", "{ \"$0\" --data fusion $(seq 256); echo $? >&2; } | head -n 1",
                  TRIS_TRACE_PATH}});
    ASSERT_EQ(f.failure, "");
    EXPECT_EQ(f.out, "# Tri Fusion: row index value inrange\n");
    EXPECT_EQ(f.err, "141\n");

    const process::Finished sample =
        process::run({.path = "/bin/sh",
                      .args = {"-c", "{ \"$0\"; echo $? >&2; } | head -n 1", TRIS_TRACE_PATH}});
    ASSERT_EQ(sample.failure, "");
    const std::string whole = trace::run({}).out;
    EXPECT_EQ(sample.out, whole.substr(0, whole.find('\n') + 1));
    EXPECT_EQ(sample.err, "0\n");
}

TEST(TrisTrace, TracesTheValuesGivenAfterTheSortsName) {
    const process::Finished f = runTrace({"rapide", "5", "-3", "+9", "0"});
    ASSERT_EQ(f.failure, "");
    EXPECT_EQ(f.out, trace::text(trace::traceOf(Sort::Rapide, {5, -3, 9, 0})));
    EXPECT_EQ(exitStatus(f), 0);
}

TEST(TrisTrace, WritesTheDataFormOfEachSortPartedByTwoBlankLines) {
    const process::Finished one = runTrace({"--data", "fusion", "3", "1", "2"});
    ASSERT_EQ(one.failure, "");
    EXPECT_EQ(one.out, trace::data(trace::traceOf(Sort::Fusion, {3, 1, 2})));
    EXPECT_EQ(exitStatus(one), 0);

    const process::Finished all = runTrace({"--data"});

    ASSERT_EQ(all.failure, "");
    std::string each;
    for (const trace::SortInfo& s : trace::sorts) {
        each += (each.empty() ? "" : "\n\n") + trace::data(trace::traceOf(s.sort, sample));
    }
    EXPECT_EQ(all.out, each);
    EXPECT_EQ(exitStatus(all), 0);
}

// One record per line, for each sort traced; as many values as the data form takes.
TEST(TrisTrace, WritesTheRecordOfEachSortOnALineOfItsOwn) {
    const process::Finished one = runTrace({"--json", "fusion", "3", "1", "2"});
    ASSERT_EQ(one.failure, "");
    EXPECT_EQ(one.out, trace::json(trace::traceOf(Sort::Fusion, {3, 1, 2})));
    EXPECT_EQ(exitStatus(one), 0);

    const process::Finished all = runTrace({"--json"});
    ASSERT_EQ(all.failure, "");
    std::string each;
    for (const trace::SortInfo& s : trace::sorts) {
        each += trace::json(trace::traceOf(s.sort, sample));
    }
    EXPECT_EQ(all.out, each);
    EXPECT_EQ(exitStatus(all), 0);

    std::vector<std::string> args = {"--json", "rapide"};
    args.resize(2 + trace::maxDataValues, "-9223372036854775808");
    const process::Finished most = runTrace(args);
    ASSERT_EQ(most.failure, "");
    EXPECT_EQ(most.out,
              trace::json(trace::traceOf(Sort::Rapide, Array(trace::maxDataValues, LONG_MIN))));
    args.emplace_back("1");
    const process::Finished over = runTrace(args);
    EXPECT_EQ(over.out, "");
    EXPECT_EQ(over.err, "tris_trace: '1': " + trace::tooManyValues(trace::maxDataValues) + "\n");
    EXPECT_EQ(exitStatus(over), 2);
}

// Each form takes as many values as its limit, and the limits of long.
TEST(TrisTrace, TakesTheLimitsOfLongAndAsManyValuesAsEachFormsLimit) {
    for (const bool asData : {false, true}) {
        const std::size_t limit       = asData ? trace::maxDataValues : trace::maxTextValues;
        std::vector<std::string> args = {"insertion", "9223372036854775807",
                                         "-9223372036854775808"};
        args.resize(1 + limit, "0");
        if (asData) {
            args.insert(args.begin(), "--data");
        }
        const process::Finished f = runTrace(args);
        ASSERT_EQ(f.failure, "");
        Array values = {9223372036854775807L, -9223372036854775807L - 1};
        values.resize(limit, 0);
        const auto t = trace::traceOf(Sort::Insertion, values);
        EXPECT_EQ(f.out, asData ? trace::data(t) : trace::text(t)) << "data " << asData;
        EXPECT_EQ(exitStatus(f), 0);
    }
}

class TrisTraceOf : public SortTest {};
INSTANTIATE_TEST_SUITE_P(Sorts, TrisTraceOf, eachSort(), sortName);

TEST_P(TrisTraceOf, ListsTheOperationsAndTheCountsOfTheSort) {
    const Sort sort = GetParam().sort;
    const std::string name(GetParam().name);
    const process::Finished ops = runTrace({"--ops", name, "4", "-1", "3"});
    ASSERT_EQ(ops.failure, "");
    EXPECT_EQ(ops.out, trace::operations(trace::traceOf(sort, {4, -1, 3})));
    EXPECT_EQ(exitStatus(ops), 0);

    const process::Finished counts = runTrace({"--counts", name});
    ASSERT_EQ(counts.failure, "");
    EXPECT_EQ(counts.out, trace::countsText(sort, 8, trace::countsOf(sort, sample)));
    EXPECT_EQ(exitStatus(counts), 0);
}

TEST(TrisTrace, CountsEachSortWhenNoneIsNamed) {
    const process::Finished all = runTrace({"--counts"});
    ASSERT_EQ(all.failure, "");
    EXPECT_TRUE(all.out.starts_with("Tri Insertion: what triInsertion did on 8 values\n"
                                    "comparisons      18\n"))
        << all.out;
    EXPECT_NE(all.out.find("\n\nTri Rapide: what triRapide did on 8 values\n"), std::string::npos);
    EXPECT_NE(all.out.find("\n\nTri Fusion: what triFusion did on 8 values\n"), std::string::npos);
}

// A "-" for standard input in a form other than the counts is told where it belongs, in
// each language.
TEST(TrisTrace, SaysThatOnlyTheCountsReadStandardInput) {
    const trace::Outcome fr =
        trace::run({"--worksheet", "rapide", "-"}, nullptr, trace::Language::named("fr").value());
    EXPECT_EQ(
        fr.err,
        "tris_trace : '-'\u00a0: l'entrée standard n'est lue que par --counts (--counts TRI -)\n");
    EXPECT_EQ(fr.status, 2);
}

// Only the merge sort takes blocks: the other two say what they hold instead.
TEST(TraceCounts, SaysTheExtraMemoryOfEachSort) {
    const trace::Language fr = trace::Language::named("fr").value();
    const struct {
        Sort sort;
        Array values;
        const char* english;
        const char* french;
    } cases[] = {
        {Sort::Insertion, sample, "1 element at most, the key being inserted: no block",
         "1 élément au plus, la clé à insérer : aucun bloc"},
        {Sort::Insertion,
         {7},
         "0 elements at most, the key being inserted: no block",
         "0 élément au plus, la clé à insérer : aucun bloc"},
        {Sort::Rapide, sample, "none beyond the nesting of calls: no block",
         "rien d'autre que l'imbrication des appels : aucun bloc"},
        {Sort::Fusion, sample, "8 elements at most, held by a merge's two blocks",
         "8 éléments au plus, dans les deux blocs d'une fusion"},
    };
    for (const auto& c : cases) {
        const trace::Counts counts = trace::countsOf(c.sort, c.values);
        const std::string en       = trace::countsText(c.sort, c.values.size(), counts);
        const std::string in_fr    = trace::countsText(c.sort, c.values.size(), counts, fr);
        EXPECT_TRUE(en.ends_with("\nextra memory     " + std::string(c.english) + "\n")) << en;
        EXPECT_TRUE(in_fr.ends_with("\nmémoire auxiliaire    " + std::string(c.french) + "\n"))
            << in_fr;
    }
}

// Counting keeps no trace: a million values from standard input, any number a line. The
// sanitizers and gcov make a run many times slower, and there 50,000 values prove the
// same: a trace of them would keep a row of 50,000 values for each of tens of thousands
// of steps, tens of gigabytes.
#if defined(TRIS_INSTRUMENTED_BUILD)
constexpr std::size_t manyValues = 50'000;
#else
constexpr std::size_t manyValues = 1'000'000;
#endif

TEST(TrisTrace, CountsAMillionValuesReadFromStandardInput) {
    const struct {
        Sort sort;
        std::size_t n;
    } cases[] = {{Sort::Rapide, manyValues}, {Sort::Fusion, manyValues}, {Sort::Insertion, 3000}};
    for (const auto& c : cases) {
        const Array values = makeShape(Shape::Random, c.n, 17);
        std::string text;
        for (std::size_t k = 0; k < values.size(); ++k) {
            text += std::to_string(values[k]) + (k % 7 == 6 ? "\n" : k % 3 == 0 ? "\t" : "  ");
        }
        const std::string name(trace::infoOf(c.sort).name);
        const process::Finished f = process::run({.path  = TRIS_TRACE_PATH,
                                                  .args  = {"--counts", name, "-"},
                                                  .input = process::Input::Text,
                                                  .text  = text});
        ASSERT_EQ(f.failure, "");
        EXPECT_EQ(f.err, "");
        EXPECT_EQ(f.out, trace::countsText(c.sort, c.n, trace::countsOf(c.sort, values)));
        EXPECT_EQ(exitStatus(f), 0);
    }
}

// The values read are sorted where they lie: while the counts are made, the heap holds
// them once, the reading's last growth of their vector being the most it ever holds (the
// old block and the new, half as large again as the values).
TEST(TrisTrace, CountsTheValuesReadWithoutACopyOfThem) {
    // Few enough for the insertion sort, which is quadratic on them.
    const Array few = makeShape(Shape::Random, 4096, 3);
    for (const trace::SortInfo& info : trace::sorts) {
        const std::size_t one = few.size() * sizeof(long);
        Array values          = few;
        alloc::Watch watch;
        const trace::Counts counts = trace::countsOf(info.sort, std::move(values));
        // The merge sort's blocks hold one element for each of the values at most.
        EXPECT_LE(watch.report().peakBytes, (info.sort == Sort::Fusion ? one : 0) + one / 8)
            << info.name;
        EXPECT_EQ(trace::countsText(info.sort, few.size(), counts),
                  trace::countsText(info.sort, few.size(), trace::countsOf(info.sort, few)));
    }
    constexpr std::size_t n   = 1 << 16;
    constexpr std::size_t one = n * sizeof(long);
    const Array values        = makeShape(Shape::Random, n, 3);
    std::string text;
    for (const long v : values) {
        text += std::to_string(v) + "\n";
    }
    alloc::Watch watch;
    const trace::Outcome o = runOnInput({"--counts", "rapide", "-"}, text);
    EXPECT_EQ(o.out, trace::countsText(Sort::Rapide, n, trace::countsOf(Sort::Rapide, values)));
    EXPECT_LT(watch.report().peakBytes, one * 3 / 2 + one / 8);
}

TEST(TrisTrace, RefusesABadValueFromStandardInputNamingItsLine) {
    const process::Finished f = process::run({.path  = TRIS_TRACE_PATH,
                                              .args  = {"--counts", "fusion", "-"},
                                              .input = process::Input::Text,
                                              .text  = "3 1\n\n 2 x7 5\n"});
    ASSERT_EQ(f.failure, "");
    EXPECT_EQ(f.err, "tris_trace: line 3: 'x7': not a base-10 integer (an optional sign, then "
                     "digits only)\n");
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(exitStatus(f), 2);
}

// Values as the page takes them: blanks or a comma between two, in the arguments (the
// shell's blanks between them count as blanks) and on standard input alike.
TEST(TrisTrace, TakesBlanksAndCommasBetweenValuesAsThePageDoes) {
    const struct {
        std::vector<std::string_view> args;
        Array values;
    } cases[] = {
        {{"1,2,3"}, {1, 2, 3}},
        {{"1, 2 3"}, {1, 2, 3}},
        {{"1,", "2"}, {1, 2}},
        {{"1", ",2"}, {1, 2}},
        {{"1", ",", "2"}, {1, 2}},
        {{" 1\t", "\v2\f,\r3 "}, {1, 2, 3}},
        {{"-1,+2,007"}, {-1, 2, 7}},
        {{"1\u00a02\u3000"
          "3,\u20284\ufeff"},
         {1, 2, 3, 4}}, // blanks beyond ASCII, in UTF-8
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> args = {"--counts", "insertion"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const std::string expected = trace::countsText(Sort::Insertion, c.values.size(),
                                                       trace::countsOf(Sort::Insertion, c.values));
        const trace::Outcome o     = trace::run(args);
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(o.out, expected);
        std::string text;
        for (const std::string_view a : c.args) {
            text += std::string(a) + "\n";
        }
        const trace::Outcome fromInput = runOnInput({"--counts", "insertion", "-"}, text);
        EXPECT_EQ(fromInput.err, "") << text;
        EXPECT_EQ(fromInput.out, expected) << text;
    }
    // Bytes that start a wider blank without being one are part of the word.
    for (const std::string_view word : {"4\xc2", "\xe3\x80", "5\xe2\x80\x2f", "\xc2\xa1"}) {
        const std::string why = trace::refused(word, "not a base-10 integer (an optional sign, "
                                                     "then digits only)");
        EXPECT_EQ(trace::run({"rapide", word}).err, "tris_trace: " + why + "\n");
        EXPECT_EQ(runOnInput({"--counts", "rapide", "-"}, "1\u00a0" + std::string(word)).err,
                  "tris_trace: line 1: " + why + "\n");
    }
    const process::Finished f = runTrace({"rapide", "3,1, 2"});
    ASSERT_EQ(f.failure, "");
    EXPECT_EQ(f.out, trace::text(trace::traceOf(Sort::Rapide, {3, 1, 2})));
    EXPECT_EQ(exitStatus(f), 0);
}

// An empty entry, where a comma has no value on one side, is refused at the comma's line;
// blanks alone, or nothing, are no value at all.
TEST(TrisTrace, RefusesAnEmptyEntryOnStandardInputAtItsCommasLine) {
    const struct {
        std::string text;
        std::string err;
        std::size_t values;
    } cases[] = {
        {",5", "tris_trace: line 1: '': " + empty, 0},
        {"1,\n\n", "tris_trace: line 1: '': " + empty, 0},
        {"1\n,\n,2", "tris_trace: line 3: '': " + empty, 0},
        {"1 , , 2", "tris_trace: line 1: '': " + empty, 0},
        {"\n\n7,", "tris_trace: line 3: '': " + empty, 0},
        {"", "", 0},
        {" \n\t\n", "", 0},
        {"4,\n5", "", 2},
    };
    for (const auto& c : cases) {
        const trace::Outcome o = runOnInput({"--counts", "fusion", "-"}, c.text);
        EXPECT_EQ(o.err, c.err) << c.text;
        EXPECT_EQ(o.status, c.err.empty() ? 0 : 2) << c.text;
        EXPECT_EQ(o.out.starts_with("Tri Fusion: what triFusion did on " +
                                    std::to_string(c.values) + " value"),
                  c.err.empty())
            << c.text;
    }
}

// A word of standard input is refused with the same reason as the same argument, and
// shown the same way, cut short past 40 bytes: on random words of up to 43 bytes, the
// most that is kept of one, with leading zeros, signs and the limits of long.
TEST(TrisTrace, TakesAWordOfStandardInputAsTheSameArgument) {
    std::mt19937 random(7);
    const std::string pieces[]     = {"0", "00000000", "1", "9", "5",        "922337203685477580",
                                      "+", "-",        "x", ".", "\xc3\xa9", "\x01"};
    std::vector<std::string> words = {"9223372036854775807",
                                      "-9223372036854775808",
                                      "9223372036854775808",
                                      "-9223372036854775809",
                                      std::string(30, '0') + "9223372036854775807",
                                      "-" + std::string(25, '0') + "9223372036854775808",
                                      "99999999999999999999x",
                                      std::string(43, '7')};
    while (words.size() < 1500) {
        std::string w;
        const std::size_t count = 1 + random() % 8;
        for (std::size_t k = 0; k < count; ++k) {
            w += pieces[random() % std::size(pieces)];
        }
        if (w.size() <= 43) {
            words.push_back(w);
        }
    }
    for (const std::string& w : words) {
        long v          = 0;
        const char* why = trace::parseValue(w, v);
        const auto counts =
            trace::countsText(Sort::Insertion, 1, trace::countsOf(Sort::Insertion, {v}));
        const trace::Outcome input = runOnInput({"--counts", "insertion", "-"}, " " + w + "\n");
        // A "-" argument alone stands for standard input: "- -" is the argument refused.
        const trace::Outcome arg  = trace::run({"--counts", "insertion", w, "-"});
        const std::string refusal = why == nullptr ? "" : trace::refused(w, why);
        EXPECT_EQ(input.out, why == nullptr ? counts : "") << w;
        EXPECT_EQ(input.err, why == nullptr ? "" : "tris_trace: line 1: " + refusal + "\n") << w;
        EXPECT_EQ(arg.err,
                  "tris_trace: " + (why == nullptr ? "'-': " + notAnInteger : refusal + "\n"))
            << w;
    }
}

// Standard input that serves head, then `fills` bytes `fill`, then tail, then its end or a
// read error; it counts the bytes read from it.
struct Source {
    std::string head;
    char fill          = '0';
    std::size_t fills  = 0;
    std::string tail   = "";
    int error          = 0; // errno of a read past the end, 0 for the end
    std::size_t served = 0;

    static ssize_t read(void* cookie, char* buffer, std::size_t size) {
        Source& s               = *static_cast<Source*>(cookie);
        const std::size_t total = s.head.size() + s.fills + s.tail.size();
        std::size_t k           = 0;
        for (; k < size && s.served < total; ++k, ++s.served) {
            const std::size_t at = s.served;
            buffer[k]            = at < s.head.size()             ? s.head[at]
                                   : at < s.head.size() + s.fills ? s.fill
                                                                  : s.tail[at - s.head.size() - s.fills];
        }
        if (k == 0 && s.error != 0) {
            errno = s.error;
            return -1;
        }
        return static_cast<ssize_t>(k);
    }
};

trace::Outcome runOnSource(Source& source) {
    std::FILE* in = fopencookie(&source, "r", {Source::read, nullptr, nullptr, nullptr});
    EXPECT_NE(in, nullptr);
    trace::Outcome o = trace::run({"--counts", "rapide", "-"}, in);
    std::fclose(in);
    return o;
}

// A word is read in constant memory and refused as soon as it cannot be a long, with as
// much of it as a message shows: an endless word is never held whole, nor read to its end.
TEST(TrisTrace, ReadsAWordOfStandardInputInConstantMemory) {
    constexpr std::size_t mebibyte = 1 << 20;
    const std::string ones(40, '1');
    const struct {
        Source source;
        std::string err;
    } refusals[] = {
        {{"", '1', mebibyte},
         "tris_trace: line 1: '" + ones + "...' (over 40 bytes): out of the range of long\n"},
        {{"5\n\n-", 'x', mebibyte},
         "tris_trace: line 3: '-" + std::string(39, 'x') + "...' (over 40 bytes): " + notAnInteger},
        {{"7 ", '\0', mebibyte},
         "tris_trace: line 1: '" +
             [] {
                 std::string zeros;
                 for (int k = 0; k < 40; ++k) {
                     zeros += "\\x00";
                 }
                 return zeros;
             }() +
             "...' (over 40 bytes): " + notAnInteger},
    };
    for (auto r : refusals) {
        const trace::Outcome o = runOnSource(r.source);
        EXPECT_EQ(o.err, r.err);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.status, 2);
        EXPECT_LT(r.source.served, 64U * 1024) << "bytes read";
    }
    // Leading zeros without end are a value all the same, and take no memory.
    Source zeros{"3 -", '0', mebibyte, "7 "};
    alloc::Watch watch;
    const trace::Outcome o = runOnSource(zeros);
    EXPECT_LT(watch.report().peakBytes, 64U * 1024);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, trace::countsText(Sort::Rapide, 2, trace::countsOf(Sort::Rapide, {3, -7})));
}

// The program itself on an endless word and on /dev/zero, under a limit of memory that
// holding either whole would soon pass.
TEST(TrisTrace, RefusesAnEndlessWordAndDevZeroAtOnce) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#else
    const std::string zeros = [] {
        std::string z;
        for (int k = 0; k < 40; ++k) {
            z += "\\x00";
        }
        return z;
    }();
    const struct {
        const char* command;
        std::string err;
    } cases[] = {
        {R"(yes 1 | tr -d '\n' | "$0" --counts rapide -)",
         "tris_trace: line 1: '" + std::string(40, '1') +
             "...' (over 40 bytes): out of the range of long\n"},
        {R"(exec "$0" --counts rapide - < /dev/zero)",
         "tris_trace: line 1: '" + zeros + "...' (over 40 bytes): " + notAnInteger},
    };
    for (const auto& c : cases) {
        const process::Finished f = process::run(
            {.path = "/bin/sh",
             .args = {"-c", std::string("ulimit -v 200000 && ") + c.command, TRIS_TRACE_PATH}});
        ASSERT_EQ(f.failure, "");
        EXPECT_EQ(f.err, c.err) << c.command;
        EXPECT_EQ(exitStatus(f), 2) << c.command;
    }
#endif
}

// A read error is no end of the values: the program says so, with status 1, as for a
// trace it cannot write. Empty input is no value at all.
TEST(TrisTrace, ReportsAReadErrorOnStandardInputWithExitStatusOne) {
    std::FILE* folder = std::fopen(TRIS_BUILD_DIR, "r");
    ASSERT_NE(folder, nullptr);
    const trace::Outcome o = trace::run({"--counts", "rapide", "-"}, folder);
    std::fclose(folder);
    EXPECT_EQ(o.err, "tris_trace: cannot read standard input: Is a directory\n");
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.status, 1);

    Source failing{"5 4 3", '0', 0, "", EIO};
    const trace::Outcome midway = runOnSource(failing);
    EXPECT_EQ(midway.err, "tris_trace: cannot read standard input: Input/output error\n");
    EXPECT_EQ(midway.status, 1);

    for (const auto input : {process::Input::Closed, process::Input::Empty}) {
        const process::Finished f = process::run(
            {TRIS_TRACE_PATH, {"--counts", "rapide", "-"}, input, process::Output::Pipe, {}});
        ASSERT_EQ(f.failure, "");
        if (input == process::Input::Closed) {
            EXPECT_EQ(f.err, "tris_trace: cannot read standard input: Bad file descriptor\n");
            EXPECT_EQ(f.out, "");
            EXPECT_EQ(exitStatus(f), 1);
        } else {
            EXPECT_EQ(f.err, "");
            EXPECT_EQ(f.out, trace::countsText(Sort::Rapide, 0, trace::countsOf(Sort::Rapide, {})));
            EXPECT_EQ(exitStatus(f), 0);
        }
    }
}

TEST(TrisTrace, PrintsItsUsageOnHelp) {
    for (const char* option : {"--help", "-h"}) {
        const process::Finished f = runTrace({option});
        ASSERT_EQ(f.failure, "");
        EXPECT_TRUE(f.out.starts_with("usage: tris_trace [--data] [" + sortNames("|", "|") +
                                      " [value ...]]\n"))
            << f.out;
        EXPECT_NE(f.out.find("  -h, --help   show this help\n"), std::string::npos) << f.out;
        EXPECT_EQ(f.err, "");
        EXPECT_EQ(exitStatus(f), 0);
    }
}

TEST(TrisTrace, SaysItsHelpCouldNotBeWrittenWhenTheDiskIsFull) {
    const process::Finished f = runTrace({"--help"}, process::Output::Full);
    ASSERT_EQ(f.failure, "");
    EXPECT_EQ(f.err, "tris_trace: cannot write the help: No space left on device\n");
    EXPECT_EQ(exitStatus(f), 1);
}

#if !defined(__SANITIZE_ADDRESS__)
// At each address-space limit in turn, from `from` KiB by `step` up to `to`, the program
// either writes `full` or says in one line, in English, that it is out of memory, with
// status 1: never a crash, nor an abort where no memory is left to throw std::bad_alloc.
void expectTraceOrOutOfMemory(const std::vector<std::string>& args, const std::string& full,
                              int from, int step, int to) {
    bool sawOutOfMemory = false;
    bool sawTrace       = false;
    for (const auto& [kib, f] : process::underRisingMemoryLimits(
             {TRIS_TRACE_PATH, args, process::Input::Empty, process::Output::Pipe, {}}, from, step,
             to)) {
        ASSERT_EQ(f.failure, "");
        if (exitStatus(f) == 0) {
            EXPECT_EQ(f.out, full);
            sawTrace = true;
        } else if (f.err.starts_with("tris_trace: out of memory\n")) {
#if defined(TRIS_COVERAGE_BUILD)
            // gcov's runtime writes its counts once the program has ended, and may itself
            // fail for want of memory, after tris_trace has said its one line.
            EXPECT_TRUE(exitStatus(f) == 1 || !WIFEXITED(f.status)) << kib << " KiB";
#else
            EXPECT_EQ(f.err, "tris_trace: out of memory\n") << kib << " KiB";
            EXPECT_EQ(exitStatus(f), 1) << kib << " KiB";
#endif
            sawOutOfMemory = true;
        } else {
            // Too little to load the program at all: the loader says so, not tris_trace.
            EXPECT_TRUE(WIFEXITED(f.status)) << kib << " KiB: " << f.err;
            EXPECT_FALSE(sawOutOfMemory) << kib << " KiB: " << f.err;
            EXPECT_FALSE(f.err.starts_with("tris_trace")) << kib << " KiB: " << f.err;
        }
    }
    EXPECT_TRUE(sawOutOfMemory);
    EXPECT_TRUE(sawTrace);
}
#endif

// From too small to start up to large enough for the whole trace: the data form of 256
// values in coarse steps, and a short trace in fine steps, where the memory runs out
// before the program knows its language. AddressSanitizer cannot live under such a limit.
TEST(TrisTrace, ReportsRunningOutOfMemoryWithExitStatusOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#else
    std::vector<std::string> args = {"--data", "rapide"};
    for (int v = 0; v < 256; ++v) {
        args.push_back(std::to_string(v));
    }
    expectTraceOrOutOfMemory(
        args, trace::data(trace::traceOf(Sort::Rapide, makeShape(Shape::Ascending, 256, 0))), 2000,
        500, 40000);
#endif
}

TEST(TrisTrace, ReportsRunningOutOfMemoryAtEveryLimitAsItStarts) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#else
    expectTraceOrOutOfMemory({"insertion", "1", "2"},
                             trace::text(trace::traceOf(Sort::Insertion, {1, 2})), 2000, 25, 40000);
#endif
}

// Characters a terminal obeys unseen are escaped: format characters and separators, and
// a combining mark with no character of the argument's own to sit on (it would sit on
// the quote or on an escape). Letters of every script stay as they are, and the cut
// keeps whole characters, 40 bytes at most.
TEST(Quoted, EscapesFormatCharactersAndStrayCombiningMarksAndKeepsLetters) {
    const struct {
        std::string arg;
        std::string shown;
    } cases[] = {
        {"\u202ex", "'\\u202ex'"},                     // right-to-left override
        {"x\u2028y\u2029", "'x\\u2028y\\u2029'"},      // line, paragraph separators
        {"x\u200by\ufeff", "'x\\u200by\\ufeff'"},      // zero width space, BOM
        {"\U000e0041", "'\\U000e0041'"},               // a tag, beyond U+FFFF
        {"\u0301x", "'\\u0301x'"},                     // a mark that starts it
        {"\x1b\u0301\u20dd", R"('\x1b\u0301\u20dd')"}, // marks after an escape
        {"e\u0301\u0327", "'e\u0301\u0327'"},          // marks on a letter
        {"caf\u00e9 \u65e5\u672c \u0915\u093f", "'caf\u00e9 \u65e5\u672c \u0915\u093f'"},
        {std::string(38, '7') + "\u00e9", "'" + std::string(38, '7') + "\u00e9'"},
        {std::string(39, '7') + "\u00e9", "'" + std::string(39, '7') + "...' (41 bytes)"},
        {std::string(37, '7') + "\U0001f600", "'" + std::string(37, '7') + "...' (41 bytes)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trace::quoted(c.arg), c.shown);
    }
}

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    std::string message;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadArguments : public testing::TestWithParam<BadCase> {};

TEST_P(BadArguments, GetOneLineOnStandardErrorExitStatusTwoAndNoOutput) {
    const process::Finished f = runTrace(GetParam().args);
    ASSERT_EQ(f.failure, "");
    EXPECT_EQ(f.err, GetParam().message);
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(exitStatus(f), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadArguments,
    testing::Values(
        BadCase{"TrailingLetters", {"rapide", "12abc"}, "tris_trace: '12abc': " + notAnInteger},
        BadCase{"Empty",
                {"fusion", "1", ""},
                "tris_trace: '': empty, where a base-10 integer was expected\n"},
        BadCase{"Hexadecimal", {"insertion", "0x10"}, "tris_trace: '0x10': " + notAnInteger},
        BadCase{"SignAlone", {"insertion", "+"}, "tris_trace: '+': " + notAnInteger},
        BadCase{"TwoSigns", {"insertion", "+-1"}, "tris_trace: '+-1': " + notAnInteger},
        BadCase{"Blank", {"insertion", " "}, "tris_trace: '': " + empty},
        BadCase{"TwoCommas", {"insertion", "1,,2"}, "tris_trace: '': " + empty},
        BadCase{"CommaFirst", {"insertion", ",1"}, "tris_trace: '': " + empty},
        BadCase{"CommaLast", {"insertion", "1", "2,"}, "tris_trace: '': " + empty},
        BadCase{"BlankBetweenCommas", {"insertion", "1, ,2"}, "tris_trace: '': " + empty},
        BadCase{"EntryOfAnArgument", {"insertion", "1,2x 3"}, "tris_trace: '2x': " + notAnInteger},
        BadCase{"Decimal", {"insertion", "1.5"}, "tris_trace: '1.5': " + notAnInteger},
        BadCase{"PastLongMax",
                {"rapide", "9223372036854775808"},
                "tris_trace: '9223372036854775808': out of the range of long\n"},
        BadCase{"PastLongMin",
                {"rapide", "-9223372036854775809"},
                "tris_trace: '-9223372036854775809': out of the range of long\n"},
        BadCase{"UnknownSort", {"bulle"}, "tris_trace: 'bulle': " + unknownSort},
        BadCase{"ValuesWithoutASort", {"3", "1"}, "tris_trace: '3': " + unknownSort},
        BadCase{"UnknownOption",
                {"--verbose"},
                "tris_trace: '--verbose': unknown option (--data, --ops, --counts, --worksheet, "
                "--sheet, --key, --ranges or --help)\n"},
        BadCase{"TwoForms",
                {"--ops", "--counts"},
                "tris_trace: '--counts': one form at a time (--data, --ops, --counts or "
                "--worksheet)\n"},
        BadCase{"StandardInputOutsideCounts", {"--ops", "rapide", "-"}, onlyCountsRead},
        BadCase{"StandardInputForAWorksheet", {"--worksheet", "rapide", "-"}, onlyCountsRead},
        BadCase{"StandardInputAmongValues", {"rapide", "3", "-"}, onlyCountsRead},
        BadCase{"TooManyValuesForOperations",
                [] {
                    std::vector<std::string> args(2 + trace::maxOperationsValues, "1");
                    args[0] = "--ops";
                    args[1] = "rapide";
                    args.emplace_back("17");
                    return args;
                }(),
                "tris_trace: '17': one value too many (at most 16 can be traced)\n"},
        BadCase{
            "OptionAfterTheSort", {"fusion", "--data"}, "tris_trace: '--data': " + notAnInteger},
        BadCase{"TooManyValues",
                [] {
                    std::vector<std::string> args(1 + trace::maxTextValues, "1");
                    args[0] = "fusion";
                    args.emplace_back("65");
                    return args;
                }(),
                "tris_trace: '65': one value too many (at most 64 can be traced as text, 256 "
                "with --data)\n"},
        BadCase{"TooManyValuesAsData",
                [] {
                    std::vector<std::string> args(2 + trace::maxDataValues, "1");
                    args[0] = "--data";
                    args[1] = "fusion";
                    args.emplace_back("257");
                    return args;
                }(),
                "tris_trace: '257': one value too many (at most 256 can be traced)\n"},
        // What the argument holds is shown escaped, so that the message is one line and
        // nothing but text reaches the terminal.
        BadCase{"Newline", {"rapide\n"}, "tris_trace: 'rapide\\n': " + unknownSort},
        BadCase{"EscapeSequence",
                {"rapide", "\x1b[31mred"},
                "tris_trace: '\\x1b[31mred': " + notAnInteger},
        BadCase{
            "InvalidUtf8", {"rapide", "\xff\xc3("}, "tris_trace: '\\xff\\xc3(': " + notAnInteger},
        BadCase{"C1Control",
                {"rapide", "\xc2\x9b"
                           "2J"},
                "tris_trace: '\\xc2\\x9b2J': " + notAnInteger},
        BadCase{"RightToLeftOverride",
                {"rapide", "\u202ex"},
                "tris_trace: '\\u202ex': " + notAnInteger},
        BadCase{"Utf8Kept", {"tri\xc3\xa9"}, "tris_trace: 'tri\xc3\xa9': " + unknownSort},
        BadCase{
            "QuoteAndBackslash", {"rapide", "it's\\"}, "tris_trace: 'it\\'s\\\\': " + notAnInteger},
        BadCase{"LongArgument",
                {"rapide", std::string(131071, '9')},
                "tris_trace: '" + std::string(40, '9') +
                    "...' (131071 bytes): out of the range of long\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
