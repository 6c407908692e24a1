// test_counts.cpp - tris_counts prints the trace module's counts of the benchmark's own
// inputs; plot_counts.sh draws into exactly the file it is given, or refuses before any
// work and writes nothing.
#include "each_sort.hpp"
#include "families.hpp"
#include "process.hpp"
#include "scratch.hpp"
#include "shapes.hpp"
#include "trace.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib> // mkdtemp
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Both are defined when the benchmark's folder, which builds tris_counts, is part of the build.
#ifndef TRIS_COUNTS_PATH
#define TRIS_COUNTS_PATH ""
#define TRIS_PLOT_COUNTS_PATH ""
#endif

namespace {

namespace fs = std::filesystem;
using scratch::onPath;
using scratch::runProgram;

struct CountsCase {
    const char* name;
    trace::Sort sort;
    Shape shape;
    std::size_t n;
};

void PrintTo(const CountsCase& c, std::ostream* os) {
    *os << c.name << " " << shapeName(c.shape) << " " << c.n;
}

class CountsProgram : public testing::TestWithParam<CountsCase> {};

// The input is the benchmark's (the shape made with seed n): the random shapes tell a
// different seed, and each sort its own counts.
TEST_P(CountsProgram, PrintsCountsOfTheBenchmarksInput) {
    if (std::string(TRIS_COUNTS_PATH).empty()) {
        GTEST_SKIP() << "tris_counts is not built (Debian: libbenchmark-dev)";
    }
    const CountsCase& c = GetParam();
    const process::Finished f =
        runProgram(TRIS_COUNTS_PATH, {c.name, shapeName(c.shape), std::to_string(c.n)});
    ASSERT_EQ(f.failure, "");
    const trace::Counts counts = trace::countsOf(c.sort, makeShape(c.shape, c.n, c.n));
    EXPECT_EQ(f.out, "# sort shape n comparisons moves\n" + std::string(c.name) + " " +
                         shapeName(c.shape) + " " + std::to_string(c.n) + " " +
                         std::to_string(counts.comparisons) + " " + std::to_string(counts.moves) +
                         "\n");
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(process::exitStatus(f), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sorts, CountsProgram,
    testing::Values(CountsCase{"triInsertion", trace::Sort::Insertion, Shape::NearlySorted, 300},
                    CountsCase{"triRapide", trace::Sort::Rapide, Shape::FewDistinct, 1000},
                    CountsCase{"triFusion", trace::Sort::Fusion, Shape::Random, 1000}));

// And every sort of the table under the name the benchmark gives it, on random input (the
// table's names are literals, so .data() ends in a NUL).
std::vector<CountsCase> eachSortsCase() {
    std::vector<CountsCase> cases;
    cases.reserve(trace::sorts.size());
    for (const trace::SortInfo& info : trace::sorts) {
        cases.push_back({trace::routineName(info.entry).data(), info.sort, Shape::Random, 300});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachSort, CountsProgram, testing::ValuesIn(eachSortsCase()),
                         [](const auto& info) { return std::string(info.param.name); });

// The rule on costs of its own: n log n on every shape but one, where the sort turns
// quadratic and stops at the largest size within the budget; a cost just at the budget
// is taken.
TEST(ReachWithin, StopsAShapeWhereItsCostPassesTheBudgetAndNoOther) {
    const auto nLogN     = [](int k) { return 3.0 * k * std::ldexp(1.0, k); };
    const auto quadratic = [](int k) { return std::ldexp(1.0, 2 * k); };
    EXPECT_EQ(reachWithin(nLogN), largestLog2);
    EXPECT_EQ(reachWithin(quadratic), 14); // 4^14 = 268 million, 4^15 = 1.07 billion
    EXPECT_EQ(reachWithin(quadratic, std::ldexp(1.0, 30)), 15); // 4^15, just the budget
    EXPECT_EQ(reachWithin(quadratic, std::ldexp(1.0, 30) - 1), 14);
    const auto oneShape = [&](Shape quadraticOn) {
        std::vector<int> reaches;
        for (const Shape shape : benchShapes) {
            reaches.push_back(shape == quadraticOn ? reachWithin(quadratic) : reachWithin(nLogN));
        }
        return reaches;
    };
    EXPECT_EQ(oneShape(Shape::Equal), (std::vector<int>{20, 20, 20, 14, 20, 20}));
}

// What the rule gives the library's sorts, worked out from their counts (tris_counts): the
// insertion sort quadratic but on ascending and equal values, the quick sort on ascending,
// descending and equal values and, within each key, on 16 keys; the merge sort nowhere.
TEST(ReachOn, IsWhatTheCountsOfTheLibrarysSortsGive) {
    const struct {
        trace::Sort sort;
        std::vector<int> reaches; // in the order of benchShapes
    } cases[] = {
        {trace::Sort::Insertion, {14, 20, 14, 20, 14, 16}},
        {trace::Sort::Rapide, {20, 14, 14, 14, 16, 20}},
        {trace::Sort::Fusion, {20, 20, 20, 20, 20, 20}},
    };
    for (const auto& c : cases) {
        std::vector<int> reaches;
        for (const Shape shape : benchShapes) {
            reaches.push_back(reachOn(c.sort, shape));
        }
        EXPECT_EQ(reaches, c.reaches) << trace::infoOf(c.sort).name;
    }
}

// What the benchmark and the counts chart read of a sort: sizes from 2^8 up to at most
// 2^20 on every shape.
class ReachOf : public SortTest {};
INSTANTIATE_TEST_SUITE_P(Sorts, ReachOf, eachSort(), sortName);

// The benchmark times each family up to its reach, and its largest size costs the most:
// held to a budget of comparisons and moves, so that a reach made longer on a shape where
// the sort turns quadratic (the quick sort on equal values to 2^16: 6 billion) fails
// here. That cost is foretold from the counts at a quarter and a sixteenth of the size,
// as growing by as much again, which costs a sixteenth of counting it.
TEST_P(ReachOf, HoldsEachShapeToWhatItsLargestSizeCosts) {
    constexpr double budget     = 500e6;
    const trace::SortInfo& info = GetParam();
    const auto cost             = [&](Shape shape, int log2) {
        const trace::Counts c =
            trace::countsOf(info.sort, benchInput(shape, std::size_t{1} << log2));
        return static_cast<double>(c.comparisons + c.moves);
    };
    for (const Shape shape : benchShapes) {
        const int log2 = reachOn(info.sort, shape);
        EXPECT_GE(log2, smallestLog2) << info.name << " on " << shapeName(shape);
        EXPECT_LE(log2, largestLog2) << info.name << " on " << shapeName(shape);
        const double quarter = cost(shape, log2 - 2);
        const double largest = quarter * quarter / cost(shape, log2 - 4);
        EXPECT_LE(largest, budget) << info.name << " on " << shapeName(shape) << " to 2^" << log2;
    }
}

// A scratch folder with a build in it whose tris_counts prints a few exact counts and
// leaves a mark beside itself when it runs at all.
class CountsChart : public scratch::Folder {
  protected:
    void SetUp() override {
        if (std::string(TRIS_PLOT_COUNTS_PATH).empty()) {
            GTEST_SKIP() << "tris_counts is not built (Debian: libbenchmark-dev)";
        }
        if (!onPath("gnuplot")) {
            GTEST_SKIP() << "gnuplot not found (Debian: gnuplot-nox)";
        }
        scratch::Folder::SetUp();
        fs::create_directories(root / "build" / "bench");
        const fs::path fake = root / "build" / "bench" / "tris_counts";
        std::ofstream(fake) << "#!/bin/sh\ntouch \"$0.ran\"\ncat <<'EOF'\n"
                               "# sort shape n comparisons moves\n"
                               "triInsertion equal 256 510 510\n"
                               "triInsertion equal 512 1022 1022\n"
                               "triRapide equal 256 32640 65790\n"
                               "triRapide equal 512 130816 262654\n"
                               "EOF\n";
        fs::permissions(fake, fs::perms::owner_exec, fs::perm_options::add);
    }
};

const std::vector<std::string> fakeBuild = {"build", "build/bench", "build/bench/tris_counts"};

// The chart's name reaches no script, neither the shell's nor gnuplot's.
TEST_F(CountsChart, DrawsIntoExactlyTheFileNamed) {
    const std::string name = R"(it's "a" \ `touch b` $(touch c).svg)";
    const process::Finished f =
        runProgram(TRIS_PLOT_COUNTS_PATH, {root / "build", (root / name).string()});
    ASSERT_EQ(f.failure, "");
    EXPECT_EQ(process::exitStatus(f), 0);
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(f.out, "wrote " + (root / name).string() + "\n");
    std::ifstream in(root / name);
    const std::string svg{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(svg.starts_with("<?xml") && svg.find("triRapide") != std::string::npos &&
                svg.ends_with("</svg>\n\n"))
        << svg.substr(0, 200);
    std::vector<std::string> expected = fakeBuild;
    expected.insert(expected.end(), {"build/bench/tris_counts.ran", name});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listing(), expected);
}

// Each refusal is one line and status 2, before tris_counts runs, and writes nothing.
TEST_F(CountsChart, RefusesAMissingBuildOrAnOutputThatIsNoFileBeforeAnyWork) {
    fs::create_directory(root / "folder.svg");
    const std::string r = root.string();
    const struct {
        fs::path build, chart;
        std::string message;
    } cases[] = {
        {root / "none", root / "counts.svg",
         "no " + r + "/none/bench/tris_counts (configure, then build)"},
        {root / "build", root / "folder.svg", r + "/folder.svg is a folder, not a file"},
        {root / "build", root / "missing" / "counts.svg",
         "no folder " + r + "/missing for " + r + "/missing/counts.svg"},
        {root / "build", root / "counts.pdf", r + "/counts.pdf: the name must end in .svg or .png"},
    };
    std::vector<std::string> expected = fakeBuild;
    expected.emplace_back("folder.svg");
    std::sort(expected.begin(), expected.end());
    for (const auto& c : cases) {
        const process::Finished f = runProgram(TRIS_PLOT_COUNTS_PATH, {c.build, c.chart});
        ASSERT_EQ(f.failure, "");
        EXPECT_EQ(process::exitStatus(f), 2) << c.chart;
        EXPECT_EQ(f.err, "bench/plot_counts.sh: " + c.message + "\n");
        EXPECT_EQ(f.out, "");
        EXPECT_EQ(listing(), expected) << c.chart;
    }
}

} // namespace
