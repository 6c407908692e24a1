// test_record.cpp - the trace as tris_trace --json writes it, read back by a reader of
// its own and held field by field to the trace it was made from.
#include "each_sort.hpp"
#include "record.hpp"
#include "shapes.hpp"
#include "trace.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using trace::Sort;

// A JSON value as read: a number kept as its text, so that a long is compared exactly.
struct Json {
    // Type tells which member holds the value: text for Number and String, boolean for Bool, items
    // for Array, fields for Object. The members it does not name keep their defaults.
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    std::string text; // a number's or a string's
    bool boolean = false;
    std::vector<Json> items;
    // std::less<> lets find() take a string_view as it is, without building a std::string for each
    // lookup.
    std::map<std::string, Json, std::less<>> fields;

    // A missing name fails the test but does not stop it: the caller gets a shared null value, so
    // a chain such as j["key"]["id"] can go on, each missing step adding its own failure. The
    // static outlives the call, so the reference stays valid.
    const Json& operator[](std::string_view name) const {
        const auto it = fields.find(name);
        if (it == fields.end()) {
            ADD_FAILURE() << "no field " << name;
            static const Json missing;
            return missing;
        }
        return it->second;
    }
    // at() throws on an index past the end, so callers assert the array's size before they walk
    // it.
    const Json& operator[](std::size_t k) const {
        return items.at(k);
    }
    // An index, noIndex or none for null.
    template <class Index> Index index() const {
        // -1 cast to an unsigned type is its largest value, so a null in the record compares equal
        // to a sentinel of that value. A value with no digits in its text, such as an array, makes
        // stoull throw.
        return type == Type::Null ? static_cast<Index>(-1) : static_cast<Index>(std::stoull(text));
    }
    long number() const {
        // The text goes straight to a long: by way of a double, values beyond 2^53 could be
        // rounded and a wrong digit pass unseen.
        return std::stol(text);
    }
};

// Reads one value of strict JSON from `at`, failing the test on anything else.
class Reader {
  public:
    // Only a view is kept, so the text must outlive the Reader.
    explicit Reader(std::string_view s) : s_(s) {}

    // Recursive descent: the first character picks the kind, and at_ ends just after the value.
    // Blanks are not skipped, so one between tokens fails the test. For {"a":[1,-2]} the object's
    // list reads the name a, and value() calls itself for the array and again for each number.
    Json value() {
        Json v;
        const char c = peek();
        if (c == '{') {
            v.type = Json::Type::Object;
            // emplace does not replace, so if a name comes twice the first value stays.
            list('}', [&] {
                std::string name = string();
                expect(':');
                v.fields.emplace(std::move(name), value());
            });
        } else if (c == '[') {
            v.type = Json::Type::Array;
            list(']', [&] { v.items.push_back(value()); });
        } else if (c == '"') {
            v.type = Json::Type::String;
            v.text = string();
        } else if (word("true") || word("false")) {
            v.type    = Json::Type::Bool;
            // word() has already moved at_ past the word, so the character peeked at the start
            // tells true from false.
            v.boolean = c == 't';
        } else if (word("null")) {
            v.type = Json::Type::Null;
        } else {
            // Whatever began no other kind is tried as a number: an optional minus, then digits.
            // 1.5 gives 1 and leaves .5 for the caller to fail on. At the end of the text nothing
            // is taken, and the empty text is reported below.
            v.type                 = Json::Type::Number;
            const std::size_t from = at_;
            at_ += at_ < s_.size() && s_[at_] == '-' ? 1 : 0;
            // isdigit is defined only for unsigned char values and EOF, so a char that may be
            // negative is cast first.
            while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_])) != 0) {
                ++at_;
            }
            v.text = std::string(s_.substr(from, at_ - from));
            EXPECT_FALSE(v.text.empty() || v.text == "-") << "no value at " << from;
        }
        return v;
    }
    bool atEnd() const {
        return at_ == s_.size();
    }

  private:
    // The end of the text reads as '\0', which equals no bracket, comma or quote, so callers can
    // compare without checking bounds.
    char peek() const {
        return at_ < s_.size() ? s_[at_] : '\0';
    }
    // A mismatch is recorded and stepped over like a match, so reading goes on.
    void expect(char c) {
        EXPECT_EQ(peek(), c) << "at " << at_;
        ++at_;
    }
    // at_ moves only on a match, so value() can try one word after another from the same place.
    // Near the end substr gives a shorter piece, which simply differs.
    bool word(std::string_view w) {
        if (s_.substr(at_, w.size()) != w) {
            return false;
        }
        at_ += w.size();
        return true;
    }
    // Called with at_ on the opening bracket. The empty list is handled first, since each()
    // demands an element. In [1,2] the comma after 1 brings another round, and the bracket after 2
    // ends the loop. In [1,] the second round finds no value and fails.
    template <class Each> void list(char end, Each each) {
        ++at_;
        if (peek() == end) {
            ++at_;
            return;
        }
        for (;;) {
            each();
            if (peek() != ',') {
                break;
            }
            ++at_;
        }
        expect(end);
    }
    // Nothing is unescaped: a backslash fails the test and is kept as an ordinary character.
    // NamesNothingThatJsonEscapes below holds the tables' names to this.
    std::string string() {
        expect('"');
        std::string out;
        while (at_ < s_.size() && s_[at_] != '"') {
            EXPECT_NE(s_[at_], '\\') << "an escape in a name of the record";
            out += s_[at_++];
        }
        expect('"');
        return out;
    }
    std::string_view s_;
    // The position of the next character not yet read.
    std::size_t at_ = 0;
};

