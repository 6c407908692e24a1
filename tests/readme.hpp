// readme.hpp - the README's samples and its citations of src/tris.cpp, worked out again from
// the programs and the source, so that a change that moves them costs one command.
//
// A sample is a fenced block whose lines starting with "$ " are commands, each followed by
// what it prints (standard output and error, as a terminal shows them), or a fenced block
// right under a line `<!-- sample: COMMAND -->`, which holds what COMMAND prints. A
// paragraph that cites lines of src/tris.cpp ("line 62", "lines 58 and 62") sits right under
// one line `<!-- line N of src/tris.cpp: TEXT -->` for each line it cites, TEXT being what
// that line holds, so that the line is found again when the file's lines move.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace readme {

struct Sources {
    std::string code;      // the text of src/tris.cpp
    std::string demoPath;  // tris_demo, for `build/release/tris_demo` in a sample
    std::string tracePath; // tris_trace, for `build/release/trace/tris_trace` and `tris_trace`
};

struct Refreshed {
    std::string text;                  // the README with each sample and citation as now
    std::vector<std::string> stale;    // each that differs: where, what, and a diff
    std::vector<std::string> errors;   // what cannot be worked out, and why
    std::vector<std::string> commands; // every sample's command, in the README's order
    std::size_t citations = 0;         // the lines of src/tris.cpp cited and tied to their text
};

// Runs every sample's command and finds every cited line again: `text` is the README as
// they now give it, equal to `readme` when nothing is stale.
Refreshed refresh(std::string_view readme, const Sources& sources);

// Lines of `from` and `to` one under the other: "  " kept, "- " only in `from`, "+ " only
// in `to`.
std::string diff(std::string_view from, std::string_view to);

} // namespace readme
