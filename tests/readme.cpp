// readme.cpp - runs the README's samples, finds its cited lines of src/tris.cpp again, and
// follows its links.
#include "readme.hpp"

#include "process.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

namespace readme {
namespace {

// A line that starts with these backticks both opens and closes a block, whatever follows them, so
// an opening fence may name a language.
const std::string fence       = "```";
const std::string samplePfx   = "<!-- sample: ";
const std::string commandPfx  = "$ ";
const std::string commentEnd  = " -->";
// A path under this directory that is neither of the two programs below makes printed refuse the
// command.
const std::string releaseDir  = "build/release/";
const std::string traceInDocs = "build/release/trace/tris_trace";
const std::string demoInDocs  = "build/release/tris_demo";

// `line 62`, `Line 62`, `lines 150 and 156`, `lines 58, 62 or 68`, `lines 10 to 12`: the
// word, then the numbers, blanks and line ends between them as a wrapped paragraph has them.
const std::regex citation(R"(\b[Ll]ines?\s+\d+(?:(?:,\s+|\s+and\s+|\s+or\s+|\s+to\s+)\d+)*)");
// Picks the single numbers out of what citation matched, so that each can be looked up and
// replaced alone.
const std::regex number(R"(\d+)");
// Group 1 is the cited line number and group 2 the text quoted from that line. anchorOf writes the
// same form, so the two must change together or a refreshed README would not be recognised on the
// next run.
const std::regex anchor(R"(^<!-- line (\d+) of src/tris\.cpp: (.+) -->$)");
const std::regex inlineCode("`[^`]*`");

// A last line end adds no empty line: "a\nb" and "a\nb\n" both give a and b, and an empty text
// gives no lines. Whether the text ended in a line end is therefore lost, and a caller that needs
// it must check for itself.
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// Ends every line with a line end, the last one too.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Takes an index from 0 and prints a line number from 1: index 61 gives "name:62: ".
std::string where(std::string_view name, std::size_t index) {
    return std::string(name) + ":" + std::to_string(index + 1) + ": ";
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text. A build path may itself contain the path it
    // replaces, and searching from `at` again would then never end.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at             = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string anchorOf(const std::string& line, const std::string& text) {
    return "<!-- line " + line + " of src/tris.cpp: " + text + " -->";
}

std::string moved(std::string_view name, std::size_t at, const std::string& before,
                  const std::string& after, const std::string& text) {
    return where(name, at) + "line " + before + " of src/tris.cpp is now line " + after + ": `" +
           text + "`";
}

// One pass over the README: in_ is read by index and out_ receives the refreshed lines. Each
// method that handles a block or a paragraph takes the index where it starts, writes its lines to
// out_ and returns the index of the next line to read. Neither out_ nor result_ is cleared between
// runs, so an object serves for one run.
class Refresher {
  public:
    Refresher(const Sources& sources, std::string_view name)
        : sources_(sources), name_(name), code_(linesOf(sources.code)) {}

    Refreshed run(std::string_view readme) {
        in_ = linesOf(readme);
        for (std::size_t i = 0; i < in_.size();) {
            const std::string& line = in_[i];
            std::smatch m;
            // A marker counts as a sample only when a block opens on the very next line; otherwise
            // the line is treated as prose.
            if (line.starts_with(samplePfx) && line.ends_with(commentEnd) && i + 1 < in_.size() &&
                in_[i + 1].starts_with(fence)) {
                i = markedSample(i);
            } else if (line.starts_with(fence)) {
                i = block(i);
            } else if (std::regex_match(line, m, anchor)) {
                i = citingParagraph(i);
            } else {
                uncited(i);
                out_.push_back(line);
                ++i;
            }
        }
        result_.text = joined(out_);
        // joined has ended the last line, so a README without a final line end gets it taken off
        // again and an unchanged one comes back byte for byte. An empty README leaves an empty
        // text, from which nothing may be popped.
        if (!readme.empty() && !readme.ends_with('\n')) {
            result_.text.pop_back();
        }
        return result_;
    }

