// record_json.cpp - a trace as one line of JSON, for tris_trace --json: apart from
// record.cpp, so that what links only the page's module has none of it.
#include "record.hpp"

#include <set>

namespace trace {

namespace {

// Writes JSON values one after the other, with the commas between them.
class Writer {
  public:
    // Complete JSON only once each open has had its close; json reads it after the last one.
    std::string out;

    // Starts an object or an array. The bracket is written as given: nothing checks that close
    // gets the matching one, so the caller pairs them.
    Writer& open(char bracket) {
        comma();
        out += bracket;
        first_ = true;
        return *this;
    }
    Writer& close(char bracket) {
        out += bracket;
        // Needed for an empty container: open left first_ true and no item cleared it, so without
        // this the value after "[]" would follow with no comma.
        first_ = false;
        return *this;
    }
    Writer& key(std::string_view name) {
        comma();
        quoted(name);
        out += ':';
        // Makes the value that comes next skip its comma, as it belongs after the colon. A key
        // must therefore be followed by exactly one value.
        first_ = true;
        return *this;
    }
    Writer& string(std::string_view s) {
        comma();
        quoted(s);
        return *this;
    }
    // Digits even for a narrow integer type, which std::to_string promotes. A bool would come out
    // as 0 or 1, hence boolean().
    template <class Number> Writer& number(Number n) {
        comma();
        out += std::to_string(n);
        return *this;
    }
    Writer& boolean(bool b) {
        comma();
        out += b ? "true" : "false";
        return *this;
    }
    // An index that may be absent: null for the sentinel, else its number. Each of the two index
    // types has its own sentinel, so a value converted to the other type before the call would be
    // tested against the wrong one.
    Writer& index(std::size_t k) {
        return k == none ? null() : number(k);
    }
    Writer& index(Index k) {
        return k == noIndex ? null() : number(k);
    }
    Writer& null() {
        comma();
        out += "null";
        return *this;
    }
    // Calls each once an item, with this writer; it must write one value, whose comma comes from
    // the writer. An empty range gives "[]".
    template <class Range, class Each> Writer& array(const Range& items, Each each) {
        open('[');
        for (const auto& item : items) {
            each(*this, item);
        }
        return close(']');
    }

