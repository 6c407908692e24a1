// recorder.cpp - what the recorded routines tell, made into rows, calls, operations and counts.
#include "recorder.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace trace {

namespace {

thread_local Recorder* active = nullptr;

bool inside(const long* p, const long* base, std::size_t n) {
    return base != nullptr && std::greater_equal<>()(p, base) && std::less<>()(p, base + n);
}

template <class Elements> std::vector<std::size_t> idsOf(const Elements& elements) {
    std::vector<std::size_t> ids(elements.size());
    std::transform(elements.begin(), elements.end(), ids.begin(),
                   [](const auto& e) { return e.id; });
    return ids;
}

std::size_t offset(const long* p, const long* base) {
    return static_cast<std::size_t>(p - base);
}

} // namespace

Session::Session(Recorder& r) : before_(active) {
    active = &r;
}

Session::~Session() {
    active = before_;
}

Recorder& recorder() {
    return *active;
}

Recorder::Recorder(Sort sort, long* A, std::size_t n, Keep keep)
    : A_(A), n_(n), keep_(keep == Keep::Everything), sort_(infoOf(sort)) {
    t_.sort = sort;
    if (keep_) {
        array_.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            array_[k] = {A[k], k};
        }
        t_.rows.push_back(Row{Row::Kind::Input, {}, 0, n, {A, A + n}, idsOf(array_), none, 0, 0});
    }
}

void Recorder::call(Routine routine, std::initializer_list<std::size_t> numbers, int line) {
    const RoutineInfo& info = infoOf(routine);
    const std::size_t* v    = numbers.begin();
    Counts& c               = t_.counts;
    ++c.calls[static_cast<std::size_t>(routine)];
    ++depth_;
    c.deepest = std::max(c.deepest, depth_);
    if (info.blocks == RoutineInfo::Blocks::Merge) {
        c.extra = std::max(c.extra, v[info.end] - v[info.first]); // both blocks, at once
    }
    if (!keep_) {
        return;
    }
    Call call{routine, numbers, none, open_, depth_, line, {}};
    if (sort_.stepIs == SortInfo::Step::Call && routine == sort_.step) {
        stepBegin_ = t_.operations.size();
    }
    switch (info.blocks) {
    case RoutineInfo::Blocks::Merge:
        left_.assign(v[info.split] - v[info.first], {});
        right_.assign(v[info.end] - v[info.split], {});
        blocksCopied_ = 0; // the blocks' places: from their first copies
        break;
    case RoutineInfo::Blocks::Fill:
        call.block = blocksCopied_++ == 0 ? "ag" : "ad";
        break;
    case RoutineInfo::Blocks::None:
        break;
    }
    t_.calls.push_back(std::move(call));
    open_ = t_.calls.size() - 1;
}

void Recorder::returns(std::size_t result) {
    if (keep_) {
        t_.calls[open_].result = result;
    }
}

void Recorder::leave() {
    --depth_;
    if (!keep_) {
        return;
    }
    const Call& c           = t_.calls[open_];
    const RoutineInfo& info = infoOf(c.routine);
    if (c.routine == sort_.step) {
        if (sort_.stepIs == SortInfo::Step::Pass) {
            endPass();
        } else {
            // The step's numbers: the call's, then what it returned, if anything.
            std::vector<std::size_t> numbers = c.numbers;
            if (c.result != none) {
                numbers.push_back(c.result);
            }
            row(std::move(numbers), c.numbers[info.first], c.numbers[info.end]);
        }
    }
    if (info.blocks == RoutineInfo::Blocks::Merge) {
        leftBase_ = rightBase_ = nullptr; // the blocks are gone
    }
    open_ = t_.calls[open_].parent;
}

// A pass ends where the next begins, or with the call whose passes are the steps.
void Recorder::pass(std::size_t i, int /*line*/) {
    if (!keep_) {
        return;
    }
    endPass();
    passOpen_  = true;
    pass_      = i;
    stepBegin_ = t_.operations.size();
}

// The pass's row says where the key landed, which is where the pass's last move put it,
// and covers what the sort's description says a pass covers.
void Recorder::endPass() {
    if (passOpen_) {
        const Covers& covers = *sort_.passCovers;
        row({pass_, t_.operations.back().b.index}, covers.first.at(pass_, n_),
            covers.end.at(pass_, n_));
        passOpen_ = false;
    }
}

void Recorder::row(std::vector<std::size_t> numbers, std::size_t first, std::size_t size) {
    t_.rows.push_back(Row{Row::Kind::Step,
                          std::move(numbers),
                          first,
                          size,
                          {A_, A_ + n_},
                          idsOf(array_),
                          open_,
                          stepBegin_,
                          t_.operations.size()});
}

