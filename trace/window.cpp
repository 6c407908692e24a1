// window.cpp - a run kept as a window of packed operations, made again from the start.
#include "window.hpp"

#include <tris/tris.hpp>

#include <algorithm>
#include <array>
#include <functional>

namespace trace {

// The sorts compiled with Windowing: windowed.cpp and windowed_taught.cpp.
namespace windowed {
#define TRIS_WINDOWED_ENTRY(name, title, entry) void entry(long* A, std::size_t n);
TRIS_SORTS(TRIS_WINDOWED_ENTRY)
namespace taught {
TRIS_SORTS(TRIS_WINDOWED_ENTRY)
} // namespace taught
#undef TRIS_WINDOWED_ENTRY
} // namespace windowed

namespace {

using Entry = void (*)(long*, std::size_t);

// By sort, then by code in the order of Code.
static_assert(static_cast<std::size_t>(Code::count) == 2, "each code needs its windowed build");
constexpr std::array<std::array<Entry, 2>, static_cast<std::size_t>(Sort::count)> entries = {{
#define TRIS_WINDOWED_ROW(name, title, entry) {{windowed::entry, windowed::taught::entry}},
    TRIS_SORTS(TRIS_WINDOWED_ROW)
#undef TRIS_WINDOWED_ROW
}};

Place::In placeIn(unsigned half) {
    return static_cast<Place::In>(half & 0xFU);
}

std::uint16_t packedIndex(std::size_t k) {
    return static_cast<std::uint16_t>(k);
}

// One run of the sort, followed: the memory up to the window's end, the window's
// operations and checkpoints, and the counts of the whole run.
class Making {
  public:
    Making(const long* A, std::size_t n, std::size_t from, std::size_t to, std::size_t checkEvery,
           std::vector<Packed>& ops, std::vector<Held>& checks)
        : A_(A), n_(n), from_(from), to_(to), checkEvery_(checkEvery), ops_(ops), checks_(checks) {
        held_.A.values.assign(A, A + n);
        held_.A.ids.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            held_.A.ids[k] = k;
        }
        held_.ag = held_.ad = {std::vector<long>(n, 0), std::vector<std::size_t>(n, none)};
    }

    void call(Routine routine, std::initializer_list<std::size_t> numbers) {
        const RoutineInfo& info = infoOf(routine);
        const std::size_t* v    = numbers.begin();
        ++counts_.calls[static_cast<std::size_t>(routine)];
        open_.push_back({routine, info.first == none ? 0 : v[info.first], false});
        counts_.deepest = std::max(counts_.deepest, open_.size());
        if (info.blocks == RoutineInfo::Blocks::Merge) {
            counts_.extra = std::max(counts_.extra, v[info.end] - v[info.first]);
            left_         = {nullptr, v[info.split] - v[info.first]};
            right_        = {nullptr, v[info.end] - v[info.split]};
            fills_        = 0;
        } else if (info.blocks == RoutineInfo::Blocks::Fill) {
            open_.back().intoRight = fills_++ > 0;
        }
    }
    void leave() {
        open_.pop_back();
    }
    void lift(const long& from) {
        ++counts_.moves;
        made({Operation::Kind::Move, placeOf(&from), {Place::In::Key, 0}, 1});
    }
    void compare(const long& a, const long& b) {
        ++counts_.comparisons;
        made({Operation::Kind::Compare, placeOf(&a), placeOf(&b), 1});
    }
    // Inside a call that fills a block, the moves are one run into it, as in the full record.
    void move(const long& to, const long& from) {
        ++counts_.moves;
        const Open& c = open_.back();
        if (infoOf(c.routine).blocks != RoutineInfo::Blocks::Fill) {
            made({Operation::Kind::Move, placeOf(&from), placeOf(&to), 1});
            return;
        }
        const Place a       = placeOf(&from);
        const std::size_t k = a.index - c.first;
        const Place b       = {c.intoRight ? Place::In::Right : Place::In::Left, k};
        if (k == 0) {
            (c.intoRight ? right_ : left_).base = &to;
            made({Operation::Kind::Run, a, b, 1});
            return;
        }
        if (fillRecorded_) {
            ++ops_.back().count;
        }
        follow(pack({Operation::Kind::Run, a, b, 1}));
    }
    void exchange(const long& a, const long& b) {
        counts_.moves += 2;
        made({Operation::Kind::Exchange, placeOf(&a), placeOf(&b), 1});
    }
    void run(const long* first, const long* last, const long* to) {
        const auto count = static_cast<std::size_t>(last - first);
        counts_.moves += count;
        if (count > 0) {
            made({Operation::Kind::Run, placeOf(first), placeOf(to), count});
        }
    }

