// trace.cpp - the rows of each sort's trace, their text and data forms, and the command line.
#include "trace.hpp"
#include "record.hpp"
#include "unicode_ranges.hpp"
#include "utf8.hpp"
#include "worksheet.hpp"

#include "recorder.hpp"

#include <unistd.h>

#if !defined(__wasi__)
#include <pthread.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <system_error>

namespace trace {

const SortInfo& infoOf(Sort sort) {
    return sorts[static_cast<std::size_t>(sort)];
}

std::string_view columnHead(std::string_view column, Language lang) {
    static constexpr std::pair<std::string_view, Msg> words[] = {
        {"first", Msg::columnFirst}, {"middle", Msg::columnMiddle}, {"size", Msg::columnSize}};
    const auto* it = std::find_if(std::begin(words), std::end(words),
                                  [&](const auto& w) { return w.first == column; });
    return it == std::end(words) ? column : lang.text(it->second);
}

namespace {

using Array = std::vector<long>;

// A step's label as words: its numbers, with "->" before the result where there is one.
// The text form aligns the words of every label under those of the column heading.
std::vector<std::string> labelWords(const SortInfo& info, const std::vector<std::string>& parts) {
    std::vector<std::string> words = parts;
    if (info.lastIsResult && !words.empty()) {
        words.insert(words.end() - 1, "->");
    }
    return words;
}

std::vector<std::string> numberWords(const Row& row) {
    std::vector<std::string> words(row.numbers.size());
    std::transform(row.numbers.begin(), row.numbers.end(), words.begin(),
                   [](std::size_t x) { return std::to_string(x); });
    return words;
}

std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) {
        s += (s.empty() ? "" : " ") + w;
    }
    return s;
}

std::string rightAligned(const std::string& s, std::size_t width) {
    return std::string(width - std::min(width, columns(s)), ' ') + s;
}

// The words of a label, each right-aligned under the word of the heading above it, and
// wide enough for any number up to the count of values.
std::string alignedUnder(const std::vector<std::string>& heading,
                         const std::vector<std::string>& words, std::size_t numberWidth) {
    std::string s;
    for (std::size_t k = 0; k < words.size(); ++k) {
        s += k == 0 ? "" : " ";
        s += rightAligned(words[k], std::max(columns(heading[k]), numberWidth));
    }
    return s;
}

Outcome usageError(std::string_view arg, std::string_view why, Language lang) {
    return {"", lang.format(Msg::program, {refused(arg, why, lang)}) + "\n", 2};
}

const SortInfo* sortNamed(std::string_view name) {
    const auto it =
        std::find_if(sorts.begin(), sorts.end(), [&](const SortInfo& s) { return s.name == name; });
    return it == sorts.end() ? nullptr : &*it;
}

// The sorts' names with `between` between them, and the last two joined by the pattern
// `last`: "{0} or {1}" gives "insertion, rapide or fusion".
std::string sortNames(std::string_view between, std::string_view last) {
    std::string names(sorts.front().name);
    for (std::size_t k = 1; k + 1 < sorts.size(); ++k) {
        names += std::string(between) + std::string(sorts[k].name);
    }
    return format(last, {names, sorts.back().name});
}

std::string usage(Language lang) {
    return lang.format(Msg::help,
                       {sortNames("|", "{0}|{1}"), std::to_string(maxTextValues),
                        std::to_string(maxDataValues), std::to_string(maxOperationsValues),
                        std::to_string(maxWorksheetValues)});
}

} // namespace

namespace {

// Runs the sort in the given code on A with the recording probe.
Recorder runRecorded(Sort sort, Code code, Array& A, Recorder::Keep keep) {
    Recorder r(sort, A.data(), A.size(), keep);
    const Session session(r);
    infoOf(sort).in(code).recorded(A.data(), A.size());
    return r;
}

} // namespace

Trace traceOf(Sort sort, const std::vector<long>& input, Code code) {
    Array A = input;
    Trace t = runRecorded(sort, code, A, Recorder::Keep::Everything).finish();
    t.code  = code;
    return t;
}

Counts countsOf(Sort sort, const std::vector<long>& input, Code code) {
    return countsOf(sort, Array(input), code);
}

Counts countsOf(Sort sort, std::vector<long>&& values, Code code) {
    return runRecorded(sort, code, values, Recorder::Keep::Counts).counts();
}

std::string_view routineName(Routine routine) {
    return infoOf(routine).name;
}

std::string label(Sort sort, const Row& row, Language lang) {
    switch (row.kind) {
    case Row::Kind::Input:
        return std::string(lang.text(Msg::rowInput));
    case Row::Kind::Sorted:
        return std::string(lang.text(Msg::rowSorted));
    case Row::Kind::Step:
        break;
    }
    return joined(labelWords(infoOf(sort), numberWords(row)));
}

namespace {

// A step's routine as it was called, less what it gave back: "partition(A, 0, 8)"; for
// a pass, the one call that makes them all, "triInsertion(A, 8)".
std::string calledAs(const SortInfo& info, const Row& row, const std::vector<std::string>& n) {
    std::string called = std::string(routineName(info.step)) + "(A";
    if (info.passWords) {
        return called + ", " + std::to_string(row.values.size()) + ")";
    }
    const std::size_t argCount = info.lastIsResult ? n.size() - 1 : n.size();
    for (std::size_t k = 0; k < argCount; ++k) {
        called += ", " + n[k];
    }
    return called + ")";
}

} // namespace