  private:
    // Called before each key and value. For example open('{'), key("a"), number(1), key("b"),
    // number(2), close('}') gives {"a":1,"b":2}: number(1) leaves first_ false, so key("b") writes
    // the comma, and key("b") sets it true again, so number(2) writes none.
    void comma() {
        if (!first_) {
            out += ',';
        }
        first_ = false;
    }
    // The record's strings are names from the sorts' and routines' tables, which hold no
    // character that JSON escapes (test_record.cpp checks them).
    void quoted(std::string_view s) {
        out += '"';
        out += s;
        out += '"';
    }
    bool first_ = true;
};

// Writes one operand of an operation as an object; the caller has just written its key.
void place(Writer& w, const Place& p, long value, std::size_t id) {
    w.open('{').key("in").string(placeName(p.in)).key("index").number(p.index);
    w.key("value").number(value).key("id").index(id).close('}');
}

void state(Writer& w, const Trace& t, const State& s) {
    w.open('{').key("holder").index(s.holder);
    w.key("cursors").open('{');
    // With no holder there is no call to look up in t.calls, and "cursors" stays an empty object.
    if (s.holder != noIndex) {
        const auto names = cursorNames(t.calls[s.holder].routine);
        // Names and values are paired by position, so cursorNames must list a routine's cursors in
        // the order that the state stores them.
        for (std::size_t k = 0; k < names.size(); ++k) {
            w.key(names[k]).index(s.cursors[k]);
        }
    }
    w.close('}');
    w.key("holes").open('[');
    // The holes are a half-open range written out index by index: holeFirst 2 and holeEnd 5 give
    // [2,3,4], and equal bounds give [].
    for (Index x = s.holeFirst; x < s.holeEnd; ++x) {
        w.number(x);
    }
    w.close(']');
    w.key("filled").open('[').number(s.filled[0]).number(s.filled[1]).close(']');
    w.key("key");
    // keyId tells whether a key is held; keyValue alone could not, since any number may be a
    // value.
    if (s.keyId == noIndex) {
        w.null();
    } else {
        w.open('{').key("value").number(s.keyValue).key("id").number(s.keyId).close('}');
    }
    w.key("zones").open('[');
    for (std::size_t k = 0; k < s.zoneCount; ++k) {
        const State::Zone z = s.zone(k);
        w.open('{').key("from").number(z.from).key("to").number(z.to);
        w.key("kind").string(zoneName(z.kind)).close('}');
    }
    w.close(']').close('}');
}

// Adds the "sort" member to an object that the caller has already opened.
void description(Writer& w, const Trace& t) {
    const SortInfo& s = infoOf(t.sort);
    w.key("sort").open('{').key("name").string(s.name).key("title").string(s.title);
    w.key("entry").string(routineName(s.entry));
    w.key("stepIs").string(s.stepIs == SortInfo::Step::Pass ? "pass" : "call");
    w.key("step").string(routineName(s.step));
    w.key("columns").open('[');
    for (std::size_t k = 0; k < s.columns.size(); ++k) {
        w.open('{').key("name").string(s.columns[k]).key("is").string(columnMeaning(s, k));
        w.close('}');
    }
    w.close(']');
    w.key("lastIsResult").boolean(s.lastIsResult);
    // Its routines: those its calls are of, in the order of the routines' table.
    std::set<Routine> called;
    for (const Call& c : t.calls) {
        called.insert(c.routine);
    }
    w.key("routines").array(called, [](Writer& w, Routine r) {
        const RoutineInfo& info = infoOf(r);
        w.open('{').key("name").string(info.name);
        w.key("first").index(info.first).key("end").index(info.end).key("split").index(info.split);
        w.key("holds").string(apartName(info.apart));
        w.key("blocks").string(info.blocks == RoutineInfo::Blocks::Merge  ? "merge"
                               : info.blocks == RoutineInfo::Blocks::Fill ? "fill"
                                                                          : "");
        w.key("cursors").array(cursorNames(r), [](Writer& w, std::string_view c) { w.string(c); });
        w.close('}');
    });
    w.close('}');
}

} // namespace

std::string json(const Trace& t) {
    Writer w;
    w.open('{');
    description(w, t);
    w.key("rows").array(t.rows, [&](Writer& w, const Row& r) {
        // Indexed by the enumerator's value, so these names must stay in the order of Row::Kind.
        constexpr std::string_view kinds[] = {"input", "step", "sorted"};
        w.open('{').key("kind").string(kinds[static_cast<std::size_t>(r.kind)]);
        // A row's number may be none, and is then null.
        w.key("numbers").array(r.numbers, [](Writer& w, std::size_t x) { w.index(x); });
        w.key("first").number(r.first).key("size").number(r.size);
        w.key("values").array(r.values, [](Writer& w, long v) { w.number(v); });
        w.key("ids").array(r.ids, [](Writer& w, std::size_t x) { w.number(x); });
        w.key("call").index(r.call).key("firstOp").number(r.firstOp).key("endOp").number(r.endOp);
        w.key("begin");
        state(w, t, r.begin);
        w.close('}');
    });
    w.key("calls").array(t.calls, [](Writer& w, const Call& c) {
        w.open('{').key("routine").string(routineName(c.routine));
        w.key("numbers").array(c.numbers, [](Writer& w, std::size_t x) { w.number(x); });
        w.key("result").index(c.result).key("parent").index(c.parent);
        w.key("depth").number(c.depth).key("line").number(c.line);
        w.key("block").string(c.block).close('}');
    });
    w.key("operations").array(t.operations, [&](Writer& w, const Operation& op) {
        w.open('{').key("kind").string(kindName(op.kind)).key("line").number(op.line);
        w.key("call").index(op.call);
        w.key("a");
        place(w, op.a, op.valueA, op.idA);
        w.key("b");
        place(w, op.b, op.valueB, op.idB);
        w.key("count").number(op.count);
        // Only a comparison has these two members; a reader must look at "kind" before expecting
        // them.
        if (op.kind == Operation::Kind::Compare) {
            w.key("orEqual").boolean(op.orEqual).key("outcome").boolean(op.outcome);
        }
        w.key("state");
        state(w, t, op.state);
        w.close('}');
    });
    const Counts& c = t.counts;
    w.key("counts").open('{').key("comparisons").number(c.comparisons);
    w.key("moves").number(c.moves).key("calls").open('{');
    for (const RoutineInfo& r : routines) {
        // A routine that was not called is left out rather than written as 0.
        if (c.calls[static_cast<std::size_t>(r.routine)] != 0) {
            w.key(r.name).number(c.calls[static_cast<std::size_t>(r.routine)]);
        }
    }
    w.close('}').key("deepest").number(c.deepest).key("extra").number(c.extra).close('}');
    w.close('}');
    return w.out + "\n";
}

} // namespace trace