    // Once the sort has returned: a window that starts at the end has its one checkpoint.
    void finish() {
        if (checks_.empty()) {
            checks_.push_back(held_);
        }
    }
    std::size_t operations() const {
        return made_;
    }
    const Counts& counts() const {
        return counts_;
    }

  private:
    struct Open {
        Routine routine;
        std::size_t first; // the range's first index, where the routine has one
        bool intoRight;    // a block's fill: ad's rather than ag's
    };
    struct Block {
        const long* base = nullptr;
        std::size_t size = 0;
    };
    struct Unpacked {
        Operation::Kind kind;
        Place a, b;
        std::size_t count;
    };

    static Packed pack(const Unpacked& op) {
        return {packedIndex(op.a.index), packedIndex(op.b.index), packedIndex(op.count),
                static_cast<std::uint8_t>(op.kind),
                static_cast<std::uint8_t>(static_cast<unsigned>(op.a.in) |
                                          static_cast<unsigned>(op.b.in) << 4U)};
    }

    static bool inside(const long* p, const long* base, std::size_t n) {
        return base != nullptr && std::greater_equal<>()(p, base) && std::less<>()(p, base + n);
    }

    Place placeOf(const long* p) const {
        if (inside(p, A_, n_)) {
            return {Place::In::Array, static_cast<std::size_t>(p - A_)};
        }
        if (inside(p, left_.base, left_.size)) {
            return {Place::In::Left, static_cast<std::size_t>(p - left_.base)};
        }
        if (inside(p, right_.base, right_.size)) {
            return {Place::In::Right, static_cast<std::size_t>(p - right_.base)};
        }
        // Held apart from the array: the pivot where the open call holds one, else the key.
        const bool pivot = infoOf(open_.back().routine).apart == RoutineInfo::Apart::Pivot;
        return {pivot ? Place::In::Pivot : Place::In::Key, 0};
    }

    // Operation number made_ begins: kept if it lies in the window, with the memory
    // before it where a checkpoint falls.
    void made(const Unpacked& op) {
        const Packed packed = pack(op);
        fillRecorded_       = made_ >= from_ && made_ < to_;
        if (fillRecorded_) {
            if ((made_ - from_) % checkEvery_ == 0) {
                checks_.push_back(held_);
            }
            ops_.push_back(packed);
        }
        ++made_;
        follow(packed);
    }
    // The memory is followed up to the window's end, and no further.
    void follow(const Packed& op) {
        if (made_ <= to_) {
            apply(op, held_);
        }
    }

    const long* const A_;
    const std::size_t n_;
    const std::size_t from_, to_, checkEvery_;
    std::vector<Packed>& ops_;
    std::vector<Held>& checks_;
    Held held_;
    Counts counts_;
    std::vector<Open> open_;
    Block left_, right_;
    std::size_t fills_ = 0;
    std::size_t made_  = 0;
    bool fillRecorded_ = false; // the last operation made lies in the window
};

thread_local Making* active = nullptr;

} // namespace

