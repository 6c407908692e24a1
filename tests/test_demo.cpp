// test_demo.cpp - the demonstration's transcript, byte for byte, however it is run.
#include "process.hpp"
#include "trace.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// An array as the demonstration shows it: "[ 3 , 2 , 8 ]".
std::string shown(const std::vector<long>& values) {
    std::string line = "[ ";
    for (std::size_t k = 0; k < values.size(); ++k) {
        line += (k == 0 ? "" : " , ") + std::to_string(values[k]);
    }
    return line + " ]\n";
}

// Three lines per sort of the table, in its order: its title, the sample, the sample
// sorted.
const std::string transcript = [] {
    const std::vector<long> sample(std::begin(trace::sample), std::end(trace::sample));
    std::vector<long> sorted = sample;
    std::sort(sorted.begin(), sorted.end());
    std::string lines;
    for (const trace::SortInfo& s : trace::sorts) {
        lines += std::string(s.title) + ": \n" + shown(sample) + shown(sorted);
    }
    return lines;
}();

using process::Input;
using process::Output;

struct DemoRun {
    const char* name;
    std::vector<std::string> args;
    Input input;
    Output output;
    std::vector<std::string> extraEnv;
};

void PrintTo(const DemoRun& c, std::ostream* os) {
    *os << c.name;
}

class DemoTranscript : public testing::TestWithParam<DemoRun> {};