std::string call(Sort sort, const Row& row, Language lang) {
    if (row.kind != Row::Kind::Step) {
        return label(sort, row, lang);
    }
    const SortInfo& info             = infoOf(sort);
    const std::vector<std::string> n = numberWords(row);
    if (info.passWords) {
        // The library makes one call, as triInsertion(A, size); a step is a pass of its
        // loop, named as the operations form names it.
        return lang.format(*info.passWords,
                           {calledAs(info, row, n), lang.format(Msg::pass, {n[0]}), n[1]});
    }
    return calledAs(info, row, n) + (info.lastIsResult ? " -> " + n.back() : "");
}

std::string callName(Sort sort, const Row& row, Language lang) {
    const SortInfo& info = infoOf(sort);
    if (row.kind != Row::Kind::Step || !info.lastIsResult) {
        return call(sort, row, lang);
    }
    const std::vector<std::string> n = numberWords(row);
    if (info.passWords) {
        return lang.format(Msg::passCall, {calledAs(info, row, n), lang.format(Msg::pass, {n[0]})});
    }
    return calledAs(info, row, n);
}

std::string text(const Trace& t, Language lang) {
    const SortInfo& info = infoOf(t.sort);
    const std::size_t n  = t.rows.front().values.size();

    // The label column: a step's label has a word under each word of the column's
    // heading, right-aligned to it; "input" and "sorted" are one word, left-aligned.
    std::vector<std::string> heads(info.columns.size());
    std::transform(info.columns.begin(), info.columns.end(), heads.begin(),
                   [&](std::string_view c) { return std::string(columnHead(c, lang)); });
    const std::vector<std::string> heading = labelWords(info, heads);
    const std::size_t numberWidth          = std::to_string(n).size();
    const auto aligned                     = [&](const std::vector<std::string>& words) {
        return alignedUnder(heading, words, numberWidth);
    };

    std::vector<std::string> labels = {aligned(heading)};
    std::size_t cell                = std::to_string(n - 1).size();
    for (const Row& r : t.rows) {
        labels.push_back(r.kind == Row::Kind::Step ? aligned(labelWords(info, numberWords(r)))
                                                   : label(t.sort, r, lang));
        for (const long v : r.values) {
            cell = std::max(cell, std::to_string(v).size());
        }
    }
    std::size_t labelWidth = 0;
    for (const std::string& l : labels) {
        labelWidth = std::max(labelWidth, columns(l));
    }

    std::string out = headingIn(t.sort, t.code, lang.text(info.aboutIn(t.code).msg), lang);
    const auto line = [&](const std::string& l, const auto& cellAt) {
        std::string s = l + std::string(labelWidth - columns(l), ' ');
        for (std::size_t k = 0; k < n; ++k) {
            s += "  ";
            s += rightAligned(cellAt(k), cell);
        }
        s.erase(s.find_last_not_of(' ') + 1);
        out += s + "\n";
    };
    line(labels[0], [](std::size_t k) { return std::to_string(k); });
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const Row& row   = t.rows[r];
        const bool whole = info.shows == SortInfo::Shows::Whole;
        line(labels[r + 1], [&](std::size_t k) {
            const bool shown = whole || (row.first <= k && k < row.size);
            return shown ? std::to_string(row.values[k]) : std::string();
        });
    }
    return out;
}

std::string data(const Trace& t) {
    // In English whatever the language, as scripts read it: "# Tri Rapide, as taught: ...".
    std::string out = "# " + titleIn(t.sort, t.code) + ": row index value inrange\n";
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const Row& row = t.rows[r];
        out += r == 0 ? "" : "\n";
        out += "# row " + std::to_string(r) + ": " + label(t.sort, row) + "\n";
        for (std::size_t k = 0; k < row.values.size(); ++k) {
            const bool inRange = row.first <= k && k < row.size;
            out += std::to_string(r) + " " + std::to_string(k) + " " +
                   std::to_string(row.values[k]) + (inRange ? " 1\n" : " 0\n");
        }
    }
    return out;
}

std::string callName(const Call& c) {
    std::string s = std::string(routineName(c.routine)) + "(A";
    if (!c.block.empty()) {
        s += ", " + std::string(c.block);
    }
    for (const std::size_t x : c.numbers) {
        s += ", " + std::to_string(x);
    }
    return s + ")";
}

std::string callWords(const Call& c) {
    const std::string s = callName(c);
    return c.result == none ? s : s + " -> " + std::to_string(c.result);
}

namespace {

std::string placeWords(const Place& p, Language lang) {
    switch (p.in) {
    case Place::In::Array:
        return "A[" + std::to_string(p.index) + "]";
    case Place::In::Left:
        return "ag[" + std::to_string(p.index) + "]";
    case Place::In::Right:
        return "ad[" + std::to_string(p.index) + "]";
    case Place::In::Key:
        return std::string(lang.text(Msg::key));
    case Place::In::Pivot:
        break;
    }
    return std::string(lang.text(Msg::pivot));
}

bool heldApart(const Place& p) {
    return p.in == Place::In::Key || p.in == Place::In::Pivot;
}

// "A[3]=4", "pivot 5", "key 4"
std::string placeAndValue(const Place& p, long value, Language lang) {
    return placeWords(p, lang) + (heldApart(p) ? " " : "=") + std::to_string(value);
}

// "A[2 .. 5]", or "A[2]" for one element
std::string runWords(const Place& p, std::size_t count) {
    std::string s = placeWords(p, {}); // a run is in the array or a block, never a word
    if (count > 1) {
        s.insert(s.size() - 1, " .. " + std::to_string(p.index + count - 1));
    }
    return s;
}

} // namespace

