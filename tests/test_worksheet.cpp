// test_worksheet.cpp - tris_trace --worksheet: the rows to fill in, and their answer key,
// read back as a learner reads them and held to the native row form, data form and
// operations.
#include "each_sort.hpp"
#include "process.hpp"
#include "trace.hpp"
#include "worksheet.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using trace::Language;
using trace::Row;
using Array = std::vector<long>;

Language french() {
    const std::optional<Language> fr = Language::named("fr");
    EXPECT_TRUE(fr.has_value());
    return fr.value_or(Language());
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A table as it reads: each row's label and, by index, its cell's text and whether it is
// in brackets.
struct Cell {
    std::string text;
    bool marked                                      = false;
    friend bool operator==(const Cell&, const Cell&) = default;
};
struct ReadRow {
    std::string label; // its words, one space between two
    std::map<std::size_t, Cell> cells;
};
struct Table {
    std::vector<ReadRow> rows;
    std::size_t parts = 0;
    std::vector<std::size_t> indexes; // how many indexes each part holds
    std::string faults;               // what could not be read as a table
};

struct Token {
    std::string text;
    std::size_t end; // the column after its last character, as a terminal shows it
    bool marked;
};

// The words of a line, with brackets apart from spaces, each with where it ends.
std::vector<Token> tokensOf(const std::string& line) {
    std::vector<Token> tokens;
    for (std::size_t k = 0; k < line.size();) {
        if (line[k] == ' ' || line[k] == '[' || line[k] == ']') {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < line.size() && line[end] != ' ' && line[end] != '[' && line[end] != ']') {
            ++end;
        }
        const bool marked = k > 0 && line[k - 1] == '[' && end < line.size() && line[end] == ']';
        tokens.push_back({line.substr(k, end - k), trace::columns(line.substr(0, end)), marked});
        k = end;
    }
    return tokens;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

bool isIndex(const std::string& word, std::size_t k) {
    return word == std::to_string(k);
}

// Reads the parts of a table, each a line of index heads and then `rows` rows, a blank
// line between two parts: a cell is the word that ends where its index's head ends, the
// words before the first head's cell the label.
Table readTable(const std::vector<std::string>& lines, std::size_t rows, std::size_t n) {
    Table t;
    t.rows.resize(rows);
    std::size_t at = 0;
    for (std::size_t next = 0; next < n;) {
        if (t.parts > 0) {
            if (at >= lines.size() || !lines[at].empty()) {
                t.faults += "no blank line before part " + std::to_string(t.parts) + "\n";
                return t;
            }
            ++at;
        }
        if (at + rows >= lines.size()) {
            t.faults += "part " + std::to_string(t.parts) + " is cut short\n";
            return t;
        }
        // The heads: the label's heading, words, then the indexes from `next` on.
        const std::vector<Token> heads = tokensOf(lines[at]);
        const auto first = std::find_if(heads.begin(), heads.end(), [](const Token& w) {
            return std::all_of(w.text.begin(), w.text.end(),
                               [](char c) { return c >= '0' && c <= '9'; });
        });
        std::map<std::size_t, std::size_t> indexAt; // a head's end, its index
        for (auto h = first; h != heads.end(); ++h) {
            const std::size_t index = next + static_cast<std::size_t>(h - first);
            if (!isIndex(h->text, index)) {
                t.faults += "heads of part " + std::to_string(t.parts) + ": " + lines[at] + "\n";
                return t;
            }
            indexAt[h->end] = index;
        }
        if (indexAt.empty()) {
            t.faults += "no index heads: " + lines[at] + "\n";
            return t;
        }
        const std::size_t firstEnd = indexAt.begin()->first;
        for (std::size_t r = 0; r < rows; ++r) {
            const std::string& line = lines[at + 1 + r];
            std::string label;
            bool inCells = false;
            for (const Token& w : tokensOf(line)) {
                const auto index = indexAt.find(w.end);
                if (index != indexAt.end()) {
                    t.rows[r].cells[index->second] = {w.text, w.marked};
                    inCells                        = true;
                } else if (w.end + 2 < firstEnd && !inCells) {
                    label += (label.empty() ? "" : " ") + w.text;
                } else {
                    t.faults += "'" + w.text + "' under no index: " + line + "\n";
                }
            }
            if (t.parts == 0) {
                t.rows[r].label = label;
            } else if (label != t.rows[r].label) {
                t.faults += "row " + std::to_string(r) + " labelled '" + label + "' in part " +
                            std::to_string(t.parts) + "\n";
            }
        }
        next += indexAt.size();
        t.indexes.push_back(indexAt.size());
        at += 1 + rows;
        ++t.parts;
    }
    if (at != lines.size()) {
        t.faults += "lines after the table: " + std::to_string(lines.size() - at) + "\n";
    }
    return t;
}

// The worksheet of one sort, read: the sheet and the key as tables, their headings.
struct Read {
    std::vector<std::string> sheetHeading;
    Table sheet;
    std::string keyHeading;
    Table key;
};

Read readWorksheet(const std::string& out, const trace::SortInfo& info, const trace::Trace& t,
                   Language lang, trace::Msg fill = trace::Msg::worksheetFill) {
    Read read;
    const std::size_t feed = out.find("\f\n");
    EXPECT_NE(feed, std::string::npos) << out;
    EXPECT_EQ(out.find('\f', feed + 1), std::string::npos) << out;
    if (feed == std::string::npos) {
        return read;
    }
    const std::string heading =
        std::string(lang.text(trace::Msg::worksheetName)) +
        lang.format(trace::Msg::heading, {info.title, lang.text(info.about.msg)}) +
        std::string(lang.text(info.rules.msg)) + std::string(lang.text(fill));
    EXPECT_TRUE(out.starts_with(heading)) << out;
    const std::size_t n = t.rows.front().values.size();
    read.sheetHeading   = linesOf(heading);
    read.sheet =
        readTable(linesOf(out.substr(heading.size(), feed - heading.size())), t.rows.size(), n);
    std::vector<std::string> key = linesOf(out.substr(feed + 2));
    EXPECT_FALSE(key.empty());
    if (!key.empty()) {
        read.keyHeading = key.front();
        key.erase(key.begin());
    }
    read.key = readTable(key, t.rows.size(), n);
    return read;
}

// The row form's table, the rows under the index heads, read the same way.
Table readRowForm(const trace::Trace& t, Language lang) {
    std::vector<std::string> lines = linesOf(trace::text(t, lang));
    lines.erase(lines.begin(), lines.end() - static_cast<long>(t.rows.size() + 1));
    return readTable(lines, t.rows.size(), t.rows.front().values.size());
}

// Whether each element of each row is in its range, as the data form says.
std::vector<std::vector<bool>> inRangeOfData(const trace::Trace& t) {
    std::vector<std::vector<bool>> inRange(t.rows.size());
    for (const std::string& line : linesOf(trace::data(t))) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::size_t row   = 0;
        std::size_t index = 0;
        long value        = 0;
        int flag          = 0;
        fields >> row >> index >> value >> flag;
        inRange.at(row).push_back(flag == 1);
    }
    return inRange;
}

// The value each step holds apart (the key, the pivot), as its operations name it.
std::optional<long> heldValue(const trace::Trace& t, const Row& row) {
    using In = trace::Place::In;
    for (std::size_t k = row.firstOp; k < row.endOp; ++k) {
        const trace::Operation& op = t.operations[k];
        if (op.a.in == In::Key || op.a.in == In::Pivot) {
            return op.valueA;
        }
        if (op.b.in == In::Key || op.b.in == In::Pivot) {
            // What a move puts there, or what a comparison finds there.
            return op.kind == trace::Operation::Kind::Move ? op.valueA : op.valueB;
        }
    }
    return std::nullopt;
}

// The inputs: the sample, random values of every length up to the limit, repeated and
// negative ones, and values wide enough to cut the table into parts.
std::vector<Array> inputs() {
    std::vector<Array> all = {{3, 2, 8, 4, 1, 6, 7, 5},
                              {7},
                              {2, 2, 2, 2},
                              {-9, 99, -9, 0, 99},
                              {-52, -30, 9, 9, -3, 40, -99, 2}};
    std::mt19937 random(24);
    for (std::size_t n = 1; n <= trace::maxWorksheetValues; ++n) {
        Array a(n);
        for (long& v : a) {
            v = static_cast<long>(random() % 199) - 99;
        }
        all.push_back(a);
    }
    Array wide;
    for (std::size_t k = 0; k < trace::maxWorksheetValues; ++k) {
        wide.push_back(k % 3 == 0 ? LONG_MIN : k % 3 == 1 ? LONG_MAX : static_cast<long>(k));
    }
    all.push_back(wide);
    all.emplace_back(trace::maxWorksheetValues, 1000);
    return all;
}

std::vector<std::string> argsOf(const trace::SortInfo& info, const Array& values) {
    std::vector<std::string> args = {"--worksheet", std::string(info.name)};
    for (const long v : values) {
        args.push_back(std::to_string(v));
    }
    return args;
}

trace::Outcome runWorksheet(const trace::SortInfo& info, const Array& values, Language lang,
                            const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = argsOf(info, values);
    args.insert(args.begin() + 1, options.begin(), options.end());
    return trace::run(std::vector<std::string_view>(args.begin(), args.end()), nullptr, lang);
}

std::string shown(const Array& values) {
    std::string s;
    for (const long v : values) {
        s.append(" ").append(std::to_string(v));
    }
    return s;
}

bool fitsTwoCharacters(const Array& values) {
    return std::all_of(values.begin(), values.end(),
                       [](long v) { return std::to_string(v).size() <= 2; });
}

class Worksheet : public SortTest {};
INSTANTIATE_TEST_SUITE_P(Sorts, Worksheet, eachSort(), sortName);

// The key is the row form, cell for cell, with the value the step holds apart (as its
// operations name it) in brackets at the step's result; the sheet has the input as it
// is, and every other row blank over its range, as the data form gives it, with the
// result left out of its label. Both languages, every line within 80 columns, and one
// table where the values take two characters at most.
//
// Where a step's result cuts the ranges of the calls after it (the partition's pivot), the
// sheet leaves each step's numbers blank too, and a blank under every index, unless the
// ranges are asked for (--ranges).
TEST_P(Worksheet, KeysTheNativeRowsAndLeavesTheirRangesBlank) {
    const trace::SortInfo& info = GetParam();
    const bool holds = trace::infoOf(info.step).apart != trace::RoutineInfo::Apart::Nothing;
    const bool cuts  = info.stepIs == trace::SortInfo::Step::Call && info.lastIsResult;
    EXPECT_EQ(trace::blanksRanges(info.sort), cuts);
    for (const auto& [lang, given] :
         {std::pair{Language(), false}, std::pair{french(), false}, std::pair{Language(), true}}) {
        const bool asksRanges = cuts && !given;
        for (const Array& values : inputs()) {
            SCOPED_TRACE(std::string(lang.code()) + (given ? " --ranges:" : ":") + shown(values));
            const trace::Outcome o = runWorksheet(info, values, lang,
                                                  given ? std::vector<std::string>{"--ranges"}
                                                        : std::vector<std::string>{});
            ASSERT_EQ(o.err, "");
            ASSERT_EQ(o.status, 0);
            for (const std::string& line : linesOf(o.out)) {
                EXPECT_LE(trace::columns(line), trace::worksheetWidth) << line;
            }
            // In the key's table no bracket touches a value beside it: a space before '[',
            // and after ']'.
            const std::vector<std::string> keyLines = linesOf(o.out.substr(o.out.find('\f') + 2));
            for (std::size_t l = 1; l < keyLines.size(); ++l) {
                const std::string& line = keyLines[l];
                for (std::size_t at = 0; at < line.size(); ++at) {
                    if (line[at] == '[') {
                        EXPECT_TRUE(at > 0 && line[at - 1] == ' ') << line;
                    } else if (line[at] == ']') {
                        EXPECT_TRUE(at + 1 == line.size() || line[at + 1] == ' ') << line;
                    }
                }
            }
            const trace::Trace t = trace::traceOf(info.sort, values);
            const Read read      = readWorksheet(o.out, info, t, lang,
                                            asksRanges ? trace::Msg::worksheetFillRanges
                                                            : trace::Msg::worksheetFill);
            const Table native   = readRowForm(t, lang);
            ASSERT_EQ(native.faults, "");
            ASSERT_EQ(read.sheet.faults, "") << o.out;
            ASSERT_EQ(read.key.faults, "") << o.out;
            if (fitsTwoCharacters(values)) {
                EXPECT_EQ(read.sheet.parts, 1U) << o.out;
            }
            // The key's heading names what its brackets mark ("clé", "pivot").
            const trace::RoutineInfo::Apart apart = trace::infoOf(info.step).apart;
            if (holds) {
                const trace::Msg held =
                    apart == trace::RoutineInfo::Apart::Key ? trace::Msg::key : trace::Msg::pivot;
                EXPECT_NE(read.keyHeading.find(lang.text(held)), std::string::npos)
                    << read.keyHeading;
            }
            EXPECT_TRUE(read.keyHeading.starts_with(info.title)) << read.keyHeading;

            const auto inRange = inRangeOfData(t);
            for (std::size_t r = 0; r < t.rows.size(); ++r) {
                SCOPED_TRACE("row " + std::to_string(r));
                const Row& row        = t.rows[r];
                const ReadRow& key    = read.key.rows[r];
                const ReadRow& sheet  = read.sheet.rows[r];
                const ReadRow& wanted = native.rows[r];
                EXPECT_EQ(key.label, wanted.label);
                std::size_t marks = 0;
                for (std::size_t k = 0; k < values.size(); ++k) {
                    const auto got  = key.cells.find(k);
                    const auto want = wanted.cells.find(k);
                    ASSERT_EQ(got != key.cells.end(), want != wanted.cells.end()) << "index " << k;
                    if (got == key.cells.end()) {
                        continue;
                    }
                    EXPECT_EQ(got->second.text, want->second.text) << "index " << k;
                    if (got->second.marked) {
                        ++marks;
                        EXPECT_TRUE(key.label.ends_with("-> " + std::to_string(k))) << key.label;
                        if (const std::optional<long> held = heldValue(t, row)) {
                            EXPECT_EQ(got->second.text, std::to_string(*held));
                        }
                    }
                }
                // One bracket in a step whose operations hold a value apart, none elsewhere.
                const bool apart = row.kind == Row::Kind::Step && heldValue(t, row).has_value();
                EXPECT_EQ(marks, apart ? 1U : 0U) << key.label;
                EXPECT_EQ(apart, holds && row.kind == Row::Kind::Step) << key.label;

                // The sheet: the input filled in; elsewhere a blank for each index of the
                // range, or of the row where the range is asked, nothing outside it, and the
                // label's result a blank, and its other numbers too where the range is asked.
                for (std::size_t k = 0; k < values.size(); ++k) {
                    const auto got = sheet.cells.find(k);
                    if (row.kind == Row::Kind::Input) {
                        ASSERT_NE(got, sheet.cells.end()) << "index " << k;
                        EXPECT_EQ(got->second, (Cell{std::to_string(values[k]), false}));
                    } else if (inRange[r][k] || asksRanges) {
                        ASSERT_NE(got, sheet.cells.end()) << "index " << k;
                        EXPECT_FALSE(got->second.marked);
                        EXPECT_EQ(got->second.text.find_first_not_of('_'), std::string::npos);
                        EXPECT_GE(got->second.text.size(), 2U);
                    } else {
                        EXPECT_EQ(got, sheet.cells.end()) << "index " << k;
                    }
                }
                const std::vector<std::string> asked  = wordsOf(sheet.label);
                const std::vector<std::string> answer = wordsOf(key.label);
                ASSERT_EQ(asked.size(), answer.size()) << sheet.label;
                for (std::size_t w = 0; w < answer.size(); ++w) {
                    const bool step   = row.kind == Row::Kind::Step && answer[w] != "->";
                    const bool result = info.lastIsResult && w + 1 == answer.size();
                    if (step && (result || asksRanges)) {
                        EXPECT_EQ(asked[w].find_first_not_of('_'), std::string::npos)
                            << sheet.label;
                    } else {
                        EXPECT_EQ(asked[w], answer[w]) << sheet.label;
                    }
                }
            }
        }
    }
}

// Whether `word` stands in `text` as a word of its own, not within another.
bool namesWord(const std::string& text, const std::string& word) {
    const auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !letter(text[at - 1])) && (end == text.size() || !letter(text[end]))) {
            return true;
        }
    }
    return false;
}