TEST_P(DemoTranscript, IsThreeLinesPerSortAndExitStatusZero) {
    const DemoRun& run = GetParam();
    const process::Finished r =
        process::run({TRIS_DEMO_PATH, run.args, run.input, run.output, run.extraEnv});
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.out, transcript);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(process::exitStatus(r), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DemoTranscript,
    testing::Values(DemoRun{"ToAPipe", {}, Input::Empty, Output::Pipe, {}},
                    DemoRun{"ToAFile", {}, Input::Empty, Output::File, {}},
                    DemoRun{"ToATerminal", {}, Input::Empty, Output::Terminal, {}},
                    DemoRun{
                        "WithArguments", {"9", "-x", "--help", ""}, Input::Empty, Output::Pipe, {}},
                    DemoRun{"WithInputGiven", {}, Input::Text, Output::Pipe, {}},
                    DemoRun{"WithInputClosed", {}, Input::Closed, Output::Pipe, {}},
                    DemoRun{"WithEnvironment",
                            {},
                            Input::Empty,
                            Output::Pipe,
                            {"LC_ALL=fr_FR.UTF-8", "LANG=fr_FR.UTF-8", "POSIXLY_CORRECT=1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The demonstration runs the sorts of TRIS_SORTS (<tris/tris.hpp>), since it links the
// library alone: its headings must be the sorts' table, in the table's order.
TEST(DemoTranscript, ShowsEverySortOfTheTableInItsOrder) {
    const process::Finished r = process::run({TRIS_DEMO_PATH, {}, Input::Empty, Output::Pipe, {}});
    ASSERT_EQ(r.failure, "");
    std::vector<std::string> headings;
    for (std::size_t at = 0, end = 0; at < r.out.size(); at = end + 1) {
        end                    = r.out.find('\n', at);
        const std::string line = r.out.substr(at, end - at);
        if (line.ends_with(": ")) {
            headings.push_back(line);
        }
    }
    std::vector<std::string> titles;
    titles.reserve(trace::sorts.size());
    for (const trace::SortInfo& info : trace::sorts) {
        titles.push_back(std::string(info.title) + ": ");
    }
    EXPECT_EQ(headings, titles);
}

// The consumer runs the sorts of TRIS_SORTS (<tris/tris.hpp>) too.
// examples/consumer/expected.txt holds its values and the same sorted; it prints the
// first, then each sort of the table under its heading, as the demonstration heads it,
// with the second. CI holds the consumer built each way against the package to the same
// (.ci/run, consumer_prints).
TEST(Consumer, PrintsEachSortOfTheTableUnderItsHeadingWithItsValuesSorted) {
    std::ifstream file(TRIS_SOURCE_DIR "/examples/consumer/expected.txt");
    ASSERT_TRUE(file) << "examples/consumer/expected.txt";
    const std::string expected((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    const std::vector<long> values = {9000000000, -7, 0, 42, -7, 13};
    std::vector<long> sorted       = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(expected, shown(values) + shown(sorted));
    std::string lines = shown(values);
    for (const trace::SortInfo& s : trace::sorts) {
        lines += std::string(s.title) + ": \n" + shown(sorted);
    }
    const process::Finished r =
        process::run({TRIS_CONSUMER_PATH, {}, Input::Empty, Output::Pipe, {}});
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.out, lines);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(process::exitStatus(r), 0);
}

// A transcript that cannot be written is a failure, and says so.
TEST(DemoTranscript, ThatCannotBeWrittenIsReportedWithExitStatusOne) {
    const struct {
        Output output;
        const char* why;
    } cases[] = {{Output::Full, "No space left on device"},
                 {Output::Closed, "Bad file descriptor"}};
    for (const auto& c : cases) {
        const process::Finished r = process::run({TRIS_DEMO_PATH, {}, Input::Empty, c.output, {}});
        ASSERT_EQ(r.failure, "");
        EXPECT_EQ(r.err, std::string("tris_demo: cannot write the demonstration: ") + c.why + "\n");
        EXPECT_EQ(process::exitStatus(r), 1);
    }
}

// At each address-space limit in turn, from too small to start up to large enough for
// the whole run, the demonstration either writes its transcript or stops where the merge
// sort found no memory, says so and exits with status 1: never a crash. The merge's
// blocks are the first the program asks of the heap, so there is a limit at which the
// program starts and they cannot be had. Not so under AddressSanitizer, which cannot
// live under such a limit, nor under gcov, whose runtime takes heap memory first.
TEST(DemoTranscript, EndsWithOutOfMemoryAndStatusOneWhenTheMergeGetsNoBlock) {
#if defined(__SANITIZE_ADDRESS__) || defined(TRIS_COVERAGE_BUILD)
    GTEST_SKIP() << "no limit leaves this build started and the merge without memory";
#else
    bool sawOutOfMemory = false;
    bool sawTranscript  = false;
    for (const auto& [kib, r] : process::underRisingMemoryLimits(
             {TRIS_DEMO_PATH, {}, Input::Empty, Output::Pipe, {}}, 2000, 100, 40000)) {
        ASSERT_EQ(r.failure, "");
        if (process::exitStatus(r) == 0) {
            EXPECT_EQ(r.out, transcript);
            sawTranscript = true;
        } else if (r.err == "tris_demo: out of memory\n") {
            EXPECT_EQ(process::exitStatus(r), 1);
            EXPECT_TRUE(transcript.starts_with(r.out)) << r.out;
            sawOutOfMemory = true;
        } else {
            // Too little to load the program at all: the loader says so, not tris_demo.
            EXPECT_FALSE(sawOutOfMemory) << kib << " KiB: " << r.err;
            EXPECT_FALSE(r.err.starts_with("tris_demo")) << kib << " KiB: " << r.err;
        }
    }
    EXPECT_TRUE(sawOutOfMemory);
    EXPECT_TRUE(sawTranscript);
#endif
}

} // namespace

namespace {

// The trace module's table gives each sort the library entry that TRIS_SORTS lists
// for it, in its order (compared here, at run time: g++ does not compare function addresses
// at compile time in an instrumented build).
TEST(SortsTable, GivesEachSortTheEntryOfTheList) {
    ASSERT_EQ(std::size(trace::listed), trace::sorts.size());
    for (std::size_t k = 0; k < trace::sorts.size(); ++k) {
        EXPECT_EQ(trace::sorts[k].library().run, trace::listed[k].library) << trace::sorts[k].name;
    }
}

} // namespace
