// readme.hpp - the README's samples and its citations of src/tris.cpp, worked out again from
// the programs and the source, so that a change that moves them costs one command; and its
// links, each to a file and heading that exist. The files of docs/ are checked alike.
//
// A sample is a fenced block whose lines starting with "$ " are commands, each followed by
// what it prints (standard output and error, as a terminal shows them), or a fenced block
// right under a line `<!-- sample: COMMAND -->`, which holds what COMMAND prints. A
// paragraph that cites lines of src/tris.cpp ("line 62", "lines 58 and 62") sits right under
// one line `<!-- line N of src/tris.cpp: TEXT -->` for each line it cites, TEXT being what
// that line holds, so that the line is found again when the file's lines move.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace readme {

struct Sources {
    std::string code;      // the text of src/tris.cpp
    std::string demoPath;  // tris_demo, for `build/release/tris_demo` in a sample
    std::string tracePath; // tris_trace, for `build/release/trace/tris_trace` in a sample
};

struct Refreshed {
    std::string text;                  // the README with each sample and citation as now
    std::vector<std::string> stale;    // each that differs: where, what, and a diff
    std::vector<std::string> errors;   // what cannot be worked out, and why
    std::vector<std::string> commands; // every sample's command, in the README's order
    std::size_t citations = 0;         // the lines of src/tris.cpp cited and tied to their text
};

// Runs every sample's command and finds every cited line again: `text` is the README as
// they now give it, equal to `readme` when nothing is stale. `name` begins each message.
Refreshed refresh(std::string_view readme, const Sources& sources,
                  std::string_view name = "README.md");

// A link of a Markdown file, outside code: a Markdown link or image, or an HTML src or href.
struct Link {
    std::size_t line; // from 1
    std::string target;
};
std::vector<Link> linksOf(std::string_view text);

// The anchors that the headings of a Markdown file get: lower case, blanks as hyphens,
// punctuation dropped, "-1", "-2"... after a heading's second and later namesakes.
std::vector<std::string> anchorsOf(std::string_view text);

// Each relative link of `text`, the file `name` of the folder `root`, that leads to no file,
// or to no heading of the Markdown file it names: where, and what is missing. Links with a
// scheme (https:, mailto:) are not followed.
std::vector<std::string> brokenLinks(std::string_view text, const std::string& name,
                                     const std::filesystem::path& root);

// Lines of `from` and `to` one under the other: "  " kept, "- " only in `from`, "+ " only
// in `to`.
std::string diff(std::string_view from, std::string_view to);

} // namespace readme