Place Recorder::placeOf(const long* p) const {
    if (inside(p, A_, n_)) {
        return {Place::In::Array, offset(p, A_)};
    }
    if (inside(p, leftBase_, left_.size())) {
        return {Place::In::Left, offset(p, leftBase_)};
    }
    if (inside(p, rightBase_, right_.size())) {
        return {Place::In::Right, offset(p, rightBase_)};
    }
    // Held apart from the array: the key, or the pivot, by what the open call holds.
    switch (infoOf(t_.calls[open_].routine).apart) {
    case RoutineInfo::Apart::Key:
        return {Place::In::Key, 0};
    case RoutineInfo::Apart::Pivot:
        return {Place::In::Pivot, 0};
    case RoutineInfo::Apart::Nothing: // GCOVR_EXCL_START: only a wrong description comes here
        break;
    }
    // A routine said to hold nothing apart told of a place outside the array and the
    // blocks: its description is wrong, and any trace made from it would be.
    std::abort();
} // GCOVR_EXCL_STOP

Recorder::Element& Recorder::at(const Place& p) {
    switch (p.in) {
    case Place::In::Array:
        return array_[p.index];
    case Place::In::Left:
        return left_[p.index];
    case Place::In::Right:
        return right_[p.index];
    case Place::In::Key:
        return key_;
    case Place::In::Pivot:
        break;
    }
    // The pivot stays at the range's last index until the partition's last exchange.
    const Call& c = t_.calls[open_];
    return array_[c.numbers[infoOf(c.routine).end] - 1];
}

Operation& Recorder::add(Operation::Kind kind, const Place& a, const Place& b, int line) {
    Operation op;
    op.kind   = kind;
    op.line   = line;
    op.call   = open_;
    op.a      = a;
    op.b      = b;
    op.valueA = at(a).value;
    op.idA    = at(a).id;
    op.valueB = at(b).value;
    op.idB    = at(b).id;
    t_.operations.push_back(op);
    return t_.operations.back();
}

void Recorder::lift(const long& from, int line) {
    ++t_.counts.moves;
    if (keep_) {
        const Place a = placeOf(&from);
        add(Operation::Kind::Move, a, {Place::In::Key, 0}, line);
        key_ = at(a);
    }
}

void Recorder::compare(const long& a, const long& b, bool orEqual, bool outcome, int line) {
    ++t_.counts.comparisons;
    if (keep_) {
        Operation& op = add(Operation::Kind::Compare, placeOf(&a), placeOf(&b), line);
        op.orEqual    = orEqual;
        op.outcome    = outcome;
    }
}

// Inside a call that fills a block the moves are one run, into that block: its first
// element tells where the block is.
void Recorder::move(const long& to, const long& from, int line) {
    ++t_.counts.moves;
    if (!keep_) {
        return;
    }
    const Call& c = t_.calls[open_];
    if (const RoutineInfo& info = infoOf(c.routine); info.blocks == RoutineInfo::Blocks::Fill) {
        const Place a               = placeOf(&from);
        const std::size_t k         = a.index - c.numbers[info.first];
        const bool intoLeft         = c.block == "ag";
        std::vector<Element>& block = intoLeft ? left_ : right_;
        if (k == 0) {
            (intoLeft ? leftBase_ : rightBase_) = &to;
            const Place into = {intoLeft ? Place::In::Left : Place::In::Right, 0};
            add(Operation::Kind::Run, a, into, line).count = 0;
        }
        block[k] = at(a);
        ++t_.operations.back().count;
        return;
    }
    const Place a = placeOf(&from);
    const Place b = placeOf(&to);
    add(Operation::Kind::Move, a, b, line);
    at(b) = at(a);
}

void Recorder::exchange(const long& a, const long& b, int line) {
    t_.counts.moves += 2;
    if (keep_) {
        const Place pa = placeOf(&a);
        const Place pb = placeOf(&b);
        add(Operation::Kind::Exchange, pa, pb, line);
        std::swap(at(pa), at(pb));
    }
}

void Recorder::run(const long* first, const long* last, const long* to, int line) {
    const auto count = static_cast<std::size_t>(last - first);
    t_.counts.moves += count;
    if (!keep_ || count == 0) {
        return;
    }
    const Place a                               = placeOf(first);
    const Place b                               = placeOf(to);
    add(Operation::Kind::Run, a, b, line).count = count;
    std::vector<Element> moved;
    for (std::size_t k = 0; k < count; ++k) {
        moved.push_back(at({a.in, a.index + k}));
    }
    for (std::size_t k = 0; k < count; ++k) {
        at({b.in, b.index + k}) = moved[k];
    }
}

Trace Recorder::finish() {
    const std::size_t end = t_.operations.size();
    t_.rows.push_back(
        Row{Row::Kind::Sorted, {}, 0, n_, {A_, A_ + n_}, idsOf(array_), none, end, end});
    return std::move(t_);
}

} // namespace trace