std::string operationWords(const Operation& op, Language lang) {
    const auto placed = [&](const Place& p, long value) { return placeAndValue(p, value, lang); };
    switch (op.kind) {
    case Operation::Kind::Compare:
        return lang.format(Msg::compare,
                           {placed(op.a, op.valueA), op.orEqual ? "<=" : "<",
                            placed(op.b, op.valueB), lang.text(op.outcome ? Msg::yes : Msg::no)});
    case Operation::Kind::Move:
        return lang.format(Msg::move, {placed(op.a, op.valueA), placeWords(op.b, lang)});
    case Operation::Kind::Exchange:
        return lang.format(Msg::exchange, {placed(op.a, op.valueA), placed(op.b, op.valueB)});
    case Operation::Kind::Run:
        break;
    }
    return format(lang.text(Msg::moveRun, op.count),
                  {runWords(op.a, op.count), runWords(op.b, op.count), std::to_string(op.count)});
}

std::string operations(const Trace& t, Language lang) {
    const SortInfo& info         = infoOf(t.sort);
    const std::string lineHead   = std::string(lang.text(Msg::operationsLine));
    const std::size_t lineColumn = std::max<std::size_t>(columns(lineHead), 3); // lines < 1000
    std::string out = lang.format(Msg::operationsHeading, {info.title, infoOf(t.code).source}) +
                      lineHead + "  " + std::string(lang.text(Msg::operationsOperation)) + "\n";
    const auto line = [&](int number, std::size_t depth, const std::string& what) {
        const std::string n = number == 0 ? "" : std::to_string(number);
        out += rightAligned(n, lineColumn) + "  " + std::string(2 * (depth - 1), ' ') + what + "\n";
    };
    // The calls and the operations in the order they happened: a call comes before the
    // first operation made inside it. An insertion pass is a line of its own, over the
    // operations it makes.
    std::size_t nextCall = 0;
    const auto callsUpTo = [&](std::size_t end) {
        for (; nextCall < end; ++nextCall) {
            const Call& c = t.calls[nextCall];
            line(c.line, c.depth, callWords(c));
        }
    };
    const bool passes = info.stepIs == SortInfo::Step::Pass;
    std::size_t r     = 0;
    for (std::size_t k = 0; k < t.operations.size(); ++k) {
        const Operation& op = t.operations[k];
        callsUpTo(op.call + 1);
        const std::size_t depth = t.calls[op.call].depth + 1;
        while (passes && t.rows[r].endOp <= k) {
            ++r;
        }
        if (passes && t.rows[r].firstOp == k) {
            line(0, depth, lang.format(Msg::pass, {std::to_string(t.rows[r].numbers[0])}));
        }
        line(op.line, depth + (passes ? 1 : 0), operationWords(op, lang));
    }
    callsUpTo(t.calls.size());
    return out;
}

std::string titleIn(Sort sort, Code code, Language lang) {
    const std::string_view title = infoOf(sort).title;
    if (code == Code::Library) {
        return std::string(title);
    }
    return lang.format(Msg::titleInCode, {title, lang.text(infoOf(code).words.msg)});
}

std::string headingIn(Sort sort, Code code, std::string_view what, Language lang) {
    if (code == Code::Library) {
        return lang.format(Msg::heading, {infoOf(sort).title, what});
    }
    return lang.format(Msg::headingInCode, {titleIn(sort, code, lang), what});
}

std::string countsText(Sort sort, std::size_t n, const Counts& c, Language lang, Code code) {
    const SortInfo& info = infoOf(sort);
    std::string calls;
    for (std::size_t r = 0; r < routineCount; ++r) {
        if (c.calls[r] != 0) {
            calls += (calls.empty() ? "" : ", ") +
                     std::string(routineName(static_cast<Routine>(r))) + " " +
                     std::to_string(c.calls[r]);
        }
    }
    // The values line up two columns past the longest name.
    const Msg names[] = {Msg::countsComparisons, Msg::countsMoves, Msg::countsCalls,
                         Msg::countsDeepest, Msg::countsExtra};
    std::size_t width = 0;
    for (const Msg m : names) {
        width = std::max(width, columns(lang.text(m)));
    }
    const auto item = [&](Msg name, const std::string& value) {
        const std::string_view words = lang.text(name);
        return std::string(words) + std::string(width + 2 - columns(words), ' ') + value + "\n";
    };
    const auto plural = [&](Msg m, std::size_t count,
                            std::initializer_list<std::string_view> args) {
        return format(lang.text(m, count), args);
    };
    // Only the merge sort takes blocks; the others hold an element or two in their calls'
    // own variables, which is all the insertion sort needs and, for the quick sort, as
    // deep as the nesting of calls goes.
    std::string extra;
    switch (info.holds) {
    case SortInfo::Holds::Key: {
        const std::size_t key = n > 1 ? 1 : 0; // lifted on the first pass, which needs 2
        extra                 = plural(info.extra.msg, key, {std::to_string(key)});
        break;
    }
    case SortInfo::Holds::Blocks:
        extra = plural(info.extra.msg, c.extra, {std::to_string(c.extra)});
        break;
    case SortInfo::Holds::Nothing:
        extra = lang.text(info.extra.msg);
        break;
    }
    const std::string number = std::to_string(n);
    const std::string title  = titleIn(sort, code, lang);
    return plural(Msg::countsHeading, n, {title, routineName(info.entry), number}) + "\n" +
           item(Msg::countsComparisons, std::to_string(c.comparisons)) +
           item(Msg::countsMoves, lang.format(Msg::countsMovesValue, {std::to_string(c.moves)})) +
           item(Msg::countsCalls, calls) +
           item(Msg::countsDeepest,
                plural(Msg::countsDeepestValue, c.deepest, {std::to_string(c.deepest)})) +
           item(Msg::countsExtra, extra);
}

