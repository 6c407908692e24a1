// test_scripts.cpp - the plot scripts write exactly the file they are given, whatever its
// name holds, refuse any other output before work starts, and run through a link too.
#include "process.hpp"
#include "scratch.hpp"
#include "trace.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using scratch::onPath;
using scratch::runProgram;

const fs::path source = TRIS_SOURCE_DIR;
const fs::path build  = TRIS_BUILD_DIR;

process::Finished runScript(const char* script, std::vector<std::string> args) {
    return runProgram((source / script).string(), std::move(args));
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The start of a long text, for a failure's message: a picture is too long to show.
std::string head(const std::string& text) {
    return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

void write(const fs::path& file, const std::string& text, bool executable = false) {
    std::ofstream(file, std::ios::binary) << text;
    if (executable) {
        fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
    }
}

// Each test works in a folder of its own, and reads back everything found there.
class Scratch : public scratch::Folder {
  protected:
    // A build folder whose tris_bench leaves a mark beside it when it runs at all.
    fs::path fakeBuild() {
        fs::path fake = root / "fake";
        fs::create_directories(fake / "bench");
        write(fake / "bench" / "tris_bench", "#!/bin/sh\ntouch \"$0.ran\"\n", true);
        return fake;
    }
};

// Folder and file names that gnuplot's script language or a shell would read as more
// than a name: quotes, a backslash, blanks, gnuplot's command substitution.
const std::vector<std::string> awkwardNames = {
    "q\"uote", "back\\slash", "it's", "two  blanks ", "`touch pwned`", R"(a "b" \c 'd' $(e))"};

using TracePlot = Scratch;

TEST_F(TracePlot, WritesAPicturePerSortIntoTheFolderNamedAndNothingElse) {
    if (!onPath("gnuplot")) {
        GTEST_SKIP() << "gnuplot not found (Debian: gnuplot-nox)";
    }
    fs::create_directory(root / "plain");
    const process::Finished plain = runScript("trace/plot.sh", {build, root / "plain"});
    ASSERT_EQ(plain.failure, "");
    ASSERT_EQ(process::exitStatus(plain), 0) << plain.err;
    std::vector<std::string> expected = {"plain"};
    std::vector<std::string> pictures; // trace-insertion.svg, ..., in the table's order
    pictures.reserve(trace::sorts.size());
    for (const trace::SortInfo& s : trace::sorts) {
        pictures.push_back("trace-" + std::string(s.name) + ".svg");
    }
    for (const auto& picture : pictures) {
        const std::string svg = contents(root / "plain" / picture);
        EXPECT_TRUE(svg.starts_with("<?xml") && svg.ends_with("</svg>\n\n")) << picture;
    }
    // Standard output says where each picture went, one line each, and nothing else.
    std::istringstream lines(plain.out);
    std::string line;
    for (const trace::SortInfo& s : trace::sorts) {
        const std::string sort(s.name);
        ASSERT_TRUE(std::getline(lines, line)) << head(plain.out);
        const std::string wrote = "wrote " + (root / "plain" / ("trace-" + sort + ".svg")).string();
        EXPECT_TRUE(line.starts_with(wrote + " (") && line.ends_with(" rows)")) << head(line);
    }
    EXPECT_FALSE(std::getline(lines, line)) << head(line);
    for (const std::string& name : awkwardNames) {
        fs::create_directory(root / name);
        const process::Finished f = runScript("trace/plot.sh", {build, root / name});
        ASSERT_EQ(f.failure, "");
        EXPECT_EQ(process::exitStatus(f), 0) << name;
        EXPECT_EQ(f.err, "") << name;
        // Standard output says what it said for the plain folder, with this folder's name.
        std::string said       = plain.out;
        const std::string from = (root / "plain").string();
        const std::string to   = (root / name).string();
        for (auto at = said.find(from); at != std::string::npos;
             at      = said.find(from, at + to.size())) {
            said.replace(at, from.size(), to);
        }
        EXPECT_TRUE(f.out == said) << name << ": " << head(f.out);
        for (const auto& picture : pictures) {
            EXPECT_TRUE(contents(root / name / picture) == contents(root / "plain" / picture))
                << name << "/" << picture;
        }
    }
    for (const std::string& folder : awkwardNames) {
        expected.push_back(folder);
    }
    for (std::size_t k = 0, folders = expected.size(); k < folders; ++k) {
        for (const auto& picture : pictures) {
            expected.push_back((fs::path(expected[k]) / picture).string());
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listing(), expected);
}

// Each refusal comes before any picture is drawn: one line, status 2, nothing written.
TEST_F(TracePlot, RefusesAnOutputThatIsNoFolderOrHoldsAFolderWhereAPictureGoes) {
    if (!onPath("gnuplot")) {
        GTEST_SKIP() << "gnuplot not found (Debian: gnuplot-nox)";
    }
    fs::create_directories(root / "pictures" / "trace-rapide.svg");
    write(root / "file", "");
    const std::string r = root.string();
    const struct {
        fs::path out;
        std::string message;
    } cases[] = {
        {root / "missing",
         "trace/plot.sh: no folder " + r + "/missing for " + r + "/missing/trace-insertion.svg\n"},
        {root / "file",
         "trace/plot.sh: no folder " + r + "/file for " + r + "/file/trace-insertion.svg\n"},
        {root / "pictures",
         "trace/plot.sh: " + r + "/pictures/trace-rapide.svg is a folder, not a file\n"},
    };
    const std::vector<std::string> before = listing();
    for (const auto& c : cases) {
        const process::Finished f = runScript("trace/plot.sh", {build, c.out});
        ASSERT_EQ(f.failure, "");
        EXPECT_EQ(f.err, c.message);
        EXPECT_TRUE(f.out.empty()) << head(f.out);
        EXPECT_EQ(process::exitStatus(f), 2) << c.out;
    }
    EXPECT_EQ(listing(), before);
}

using BenchPlot = Scratch;

// The benchmark runs two small cases only: the chart is drawn from what they measured.
TEST_F(BenchPlot, WritesTheChartToTheFileNamedAndNothingElse) {
    if (!fs::exists(build / "bench" / "tris_bench")) {
        GTEST_SKIP() << "tris_bench is not built (Debian: libbenchmark-dev)";
    }
    if (!onPath("gnuplot") || !onPath("python3")) {
        GTEST_SKIP() << "gnuplot or python3 not found (Debian: gnuplot-nox python3)";
    }
    std::vector<std::string> expected;
    for (const std::string& name : awkwardNames) {
        fs::create_directory(root / name);
        expected.push_back(name);
        for (const std::string ending : {".svg", ".png"}) {
            const fs::path chart      = root / name / (name + ending);
            const process::Finished f = runScript(
                "bench/plot.sh", {build, chart, "--benchmark_filter=^triRapide/random/256$",
                                  "--benchmark_min_time=0.01"});
            ASSERT_EQ(f.failure, "");
            EXPECT_EQ(process::exitStatus(f), 0) << chart << ": " << f.err;
            EXPECT_TRUE(f.out == "wrote " + chart.string() + "\n") << head(f.out);
            const std::string picture = contents(chart);
            if (ending == ".svg") {
                EXPECT_TRUE(picture.starts_with("<?xml") && picture.ends_with("</svg>\n\n"))
                    << chart;
                EXPECT_NE(picture.find("triRapide"), std::string::npos) << chart;
            } else {
                EXPECT_TRUE(picture.starts_with("\x89PNG\r\n")) << chart;
            }
            expected.push_back((fs::path(name) / (name + ending)).string());
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listing(), expected);
}

// Checked before the benchmark: the fake tris_bench would leave its mark if it ran.
TEST_F(BenchPlot, RefusesAnOutputThatIsNoWritableFileBeforeTheBenchmarkRuns) {
    if (!onPath("gnuplot") || !onPath("python3")) {
        GTEST_SKIP() << "gnuplot or python3 not found (Debian: gnuplot-nox python3)";
    }
    const fs::path fake = fakeBuild();
    fs::create_directory(root / "chart.svg");
    fs::create_directory(root / "pictures");
    ASSERT_EQ(mkfifo((root / "pipe.svg").c_str(), 0600), 0); // writing would wait for a reader
    const std::string r = root.string();
    const struct {
        fs::path chart;
        std::string message;
    } cases[] = {
        {root / "chart.svg", "bench/plot.sh: " + r + "/chart.svg is a folder, not a file\n"},
        {root / "pictures", "bench/plot.sh: " + r + "/pictures is a folder, not a file\n"},
        {root / "missing" / "chart.svg",
         "bench/plot.sh: no folder " + r + "/missing for " + r + "/missing/chart.svg\n"},
        {root / "pipe.svg",
         "bench/plot.sh: " + r + "/pipe.svg is not a file that can be written\n"},
        {root / "chart.pdf",
         "bench/plot.sh: " + r + "/chart.pdf: the name must end in .svg or .png\n"},
    };
    const std::vector<std::string> before = listing();
    for (const auto& c : cases) {
        const process::Finished f = runScript("bench/plot.sh", {fake, c.chart});
        ASSERT_EQ(f.failure, "");
        EXPECT_EQ(f.err, c.message);
        EXPECT_TRUE(f.out.empty()) << head(f.out);
        EXPECT_EQ(process::exitStatus(f), 2) << c.chart;
    }
    EXPECT_EQ(listing(), before);
}

using ScriptLink = Scratch;

// Run through a link from another folder, each script still finds its helper and names
// itself by where it really lies.
TEST_F(ScriptLink, FindsTheHelperFromTheScriptsRealFolder) {
    const std::string how   = " (configure with libbenchmark-dev installed, then build)\n";
    const std::string empty = (root / "empty").string();
    const struct {
        const char* script;
        std::string message;
    } cases[] = {
        {"trace/plot.sh",
         "trace/plot.sh: no " + empty + "/trace/tris_trace (configure, then build)\n"},
        {"bench/plot.sh", "bench/plot.sh: no " + empty + "/bench/tris_bench" + how},
        {"bench/check_targets.sh",
         "bench/check_targets.sh: no " + empty + "/bench/tris_bench" + how},
        {"bench/count_insertion.sh",
         "bench/count_insertion.sh: no " + empty + "/bench/tris_icount" + how},
        {"bench/heap_share.sh", "bench/heap_share.sh: no " + empty + "/bench/tris_icount" + how},
    };
    fs::create_directory(root / "links");
    for (const auto& c : cases) {
        const fs::path link = root / "links" / "run";
        fs::remove(link);
        fs::create_symlink(source / c.script, link);
        const process::Finished f = runProgram(link.string(), {empty});
        ASSERT_EQ(f.failure, "");
        EXPECT_EQ(f.err, c.message);
        EXPECT_EQ(process::exitStatus(f), 2) << c.script;
    }
}

// The README's share of the merge sort's instructions in its heap blocks is the one
// heap_share.sh counts. Callgrind's counts repeat exactly, for the build and toolchain
// the README measured them with: Release, g++, neither sanitizers nor gcov.
TEST(HeapShare, IsTheShareTheReadmeGives) {
#if !defined(TRIS_HEAP_SHARE_BUILD)
    GTEST_SKIP() << "the README's figures are a Release build's with g++ (and tris_icount)";
#else
    if (!onPath("valgrind") || !onPath("callgrind_annotate")) {
        GTEST_SKIP() << "valgrind not found (Debian: valgrind)";
    }
    const process::Finished f = runScript("bench/heap_share.sh", {build.string()});
    ASSERT_EQ(f.failure, "");
    ASSERT_EQ(process::exitStatus(f), 0) << f.err;
    // "triFusion on 131072 random longs: 42% of all its instructions (39 of 94 million) in
    // new[] and delete[]": the README says the words between the colon and " in".
    const std::string start = "triFusion on 131072 random longs: ";
    const std::size_t in    = f.out.find(" in new[] and delete[]\n");
    ASSERT_TRUE(f.out.starts_with(start) && in != std::string::npos) << f.out;
    const std::string figures = f.out.substr(start.size(), in - start.size());
    std::string readme        = contents(source / "README.md");
    std::replace(readme.begin(), readme.end(), '\n', ' ');
    EXPECT_NE(readme.find("callgrind puts " + figures + " in `new[]` and `delete[]`"),
              std::string::npos)
        << "the README should say: callgrind puts " << figures;
#endif
}

// check_targets.sh calls count_insertion.sh beside it: here the benchmark and callgrind
// are stand-ins that report no ratio and equal counts, so every target is met.
TEST_F(ScriptLink, ChecksTheTargetsWithTheCountScriptBesideTheRealOne) {
    if (!onPath("python3")) {
        GTEST_SKIP() << "python3 not found (Debian: python3)";
    }
    const fs::path fake = root / "fake";
    fs::create_directories(fake / "bench");
    fs::create_directory(root / "bin");
    write(fake / "bench" / "tris_bench",
          "#!/bin/sh\nfor a; do case $a in --benchmark_out=*) echo '{\"benchmarks\": []}' "
          ">\"${a#*=}\";; esac; done\n",
          true);
    write(fake / "bench" / "tris_icount", "#!/bin/sh\n", true);
    write(root / "bin" / "valgrind", "#!/bin/sh\necho '==1== Collected : 1000'\n", true);
    fs::create_symlink(source / "bench" / "check_targets.sh", root / "check");
    const process::Finished f =
        runProgram("/usr/bin/env", {"PATH=" + (root / "bin").string() + ":" + std::getenv("PATH"),
                                    (root / "check").string(), fake.string()});
    ASSERT_EQ(f.failure, "");
    EXPECT_EQ(process::exitStatus(f), 0) << f.err;
    EXPECT_NE(f.out.find(" 1.000 (target <= 1)\n"), std::string::npos) << f.out;
    EXPECT_TRUE(f.out.ends_with("all speed targets met\n")) << f.out;
}

} // namespace
