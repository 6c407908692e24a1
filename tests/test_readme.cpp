// test_readme.cpp - the samples of the README and of docs/ are what the programs print,
// their cited lines of src/tris.cpp hold the code they say, their links lead somewhere, and
// tris_readme rewrites the samples and lines when they move.
#include "process.hpp"
#include "readme.hpp"
#include "scratch.hpp"
#include "trace.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads the bytes unchanged: binary mode keeps line ends as they are, so comparisons with expected
// text are exact. A file that cannot be opened gives an empty string, not an exception, and shows
// up as a mismatch in the caller.
std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(file), {}};
}

const readme::Sources programs(std::string code) {
    return {std::move(code), TRIS_DEMO_PATH, TRIS_TRACE_PATH};
}

// Joins messages with a newline after each, so an empty list gives an empty string. Comparing that
// string makes a failing test print the messages themselves and not just their number.
std::string each(const std::vector<std::string>& said) {
    std::string text;
    for (const std::string& s : said) {
        text += s + "\n";
    }
    return text;
}

// The README and the files of docs/, which it links to, each the file's name in the
// repository and its text.
std::vector<std::pair<std::string, std::string>> documents() {
    const std::filesystem::path root = TRIS_SOURCE_DIR;
    // The README stays at the front: the link test takes files.front() as the README.
    std::vector<std::pair<std::string, std::string>> files{
        {"README.md", contents(root / "README.md")}};
    std::vector<std::string> docs;
    // Looks at docs/ itself, not at its subfolders, and throws if the folder is missing, which
    // fails the test that asked.
    for (const auto& entry : std::filesystem::directory_iterator(root / "docs")) {
        if (entry.path().extension() == ".md") {
            // Built with a forward slash, the way a link in the README spells it, since the link
            // test compares this name with link targets.
            docs.push_back("docs/" + entry.path().filename().string());
        }
    }
    // A directory iterator gives its entries in no specified order; sorting makes failures come
    // out in the same order on every run.
    std::ranges::sort(docs);
    for (const std::string& doc : docs) {
        files.emplace_back(doc, contents(root / doc));
    }
    return files;
}

TEST(Readme, ShowsWhatTheProgramsPrintAndCitesTheLinesThatHoldTheCode) {
    // Commands and citations are gathered over all the documents, so the checks after the loop
    // hold for the set: a required sample may stand in the README or in a file of docs/.
    std::vector<std::string> commands;
    std::size_t citations = 0;
    for (const auto& [name, text] : documents()) {
        const readme::Refreshed r =
            readme::refresh(text, programs(contents(TRIS_SOURCE_PATH)), name);
        // ADD_FAILURE does not stop the test, so one run reports every problem of every document.
        for (const std::string& e : r.errors) {
            ADD_FAILURE() << e;
        }
        for (const std::string& s : r.stale) {
            ADD_FAILURE() << s
                          << "\nto rewrite: cmake --build --preset release --target readme_samples";
        }
        commands.insert(commands.end(), r.commands.begin(), r.commands.end());
        citations += r.citations;
    }
    // The samples that pin lines of src/tris.cpp, or show a whole run, are among those run:
    // a block that loses its command or its marker is not checked in silence. Each is
    // then what the program prints, standard output and error, or it is stale above.
    for (const char* command : {"build/release/tris_demo", "build/release/trace/tris_trace",
                                "build/release/trace/tris_trace --ops rapide 3 1 4 2",
                                "build/release/trace/tris_trace --counts rapide"}) {
        // The whole command must match, options and values included: `tris_trace --counts rapide 2
        // 1` would not stand in for `tris_trace --counts rapide`.
        EXPECT_TRUE(std::ranges::find(commands, command) != commands.end())
            << "no sample runs `" << command << "`";
    }
    // Without a lower bound, documents that lost all their line markers would pass, having nothing
    // left to be stale.
    EXPECT_GE(citations, 3U);
}

