// test_readme.cpp - the README's samples are what the programs print, its cited lines of
// src/tris.cpp hold the code it says, and tris_readme rewrites both when they move.
#include "process.hpp"
#include "readme.hpp"
#include "scratch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads the bytes as they are, with no newline translation. A file that cannot be opened gives an
// empty string, not an error.
std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(file), {}};
}

// The code comes in as text rather than as a path, so a test can pair a few made-up lines with the
// real demo and trace programs.
const readme::Sources programs(std::string code) {
    return {std::move(code), TRIS_DEMO_PATH, TRIS_TRACE_PATH};
}

// Joins the messages, one per line, so that an empty list compares equal to "" and a failed
// comparison shows every message instead of a count.
std::string each(const std::vector<std::string>& said) {
    std::string text;
    for (const std::string& s : said) {
        text += s + "\n";
    }
    return text;
}

TEST(Readme, ShowsWhatTheProgramsPrintAndCitesTheLinesThatHoldTheCode) {
    const std::string text    = contents(std::string(TRIS_SOURCE_DIR) + "/README.md");
    const readme::Refreshed r = readme::refresh(text, programs(contents(TRIS_SOURCE_PATH)));
    // Errors and stale entries are each added as a failure of their own without stopping the test,
    // so one run reports everything that needs attention in the README.
    for (const std::string& e : r.errors) {
        ADD_FAILURE() << e;
    }
    for (const std::string& s : r.stale) {
        ADD_FAILURE() << s
                      << "\nto rewrite: cmake --build --preset release --target readme_samples";
    }
    // The samples that pin lines of src/tris.cpp, or show a whole run, are among those run:
    // a block that loses its command or its marker is not checked in silence. Each is
    // then what the program prints, standard output and error, or it is stale above.
    for (const char* command : {"build/release/tris_demo", "build/release/trace/tris_trace",
                                "build/release/trace/tris_trace --ops rapide 3 1 4 2",
                                "build/release/trace/tris_trace --counts rapide"}) {
        // The match is on the whole command, arguments included: a sample of tris_trace with other
        // options does not stand in for the one listed.
        EXPECT_TRUE(std::ranges::find(r.commands, command) != r.commands.end())
            << "no sample runs `" << command << "`";
    }
    // A floor, not an exact count: new citations may be added freely, but a README in which fewer
    // than three are recognised fails even though nothing in it is stale.
    EXPECT_GE(r.citations, 3U);
}

