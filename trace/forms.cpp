// forms.cpp - a trace in words: its rows' labels and calls, the text, data and operations
// forms, and the counts, of one code or of both side by side.
#include "trace.hpp"

#include <algorithm>
#include <iterator>

namespace trace {

std::string_view columnHead(std::string_view column, Language lang) {
    static constexpr std::pair<std::string_view, Msg> words[] = {
        {"first", Msg::columnFirst}, {"middle", Msg::columnMiddle}, {"size", Msg::columnSize}};
    const auto* it = std::find_if(std::begin(words), std::end(words),
                                  [&](const auto& w) { return w.first == column; });
    return it == std::end(words) ? column : lang.text(it->second);
}

namespace {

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

} // namespace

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
    if (info.pass) {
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
    return call(infoOf(sort), row, lang);
}

std::string call(const SortInfo& info, const Row& row, Language lang) {
    if (row.kind != Row::Kind::Step) {
        return label(info.sort, row, lang);
    }
    const std::vector<std::string> n = numberWords(row);
    if (info.pass) {
        // The library makes one call, as triInsertion(A, size); a step is a pass of its
        // loop, named as the operations form names it, then the pass's numbers after i.
        const std::string called           = calledAs(info, row, n);
        const std::string pass             = lang.format(Msg::pass, {n.front()});
        std::vector<std::string_view> args = {called, pass};
        args.insert(args.end(), n.begin() + 1, n.end());
        return lang.format(info.pass->words, args);
    }
    return calledAs(info, row, n) + (info.lastIsResult ? " -> " + n.back() : "");
}

std::string callName(Sort sort, const Row& row, Language lang) {
    return callName(infoOf(sort), row, lang);
}

std::string callName(const SortInfo& info, const Row& row, Language lang) {
    if (row.kind != Row::Kind::Step || !info.lastIsResult) {
        return call(info, row, lang);
    }
    const std::vector<std::string> n = numberWords(row);
    if (info.pass) {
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

} // namespace trace