// The sheet says what is simulated in the words of its column heads: each head that is a
// word ("first", "fin") is named in the sort's rules, which tell how a step moves the
// values; and it has a line for the learner's name and the date.
TEST_P(Worksheet, StatesWhatIsSimulatedInTheWordsOfItsHeads) {
    const trace::SortInfo& info = GetParam();
    for (const Language lang : {Language(), french()}) {
        SCOPED_TRACE(lang.code());
        const std::string out   = runWorksheet(info, {3, 1, 2}, lang).out;
        const std::string sheet = out.substr(0, out.find('\f'));
        const std::string rules(lang.text(info.rules.msg));
        EXPECT_NE(sheet.find(rules), std::string::npos) << sheet;
        for (const std::string_view column : info.columns) {
            const std::string head(trace::columnHead(column, lang));
            EXPECT_TRUE(namesWord(rules, head)) << head << " in " << rules;
        }
        const std::vector<std::string> lines = linesOf(sheet);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find("Date"), std::string::npos) << lines.front();
        EXPECT_NE(lines.front().find("______"), std::string::npos) << lines.front();
        for (const trace::SortInfo& other : trace::sorts) {
            if (other.sort != info.sort) {
                EXPECT_EQ(sheet.find(lang.text(other.rules.msg)), std::string::npos) << other.name;
            }
        }
    }
}

