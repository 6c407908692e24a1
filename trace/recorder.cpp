// recorder.cpp - what the recorded routines tell, made into rows, calls, operations and counts.
#include "recorder.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>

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

// What a routine's calls hold, from its description: a pass's key and its hole, a
// partition's i and j around a pivot, a merge's heads and write position; or nothing.
enum class Holds { Nothing, Key, Pivot, Merge };
Holds holdsOf(const RoutineInfo& info) {
    if (info.apart == RoutineInfo::Apart::Key) {
        return Holds::Key;
    }
    if (info.apart == RoutineInfo::Apart::Pivot) {
        return Holds::Pivot;
    }
    return info.blocks == RoutineInfo::Blocks::Merge ? Holds::Merge : Holds::Nothing;
}

Index index(std::size_t k) {
    return static_cast<Index>(k);
}

constexpr std::string_view keyCursors[]   = {"i", "j"};
constexpr std::string_view mergeCursors[] = {"g", "d", "out"};

} // namespace

std::span<const std::string_view> cursorNames(Routine routine) {
    switch (holdsOf(infoOf(routine))) {
    case Holds::Key:
    case Holds::Pivot:
        return keyCursors;
    case Holds::Merge:
        return mergeCursors;
    case Holds::Nothing:
        break;
    }
    return {};
}

std::string_view zoneName(ZoneKind kind) {
    constexpr std::string_view names[] = {"low", "high", "todo", "pivot", "merged", "copied"};
    static_assert(std::size(names) == static_cast<std::size_t>(ZoneKind::count));
    return names[static_cast<std::size_t>(kind)];
}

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
        t_.rows.push_back(
            Row{Row::Kind::Input, {}, 0, n, {A, A + n}, idsOf(array_), none, 0, 0, {}});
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
    beginState(info, t_.calls[open_].numbers);
    if (sort_.stepIs == SortInfo::Step::Call && routine == sort_.step) {
        stepBegin_ = t_.operations.size();
        stepState_ = state_;
    }
}

void Recorder::beginState(const RoutineInfo& info, const std::vector<std::size_t>& numbers) {
    const Holds holds = holdsOf(info);
    if (holds == Holds::Nothing) {
        return;
    }
    state_        = State{};
    state_.holder = index(open_);
    if (info.first == none) {
        return; // a pass sets its own from the pass's i
    }
    first_ = index(numbers[info.first]);
    end_   = index(numbers[info.end]);
    if (holds == Holds::Pivot) {
        state_.cursors = {first_, first_, noIndex}; // i and j start at first
        found_         = false;
        partitionZones();
    } else {
        split_         = index(numbers[info.split]);
        state_.cursors = {0, 0, first_}; // g, d at the blocks' starts, out at first
        mergeHoles();
    }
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
    if (state_.holder == index(open_)) {
        state_ = State{}; // the call's variables are gone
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
    landed_    = none;
    stepBegin_ = t_.operations.size();
    state_     = State{};
    // A pass holds a state where its routine holds a key: i, and j once the key is lifted.
    if (holdsOf(infoOf(t_.calls[open_].routine)) != Holds::Nothing) {
        state_.holder  = index(open_);
        state_.cursors = {index(i), noIndex, noIndex};
    }
    stepState_ = state_;
}

// The pass's row gives the numbers the sort's description says it has, and covers what
// it says a pass covers.
void Recorder::endPass() {
    if (passOpen_) {
        const Pass& described = *sort_.pass;
        std::vector<std::size_t> numbers(described.numbers.size());
        std::transform(described.numbers.begin(), described.numbers.end(), numbers.begin(),
                       [&](Pass::Number k) { return k == Pass::Number::I ? pass_ : landed_; });
        row(std::move(numbers), described.first.at(pass_, n_), described.end.at(pass_, n_));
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
                          t_.operations.size(),
                          stepState_});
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
    if (a.in == Place::In::Key) {
        landed_ = b.index;
    }
    t_.operations.push_back(op);
    return t_.operations.back();
}

void Recorder::lift(const long& from, int line) {
    ++t_.counts.moves;
    if (keep_) {
        const Place a = placeOf(&from);
        Operation& op = add(Operation::Kind::Move, a, {Place::In::Key, 0}, line);
        key_          = at(a);
        track(op);
    }
}

void Recorder::compare(const long& a, const long& b, bool orEqual, bool outcome, int line) {
    ++t_.counts.comparisons;
    if (keep_) {
        Operation& op = add(Operation::Kind::Compare, placeOf(&a), placeOf(&b), line);
        op.orEqual    = orEqual;
        op.outcome    = outcome;
        track(op);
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
        track(t_.operations.back());
        return;
    }
    const Place a = placeOf(&from);
    const Place b = placeOf(&to);
    Operation& op = add(Operation::Kind::Move, a, b, line);
    at(b)         = at(a);
    track(op);
}

void Recorder::exchange(const long& a, const long& b, int line) {
    t_.counts.moves += 2;
    if (keep_) {
        const Place pa = placeOf(&a);
        const Place pb = placeOf(&b);
        Operation& op  = add(Operation::Kind::Exchange, pa, pb, line);
        std::swap(at(pa), at(pb));
        track(op);
    }
}

