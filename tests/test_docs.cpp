// test_docs.cpp - the files kept in docs/ for readers without a toolchain, the page and the
// counts chart, are byte for byte what a fresh build makes of the sources.
#include "process.hpp"
#include "scratch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Defined when the benchmark's folder, which builds tris_counts, is part of the build.
#ifndef TRIS_PLOT_COUNTS_PATH
#define TRIS_PLOT_COUNTS_PATH ""
#endif

namespace {

namespace fs = std::filesystem;

const fs::path source = TRIS_SOURCE_DIR;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A path as the commands run from the clone name it: "build/release".
std::string fromSource(const fs::path& path) {
    const fs::path relative = path.lexically_relative(source);
    return relative.empty() || *relative.begin() == ".." ? path.string() : relative.string();
}

// The committed copy is what was made, or the test fails naming it, the command that
// makes it again, and the first line where they part.
void expectCommitted(const std::string& committed, const fs::path& made,
                     const std::string& regenerate) {
    const std::string kept  = contents(source / committed);
    const std::string fresh = contents(made);
    ASSERT_FALSE(fresh.empty()) << made << " is empty or missing";
    if (kept == fresh) {
        return;
    }
    const auto parted =
        std::mismatch(kept.begin(), kept.end(), fresh.begin(), fresh.end()).first - kept.begin();
    const auto line = 1 + std::count(kept.begin(), kept.begin() + parted, '\n');
    ADD_FAILURE() << committed << " is not what the build makes of the sources (they part on line "
                  << line << "): " << regenerate << ", then commit it";
}

class CommittedCopies : public scratch::Folder {};

// The counts are exact, so the chart drawn from them is the same on every run.
TEST_F(CommittedCopies, CountsSvgIsWhatTheCountsDraw) {
    if (std::string(TRIS_PLOT_COUNTS_PATH).empty()) {
        GTEST_SKIP() << "tris_counts is not built (Debian: libbenchmark-dev)";
    }
    if (!scratch::onPath("gnuplot")) {
        GTEST_SKIP() << "gnuplot not found (Debian: gnuplot-nox)";
    }
#if defined(TRIS_INSTRUMENTED_BUILD)
    GTEST_SKIP() << "the chart counts up to 2^20 values, which sanitizers and gcov make many "
                    "times slower: an optimised build draws it";
#endif
    const fs::path chart = root / "counts.svg";
    const process::Finished f =
        scratch::runProgram(TRIS_PLOT_COUNTS_PATH, {TRIS_BUILD_DIR, chart.string()});
    ASSERT_EQ(f.failure, "");
    ASSERT_EQ(process::exitStatus(f), 0) << f.err;
    expectCommitted("docs/counts.svg", chart,
                    "bench/plot_counts.sh " + fromSource(TRIS_BUILD_DIR) +
                        " docs/counts.svg (and check the counts in the README)");
}

// The newest of the sources that the page is made from, and when it was written: the
// library, the trace module and its words, the module and the page's parts, the tools
// and the build's own files; the page's tests are not among them.
struct Newest {
    fs::path file;
    fs::file_time_type time = fs::file_time_type::min();
};
Newest newestSourceOfThePage() {
    Newest newest;
    const auto see = [&](const fs::path& file) {
        if (const fs::file_time_type t = fs::last_write_time(file); t > newest.time) {
            newest = {file, t};
        }
    };
    for (const char* file : {"CMakeLists.txt", "CMakePresets.json"}) {
        see(source / file);
    }
    for (const char* folder : {"src", "include", "trace", "po", "tools", "cmake", "web"}) {
        for (auto it = fs::recursive_directory_iterator(source / folder);
             it != fs::recursive_directory_iterator(); ++it) {
            if (it->path() == source / "web" / "test") {
                it.disable_recursion_pending();
            } else if (it->is_regular_file()) {
                see(it->path());
            }
        }
    }
    return newest;
}

// The page is the web preset's build, compared only where that build is there and newer
// than every source it is made from: a page made from older sources is neither held to the
// sources nor to be copied.
TEST_F(CommittedCopies, TrisHtmlIsThePageTheWebBuildMakes) {
    const fs::path page       = TRIS_WEB_BUILD_DIR "/tris.html";
    const std::string rebuild = "cmake --preset web && cmake --build --preset web";
    if (!fs::exists(page)) {
        GTEST_SKIP() << "docs/tris.html is compared with the web build's page, and there is no "
                     << fromSource(page) << ": " << rebuild;
    }
    if (const Newest newest = newestSourceOfThePage(); newest.time > fs::last_write_time(page)) {
        GTEST_SKIP() << fromSource(page) << " is older than " << fromSource(newest.file) << ": "
                     << rebuild;
    }
    expectCommitted("docs/tris.html", page, "cp " + fromSource(page) + " docs/tris.html");
}

} // namespace