// A table too wide for the terminal is cut into the fewest parts that fit, as even as
// can be, the first ones an index longer where they cannot be alike: which indexes go in
// each part, in the sheet and in the key, which brackets may widen.
TEST(WorksheetForm, CutsAWideTableIntoPartsAsEvenAsCanBe) {
    const Array sevens = {1000001, -200000, 3000003, -400000, 5000005, -600000, 7000007, -800000,
                          9000009, -100000, 1100011, -120000, 1300013, -140000, 1500015, -160000};
    const struct {
        trace::Sort sort;
        Array values;
        std::vector<std::size_t> sheet;
        std::vector<std::size_t> key;
    } cases[] = {
        // Seven places a cell: 6 fit a line beside the merge's label, 8 beside the
        // insertion's, which is shorter, but not beside the brackets of its key.
        {trace::Sort::Fusion, sevens, {6, 5, 5}, {6, 5, 5}},
        {trace::Sort::Insertion, sevens, {8, 8}, {6, 5, 5}},
        {trace::Sort::Fusion, Array(15, 10000), {8, 7}, {8, 7}},
        {trace::Sort::Fusion, Array(16, 10), {16}, {16}},
        // Three places a cell fit 16 on one line, but the key's brackets beside full
        // cells take a place more each, and cut it in two.
        {trace::Sort::Insertion,
         {512, 130, 874, 309, 221, 640, 455, 118, 999, 703, 286, 367, 801, 150, 432, 678},
         {16},
         {8, 8}},
    };
    for (const auto& c : cases) {
        const trace::Trace t        = trace::traceOf(c.sort, c.values);
        const trace::SortInfo& info = trace::infoOf(c.sort);
        SCOPED_TRACE(std::string(info.name) + ":" + shown(c.values));
        const std::string out = trace::worksheet(t, Language(), {.givenRanges = true});
        const Read read       = readWorksheet(out, info, t, Language());
        ASSERT_EQ(read.sheet.faults, "") << out;
        ASSERT_EQ(read.key.faults, "") << out;
        EXPECT_EQ(read.sheet.indexes, c.sheet) << out;
        EXPECT_EQ(read.key.indexes, c.key) << out;
    }
}