// Every link of the README and of docs/ leads to a file and, in a Markdown file, to a
// heading; every file of docs/ is linked from the README, so that a reader finds it.
TEST(Readme, LinksLeadToFilesAndHeadingsAndTheReadmeToEachDocument) {
    const std::vector<std::pair<std::string, std::string>> files = documents();
    for (const auto& [name, text] : files) {
        // The document's own name goes along with the root because a relative link starts from the
        // folder of the file that holds it: `../README.md` is right in docs/guide.md and wrong in
        // README.md.
        for (const std::string& broken : readme::brokenLinks(text, name, TRIS_SOURCE_DIR)) {
            ADD_FAILURE() << broken;
        }
    }
    const std::vector<readme::Link> links = readme::linksOf(files.front().second);
    for (const auto& file : files) {
        const std::string& name = file.first;
        // The README need not link to itself. For the others the target is the bare name or the
        // name followed by `#`, so docs/a.md is found by `docs/a.md#notes` but not by a longer
        // file name that merely begins the same way.
        EXPECT_TRUE(name == "README.md" ||
                    std::ranges::any_of(links,
                                        [&](const readme::Link& l) {
                                            return l.target == name ||
                                                   l.target.starts_with(name + "#");
                                        }))
            << "README.md does not link to " << name;
    }
}

// The links a reader follows: a file, a heading of this file or of another, an image, an
// HTML source; none in code, and none with a scheme.
class ReadmeLinks : public scratch::Folder {};

TEST_F(ReadmeLinks, FindsEachLinkThatLeadsToNoFileOrNoHeading) {
    // Each ofstream below is a temporary, closed at the end of its statement, so the files are
    // complete on disk before brokenLinks looks at them.
    std::filesystem::create_directories(root / "docs");
    std::ofstream(root / "docs" / "guide.md") << "# Guide\n\n## Step by step: `--ops`\n\n## Notes\n"
                                                 "\n## Notes\n\n[back](../README.md#en-français)\n"
                                                 "[up](../README.md#nowhere)\n";
    // An empty file is enough: for a target that is not Markdown, only its existence counts.
    std::ofstream(root / "picture.png") << "";
    const std::string text = "# Intro\n"
                             "\n"
                             "## En français\n"
                             "[a](docs/guide.md) [b](docs/guide.md#step-by-step---ops) "
                             "[c](docs/guide.md#notes-1)\n"
                             "[d](#intro) [e](#en-français) ![f](picture.png \"a title\")\n"
                             "[g](missing.md) [h](docs/guide.md#notes-2) [i](#outro)\n"
                             "<img src=\"absent.png\" alt=\"\"> [j](picture.png?x=1#y)\n"
                             "`[k](in-code.md)` [l](https://example.org/x.md) [m](mailto:a@b)\n"
                             "```\n"
                             "[n](in-a-block.md)\n"
                             "```\n";
    // The README must be on disk as well as in memory, because the guide's links lead back to its
    // headings.
    std::ofstream(root / "README.md") << text;
    const std::vector<std::string> broken = readme::brokenLinks(text, "README.md", root);
    // The guide has two headings called Notes, which answer to #notes and #notes-1, so #notes-2 is
    // one too many. Links in code and links with a scheme leave no message.
    EXPECT_EQ(each(broken), "README.md:6: `missing.md`: no file missing.md\n"
                            "README.md:6: `docs/guide.md#notes-2`: no heading #notes-2 in "
                            "docs/guide.md\n"
                            "README.md:6: `#outro`: no heading #outro in README.md\n"
                            "README.md:7: `absent.png`: no file absent.png\n");
    // A file of docs/ follows its links from its own folder.
    std::ifstream in(root / "docs" / "guide.md");
    const std::string guide{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(each(readme::brokenLinks(guide, "docs/guide.md", root)),
              "docs/guide.md:10: `../README.md#nowhere`: no heading #nowhere in ../README.md\n");
    // In "Step by step: `--ops`" the colon and backquotes go and each space becomes a hyphen, so
    // the last space and the two dashes of the option give three hyphens in a row. A repeated
    // heading takes a numbered suffix.
    EXPECT_EQ(readme::anchorsOf(guide),
              (std::vector<std::string>{"guide", "step-by-step---ops", "notes", "notes-1"}));
}

// The declarations the README and docs/ show are the header's, line for line, and the
// README shows each sort's entry: a reader who copies one gets what compiles.
TEST(Readme, ShowsEachSortAsTheHeaderDeclaresIt) {
    const std::string header = contents(std::string(TRIS_SOURCE_DIR) + "/include/tris/tris.hpp");
    // Matches a declaration written on one line, returning void or std::size_t, whose first
    // parameter is a `long*`; the group captures the function's name. Parameters may hold no
    // closing parenthesis, and a declaration split over two lines is passed over.
    const std::regex declaration(R"(^(?:void|std::size_t) (\w+)\(long\* [^)]*\);$)");
    std::vector<std::string> shown;
    for (const auto& [name, text] : documents()) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_match(line, m, declaration)) {
                // The newlines on both sides make the whole line match: a declaration that is only
                // part of a header line, or is indented differently there, is not found.
                EXPECT_NE(header.find("\n" + line + "\n"), std::string::npos)
                    << name << ": `" << line << "` is not declared so in include/tris/tris.hpp";
                // Recorded even when the header lacks the line, so a wrong declaration fails once
                // here and not a second time below as a missing one.
                shown.push_back(m[1]);
            }
        }
    }
    // The expected names come from the table of sorts, so a sort added there fails this test until
    // its declaration is shown.
    for (const trace::SortInfo& sort : trace::sorts) {
        const std::string entry(trace::routineName(sort.entry));
        EXPECT_TRUE(std::ranges::find(shown, entry) != shown.end())
            << "README.md does not show the declaration of " << entry;
    }
}

