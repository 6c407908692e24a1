// record.cpp - a trace as JSON, and the description of a sort's steps.
#include "record.hpp"

#include <algorithm>
#include <cstddef>
#include <set>
#include <utility>

namespace trace {

std::string_view apartName(RoutineInfo::Apart apart) {
    switch (apart) {
    case RoutineInfo::Apart::Key:
        return "key";
    case RoutineInfo::Apart::Pivot:
        return "pivot";
    case RoutineInfo::Apart::Nothing:
        break;
    }
    return "";
}

std::string_view columnMeaning(const SortInfo& s, std::size_t k) {
    const RoutineInfo& step = infoOf(s.step);
    if (s.stepIs == SortInfo::Step::Pass) {
        // i is the first index of what the pass covers (A[i .. n-1]) or its last (A[0 .. i]).
        const std::string_view i = s.passCovers->first.from == Bound::From::I ? "first" : "last";
        return k == 0 ? i : k == 1 ? apartName(step.apart) : "";
    }
    if (s.lastIsResult && k + 1 == s.columns.size()) {
        return apartName(step.apart);
    }
    return k == step.first ? "first" : k == step.end ? "end" : k == step.split ? "split" : "";
}

std::string_view placeName(Place::In in) {
    constexpr std::string_view names[] = {"A", "ag", "ad", "key", "pivot"};
    return names[static_cast<std::size_t>(in)];
}

std::string_view kindName(Operation::Kind kind) {
    constexpr std::string_view names[] = {"compare", "move", "exchange", "run"};
    return names[static_cast<std::size_t>(kind)];
}

Memory memoryAt(const Trace& t, std::size_t r, std::size_t m) {
    const Row& row   = t.rows.at(r);
    const Row& start = row.kind == Row::Kind::Step ? t.rows[r - 1] : row;
    Memory memory;
    memory.A         = {start.values, start.ids};
    const auto cells = [&memory](const Place& p) -> Memory::Cells& {
        return p.in == Place::In::Left    ? memory.ag
               : p.in == Place::In::Right ? memory.ad
                                          : memory.A;
    };
    const auto room = [](Memory::Cells& c, std::size_t end) {
        if (c.values.size() < end) {
            c.values.resize(end, 0);
            c.ids.resize(end, none);
        }
    };
    const auto held = [](const Place& p) {
        return p.in == Place::In::Key || p.in == Place::In::Pivot;
    };
    const std::size_t end = row.firstOp + std::min(m, row.endOp - row.firstOp);
    for (std::size_t o = row.firstOp; o < end; ++o) {
        const Operation& op = t.operations[o];
        if (op.kind == Operation::Kind::Compare || op.b.in == Place::In::Key) {
            continue; // nothing moves, or the key is lifted: its place keeps its element
        }
        Memory::Cells& to = cells(op.b);
        room(to, op.b.index + op.count);
        if (held(op.a)) { // the key lands
            to.values[op.b.index] = op.valueA;
            to.ids[op.b.index]    = op.idA;
            continue;
        }
        Memory::Cells& from = cells(op.a);
        if (op.kind == Operation::Kind::Exchange) {
            std::swap(from.values[op.a.index], to.values[op.b.index]);
            std::swap(from.ids[op.a.index], to.ids[op.b.index]);
            continue;
        }
        // A run may overlap its destination (std::move_backward): it is read whole first.
        const auto at = static_cast<std::ptrdiff_t>(op.a.index);
        const auto n  = static_cast<std::ptrdiff_t>(op.count);
        const std::vector<long> values(from.values.begin() + at, from.values.begin() + at + n);
        const std::vector<std::size_t> ids(from.ids.begin() + at, from.ids.begin() + at + n);
        std::copy(values.begin(), values.end(),
                  to.values.begin() + static_cast<std::ptrdiff_t>(op.b.index));
        std::copy(ids.begin(), ids.end(), to.ids.begin() + static_cast<std::ptrdiff_t>(op.b.index));
    }
    return memory;
}

namespace {

// Writes JSON values one after the other, with the commas between them.
class Writer {
  public:
    std::string out;

    Writer& open(char bracket) {
        comma();
        out += bracket;
        first_ = true;
        return *this;
    }
    Writer& close(char bracket) {
        out += bracket;
        first_ = false;
        return *this;
    }
    Writer& key(std::string_view name) {
        comma();
        quoted(name);
        out += ':';
        first_ = true;
        return *this;
    }
    Writer& string(std::string_view s) {
        comma();
        quoted(s);
        return *this;
    }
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
    template <class Range, class Each> Writer& array(const Range& items, Each each) {
        open('[');
        for (const auto& item : items) {
            each(*this, item);
        }
        return close(']');
    }

  private:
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

void place(Writer& w, const Place& p, long value, std::size_t id) {
    w.open('{').key("in").string(placeName(p.in)).key("index").number(p.index);
    w.key("value").number(value).key("id").index(id).close('}');
}

void state(Writer& w, const Trace& t, const State& s) {
    w.open('{').key("holder").index(s.holder);
    w.key("cursors").open('{');
    if (s.holder != noIndex) {
        const auto names = cursorNames(t.calls[s.holder].routine);
        for (std::size_t k = 0; k < names.size(); ++k) {
            w.key(names[k]).index(s.cursors[k]);
        }
    }
    w.close('}');
    w.key("holes").open('[');
    for (Index x = s.holeFirst; x < s.holeEnd; ++x) {
        w.number(x);
    }
    w.close(']');
    w.key("filled").open('[').number(s.filled[0]).number(s.filled[1]).close(']');
    w.key("key");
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
        constexpr std::string_view kinds[] = {"input", "step", "sorted"};
        w.open('{').key("kind").string(kinds[static_cast<std::size_t>(r.kind)]);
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
        if (c.calls[static_cast<std::size_t>(r.routine)] != 0) {
            w.key(r.name).number(c.calls[static_cast<std::size_t>(r.routine)]);
        }
    }
    w.close('}').key("deepest").number(c.deepest).key("extra").number(c.extra).close('}');
    w.close('}');
    return w.out + "\n";
}

} // namespace trace