std::string countsCompared(Sort sort, std::size_t n, const Counts& library, const Counts& taught,
                           Language lang) {
    const SortInfo& info = infoOf(sort);
    struct Line {
        std::string label;
        std::size_t library, taught;
    };
    std::vector<Line> lines = {
        {std::string(lang.text(Msg::countsComparisons)), library.comparisons, taught.comparisons},
        {std::string(lang.text(Msg::countsMoves)), library.moves, taught.moves},
        {std::string(lang.text(Msg::countsCalls)), 0, 0}};
    // The calls in all, then those of each routine that either code calls.
    for (std::size_t r = 0; r < routineCount; ++r) {
        lines[2].library += library.calls[r];
        lines[2].taught += taught.calls[r];
        if (library.calls[r] != 0 || taught.calls[r] != 0) {
            lines.push_back({"  " + std::string(routineName(static_cast<Routine>(r))),
                             library.calls[r], taught.calls[r]});
        }
    }
    lines.push_back({std::string(lang.text(Msg::countsDeepest)), library.deepest, taught.deepest});

    const std::string heads[] = {std::string(lang.text(infoOf(Code::Taught).words.msg)),
                                 std::string(lang.text(infoOf(Code::Library).words.msg)),
                                 std::string(lang.text(Msg::countsDifference))};
    std::size_t labelWidth    = 0;
    for (const Line& l : lines) {
        labelWidth = std::max(labelWidth, columns(l.label));
    }
    const auto row = [&](const std::string& label, const std::string(&cells)[3]) {
        std::string s = label + std::string(labelWidth - columns(label), ' ');
        for (std::size_t k = 0; k < 3; ++k) {
            s += "  " + rightAligned(cells[k], std::max<std::size_t>(columns(heads[k]), 6));
        }
        return s + "\n";
    };
    // What the library's code does more (+) or less (-) than the taught one.
    const auto difference = [](std::size_t lib, std::size_t taughtCount) {
        if (lib == taughtCount) {
            return std::string("0");
        }
        return lib > taughtCount ? "+" + std::to_string(lib - taughtCount)
                                 : "-" + std::to_string(taughtCount - lib);
    };
    std::string out = format(lang.text(Msg::countsHeading, n),
                             {info.title, routineName(info.entry), std::to_string(n)}) +
                      "\n" + row("", heads);
    for (const Line& l : lines) {
        const std::string cells[] = {std::to_string(l.taught), std::to_string(l.library),
                                     difference(l.library, l.taught)};
        out += row(l.label, cells);
    }
    return out + std::string(lang.text(Msg::countsDifferenceMeans));
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// std::from_chars takes no '+', so that sign is stripped here.
// The reasons are the catalogue's texts, literals, and so end in a NUL.
const char* parseValue(std::string_view text, long& value, Language lang) {
    if (text.empty()) {
        return lang.text(Msg::empty).data();
    }
    const std::string_view digits = (text[0] == '+' || text[0] == '-') ? text.substr(1) : text;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
        return lang.text(Msg::notDigits).data();
    }
    const std::string_view number = text[0] == '+' ? digits : text;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        return lang.text(Msg::outOfRange).data();
    }
    return end == number.data() + number.size() ? nullptr : lang.text(Msg::notInteger).data();
}

namespace {

// Whether cp lies in one of the ranges, which are in order and apart.
bool within(std::span<const unicode::Range> ranges, char32_t cp) {
    const auto after =
        std::upper_bound(ranges.begin(), ranges.end(), cp,
                         [](char32_t c, const unicode::Range& r) { return c < r.first; });
    return after != ranges.begin() && cp <= std::prev(after)->last;
}

} // namespace

// Each character of the argument is shown as itself or escaped, whole: the cut comes
// before the first character that would take the bytes shown past 40. A format or
// separator character is always escaped, since a terminal obeys it unseen (U+202E turns
// the rest of the line around); a combining mark only where it would sit on the quote or
// on an escape, rather than on the character it follows in the argument.
namespace {

constexpr std::size_t shownBytes = 40; // of a long argument, at most

// The argument in quotes, cut short with "..." if it has more bytes than are shown.
struct Quoted {
    std::string text;
    bool cut = false;
};

Quoted quotedStart(std::string_view arg) {
    constexpr std::size_t shown = shownBytes;
    std::string q               = "'";
    std::size_t k               = 0;
    bool afterRaw               = false; // the character before was shown as itself
    while (k < arg.size()) {
        const auto c          = static_cast<unsigned char>(arg[k]);
        const utf8::Decoded d = utf8::decode(arg.substr(k));
        // A character beyond ASCII; C1 controls (U+0080 to U+009F), which some terminals
        // obey, are escaped byte by byte, as bytes that are not UTF-8 are.
        const bool character     = d.length > 0 && d.cp >= 0xa0;
        const std::size_t length = character ? d.length : 1;
        bool raw                 = false;
        std::string piece; // the character as it is shown
        if (character) {
            raw = !within(unicode::formatOrSeparator, d.cp) &&
                  (afterRaw || !within(unicode::combiningMark, d.cp));
            piece = raw ? std::string(arg.substr(k, length)) : utf8::escaped(d.cp);
        } else if (c >= 0x20 && c < 0x7f) {
            raw   = c != '\\' && c != '\'';
            piece = raw ? std::string{arg[k]} : std::string{'\\', arg[k]};
        } else if (c == '\n' || c == '\t' || c == '\r') {
            piece = c == '\n' ? "\\n" : c == '\t' ? "\\t" : "\\r";
        } else {
            piece = utf8::escapedByte(c);
        }
        if (k + length > shown) {
            break;
        }
        q += piece;
        k += length;
        afterRaw = raw;
    }
    q += "'";
    if (k < arg.size()) {
        q.insert(q.size() - 1, "...");
    }
    return {q, k < arg.size()};
}

// The start of a word whose end was not read: what quoted() shows of it, and that it is
// longer than that.
std::string quotedUnended(std::string_view start, Language lang) {
    return lang.format(Msg::cutShortUnended, {quotedStart(start).text, std::to_string(shownBytes)});
}

} // namespace