// A stale sample of each form, and a cited line that moved, in a README of their own.
TEST(Readme, RewritesStaleSamplesAndMovedLinesUntilNothingIsStale) {
    const std::string code    = "// a comment added\nint f() {\n    return probe.swap(a, b);\n}\n";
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
    // An assertion, not an expectation, because the lines below index the three entries.
    ASSERT_EQ(r.stale.size(), 3U) << each(r.stale);
    EXPECT_TRUE(r.stale[0].starts_with("README.md:4: the sample `build/release/trace/tris_trace "
                                       "--counts rapide 2 1` is not what it prints now:\n"))
        << r.stale[0];
    // Sorting two values takes one comparison, so the 9 is the removed line and the 1 the added
    // one. The rest of the diff is not pinned.
    EXPECT_NE(r.stale[0].find("\n- comparisons      9\n+ comparisons      1\n"), std::string::npos)
        << r.stale[0];
    EXPECT_TRUE(r.stale[1].starts_with("README.md:11: the sample `build/release/tris_demo | "
                                       "head -n 1`"))
        << r.stale[1];
    EXPECT_EQ(r.stale[2], "README.md:16: line 2 of src/tris.cpp is now line 3: `probe.swap(`");
    // Commands are listed in order of appearance, the up-to-date one included; that is what lets
    // the first test ask which samples were run.
    EXPECT_EQ(r.commands,
              (std::vector<std::string>{"build/release/trace/tris_trace --counts rapide 2 1",
                                        "echo done", "build/release/tris_demo | head -n 1"}));

    // Runs the program directly to get the expected block, so this test need not change when the
    // layout of the counts does.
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

    // The rewritten text must be a fixed point: a second pass finds nothing to report and changes
    // no byte.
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
        // Compares the full list, so a second error caused by the first would fail as well. The
        // text is printed to tell which case it was.
        EXPECT_EQ(each(r.errors), std::string(c.error) + "\n") << c.readme;
    }
    // Of several lines that hold the text, the one cited stays.
    const readme::Refreshed r =
        readme::refresh("<!-- line 2 of src/tris.cpp: probe.swap( -->\nline 2\n", programs(code));
    EXPECT_EQ(each(r.errors), "");
    EXPECT_EQ(each(r.stale), "");
}