  private:
    // What the command prints, run by bash as the README shows it: the README's paths to
    // the programs are this build's, and standard error goes where standard output goes.
    std::vector<std::string> printed(std::string command, std::size_t at) {
        // Kept as the README writes it, before the paths are replaced. The messages here and in
        // compare quote commands.back(), so the push has to come before any of them.
        result_.commands.push_back(command);
        // A copy with the two known paths cut out: what still names build/release/ is another
        // program. "build/release/tris_demo | build/release/other" leaves " | build/release/other"
        // and is refused. The check cannot use the replaced command, because this build's real
        // paths may contain build/release/ themselves.
        std::string unknown = command;
        replaceAll(unknown, traceInDocs, "");
        replaceAll(unknown, demoInDocs, "");
        replaceAll(command, traceInDocs, sources_.tracePath);
        replaceAll(command, demoInDocs, sources_.demoPath);
        if (unknown.find(releaseDir) != std::string::npos) {
            result_.errors.push_back(where(name_, at) + "`" + result_.commands.back() +
                                     "` runs a program the samples do not know");
            return {};
        }
        // The programs are not on the PATH, as they are not for a reader who has just
        // built them: a sample that names one bare does not run.
        const process::Finished f =
            process::run({.path     = "/bin/bash",
                          .args     = {"-c", "exec 2>&1\n" + command},
                          .extraEnv = {"PATH=/usr/local/bin:/usr/bin:/bin"}});
        if (!f.failure.empty()) {
            result_.errors.push_back(where(name_, at) + "`" + result_.commands.back() +
                                     "` did not run: " + f.failure);
            return {};
        }
        return linesOf(f.out);
    }

    void compare(std::size_t at, const std::vector<std::string>& shown,
                 const std::vector<std::string>& now) {
        // The new output goes into the text whether or not it differs; a difference only adds a
        // message to stale.
        out_.insert(out_.end(), now.begin(), now.end());
        if (shown != now) {
            std::string lines = diff(joined(shown), joined(now));
            // The two lists differ here, so diff returns at least one line and there is a line end
            // to remove.
            lines.pop_back(); // each message is said as one, without its last line end
            result_.stale.push_back(where(name_, at) + "the sample `" + result_.commands.back() +
                                    "` is not what it prints now:\n" + lines);
        }
    }

    // The lines of the block that opens at `open`, and the index of its closing fence.
    std::size_t closingFence(std::size_t open) {
        // Without a closing fence the result is in_.size(), and the callers then take the rest of
        // the text as the block.
        std::size_t close = open + 1;
        while (close < in_.size() && !in_[close].starts_with(fence)) {
            ++close;
        }
        if (close == in_.size()) {
            result_.errors.push_back(where(name_, open) + "a block that is never closed");
        }
        return close;
    }

    // Line i is the marker, i + 1 the opening fence, and the shown output starts at i + 2. The
    // command is what stands between the marker's two ends: "<!-- sample: ls -->" has 19
    // characters, less 13 and 4 leaves the 2 of "ls". The whole block is output, so its lines may
    // start with "$ " without being run.
    std::size_t markedSample(std::size_t i) {
        const std::string& marker = in_[i];
        const std::string command =
            marker.substr(samplePfx.size(), marker.size() - samplePfx.size() - commentEnd.size());
        const std::size_t close = closingFence(i + 1);
        out_.push_back(marker);
        out_.push_back(in_[i + 1]);
        const std::vector<std::string> shown(in_.begin() + static_cast<long>(i) + 2,
                                             in_.begin() + static_cast<long>(close));
        compare(i, shown, printed(command, i));
        return closeBlock(close);
    }

    std::size_t block(std::size_t open) {
        const std::size_t close = closingFence(open);
        out_.push_back(in_[open]);
        if (open + 1 < close && in_[open + 1].starts_with(commandPfx)) {
            for (std::size_t c = open + 1; c < close;) {
                std::size_t end = c + 1;
                while (end < close && !in_[end].starts_with(commandPfx)) {
                    ++end;
                }
                out_.push_back(in_[c]);
                const std::vector<std::string> shown(in_.begin() + static_cast<long>(c) + 1,
                                                     in_.begin() + static_cast<long>(end));
                compare(c, shown, printed(in_[c].substr(commandPfx.size()), c));
                c = end;
            }
        } else {
            out_.insert(out_.end(), in_.begin() + static_cast<long>(open) + 1,
                        in_.begin() + static_cast<long>(close));
        }
        return closeBlock(close);
    }

    // A block that is never closed has no fence to copy. The result is then one past in_.size(),
    // which still ends the loop in run.
    std::size_t closeBlock(std::size_t close) {
        if (close < in_.size()) {
            out_.push_back(in_[close]);
        }
        return close + 1;
    }

    // The line of src/tris.cpp that holds `text`: the one line that does, or of several
    // that do, the one cited before; 0 when none can be told.
    std::size_t lineHolding(const std::string& text, std::size_t before, std::size_t at) {
        std::vector<std::size_t> holding;
        for (std::size_t n = 0; n < code_.size(); ++n) {
            if (code_[n].find(text) != std::string::npos) {
                holding.push_back(n + 1);
            }
        }
        if (holding.size() == 1 || std::ranges::find(holding, before) != holding.end()) {
            return holding.size() == 1 ? holding.front() : before;
        }
        std::string lines;
        for (const std::size_t n : holding) {
            lines += " " + std::to_string(n);
        }
        result_.errors.push_back(where(name_, at) + "`" + text + "` is " +
                                 (holding.empty()
                                      ? "on no line of src/tris.cpp"
                                      : "on lines" + lines + " of src/tris.cpp: quote more of it"));
        // Lines count from 1, so 0 cannot be mistaken for one.
        return 0;
    }

