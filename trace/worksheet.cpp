// worksheet.cpp - a trace's rows to fill in, and their answer key.
#include "worksheet.hpp"

#include <algorithm>

namespace trace {
namespace {

// The value a step's routine holds apart (the key, the pivot) lands at the step's
// result, its last number: the answer key marks it there.
constexpr bool everyHeldValueLandsAtTheResult() {
    return std::all_of(sorts.begin(), sorts.end(), [](const SortInfo& s) {
        return infoOf(s.step).apart == RoutineInfo::Apart::Nothing || s.lastIsResult;
    });
}
static_assert(everyHeldValueLandsAtTheResult(),
              "a step whose routine holds a value apart gives back where it landed");

RoutineInfo::Apart heldApart(const SortInfo& info) {
    return infoOf(info.step).apart;
}

// The entry of the answer key's heading, which says what the brackets mark.
Msg answersEntry(RoutineInfo::Apart apart) {
    switch (apart) {
    case RoutineInfo::Apart::Key:
        return Msg::worksheetAnswersKey;
    case RoutineInfo::Apart::Pivot:
        return Msg::worksheetAnswersPivot;
    case RoutineInfo::Apart::Nothing:
        break;
    }
    return Msg::worksheetAnswers;
}

// What a blank to fill in looks like, `width` wide.
std::string blank(std::size_t width) {
    std::string s(width, '_'); // not {width, '_'}, which would be two characters
    return s;
}

// The words side by side, each right-aligned in its column's width, a space between.
std::string alignedTo(const std::vector<std::size_t>& widths,
                      const std::vector<std::string>& words) {
    std::string s;
    for (std::size_t k = 0; k < words.size(); ++k) {
        s.append((k == 0 ? 0 : 1) + widths[k] - columns(words[k]), ' ');
        s += words[k];
    }
    return s;
}

// A line of a table: its label, then a cell per index (a value, a blank, or nothing),
// and the index of the value in brackets, none where there is none.
struct Line {
    std::string label;
    std::vector<std::string> cells;
    std::size_t marked = none;
};

// Before each index, the spaces that part its cell from the one before: one, or two where
// a bracket stands there beside a value as wide as its cell, which would otherwise touch
// the value beside it ("-52[-30]", "9 [9]-3").
std::vector<std::size_t> gapsOf(const std::vector<Line>& lines, std::size_t cell) {
    std::vector<std::size_t> gaps(lines.front().cells.size(), 1);
    const auto full = [&](const std::string& c) { return c.size() == cell; };
    for (const Line& l : lines) {
        const std::size_t k = l.marked;
        if (k == none) {
            continue;
        }
        // '[' takes the place before the value, ']' the place after it.
        if (k > 0 && full(l.cells[k]) && !l.cells[k - 1].empty()) {
            gaps[k] = 2;
        }
        if (k + 1 < gaps.size() && full(l.cells[k + 1])) {
            gaps[k + 1] = 2;
        }
    }
    return gaps;
}

// The lines under one another, the labels left-aligned, then for each index its gap and
// its cell right-aligned `cell` wide: a marked value takes the places beside it for its
// brackets, so that brackets widen no column. Where the lines would be wider than the
// terminal, the indexes are cut into the fewest runs that fit (runsOf), each a part of
// its own under the same labels.
std::string table(const std::vector<Line>& lines, std::size_t cell) {
    std::size_t labelWidth = 0;
    for (const Line& l : lines) {
        labelWidth = std::max(labelWidth, columns(l.label));
    }
    const std::size_t n                = lines.front().cells.size();
    const std::vector<std::size_t> gap = gapsOf(lines, cell);
    // The label, a space, the cells with their gaps (the first one's always one), and one
    // place more for a closing bracket at the end.
    const auto width = [&](std::size_t from, std::size_t to) {
        std::size_t w = labelWidth + 1 + (to - from) * cell + 1 + 1;
        for (std::size_t k = from + 1; k < to; ++k) {
            w += gap[k];
        }
        return w;
    };
    const auto fits = [&](const std::vector<std::size_t>& starts) {
        for (std::size_t p = 0; p + 1 < starts.size(); ++p) {
            if (width(starts[p], starts[p + 1]) > worksheetWidth) {
                return false;
            }
        }
        return true;
    };
    // One index a part always fits: a cell takes 20 places at most.
    std::size_t parts = 1;
    while (!fits(runsOf(n, parts))) {
        ++parts;
    }
    const std::vector<std::size_t> starts = runsOf(n, parts);
    std::string out;
    for (std::size_t p = 0; p < parts; ++p) {
        const std::size_t from = starts[p];
        const std::size_t to   = starts[p + 1];
        out += from == 0 ? "" : "\n";
        for (const Line& l : lines) {
            std::string s = l.label + std::string(labelWidth - columns(l.label) + 1, ' ');
            for (std::size_t k = from; k < to; ++k) {
                const std::string& c     = l.cells[k];
                const std::size_t spaces = k == from ? 1 : gap[k];
                std::string piece(spaces + cell - c.size(), ' ');
                piece += c;
                if (k == l.marked) {
                    piece[spaces + cell - c.size() - 1] = '[';
                }
                if (k > from && k - 1 == l.marked) {
                    piece[0] = ']';
                }
                s += piece;
            }
            if (l.marked != none && l.marked + 1 == to) {
                s += ']';
            }
            s.erase(s.find_last_not_of(' ') + 1);
            out += s + "\n";
        }
    }
    return out;
}

} // namespace

std::string answersHeading(Sort sort, Language lang, Code code) {
    const SortInfo& info = infoOf(sort);
    return lang.format(answersEntry(heldApart(info)), {titleIn(sort, code, lang)});
}

std::string simulated(Sort sort, Language lang, Code code) {
    const SortInfo& info = infoOf(sort);
    return headingIn(sort, code, lang.text(info.aboutIn(code).msg), lang) +
           std::string(lang.text(info.rules.msg));
}

std::vector<std::size_t> runsOf(std::size_t n, std::size_t parts) {
    std::vector<std::size_t> starts = {0};
    for (std::size_t p = 0; p < parts; ++p) {
        starts.push_back(starts.back() + n / parts + (p < n % parts ? 1 : 0));
    }
    return starts;
}

std::size_t markedIn(Sort sort, const Row& row) {
    const bool held = heldApart(infoOf(sort)) != RoutineInfo::Apart::Nothing;
    return row.kind == Row::Kind::Step && held ? row.numbers.back() : none;
}

bool blanksRanges(Sort sort) {
    const SortInfo& info = infoOf(sort);
    return info.stepIs == SortInfo::Step::Call && info.lastIsResult;
}

std::string worksheet(const Trace& t, Language lang, WorksheetOptions options) {
    const SortInfo& info = infoOf(t.sort);
    const std::size_t n  = t.rows.front().values.size();

    // The label column, as the text form has it: a word under each word of the heading,
    // right-aligned to it, with room in the result's column for a blank.
    std::vector<std::string> heading(info.columns.size());
    std::transform(info.columns.begin(), info.columns.end(), heading.begin(),
                   [&](std::string_view c) { return std::string(columnHead(c, lang)); });
    const std::size_t result = info.lastIsResult ? heading.size() : none;
    if (info.lastIsResult) {
        heading.insert(heading.end() - 1, "->");
    }
    std::vector<std::size_t> widths;
    for (std::size_t k = 0; k < heading.size(); ++k) {
        const std::size_t least = k == result ? 2 : 1;
        widths.push_back(std::max({columns(heading[k]), std::to_string(n).size(), least}));
    }
    const auto aligned = [&](const std::vector<std::string>& words) {
        return alignedTo(widths, words);
    };
    const bool rangesBlank = blanksRanges(t.sort) && !options.givenRanges;
    // A step's numbers; on the sheet its result blank, and its range too where it is asked.
    const auto stepLabel = [&](const Row& row, bool answered) {
        std::vector<std::string> words(row.numbers.size());
        std::transform(row.numbers.begin(), row.numbers.end(), words.begin(),
                       [](std::size_t x) { return std::to_string(x); });
        if (info.lastIsResult) {
            words.insert(words.end() - 1, "->");
        }
        for (std::size_t k = 0; k < words.size() && !answered; ++k) {
            const bool asked = k + 1 == words.size() ? info.lastIsResult : rangesBlank;
            words[k]         = asked && words[k] != "->" ? blank(widths[k]) : words[k];
        }
        return aligned(words);
    };

    std::size_t cell = std::max<std::size_t>(2, std::to_string(n - 1).size());
    for (const Row& r : t.rows) {
        for (const long v : r.values) {
            cell = std::max(cell, std::to_string(v).size());
        }
    }
    Line heads{aligned(heading), {}};
    for (std::size_t k = 0; k < n; ++k) {
        heads.cells.push_back(std::to_string(k));
    }

    // The worksheet: the input as it is, every other row's range blank, or where the range
    // is asked, a blank under every index.
    std::vector<Line> sheet = {heads};
    // The answer key: each row as the text form shows it, the held value marked.
    std::vector<Line> key = {heads};
    const bool whole      = info.shows == SortInfo::Shows::Whole;
    for (const Row& row : t.rows) {
        const bool step = row.kind == Row::Kind::Step;
        Line asked{step ? stepLabel(row, false) : label(t.sort, row, lang), {}};
        Line answer{step ? stepLabel(row, true) : label(t.sort, row, lang), {}};
        for (std::size_t k = 0; k < n; ++k) {
            const bool inRange      = row.first <= k && k < row.size;
            const std::string value = std::to_string(row.values[k]);
            asked.cells.push_back(row.kind == Row::Kind::Input ? value
                                  : inRange || rangesBlank     ? blank(cell)
                                                               : std::string());
            answer.cells.push_back(whole || inRange ? value : std::string());
        }
        answer.marked = markedIn(t.sort, row);
        sheet.push_back(std::move(asked));
        key.push_back(std::move(answer));
    }

    // The learner's name and the date, what each row is, what is simulated, then what to do.
    using Part = WorksheetOptions::Part;
    const std::string sheetPart =
        std::string(lang.text(Msg::worksheetName)) + simulated(t.sort, lang, t.code) +
        std::string(lang.text(rangesBlank ? Msg::worksheetFillRanges : Msg::worksheetFill)) +
        table(sheet, cell);
    const std::string keyPart = answersHeading(t.sort, lang, t.code) + "\n" + table(key, cell);
    return options.part == Part::Sheet ? sheetPart
           : options.part == Part::Key ? keyPart
                                       : sheetPart + "\f\n" + keyPart;
}

} // namespace trace