process::Finished runProgram(const std::vector<std::string>& args,
                             std::vector<std::string> env = {}) {
    return process::run({.path = TRIS_TRACE_PATH, .args = args, .extraEnv = std::move(env)});
}

// The program prints what run() gives, in the language the environment asks for.
TEST_P(Worksheet, IsWhatTheProgramPrintsInEachLanguage) {
    const trace::SortInfo& info = GetParam();
    const Array values          = {5, -3, 9, 0, 12};
    for (const auto& [env, lang] : {std::pair<std::string, Language>{"LANGUAGE=en", Language()},
                                    {"LANG=fr_FR.UTF-8", french()}}) {
        const process::Finished f = runProgram(argsOf(info, values), {env});
        ASSERT_EQ(f.failure, "");
        EXPECT_EQ(f.err, "");
        EXPECT_EQ(process::exitStatus(f), 0);
        EXPECT_EQ(f.out, trace::worksheet(trace::traceOf(info.sort, values), lang)) << env;
    }
}

// With no sort named, the three sorts' worksheets on the sample, each on its own sheet.
TEST(WorksheetForm, GivesEachSortsWorksheetOnItsOwnSheets) {
    const trace::Outcome o = trace::run({"--worksheet"});
    ASSERT_EQ(o.status, 0);
    std::string expected;
    for (const trace::SortInfo& info : trace::sorts) {
        expected += (expected.empty() ? "" : "\f\n") +
                    trace::worksheet(trace::traceOf(
                        info.sort, Array(std::begin(trace::sample), std::end(trace::sample))));
    }
    EXPECT_EQ(o.out, expected);
}