std::string quoted(std::string_view arg, Language lang) {
    const Quoted q = quotedStart(arg);
    return q.cut ? lang.format(Msg::cutShort, {q.text, std::to_string(arg.size())}) : q.text;
}

std::string refused(std::string_view arg, std::string_view why, Language lang) {
    return lang.format(Msg::refused, {quoted(arg, lang), why});
}

std::string unknownSort(Language lang) {
    return lang.format(Msg::unknownSort, {sortNames(", ", lang.text(Msg::lastOfList))});
}

std::string unknownCode(Language lang) {
    std::string names;
    for (const CodeInfo& c : codes) {
        names += (names.empty() ? "" : ", ") + std::string(c.name);
    }
    return lang.format(Msg::unknownCode, {format(lang.text(Msg::lastOfList), {names, "both"})});
}

std::string tooManyValues(std::size_t limit, Language lang) {
    return lang.format(Msg::tooManyValues, {std::to_string(limit)});
}

namespace {

enum class Form { Rows, Data, Json, Operations, Counts, Worksheet };

// Blanks as the page takes them (JavaScript's \s): space, \t, \n, \v, \f and \r, and
// beyond ASCII, in UTF-8, the no-break spaces, Unicode's spaces, the line and paragraph
// separators and the byte order mark.
bool isBlank(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr std::string_view wideBlanks[] = {"\u00a0", "\u1680", "\u2000", "\u2001", "\u2002",
                                           "\u2003", "\u2004", "\u2005", "\u2006", "\u2007",
                                           "\u2008", "\u2009", "\u200a", "\u2028", "\u2029",
                                           "\u202f", "\u205f", "\u3000", "\ufeff"};

// The length of the blank that starts s, 0 if none does.
std::size_t blankAt(std::string_view s) {
    if (!s.empty() && isBlank(s[0])) {
        return 1;
    }
    const auto* wide = std::find_if(std::begin(wideBlanks), std::end(wideBlanks),
                                    [&](std::string_view b) { return s.starts_with(b); });
    return wide == std::end(wideBlanks) ? 0 : wide->size();
}

// Whether s is the start of a blank beyond ASCII, not yet whole.
bool startsBlank(std::string_view s) {
    return std::any_of(std::begin(wideBlanks), std::end(wideBlanks),
                       [&](std::string_view b) { return b.size() > s.size() && b.starts_with(s); });
}

// A word of standard input, read a byte at a time in constant memory: its first bytes, as
// many as a message shows, and what of it a long needs, the sign and the digits after
// any leading zeros. It is refused as soon as no byte to come can make it a long.
class Word {
  public:
    // What quoted() shows, whole characters up to the 40th byte, and one byte more: a
    // word that ends before it is shown as the same argument would be.
    static constexpr std::size_t kept = shownBytes + 4;

    void add(char c, Language lang) {
        const bool first = start_.empty();
        if (start_.size() < kept) {
            start_ += c;
        }
        const bool digit = isDigit(c);
        if (why_ != nullptr) {
            // As parseValue says of the whole word: no integer at all before out of range.
            why_ = digit ? why_ : lang.text(Msg::notDigits).data();
            return;
        }
        if (first && (c == '+' || c == '-')) {
            number_ = c == '-' ? "-" : "";
            return;
        }
        if (!digit) {
            why_ = lang.text(Msg::notDigits).data();
            return;
        }
        digits_                   = true;
        const std::size_t signed_ = number_.starts_with('-') ? 1 : 0;
        if (c == '0' && number_.size() == signed_) {
            return; // a leading zero
        }
        number_ += c;
        if (number_.size() - signed_ >= 19) { // fewer digits always fit
            long v = 0;
            why_   = parseValue(number_, v, lang);
        }
    }

    bool empty() const {
        return start_.empty();
    }
    // Why it cannot be a long, whatever comes next; null while it still can be one.
    const char* why() const {
        return why_;
    }
    // Whether as much of it is kept as a message shows, and more.
    bool full() const {
        return start_.size() == kept;
    }
    std::string_view start() const {
        return start_;
    }

    // Once it has ended: null and its value, or why it is refused.
    const char* end(long& value, Language lang) const {
        if (why_ != nullptr || !digits_) {
            return why_ != nullptr ? why_ : lang.text(Msg::notDigits).data();
        }
        const bool zero = number_.empty() || number_ == "-";
        return parseValue(zero ? "0" : number_, value, lang);
    }

  private:
    std::string start_;
    std::string number_; // '-' for a minus, then the digits from the first that is not 0
    bool digits_     = false;
    const char* why_ = nullptr;
};

// What parts values, in the arguments and on standard input alike: blanks or a comma
// between two, and an empty entry where a comma has no value on one side. Told of each
// value and each comma in turn, then of the end, it says where an empty entry lies; the
// blanks part values and are told nothing.
class Separation {
  public:
    void value() {
        valueSinceComma_ = true;
    }
    // Whether an empty entry comes before this comma: no value since the start or the
    // last comma.
    bool comma() {
        const bool empty = !valueSinceComma_;
        valueSinceComma_ = false;
        afterComma_      = true;
        return empty;
    }
    // Whether an empty entry comes after the last comma.
    bool end() const {
        return afterComma_ && !valueSinceComma_;
    }

  private:
    bool valueSinceComma_ = false;
    bool afterComma_      = false;
};

// Whether the byte at s[0] belongs to a value: neither a comma nor the start of a blank.
bool inValue(std::string_view s) {
    return s[0] != ',' && blankAt(s) == 0;
}

// Reads into buffer[0, size) what `in` has to give: through its file descriptor where it
// has one, so that a line typed or what a pipe holds is read as it comes, else through the
// C library's buffer; nothing else reads it, since what that buffer held would be passed
// over. Gives the bytes read, 0 at the end, -1 with errno set on an error.
long readSome(std::FILE* in, char* buffer, std::size_t size) {
    if (const int fd = fileno(in); fd >= 0) {
        ssize_t got = 0;
        do {
            got = ::read(fd, buffer, size);
        } while (got < 0 && errno == EINTR);
        return got;
    }
    const std::size_t got = std::fread(buffer, 1, size, in);
    return got == 0 && std::ferror(in) != 0 ? -1 : static_cast<long>(got);
}

} // namespace

Reading readValues(std::FILE* in, std::vector<long>& values, Language lang) {
    Word word;
    Separation separation;
    std::size_t line      = 1;
    std::size_t wordLine  = 1;
    std::size_t commaLine = 0; // of the last comma
    const auto refuse     = [&](std::size_t at, const std::string& shown, std::string_view why) {
        return Reading{
            lang.format(Msg::onLine, {std::to_string(at), lang.format(Msg::refused, {shown, why})}),
            2};
    };
    // One byte of a word, or what parts them: an ASCII blank, ' ' for a wider one, a comma,
    // or EOF. Gives the reading's end, if this is it.
    const auto step = [&](int c) -> std::optional<Reading> {
        if (c != EOF && c != ',' && !isBlank(c)) {
            wordLine = word.empty() ? line : wordLine;
            word.add(static_cast<char>(c), lang);
            if (word.why() != nullptr && word.full()) {
                return refuse(wordLine, quotedUnended(word.start(), lang), word.why());
            }
            return std::nullopt;
        }
        if (!word.empty()) {
            long v = 0;
            if (const char* why = word.end(v, lang)) {
                return refuse(wordLine, quoted(word.start(), lang), why);
            }
            values.push_back(v);
            word = Word();
            separation.value();
        }
        const bool emptyEntry = c == ',' ? separation.comma() : c == EOF && separation.end();
        if (emptyEntry) {
            return refuse(c == ',' ? line : commaLine, quoted("", lang), lang.text(Msg::empty));
        }
        commaLine = c == ',' ? line : commaLine;
        line += c == '\n' ? 1 : 0;
        return c == EOF ? std::optional<Reading>(Reading{}) : std::nullopt;
    };

    // The bytes read and not yet taken are buffer[at, size).
    std::array<char, 1 << 14> buffer{};
    std::size_t at   = 0;
    std::size_t size = 0;
    bool ended       = false; // nothing more comes: the end was read, or an error
    int error        = 0;     // the error's errno, or 0
    // Moves the bytes not yet taken to the buffer's start, and reads more after them.
    const auto readMore = [&] {
        std::memmove(buffer.data(), buffer.data() + at, size - at);
        size -= at;
        at             = 0;
        const long got = readSome(in, buffer.data() + size, buffer.size() - size);
        error          = got < 0 ? errno : 0;
        ended          = got <= 0;
        size += got > 0 ? static_cast<std::size_t>(got) : 0;
    };
    for (;;) {
        if (at == size) {
            if (!ended) {
                readMore();
                continue;
            }
            if (error != 0) {
                return {lang.format(Msg::cannotRead, {std::strerror(error)}), 1};
            }
            return *step(EOF);
        }
        const char c = buffer[at];
        if (word.empty() && isBlank(c)) {
            line += c == '\n' ? 1 : 0;
            ++at;
            continue;
        }
        // Most words are a sign and digits ended by an ASCII blank or a comma, and in
        // range: such a word is read whole, and any other byte by byte by step.
        if (word.empty() && (isDigit(c) || c == '-' || c == '+')) {
            // std::from_chars takes a '-' and no '+': after a '+', a digit must come.
            const char* const first = buffer.data() + at + (c == '+' ? 1 : 0);
            const char* const last  = buffer.data() + size;
            long v                  = 0;
            std::from_chars_result r{first, std::errc::invalid_argument};
            if (first < last && (c != '+' || isDigit(*first))) {
                r = std::from_chars(first, last, v);
            }
            const auto [end, ec] = r;
            if (ec == std::errc{} && end == last && !ended && size - at < buffer.size()) {
                readMore(); // it may go on in the bytes to come
                continue;
            }
            const bool whole = end < last ? isBlank(*end) || *end == ',' : ended && error == 0;
            if (ec == std::errc{} && whole) {
                values.push_back(v);
                separation.value();
                at = static_cast<std::size_t>(end - buffer.data());
                continue;
            }
        }
        const std::string_view rest(buffer.data() + at, size - at);
        if (startsBlank(rest) && !(ended && error == 0)) {
            // The bytes to come say whether it is a blank; none come after an error.
            if (ended) {
                return {lang.format(Msg::cannotRead, {std::strerror(error)}), 1};
            }
            readMore();
            continue;
        }
        const std::size_t blank = blankAt(rest);
        at += std::max<std::size_t>(blank, 1);
        if (std::optional<Reading> end = step(blank > 1 ? ' ' : static_cast<unsigned char>(c))) {
            return *end;
        }
    }
}

namespace {

// The values of the arguments, read as the page reads its Values field: parted as on
// standard input (Separation), the shell's blanks between arguments being blanks; an
// argument that holds nothing, empty or blank, is an empty entry of its own.
std::vector<std::string_view> entriesOf(std::span<const std::string_view> args) {
    std::vector<std::string_view> entries;
    Separation separation;
    for (const std::string_view arg : args) {
        bool holdsSome = false;
        for (std::size_t k = 0; k < arg.size();) {
            if (arg[k] == ',') {
                if (separation.comma()) {
                    entries.emplace_back();
                }
                holdsSome = true;
                ++k;
            } else if (const std::size_t blank = blankAt(arg.substr(k))) {
                k += blank;
            } else {
                std::size_t end = k;
                while (end < arg.size() && inValue(arg.substr(end))) {
                    ++end;
                }
                entries.push_back(arg.substr(k, end - k));
                separation.value();
                holdsSome = true;
                k         = end;
            }
        }
        if (!holdsSome) {
            entries.emplace_back();
            separation.value();
        }
    }
    if (separation.end()) {
        entries.emplace_back();
    }
    return entries;
}

// The counts sort the values themselves, so that they are held once.
// A stack for a sort that nests a call per value: this much for each level, which holds the
// recorded routines' frames in every build, sanitizers' included (test_code.cpp runs 6,000
// levels under a main stack of 256 KiB), and room for the rest of the program above them.
constexpr std::size_t stackPerLevel = 1024;
constexpr std::size_t stackAbove    = std::size_t{1} << 20;

// Runs f on a thread of its own with a stack of `bytes`, and gives what it returns; or
// nothing, where no such thread can be had (there is no room for the stack, or no threads:
// WebAssembly).
std::optional<std::string> onStackOf(std::size_t bytes, const std::function<std::string()>& f) {
#if defined(__wasi__)
    (void)bytes;
    (void)f;
    return std::nullopt;
#else
    struct Job {
        const std::function<std::string()>& f;
        std::string out;
        std::exception_ptr failed;
    } job{f, {}, nullptr};
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        return std::nullopt; // GCOVR_EXCL_LINE: only with no memory left for the attributes
    }
    pthread_t thread;
    const bool started =
        pthread_attr_setstacksize(&attr, bytes) == 0 &&
        pthread_create(
            &thread, &attr,
            [](void* arg) -> void* {
                Job& j = *static_cast<Job*>(arg);
                try {
                    j.out = j.f();
                } catch (...) { // GCOVR_EXCL_START: only a failed allocation throws here
                    j.failed = std::current_exception(); // handed to the calling thread
                }                                        // GCOVR_EXCL_STOP
                return nullptr;
            },
            &job) == 0;
    pthread_attr_destroy(&attr);
    if (!started) {
        return std::nullopt;
    }
    pthread_join(thread, nullptr);
    if (job.failed) {
        std::rethrow_exception(job.failed); // GCOVR_EXCL_LINE: as above
    }
    return std::move(job.out);
#endif
}

// The code a form runs: one of the table's, or both side by side, which only the counts
// show.
struct Codes {
    Code code = Code::Library;
    bool both = false;
};

std::string formOf(Form form, std::vector<long>&& values, Sort sort, Language lang,
                   WorksheetOptions sheet, Codes codes) {
    const Code code = codes.code;
    switch (form) {
    case Form::Rows:
        return text(traceOf(sort, values, code), lang);
    case Form::Data:
        return data(traceOf(sort, values, code));
    case Form::Json:
        return json(traceOf(sort, values, code));
    case Form::Operations:
        return operations(traceOf(sort, values, code), lang);
    case Form::Worksheet:
        return worksheet(traceOf(sort, values, code), lang, sheet);
    case Form::Counts:
        break;
    }
    const std::size_t n = values.size();
    if (codes.both) {
        const Counts taught = countsOf(sort, values, Code::Taught);
        return countsCompared(sort, n, countsOf(sort, std::move(values)), taught, lang);
    }
    return countsText(sort, n, countsOf(sort, std::move(values), code), lang, code);
}

} // namespace