    // The anchors from `first` on, then the paragraph under them, its citations renumbered
    // by the lines that now hold the anchors' texts.
    std::size_t citingParagraph(std::size_t first) {
        // From the old number, as the paragraph writes it, to the new one.
        std::map<std::string, std::string> renumbered;
        std::size_t i = first;
        for (std::smatch m; i < in_.size() && std::regex_match(in_[i], m, anchor); ++i) {
            // Copied out as strings, since the match only points into the line and is overwritten
            // by the next anchor.
            const std::string before = m[1];
            const std::string text   = m[2];
            const std::size_t now    = lineHolding(text, std::stoul(before), i);
            // When the text cannot be placed the old number stays, and the error from lineHolding
            // tells of it.
            const std::string after  = now == 0 ? before : std::to_string(now);
            if (after != before) {
                result_.stale.push_back(moved(name_, i, before, after, text));
            }
            renumbered[before] = after;
            ++result_.citations;
            out_.push_back(anchorOf(after, text));
        }
        std::vector<std::string> paragraph;
        // The paragraph ends before an empty line, a fence or the end of the text; that line is
        // left for run to handle.
        for (; i < in_.size() && !in_[i].empty() && !in_[i].starts_with(fence); ++i) {
            paragraph.push_back(in_[i]);
        }
        std::string text = joined(paragraph);
        std::string rewritten;
        std::set<std::string> cited;
        auto from = text.cbegin();
        for (std::sregex_iterator c(text.cbegin(), text.cend(), citation), end; c != end; ++c) {
            rewritten.append(from, (*c)[0].first);
            // A named copy, because the inner iterators point into it and it has to outlive them.
            std::string numbers = c->str();
            std::string renamed;
            auto at = numbers.cbegin();
            for (std::sregex_iterator n(numbers.cbegin(), numbers.cend(), number); n != end; ++n) {
                renamed.append(at, (*n)[0].first);
                cited.insert(n->str());
                const auto known = renumbered.find(n->str());
                if (known == renumbered.end()) {
                    result_.errors.push_back(where(name_, first) + "the paragraph cites line " +
                                             n->str() + " with no `<!-- line " + n->str() +
                                             " of src/tris.cpp: ... -->` above it");
                }
                renamed += known == renumbered.end() ? n->str() : known->second;
                at = (*n)[0].second;
            }
            renamed.append(at, numbers.cend());
            rewritten += renamed;
            from = (*c)[0].second;
        }
        rewritten.append(from, text.cend());
        // The opposite check: an anchor whose number the paragraph does not mention is reported
        // too.
        for (const auto& [before, after] : renumbered) {
            if (!cited.contains(before)) {
                result_.errors.push_back(where(name_, first) + "line " + before +
                                         " of src/tris.cpp is tied to its text but the "
                                         "paragraph under it does not cite it");
            }
        }
        // Only digits were replaced, so the paragraph keeps its line breaks.
        const std::vector<std::string> lines = linesOf(rewritten);
        out_.insert(out_.end(), lines.begin(), lines.end());
        return i;
    }

    // A line number cited outside code with nothing to find it again by.
    void uncited(std::size_t i) {
        const std::string prose = std::regex_replace(in_[i], inlineCode, "");
        std::smatch m;
        if (std::regex_search(prose, m, citation)) {
            result_.errors.push_back(where(name_, i) + "`" + m.str() +
                                     "` with no `<!-- line N of src/tris.cpp: TEXT -->` "
                                     "above its paragraph, to find the line again by");
        }
    }

    // A reference and a view: the sources and the name must outlive this object. refresh sees to
    // that by using the object within one expression.
    const Sources& sources_;
    std::string_view name_;
    std::vector<std::string> code_;
    std::vector<std::string> in_;
    std::vector<std::string> out_;
    Refreshed result_;
};

} // namespace

Refreshed refresh(std::string_view readme, const Sources& sources, std::string_view name) {
    return Refresher(sources, name).run(readme);
}

std::vector<Link> linksOf(std::string_view text) {
    // Group 1 is the address, without blanks or parentheses; a quoted title after it is left out.
    // Images match as well, since they too have "](" before the address.
    static const std::regex markdown(R"(\]\(([^()\s]+)(?:\s+"[^"]*")?\))");
    // The delimiter lit is needed because the pattern contains a parenthesis followed by a quote,
    // which would end a plain raw string.
    static const std::regex html(R"lit(\b(?:src|href)="([^"]+)")lit");
    std::vector<Link> links;
    const std::vector<std::string> lines = linesOf(text);
    bool inBlock                         = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(fence)) {
            inBlock = !inBlock;
            continue;
        }
        if (inBlock) {
            continue;
        }
        // Kept in a variable because the regex iterators below point into it.
        const std::string prose = std::regex_replace(lines[i], inlineCode, "");
        for (const std::regex* form : {&markdown, &html}) {
            for (std::sregex_iterator l(prose.begin(), prose.end(), *form), end; l != end; ++l) {
                links.push_back({i + 1, (*l)[1]});
            }
        }
    }
    return links;
}