TEST(WorksheetForm, IsListedByTheHelpInEachLanguage) {
    for (const Language lang : {Language(), french()}) {
        const std::string help = trace::run({"--help"}, nullptr, lang).out;
        const std::size_t usage =
            help.find("tris_trace --worksheet [--sheet | --key] [--ranges]\n");
        ASSERT_NE(usage, std::string::npos) << help;
        const std::size_t next = help.find('\n', usage) + 1;
        EXPECT_NE(
            help.substr(next, help.find('\n', next) - next).find("[" + sortNames("|", "|") + " ["),
            std::string::npos)
            << help;
        for (const char* option : {"\n  --sheet      ", "\n  --ranges     "}) {
            EXPECT_NE(help.find(option), std::string::npos) << option << help;
        }
        EXPECT_NE(help.find("\n  --worksheet  "), std::string::npos) << help;
        const std::size_t option = help.find("\n  --worksheet  ");
        const std::string words  = help.substr(option, help.find("\n  -h", option) - option);
        EXPECT_NE(words.find("(16 "), std::string::npos) << words;
    }
}

// For a terminal, where a form feed parts nothing: the sheet alone and the key alone, each
// what the worksheet holds before and after its form feed, for one sort or the three, in
// any order of the options; and the ranges given with either.
TEST(WorksheetForm, PrintsTheSheetAloneOrTheKeyAlone) {
    const std::vector<std::string_view> sample = {"rapide", "5", "-3", "9", "0", "12"};
    const auto with = [&](std::vector<std::string_view> options, bool one = true) {
        std::vector<std::string_view> args = std::move(options);
        args.insert(args.end(), sample.begin(), one ? sample.end() : sample.begin());
        const trace::Outcome o = trace::run(args);
        EXPECT_EQ(o.status, 0) << o.err;
        return o.out;
    };
    for (const bool one : {true, false}) {
        SCOPED_TRACE(one ? "rapide" : "the three sorts");
        for (const char* ranges : {"", "--ranges"}) {
            std::vector<std::string_view> extra;
            if (*ranges != '\0') {
                extra.emplace_back(ranges);
            }
            const auto options = [&](std::vector<std::string_view> o) {
                o.insert(o.end(), extra.begin(), extra.end());
                return o;
            };
            const std::string whole = with(options({"--worksheet"}), one);
            std::string sheets;
            std::string keys;
            std::size_t at = 0;
            for (std::size_t part = 0; at <= whole.size(); ++part) {
                const std::size_t feed = std::min(whole.find("\f\n", at), whole.size());
                std::string& into      = part % 2 == 0 ? sheets : keys;
                into.append(into.empty() ? "" : "\f\n").append(whole, at, feed - at);
                at = feed + 2;
            }
            EXPECT_EQ(with(options({"--worksheet", "--sheet"}), one), sheets);
            EXPECT_EQ(with(options({"--sheet", "--worksheet"}), one), sheets);
            EXPECT_EQ(with(options({"--worksheet", "--key"}), one), keys);
            EXPECT_EQ(sheets.find("answer key"), std::string::npos) << sheets;
            EXPECT_EQ(keys.find("Worksheet"), std::string::npos) << keys;
            EXPECT_NE(keys.find("answer key"), std::string::npos) << keys;
        }
    }
    // Where the ranges are asked, --ranges gives them; the key stays the same.
    EXPECT_NE(with({"--worksheet", "--sheet"}), with({"--worksheet", "--sheet", "--ranges"}));
    EXPECT_EQ(with({"--worksheet", "--key"}), with({"--worksheet", "--key", "--ranges"}));
}