// The first newline must also be the last character, which proves there is just one. It is cut off
// before reading because the Reader skips no blanks and atEnd() would be false. The result owns
// its strings, so the line may go once this returns.
Json read(const std::string& line) {
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "a record is one line";
    Reader r(std::string_view(line).substr(0, line.size() - 1));
    Json v = r.value();
    EXPECT_TRUE(r.atEnd()) << "text after the record";
    return v;
}

std::vector<std::size_t> indexes(const Json& a) {
    std::vector<std::size_t> v;
    for (const Json& x : a.items) {
        v.push_back(x.index<std::size_t>());
    }
    return v;
}

// ASSERT leaves only this function, so after a mismatch here the caller still checks its remaining
// rows or operations.
void expectState(const trace::Trace& t, const trace::State& s, const Json& j) {
    // The holder is settled first, because it picks the call, and so the routine, whose cursor
    // names are looked up next.
    ASSERT_EQ(j["holder"].index<trace::Index>(), s.holder);
    const auto names = s.holder == trace::noIndex ? std::span<const std::string_view>{}
                                                  : trace::cursorNames(t.calls[s.holder].routine);
    // The count catches a cursor too many, and the lookups by name catch one that is missing or
    // misnamed. With no holder there must be none.
    ASSERT_EQ(j["cursors"].fields.size(), names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        EXPECT_EQ(j["cursors"][names[k]].index<trace::Index>(), s.cursors[k]) << names[k];
    }
    std::vector<std::size_t> holes;
    // The trace keeps the holes as a half-open range and the record lists them one by one:
    // holeFirst 3 and holeEnd 6 give 3, 4, 5, and equal bounds give an empty list.
    for (std::size_t x = s.holeFirst; x < s.holeEnd; ++x) {
        holes.push_back(x);
    }
    EXPECT_EQ(indexes(j["holes"]), holes);
    // The record must list both entries, whatever they hold.
    EXPECT_EQ(indexes(j["filled"]), (std::vector<std::size_t>{s.filled[0], s.filled[1]}));
    // The id decides whether there is a key, since any long may be a key's value and none could
    // mark its absence.
    if (s.keyId == trace::noIndex) {
        EXPECT_EQ(j["key"].type, Json::Type::Null);
    } else {
        EXPECT_EQ(j["key"]["value"].number(), s.keyValue);
        EXPECT_EQ(j["key"]["id"].index<trace::Index>(), s.keyId);
    }
    ASSERT_EQ(j["zones"].items.size(), s.zoneCount);
    for (std::size_t k = 0; k < s.zoneCount; ++k) {
        const trace::State::Zone z = s.zone(k);
        EXPECT_EQ(j["zones"][k]["from"].index<trace::Index>(), z.from);
        EXPECT_EQ(j["zones"][k]["to"].index<trace::Index>(), z.to);
        EXPECT_EQ(j["zones"][k]["kind"].text, trace::zoneName(z.kind));
    }
}

// The value and id come apart from the place because an operation keeps them beside it, as valueA
// and idA for a. The value must be a number even where the index is null, as number() throws on
// null.
void expectPlace(const trace::Place& p, long value, std::size_t id, const Json& j) {
    EXPECT_EQ(j["in"].text, trace::placeName(p.in));
    EXPECT_EQ(j["index"].index<std::size_t>(), p.index);
    EXPECT_EQ(j["value"].number(), value);
    EXPECT_EQ(j["id"].index<std::size_t>(), id);
}