TEST(Readme, DiffShowsEachLineKeptRemovedOrAdded) {
    // Where a line changes, the old one comes before the new one: b is removed, then B added,
    // while a and c are kept and d is added at the end.
    EXPECT_EQ(readme::diff("a\nb\nc\n", "a\nB\nc\nd\n"), "  a\n- b\n+ B\n  c\n+ d\n");
    // An empty text counts as no lines, not as one blank line, so nothing is shown as removed here
    // or as added in the opposite case.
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
    // Puts the options first, then the README, the source and the two programs, in the order the
    // tool reads them.
    const auto tool = [&](std::vector<std::string> args) {
        args.insert(args.end(),
                    {readmePath.string(), codePath.string(), TRIS_DEMO_PATH, TRIS_TRACE_PATH});
        return scratch::runProgram(TRIS_README_PATH, args);
    };

    const process::Finished check = tool({});
    ASSERT_EQ(check.failure, "");
    EXPECT_EQ(process::exitStatus(check), 1);
    // Everything about stale text goes to standard error; standard output stays empty in a check.
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, "README.md:2: the sample `echo 2` is not what it prints now:\n"
                         "- 1\n"
                         "+ 2\n"
                         "README.md:5: line 1 of src/tris.cpp is now line 3: `probe.swap(`\n"
                         "to rewrite them: cmake --build --preset release --target "
                         "readme_samples\n");

    // Finding stale text is no failure once it has been rewritten, so the same README that gave 1
    // now gives 0.
    const process::Finished write = tool({"--write"});
    ASSERT_EQ(write.failure, "");
    EXPECT_EQ(process::exitStatus(write), 0);
    // The 2 adds both kinds together: the one sample and the one cited line were each stale.
    EXPECT_EQ(write.out, readmePath.string() +
                             ": 2 stale, rewritten (of 1 samples and 1 cited lines of "
                             "src/tris.cpp)\n");
    EXPECT_EQ(contents(readmePath), "```\n$ echo 2\n2\n```\n"
                                    "<!-- line 3 of src/tris.cpp: probe.swap( -->\n(line 3)\n");

    // Same arguments as the first run; only the file on disk has changed in between.
    const process::Finished after = tool({});
    ASSERT_EQ(after.failure, "");
    EXPECT_EQ(process::exitStatus(after), 0);
    EXPECT_EQ(after.err, "");
}

// A file of docs/ given after the programs is checked and rewritten as the README is, and
// its broken links fail the check, with or without --write.
TEST_F(ReadmeTool, ChecksAndRewritesTheFilesOfDocsAndTheirLinks) {
    std::filesystem::create_directories(root / "docs");
    const std::filesystem::path codePath = root / "tris.cpp";
    std::ofstream(codePath) << "probe.swap(a, b);\n";
    // Has a valid link and no sample, so it adds nothing to the output and every message below is
    // about the guide.
    std::ofstream(root / "README.md") << "[the guide](docs/guide.md)\n";
    const std::filesystem::path guide = root / "docs" / "guide.md";
    std::ofstream(guide) << "[home](../README.md)\n```\n$ echo 2\n1\n```\n";
    const auto tool = [&](std::vector<std::string> args) {
        args.insert(args.end(), {(root / "README.md").string(), codePath.string(), TRIS_DEMO_PATH,
                                 TRIS_TRACE_PATH, guide.string()});
        return scratch::runProgram(TRIS_README_PATH, args);
    };

    const process::Finished check = tool({});
    ASSERT_EQ(check.failure, "");
    EXPECT_EQ(process::exitStatus(check), 1);
    EXPECT_EQ(check.err, "docs/guide.md:3: the sample `echo 2` is not what it prints now:\n"
                         "- 1\n"
                         "+ 2\n"
                         "to rewrite them: cmake --build --preset release --target "
                         "readme_samples\n");
    const process::Finished write = tool({"--write"});
    ASSERT_EQ(write.failure, "");
    EXPECT_EQ(process::exitStatus(write), 0);
    EXPECT_EQ(contents(guide), "[home](../README.md)\n```\n$ echo 2\n2\n```\n");

    // Opening the stream empties the file first, so the guide now holds this link alone, to a
    // heading the README does not have.
    std::ofstream(guide) << "[home](../README.md#nowhere)\n";
    // A broken link cannot be worked out again from the code or the programs, so --write still
    // exits with 1, and the hint about rewriting is absent from the message.
    const process::Finished broken = tool({"--write"});
    ASSERT_EQ(broken.failure, "");
    EXPECT_EQ(process::exitStatus(broken), 1);
    EXPECT_EQ(broken.err, "docs/guide.md:1: `../README.md#nowhere`: no heading #nowhere in "
                          "../README.md\n");
}

} // namespace