// The errors and statuses of the other forms, from the program itself.
TEST(WorksheetForm, RefusesWhatTheOtherFormsRefuseWithStatusTwo) {
    std::vector<std::string> tooMany(2 + trace::maxWorksheetValues, "1");
    tooMany[0] = "--worksheet";
    tooMany[1] = "rapide";
    tooMany.emplace_back("17");
    const struct {
        std::vector<std::string> args;
        std::string env;
        std::string message;
    } cases[] = {
        {tooMany, "LANGUAGE=en",
         "tris_trace: '17': one value too many (at most 16 can be traced)\n"},
        {tooMany, "LANGUAGE=fr",
         "tris_trace : '17'\u00a0: une valeur de trop (on peut en tracer 16 au plus)\n"},
        {{"--worksheet", "rapide", "1", "x2"},
         "LANGUAGE=en",
         "tris_trace: 'x2': not a base-10 integer (an optional sign, then digits only)\n"},
        {{"--worksheet", "fusion", "1,,2"},
         "LANGUAGE=en",
         "tris_trace: '': empty, where a base-10 integer was expected\n"},
        {{"--worksheet", "bulle"},
         "LANGUAGE=en",
         "tris_trace: 'bulle': unknown sort (" + sortNames("or") + ")\n"},
        {{"--worksheet", "--ops"},
         "LANGUAGE=en",
         "tris_trace: '--ops': one form at a time (--data, --ops, --counts or --worksheet)\n"},
        {{"--sheet", "rapide"}, "LANGUAGE=en", "tris_trace: '--sheet': only with --worksheet\n"},
        {{"--ops", "--ranges"}, "LANGUAGE=en", "tris_trace: '--ranges': only with --worksheet\n"},
        {{"--worksheet", "--key", "--sheet"},
         "LANGUAGE=en",
         "tris_trace: '--sheet': the sheet or the key alone, not both (--sheet or --key)\n"},
        {{"--worksheet", "--key", "--sheet"},
         "LANGUAGE=fr",
         "tris_trace : '--sheet'\u00a0: la fiche seule ou le corrigé seul, pas les deux "
         "(--sheet ou --key)\n"},
        {{"--worksheet", "rapide", "-"},
         "LANGUAGE=en",
         "tris_trace: '-': standard input is read only by --counts (--counts SORT -)\n"},
    };
    for (const auto& c : cases) {
        const process::Finished f = runProgram(c.args, {c.env});
        ASSERT_EQ(f.failure, "");
        EXPECT_EQ(f.err, c.message);
        EXPECT_EQ(f.out, "");
        EXPECT_EQ(process::exitStatus(f), 2);
    }
}

} // namespace