// Writes the trace, reads it back and compares rows, calls, operations and counts in turn. Each
// list's size is asserted before its elements are indexed.
void expectRecordOf(const trace::Trace& t) {
    const Json r = read(trace::json(t));
    EXPECT_EQ(r["sort"]["name"].text, trace::infoOf(t.sort).name);
    ASSERT_EQ(r["rows"].items.size(), t.rows.size());
    for (std::size_t k = 0; k < t.rows.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "row " << k);
        const trace::Row& row = t.rows[k];
        const Json& j         = r["rows"][k];
        // Four rows read input, step, step, sorted. A trace of a single row would have only an
        // input, as the first test wins.
        EXPECT_EQ(j["kind"].text, k == 0 ? "input" : k + 1 == t.rows.size() ? "sorted" : "step");
        EXPECT_EQ(indexes(j["numbers"]), row.numbers);
        EXPECT_EQ(j["first"].index<std::size_t>(), row.first);
        EXPECT_EQ(j["size"].index<std::size_t>(), row.size);
        std::vector<long> values;
        for (const Json& v : j["values"].items) {
            // Values may be negative, so they are read as longs, while indexes() is for positions
            // and ids.
            values.push_back(v.number());
        }
        EXPECT_EQ(values, row.values);
        EXPECT_EQ(indexes(j["ids"]), row.ids);
        EXPECT_EQ(j["call"].index<std::size_t>(), row.call);
        EXPECT_EQ(j["firstOp"].index<std::size_t>(), row.firstOp);
        EXPECT_EQ(j["endOp"].index<std::size_t>(), row.endOp);
        expectState(t, row.begin, j["begin"]);
    }
    ASSERT_EQ(r["calls"].items.size(), t.calls.size());
    for (std::size_t k = 0; k < t.calls.size(); ++k) {
        const trace::Call& c = t.calls[k];
        const Json& j        = r["calls"][k];
        EXPECT_EQ(j["routine"].text, trace::routineName(c.routine));
        EXPECT_EQ(indexes(j["numbers"]), c.numbers);
        EXPECT_EQ(j["result"].index<std::size_t>(), c.result);
        EXPECT_EQ(j["parent"].index<std::size_t>(), c.parent);
        EXPECT_EQ(j["depth"].index<std::size_t>(), c.depth);
        EXPECT_EQ(j["line"].number(), c.line);
        EXPECT_EQ(j["block"].text, c.block);
    }
    ASSERT_EQ(r["operations"].items.size(), t.operations.size());
    for (std::size_t k = 0; k < t.operations.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "operation " << k);
        const trace::Operation& op = t.operations[k];
        const Json& j              = r["operations"][k];
        EXPECT_EQ(j["kind"].text, trace::kindName(op.kind));
        EXPECT_EQ(j["line"].number(), op.line);
        EXPECT_EQ(j["call"].index<std::size_t>(), op.call);
        expectPlace(op.a, op.valueA, op.idA, j["a"]);
        expectPlace(op.b, op.valueB, op.idB, j["b"]);
        EXPECT_EQ(j["count"].index<std::size_t>(), op.count);
        // These two fields are looked up for comparisons alone: for another kind they may be
        // absent, and a lookup would then fail the test.
        if (op.kind == trace::Operation::Kind::Compare) {
            EXPECT_EQ(j["orEqual"].boolean, op.orEqual);
            EXPECT_EQ(j["outcome"].boolean, op.outcome);
        }
        expectState(t, op.state, j["state"]);
    }
    const Json& c = r["counts"];
    EXPECT_EQ(c["comparisons"].index<std::size_t>(), t.counts.comparisons);
    EXPECT_EQ(c["moves"].index<std::size_t>(), t.counts.moves);
    EXPECT_EQ(c["deepest"].index<std::size_t>(), t.counts.deepest);
    EXPECT_EQ(c["extra"].index<std::size_t>(), t.counts.extra);
    for (const trace::RoutineInfo& routine : trace::routines) {
        const std::size_t n = t.counts.calls[static_cast<std::size_t>(routine.routine)];
        const auto it       = c["calls"].fields.find(routine.name);
        // A routine absent from the record counts as 0 calls, so it may be left out only if the
        // trace counted none.
        EXPECT_EQ(it == c["calls"].fields.end() ? 0 : it->second.index<std::size_t>(), n)
            << routine.name;
    }
}

class RecordOf : public SortTest {};
INSTANTIATE_TEST_SUITE_P(Sorts, RecordOf, eachSort(), sortName);

TEST_P(RecordOf, HoldsEveryFieldOfTheTrace) {
    const Sort sort = GetParam().sort;
    expectRecordOf(trace::traceOf(sort, {std::begin(trace::sample), std::end(trace::sample)}));
    for (const std::size_t n : {1, 2, 5, 33}) {
        SCOPED_TRACE(testing::Message() << "n=" << n);
        expectRecordOf(trace::traceOf(sort, makeShape(Shape::Random, n, n)));
        expectRecordOf(trace::traceOf(sort, makeShape(Shape::Extremes, n, n)));
    }
}