Outcome run(const std::vector<std::string_view>& args, std::FILE* in, Language lang) {
    Form form     = Form::Rows;
    std::size_t k = 0;
    WorksheetOptions sheet;
    std::string_view modifier; // the last option that only a worksheet takes
    Codes chosenCode;
    std::string_view codeGiven; // the argument that named both codes, if one did
    for (; k < args.size() && args[k].starts_with('-') && args[k] != "-"; ++k) {
        if (args[k] == "--help" || args[k] == "-h") {
            return {usage(lang), "", 0, lang.text(Msg::theHelp)};
        }
        // --code NAME: the code a sort runs, by its name in the table, or both.
        if (args[k] == "--code") {
            if (++k == args.size()) {
                return usageError(args[k - 1], lang.text(Msg::codeNeedsName), lang);
            }
            const auto* named = std::find_if(trace::codes.begin(), trace::codes.end(),
                                             [&](const CodeInfo& c) { return c.name == args[k]; });
            chosenCode.both   = args[k] == "both";
            if (named == trace::codes.end() && !chosenCode.both) {
                return usageError(args[k], unknownCode(lang), lang);
            }
            chosenCode.code = chosenCode.both ? Code::Library : named->code;
            codeGiven       = chosenCode.both ? args[k] : std::string_view();
            continue;
        }
        const std::pair<std::string_view, Form> options[] = {{"--data", Form::Data},
                                                             {"--json", Form::Json},
                                                             {"--ops", Form::Operations},
                                                             {"--counts", Form::Counts},
                                                             {"--worksheet", Form::Worksheet}};
        const auto* option = std::find_if(std::begin(options), std::end(options),
                                          [&](const auto& o) { return o.first == args[k]; });
        // What a worksheet shows: the sheet alone or the key alone, for a terminal where a
        // form feed parts nothing, and the ranges given where it would ask them.
        using Part                                      = WorksheetOptions::Part;
        const std::pair<std::string_view, Part> parts[] = {{"--sheet", Part::Sheet},
                                                           {"--key", Part::Key}};
        const auto* part = std::find_if(std::begin(parts), std::end(parts),
                                        [&](const auto& o) { return o.first == args[k]; });
        if (part != std::end(parts) || args[k] == "--ranges") {
            if (part != std::end(parts) && sheet.part != Part::Both && sheet.part != part->second) {
                return usageError(args[k], lang.text(Msg::sheetOrKey), lang);
            }
            sheet.part = part != std::end(parts) ? part->second : sheet.part;
            sheet.givenRanges |= args[k] == "--ranges";
            modifier = args[k];
            continue;
        }
        if (option == std::end(options)) {
            return usageError(args[k], lang.text(Msg::unknownOption), lang);
        }
        if (form != Form::Rows && form != option->second) {
            return usageError(args[k], lang.text(Msg::oneForm), lang);
        }
        form = option->second;
    }
    if (!modifier.empty() && form != Form::Worksheet) {
        return usageError(modifier, lang.text(Msg::worksheetOnly), lang);
    }
    if (!codeGiven.empty() && form != Form::Counts) {
        return usageError(codeGiven, lang.text(Msg::bothOnlyCounts), lang);
    }

    std::vector<Sort> chosen(sorts.size());
    std::transform(sorts.begin(), sorts.end(), chosen.begin(),
                   [](const SortInfo& s) { return s.sort; });
    std::vector<long> values(std::begin(sample), std::end(sample));
    if (k < args.size()) {
        const SortInfo* sort = sortNamed(args[k]);
        if (sort == nullptr) {
            return usageError(args[k], unknownSort(lang), lang);
        }
        chosen = {sort->sort};
        if (++k < args.size()) {
            values.clear();
        }
        if (form == Form::Counts && k + 1 == args.size() && args[k] == "-") {
            if (const Reading r = readValues(in, values, lang); r.status != 0) {
                return {"", lang.format(Msg::program, {r.why}) + "\n", r.status};
            }
            k = args.size();
        }
        const std::size_t limit = form == Form::Rows         ? maxTextValues
                                  : form == Form::Data       ? maxDataValues
                                  : form == Form::Json       ? maxDataValues
                                  : form == Form::Operations ? maxOperationsValues
                                  : form == Form::Worksheet  ? maxWorksheetValues
                                                             : none;
        for (const std::string_view entry :
             entriesOf(std::span(args).subspan(std::min(k, args.size())))) {
            long v = 0;
            if (const char* why = parseValue(entry, v, lang)) {
                // A "-" stands for standard input, which only the counts read.
                const bool input = entry == "-" && form != Form::Counts;
                return usageError(entry, input ? lang.text(Msg::stdinOnlyCounts) : why, lang);
            }
            if (values.size() == limit) {
                const std::string why =
                    form == Form::Rows
                        ? lang.format(Msg::tooManyValuesAsText,
                                      {std::to_string(limit), std::to_string(maxDataValues)})
                        : tooManyValues(limit, lang);
                return usageError(entry, why, lang);
            }
            values.push_back(v);
        }
    }

    Outcome o;
    o.what = lang.text(Msg::theTrace);
    // Traces are parted by a blank line; in the data form by two, gnuplot's index,
    // worksheets by a form feed, each on its own sheet, and records by nothing: each is
    // a line of its own.
    const char* const parting = form == Form::Data        ? "\n\n"
                                : form == Form::Json      ? ""
                                : form == Form::Worksheet ? "\f\n"
                                                          : "\n";
    // The counts take any number of values, as deep as a sort nests: one that nests a call
    // per value runs on a stack sized for as many, or is refused before it starts.
    const auto nestsPerValue = [&](Sort sort) {
        const Code code = chosenCode.both ? Code::Taught : chosenCode.code;
        return form == Form::Counts && infoOf(sort).in(code).nesting == Variant::Nesting::PerValue;
    };
    const auto add = [&](Sort sort, Array&& of) {
        o.out += o.out.empty() ? "" : parting;
        if (!nestsPerValue(sort)) {
            o.out += formOf(form, std::move(of), sort, lang, sheet, chosenCode);
            return true;
        }
        const std::size_t n                      = of.size();
        const std::size_t bytes                  = stackAbove + n * stackPerLevel;
        const std::optional<std::string> counted = onStackOf(
            bytes, [&] { return formOf(form, std::move(of), sort, lang, sheet, chosenCode); });
        if (!counted) {
            const std::string megabytes = std::to_string((bytes + (1 << 20) - 1) >> 20);
            o.err                       = lang.format(Msg::program,
                                                      {lang.format(Msg::noStack, {titleIn(sort, Code::Taught, lang),
                                                                                  std::to_string(n), megabytes})}) +
                    "\n";
            o.status = 1;
            return false;
        }
        o.out += *counted;
        return true;
    };
    // The last sort takes the values, the others a copy.
    for (std::size_t s = 0; s < chosen.size(); ++s) {
        const bool last = s + 1 == chosen.size();
        // NOLINTNEXTLINE(bugprone-use-after-move): moved from on the last pass alone
        if (!add(chosen[s], last ? std::move(values) : Array(values))) {
            return {"", o.err, o.status};
        }
    }
    return o;
}

} // namespace trace