// A stale sample of each form, and a cited line that moved, in a README of their own.
TEST(Readme, RewritesStaleSamplesAndMovedLinesUntilNothingIsStale) {
    const std::string code    = "// a comment added\nint f() {\n    return probe.swap(a, b);\n}\n";
    // Three things are out of date: the comparison count, the demo's first line and the cited
    // line. The echo sample is already right, so it must be run without being reported. Messages
    // give the README line of the command or marker: 4, 11 and 16.
    const std::string stale   = "Intro.\n"
                                "\n"
                                "```\n"
                                "$ build/release/trace/tris_trace --counts rapide 2 1\n"
                                "Tri Rapide: what triRapide did on 2 values\n"
                                "comparisons      9\n"
                                "$ echo done\n"
                                "done\n"
                                "```\n"
                                "\n"
                                "<!-- sample: build/release/tris_demo | head -n 1 -->\n"
                                "```\n"
                                "Tri Fusion: \n"
                                "```\n"
                                "\n"
                                "<!-- line 2 of src/tris.cpp: probe.swap( -->\n"
                                "The exchange (line 2), then\n"
                                "Line 2 again.\n"
                                "\n"
                                "Line numbers in `line 7` code are not cited.\n";
    const readme::Refreshed r = readme::refresh(stale, programs(code));
    EXPECT_EQ(each(r.errors), "");
    // Stops the test on a wrong count, since the checks below index the list up to 2.
    ASSERT_EQ(r.stale.size(), 3U) << each(r.stale);
    EXPECT_TRUE(r.stale[0].starts_with("README.md:4: the sample `build/release/trace/tris_trace "
                                       "--counts rapide 2 1` is not what it prints now:\n"))
        << r.stale[0];
    // The message carries a diff of the sample, old line before new. Sorting the two values 2 1
    // takes one comparison, not the 9 in the README.
    EXPECT_NE(r.stale[0].find("\n- comparisons      9\n+ comparisons      1\n"), std::string::npos)
        << r.stale[0];
    EXPECT_TRUE(r.stale[1].starts_with("README.md:11: the sample `build/release/tris_demo | "
                                       "head -n 1`"))
        << r.stale[1];
    EXPECT_EQ(r.stale[2], "README.md:16: line 2 of src/tris.cpp is now line 3: `probe.swap(`");
    // Commands are listed in README order, whether stale or not, with the one from the hidden
    // marker written as it stands there, pipe included.
    EXPECT_EQ(r.commands,
              (std::vector<std::string>{"build/release/trace/tris_trace --counts rapide 2 1",
                                        "echo done", "build/release/tris_demo | head -n 1"}));

    // Runs the same command directly, so the expected README below takes the whole table from the
    // program instead of repeating it here.
    const process::Finished counts =
        process::run({.path = TRIS_TRACE_PATH, .args = {"--counts", "rapide", "2", "1"}});
    ASSERT_EQ(counts.failure, "");
    EXPECT_EQ(r.text, "Intro.\n"
                      "\n"
                      "```\n"
                      "$ build/release/trace/tris_trace --counts rapide 2 1\n" +
                          counts.out +
                          "$ echo done\n"
                          "done\n"
                          "```\n"
                          "\n"
                          "<!-- sample: build/release/tris_demo | head -n 1 -->\n"
                          "```\n"
                          "Tri Insertion: \n"
                          "```\n"
                          "\n"
                          "<!-- line 3 of src/tris.cpp: probe.swap( -->\n"
                          "The exchange (line 3), then\n"
                          "Line 3 again.\n"
                          "\n"
                          "Line numbers in `line 7` code are not cited.\n");

    // Feeding the result back in shows that one pass is enough: a second finds nothing to report
    // and changes no byte.
    const readme::Refreshed again = readme::refresh(r.text, programs(code));
    EXPECT_EQ(each(again.errors), "");
    EXPECT_EQ(each(again.stale), "");
    EXPECT_EQ(again.text, r.text);
}

// What cannot be found again is an error, in the check and in the rewrite alike.
TEST(Readme, RefusesACitationOrSampleItCannotWorkOutAgain) {
    const std::string code = "probe.swap(a, b);\nprobe.swap(c, d);\nprobe.move(x);\n";
    const struct {
        const char* readme;
        const char* error;
    } cases[] = {
        {"<!-- line 1 of src/tris.cpp: probe.less( -->\nline 1\n",
         "README.md:1: `probe.less(` is on no line of src/tris.cpp"},
        {"<!-- line 3 of src/tris.cpp: probe.swap( -->\nline 3\n",
         "README.md:1: `probe.swap(` is on lines 1 2 of src/tris.cpp: quote more of it"},
        {"<!-- line 3 of src/tris.cpp: probe.move( -->\nlines 3 and 1\n",
         "README.md:1: the paragraph cites line 1 with no `<!-- line 1 of src/tris.cpp: ... "
         "-->` above it"},
        {"<!-- line 3 of src/tris.cpp: probe.move( -->\nno citation\n",
         "README.md:1: line 3 of src/tris.cpp is tied to its text but the paragraph under it "
         "does not cite it"},
        {"Text.\n\nThe move (line 3).\n",
         "README.md:3: `line 3` with no `<!-- line N of src/tris.cpp: TEXT -->` above its "
         "paragraph, to find the line again by"},
        {"```\n$ build/release/bench/tris_counts\n```\n",
         "README.md:2: `build/release/bench/tris_counts` runs a program the samples do not "
         "know"},
        {"```\n$ echo\n\n", "README.md:1: a block that is never closed"},
    };
    for (const auto& c : cases) {
        const readme::Refreshed r = readme::refresh(c.readme, programs(code));
        // Comparing the joined list with one message and its newline also checks that each README
        // gives exactly one error, with no follow-up errors from the same mistake.
        EXPECT_EQ(each(r.errors), std::string(c.error) + "\n") << c.readme;
    }
    // Of several lines that hold the text, the one cited stays.
    const readme::Refreshed r =
        readme::refresh("<!-- line 2 of src/tris.cpp: probe.swap( -->\nline 2\n", programs(code));
    EXPECT_EQ(each(r.errors), "");
    EXPECT_EQ(each(r.stale), "");
}

