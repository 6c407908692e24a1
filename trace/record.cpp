// record.cpp - the description of a sort's steps, the record's names, and the memory
// of a step part way, made again from its operations.
#include "record.hpp"

#include <algorithm>
#include <cstddef>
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
    if (s.pass) {
        const Pass& pass = *s.pass;
        if (pass.numbers[k] == Pass::Number::Landed) {
            return apartName(step.apart);
        }
        // i is the first index of what the pass covers (A[i .. n-1]), its last (A[0 .. i]),
        // or neither (A[0 .. n-1-i]): the pass's number alone.
        return pass.first == Bound{.i = 1}            ? "first"
               : pass.end == Bound{.i = 1, .plus = 1} ? "last"
                                                      : "pass";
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
    memory.A = {start.values, start.ids};
    advance(t, r, 0, m, memory);
    return memory;
}

void advance(const Trace& t, std::size_t r, std::size_t from, std::size_t to, Memory& memory) {
    const Row& row   = t.rows.at(r);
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
    const std::size_t count = row.endOp - row.firstOp;
    const std::size_t end   = row.firstOp + std::min(to, count);
    for (std::size_t o = row.firstOp + std::min(from, count); o < end; ++o) {
        const Operation& op = t.operations[o];
        if (op.kind == Operation::Kind::Compare || op.b.in == Place::In::Key) {
            continue; // nothing moves, or the key is lifted: its place keeps its element
        }
        Memory::Cells& into = cells(op.b);
        room(into, op.b.index + op.count);
        if (held(op.a)) { // the key lands
            into.values[op.b.index] = op.valueA;
            into.ids[op.b.index]    = op.idA;
            continue;
        }
        Memory::Cells& source = cells(op.a);
        if (op.kind == Operation::Kind::Exchange) {
            std::swap(source.values[op.a.index], into.values[op.b.index]);
            std::swap(source.ids[op.a.index], into.ids[op.b.index]);
            continue;
        }
        // A run may overlap its destination (std::move_backward): copied from its far end
        // when it moves up.
        const auto at   = static_cast<std::ptrdiff_t>(op.a.index);
        const auto n    = static_cast<std::ptrdiff_t>(op.count);
        const auto b    = static_cast<std::ptrdiff_t>(op.b.index);
        const auto move = [&](auto& from, auto& into) {
            if (b <= at || &from != &into) {
                std::copy(from.begin() + at, from.begin() + at + n, into.begin() + b);
            } else {
                std::copy_backward(from.begin() + at, from.begin() + at + n, into.begin() + b + n);
            }
        };
        move(source.values, into.values);
        move(source.ids, into.ids);
    }
}

} // namespace trace