void apply(const Packed& op, Held& held) {
    const auto kind     = static_cast<Operation::Kind>(op.kind);
    const Place::In aIn = placeIn(op.in);
    const Place::In bIn = placeIn(op.in >> 4U);
    if (kind == Operation::Kind::Compare) {
        ++held.comparisons;
        return;
    }
    const auto cells = [&held](Place::In in) -> Memory::Cells& {
        return in == Place::In::Left ? held.ag : in == Place::In::Right ? held.ad : held.A;
    };
    Memory::Cells& from = cells(aIn);
    Memory::Cells& into = cells(bIn);
    if (kind == Operation::Kind::Exchange) {
        held.moves += 2;
        std::swap(from.values[op.a], into.values[op.b]);
        std::swap(from.ids[op.a], into.ids[op.b]);
        return;
    }
    held.moves += op.count;
    if (bIn == Place::In::Key) { // lifted: its place keeps its element
        held.keyValue = from.values[op.a];
        held.keyId    = from.ids[op.a];
        return;
    }
    if (aIn == Place::In::Key) { // the key lands
        into.values[op.b] = held.keyValue;
        into.ids[op.b]    = held.keyId;
        return;
    }
    // A run may overlap its destination (std::move_backward): copied from its far end when
    // it moves up.
    const auto copy = [&](auto& source, auto& target) {
        const auto first = source.begin() + op.a;
        const auto last  = first + op.count;
        if (op.b <= op.a || &source != &target) {
            std::copy(first, last, target.begin() + op.b);
        } else {
            std::copy_backward(first, last, target.begin() + op.b + op.count);
        }
    };
    copy(from.values, into.values);
    copy(from.ids, into.ids);
}

namespace window {
void call(Routine routine, std::initializer_list<std::size_t> numbers) {
    active->call(routine, numbers);
}
void leave() {
    active->leave();
}
void lift(const long& from) {
    active->lift(from);
}
void compare(const long& a, const long& b) {
    active->compare(a, b);
}
void move(const long& to, const long& from) {
    active->move(to, from);
}
void exchange(const long& a, const long& b) {
    active->exchange(a, b);
}
void run(const long* first, const long* last, const long* to) {
    active->run(first, last, to);
}
} // namespace window

WindowedRun::WindowedRun(Sort sort, Code code, std::vector<long> input, std::size_t window,
                         std::size_t checkEvery)
    : sort_(sort), code_(code), input_(std::move(input)),
      windowSize_(std::max<std::size_t>(window, 1)),
      checkEvery_(std::max<std::size_t>(checkEvery, 1)) {
    record(0);
}

void WindowedRun::record(std::size_t first) {
    first_ = first;
    ops_.clear();
    checks_.clear();
    if (runs_ > 0) {
        ops_.reserve(std::min(windowSize_, total_ - first));
    }
    std::vector<long> A = input_;
    Making making(A.data(), A.size(), first, first + windowSize_, checkEvery_, ops_, checks_);
    Making* const before = active;
    active               = &making;
    entries[static_cast<std::size_t>(sort_)][static_cast<std::size_t>(code_)](A.data(), A.size());
    active = before;
    making.finish();
    if (runs_++ == 0) {
        total_  = making.operations();
        counts_ = making.counts();
    }
    held_     = checks_.front();
    position_ = first_;
}

const Held& WindowedRun::at(std::size_t p) {
    p = std::min(p, total_);
    if (p < first_ || p > first_ + ops_.size()) {
        record(p - std::min(p, windowSize_ / 4)); // a quarter behind, the rest ahead
    }
    const std::size_t c    = std::min((p - first_) / checkEvery_, checks_.size() - 1);
    const std::size_t base = first_ + c * checkEvery_;
    if (position_ < base || position_ > p) {
        held_     = checks_[c];
        position_ = base;
    }
    for (; position_ < p; ++position_) {
        apply(ops_[position_ - first_], held_);
    }
    return held_;
}

} // namespace trace