TEST(Readme, DiffShowsEachLineKeptRemovedOrAdded) {
    // Lines a and c are common to both texts, so only b is replaced and d added; a removed line is
    // shown before the one that takes its place.
    EXPECT_EQ(readme::diff("a\nb\nc\n", "a\nB\nc\nd\n"), "  a\n- b\n+ B\n  c\n+ d\n");
    // An empty text counts as having no lines, so the diff shows no blank line removed or added.
    EXPECT_EQ(readme::diff("", "x\n"), "+ x\n");
    EXPECT_EQ(readme::diff("x\n", ""), "- x\n");
}

// The one command: tris_readme says what is stale and exits 1, rewrites it with --write,
// and then finds nothing stale.
class ReadmeTool : public scratch::Folder {};

TEST_F(ReadmeTool, ChecksThenRewritesAReadme) {
    const std::filesystem::path readmePath = root / "README.md";
    const std::filesystem::path codePath   = root / "tris.cpp";
    std::ofstream(codePath) << "\n\nprobe.swap(a, b);\n";
    std::ofstream(readmePath) << "```\n$ echo 2\n1\n```\n"
                                 "<!-- line 1 of src/tris.cpp: probe.swap( -->\n(line 1)\n";
    // Puts any option before the four paths: README, code, demo, trace. The arguments are taken by
    // value, so each call builds its own list.
    const auto tool = [&](std::vector<std::string> args) {
        args.insert(args.end(),
                    {readmePath.string(), codePath.string(), TRIS_DEMO_PATH, TRIS_TRACE_PATH});
        return scratch::runProgram(TRIS_README_PATH, args);
    };

    const process::Finished check = tool({});
    ASSERT_EQ(check.failure, "");
    EXPECT_EQ(process::exitStatus(check), 1);
    EXPECT_EQ(check.out, "");
    // Messages name README.md and src/tris.cpp although the files read here lie in the test's
    // folder under other paths. The closing hint comes once, after all the stale entries.
    EXPECT_EQ(check.err, "README.md:2: the sample `echo 2` is not what it prints now:\n"
                         "- 1\n"
                         "+ 2\n"
                         "README.md:5: line 1 of src/tris.cpp is now line 3: `probe.swap(`\n"
                         "to rewrite them: cmake --build --preset release --target "
                         "readme_samples\n");

    const process::Finished write = tool({"--write"});
    ASSERT_EQ(write.failure, "");
    // Stale entries that were rewritten do not count as a failure: the status is 0 and the summary
    // goes to standard output, where the check wrote nothing.
    EXPECT_EQ(process::exitStatus(write), 0);
    EXPECT_EQ(write.out, readmePath.string() +
                             ": 2 stale, rewritten (of 1 samples and 1 cited lines of "
                             "src/tris.cpp)\n");
    EXPECT_EQ(contents(readmePath), "```\n$ echo 2\n2\n```\n"
                                    "<!-- line 3 of src/tris.cpp: probe.swap( -->\n(line 3)\n");

    // The same call as the first check, now on the rewritten file: the change from status 1 to 0
    // comes from --write alone.
    const process::Finished after = tool({});
    ASSERT_EQ(after.failure, "");
    EXPECT_EQ(process::exitStatus(after), 0);
    EXPECT_EQ(after.err, "");
}

} // namespace