// Headings become anchors in lower case, with blanks as hyphens and other ASCII punctuation
// dropped except "-" and "_": "## What's new?" gives "whats-new", and a second heading of that
// text "whats-new-1".
std::vector<std::string> anchorsOf(std::string_view text) {
    std::vector<std::string> anchors;
    std::map<std::string, int> seen;
    bool inBlock = false;
    for (const std::string& line : linesOf(text)) {
        inBlock                 = line.starts_with(fence) ? !inBlock : inBlock;
        // The index of the first character that is not "#" is also the heading's level. 0 means no
        // heading, npos an empty line or one of "#" alone, and a blank must follow the signs. A
        // closing fence, for which inBlock is already false, drops out here with level 0.
        const std::size_t level = line.find_first_not_of('#');
        if (inBlock || level == 0 || level == std::string::npos || line[level] != ' ') {
            continue;
        }
        // Bytes past ASCII are kept as they are: the letters of "français".
        std::string anchor;
        for (const char c : line.substr(level + 1)) {
            // A negative char must not reach isalnum or tolower, whose behaviour is then
            // undefined.
            const auto u = static_cast<unsigned char>(c);
            if (u >= 0x80 || std::isalnum(u) != 0 || c == '-' || c == '_') {
                anchor += static_cast<char>(std::tolower(u));
            } else if (c == ' ') {
                anchor += '-';
            }
        }
        // The count before this heading: 0 for the first, which gets no suffix.
        const int before = seen[anchor]++;
        anchors.push_back(before == 0 ? anchor : anchor + "-" + std::to_string(before));
    }
    return anchors;
}

std::vector<std::string> brokenLinks(std::string_view text, const std::string& name,
                                     const std::filesystem::path& root) {
    // Addresses with a scheme, such as https: or mailto:, are skipped: only links to files are
    // followed.
    static const std::regex scheme("^[a-z][a-z0-9+.-]*:");
    const std::filesystem::path folder = (root / name).parent_path();
    std::vector<std::string> broken;
    for (const auto& [line, target] : linksOf(text)) {
        if (std::regex_search(target, scheme)) {
            continue;
        }
        const std::size_t hash    = target.find('#');
        // npos is the largest size_t, so min picks whichever sign comes first, or the whole target
        // if there is neither: "a.md?x#b" gives "a.md". "#top" gives an empty address, which means
        // the document itself.
        const std::string address = target.substr(0, std::min(hash, target.find('?')));
        const std::filesystem::path file =
            address.empty() ? root / name : (folder / address).lexically_normal();
        // linksOf counts lines from 1 and where expects an index from 0.
        std::string at = where(name, line - 1);
        at.append("`").append(target).append("`: ");
        if (!std::filesystem::exists(file)) {
            broken.push_back(at.append("no file ").append(address));
            continue;
        }
        // Headings are looked up only in .md files; for other targets it is enough that the file
        // exists.
        if (hash == std::string::npos || file.extension() != ".md") {
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::string> anchors =
            anchorsOf(std::string{std::istreambuf_iterator<char>(in), {}});
        const std::string anchor = target.substr(hash + 1);
        if (std::ranges::find(anchors, anchor) == anchors.end()) {
            at.append("no heading #").append(anchor).append(" in ");
            broken.push_back(at.append(address.empty() ? name : address));
        }
    }
    return broken;
}

std::string diff(std::string_view from, std::string_view to) {
    const std::vector<std::string> a = linesOf(from);
    const std::vector<std::string> b = linesOf(to);
    // common[i][j]: the longest common run of lines of a[i..] and b[j..].
    std::vector<std::vector<std::size_t>> common(a.size() + 1,
                                                 std::vector<std::size_t>(b.size() + 1, 0));
    // Filled from the ends backwards, because each cell needs its neighbours at i + 1 and j + 1;
    // the extra row and column of zeros are where that starts. The common lines keep their order
    // but need not be adjacent.
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::string text;
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks forward along a longest common sequence. On a tie the old line goes first, so a
    // changed line shows as "- " and then "+ ": from a, b to a, c gives "  a", "- b", "+ c". Once
    // one side is used up, the rest of the other follows, and the order of the conditions keeps
    // both indexes in range.
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            text += "  " + a[i++] + "\n";
            ++j;
        } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
            text += "- " + a[i++] + "\n";
        } else {
            text += "+ " + b[j++] + "\n";
        }
    }
    return text;
}

} // namespace readme