void Recorder::run(const long* first, const long* last, const long* to, int line) {
    const auto count = static_cast<std::size_t>(last - first);
    t_.counts.moves += count;
    if (!keep_ || count == 0) {
        return;
    }
    const Place a = placeOf(first);
    const Place b = placeOf(to);
    Operation& op = add(Operation::Kind::Run, a, b, line);
    op.count      = count;
    std::vector<Element> moved;
    for (std::size_t k = 0; k < count; ++k) {
        moved.push_back(at({a.in, a.index + k}));
    }
    for (std::size_t k = 0; k < count; ++k) {
        at({b.in, b.index + k}) = moved[k];
    }
    track(op);
}

// Each operation moves the state on by the places it names: the routine's own variables
// point at them (*i, *j, *g, *d, *out++, the key's place).
void Recorder::track(Operation& op) {
    State& s             = state_;
    const Index a        = index(op.a.index);
    const Index b        = index(op.b.index);
    const auto n         = index(op.count);
    const bool intoArray = op.b.in == Place::In::Array;
    switch (s.holder == noIndex ? Holds::Nothing : holdsOf(infoOf(t_.calls[s.holder].routine))) {
    case Holds::Key:
        if (op.kind == Operation::Kind::Compare) {
            break; // the key against A[j-1]: nothing moves
        }
        if (op.b.in == Place::In::Key) { // lifted: its place is the hole, j
            s.keyId      = index(op.idA);
            s.keyValue   = op.valueA;
            s.holeFirst  = a;
            s.holeEnd    = a + 1;
            s.cursors[1] = a;
        } else if (op.a.in == Place::In::Key) { // landed at j: no hole left
            s.holeFirst = s.holeEnd = 0;
            s.cursors[1]            = b;
        } else { // shifted up: the hole moves down
            s.holeFirst  = a;
            s.holeEnd    = a + 1;
            s.cursors[1] = a;
        }
        break;
    case Holds::Pivot:
        if (op.kind == Operation::Kind::Compare) { // A[j] against the pivot
            found_       = op.outcome;
            s.cursors[1] = op.outcome ? a : a + 1; // found: j waits for the exchange
        } else if (b == end_ - 1) { // the pivot's exchange from the range's last slot
            s.cursors = {a, noIndex, noIndex};
        } else { // A[i] and A[j] exchanged: both move on
            s.cursors = {a + 1, b + 1, noIndex};
            found_    = false;
        }
        partitionZones();
        break;
    case Holds::Merge:
        if (intoArray && op.a.in != Place::In::Array) { // written at out from a head
            s.cursors[op.a.in == Place::In::Left ? 0 : 1] = a + n;
            s.cursors[2]                                  = b + n;
        } else if (op.a.in == Place::In::Array && !intoArray) { // copied into a block
            s.filled[op.b.in == Place::In::Left ? 0 : 1] = b + n;
        }
        mergeHoles();
        break;
    // GCOVR_EXCL_START: every operation of the library's routines is made in a call that
    // holds a state; one made elsewhere keeps the state as it is, held by no call.
    case Holds::Nothing:
        break;
        // GCOVR_EXCL_STOP
    }
    op.state = s;
}

// Lomuto's invariant: A[first .. i-1] <= pivot, A[i .. j-1] > pivot, A[j] <= pivot while
// it waits for its exchange, the rest not yet examined, the pivot in the last slot; once
// the pivot is exchanged into A[i], the elements <= pivot, the pivot, those > pivot.
void Recorder::partitionZones() {
    State& s      = state_;
    const Index i = s.cursors[0];
    const Index j = s.cursors[1];
    s.zonesFrom   = first_;
    if (j == noIndex) {
        s.zoneEnds  = {i, i + 1, end_, 0, 0};
        s.zoneKinds = {ZoneKind::Low, ZoneKind::Pivot, ZoneKind::High, {}, {}};
        s.zoneCount = 3;
        return;
    }
    const Index found = found_ ? j + 1 : j;
    s.zoneEnds        = {i, j, found, end_ - 1, end_};
    s.zoneKinds = {ZoneKind::Low, ZoneKind::High, ZoneKind::Low, ZoneKind::Todo, ZoneKind::Pivot};
    s.zoneCount = 5;
}

// A merge's holes: while the blocks fill, the places copied so far, from first on; then
// those from out on, not yet written back; none once the left run is used up, since the
// rest of the right run is in place. Its zones: merged, holes, not yet copied.
void Recorder::mergeHoles() {
    State& s           = state_;
    const bool filled  = s.filled[0] == split_ - first_ && s.filled[1] == end_ - split_;
    const bool usedUp  = s.cursors[0] == split_ - first_;
    const Index copied = s.filled[1] != 0 ? split_ + s.filled[1] : first_ + s.filled[0];
    s.holeFirst        = !filled ? first_ : usedUp ? end_ : s.cursors[2];
    s.holeEnd          = !filled ? copied : end_;
    s.zonesFrom        = first_;
    s.zoneEnds         = {s.holeFirst, s.holeEnd, end_, 0, 0};
    s.zoneKinds        = {ZoneKind::Merged, ZoneKind::Copied, ZoneKind::Todo, {}, {}};
    s.zoneCount        = 3;
}

Trace Recorder::finish() {
    const std::size_t end = t_.operations.size();
    t_.rows.push_back(
        Row{Row::Kind::Sorted, {}, 0, n_, {A_, A_ + n_}, idsOf(array_), none, end, end, {}});
    return std::move(t_);
}

} // namespace trace