// The description: what a step is, and each of its numbers, from the sorts' table; and
// each routine its calls are of, with its range's positions and its cursors.
TEST_P(RecordOf, DescribesItsSortsStepAndRoutines) {
    const trace::SortInfo& s = GetParam();
    const auto t = trace::traceOf(s.sort, {std::begin(trace::sample), std::end(trace::sample)});
    // Json d must be a copy: the record read here is a temporary, and a reference to its field
    // would dangle after this line.
    const Json d = read(trace::json(t))["sort"];
    EXPECT_EQ(d["title"].text, s.title);
    EXPECT_EQ(d["step"].text, trace::routineName(s.step));
    EXPECT_EQ(d["stepIs"].text, s.stepIs == trace::SortInfo::Step::Pass ? "pass" : "call");
    ASSERT_EQ(d["columns"].items.size(), s.columns.size());
    for (std::size_t k = 0; k < s.columns.size(); ++k) {
        EXPECT_EQ(d["columns"][k]["name"].text, s.columns[k]);
        EXPECT_EQ(d["columns"][k]["is"].text, trace::columnMeaning(s, k));
    }
    for (const Json& r : d["routines"].items) {
        std::vector<std::string> cursors;
        for (const Json& c : r["cursors"].items) {
            cursors.push_back(c.text);
        }
        const auto* info = std::find_if(trace::routines.begin(), trace::routines.end(),
                                        [&](const auto& i) { return i.name == r["name"].text; });
        // Asserted before info is used below, since a name that is not in the table leaves it at
        // the end.
        ASSERT_NE(info, trace::routines.end()) << r["name"].text;
        const auto names = trace::cursorNames(info->routine);
        EXPECT_EQ(cursors, std::vector<std::string>(names.begin(), names.end()));
        EXPECT_EQ(r["first"].index<std::size_t>(), info->first);
        EXPECT_EQ(r["end"].index<std::size_t>(), info->end);
        EXPECT_EQ(r["split"].index<std::size_t>(), info->split);
    }
}

// The record writes its strings as they are: none of the tables' names holds a
// character that JSON would escape.
TEST(Record, NamesNothingThatJsonEscapes) {
    // The cast matters where char is signed: a byte such as 0xC3 would be -61, below 0x20, and be
    // taken for a control character.
    const auto plain = [](std::string_view s) {
        return std::none_of(s.begin(), s.end(), [](char c) {
            return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
        });
    };
    for (const trace::SortInfo& s : trace::sorts) {
        EXPECT_TRUE(plain(s.name) && plain(s.title)) << s.name;
        for (std::size_t k = 0; k < s.columns.size(); ++k) {
            EXPECT_TRUE(plain(s.columns[k]) && plain(trace::columnMeaning(s, k))) << s.name;
        }
    }
    for (const trace::RoutineInfo& r : trace::routines) {
        EXPECT_TRUE(plain(r.name));
        for (const std::string_view c : trace::cursorNames(r.routine)) {
            EXPECT_TRUE(plain(c)) << r.name;
        }
    }
    // The kinds are walked by number from 0, with count as the bound and not itself a kind.
    for (std::size_t k = 0; k < static_cast<std::size_t>(trace::ZoneKind::count); ++k) {
        EXPECT_TRUE(plain(trace::zoneName(static_cast<trace::ZoneKind>(k))));
    }
}

// What each number of the sample's steps is, worked out from the routines by hand.
TEST(Record, SaysWhatEachNumberOfTheSamplesStepsIs) {
    // Each entry is a column's name, a blank and its meaning, in column order: "size end" is the
    // column size, which means the end of the range.
    const std::map<std::string, std::vector<std::string>, std::less<>> meanings = {
        {"insertion", {"i last", "j key"}},
        {"rapide", {"first first", "size end", "p pivot"}},
        {"fusion", {"first first", "middle split", "size end"}},
    };
    for (const trace::SortInfo& s : trace::sorts) {
        const auto expected = meanings.find(s.name);
        if (expected == meanings.end()) {
            continue; // a sort added since: its description is held by the test above
        }
        // Only the description is read, so three values are enough to make a trace.
        const Json d = read(trace::json(trace::traceOf(s.sort, {3, 1, 2})))["sort"];
        std::vector<std::string> got;
        for (const Json& c : d["columns"].items) {
            got.push_back(c["name"].text + " " + c["is"].text);
        }
        // Comparing whole vectors holds the number of columns and their order too.
        EXPECT_EQ(got, expected->second) << s.name;
    }
}

} // namespace
