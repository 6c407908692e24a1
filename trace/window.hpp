// window.hpp - a whole run of a sort, of thousands of values, kept as a window of its
// operations and made again from the start wherever a reader goes outside it.
//
// The full record (recorder.hpp) keeps each operation with the state of its routine,
// about 176 bytes: the quadratic shapes of 4,096 values, 8 to 17 million operations,
// would take gigabytes. The library's run is deterministic, so this keeps only
//   - the operations of one window, a few bytes each (Packed), what it takes to make
//     them again on the array and the blocks;
//   - what the array, the blocks and the key hold (Held) at the window's start and every
//     `checkEvery` operations inside it, so that a step back makes few operations again;
// and when a reader goes past the window, runs the sort again from its input with a probe
// that follows the memory up to the new window and records only inside it.
//
// Its operations are the full record's, one for one (a block filled by copySousTable is
// one run, a key lifted one move), so that position p, once p operations are made, holds
// what trace::memoryAt holds there, with the comparisons and moves counted so far.
#pragma once

#include "record.hpp"
#include "routine.hpp"
#include "trace.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace trace {

// One operation, as its places and its length: 8 bytes.
struct Packed {
    std::uint16_t a     = 0; // index of the place read (a run's first)
    std::uint16_t b     = 0; // index of the place written (a run's first)
    std::uint16_t count = 1; // a run's elements
    std::uint8_t kind   = 0; // Operation::Kind
    std::uint8_t in     = 0; // a's Place::In in the low half, b's in the high half
};

// What the array, the blocks and the key hold at a position, and what was counted up to it.
struct Held {
    Memory::Cells A, ag, ad;
    long keyValue           = 0;
    std::size_t keyId       = none;
    std::size_t comparisons = 0;
    std::size_t moves       = 0;
};

// Makes one packed operation again on what is held, counting it.
void apply(const Packed& op, Held& held);

class WindowedRun {
  public:
    // Indexes are packed in 16 bits.
    static constexpr std::size_t maxValues     = 65535;
    static constexpr std::size_t defaultWindow = std::size_t{1} << 20;
    static constexpr std::size_t defaultCheck  = std::size_t{1} << 14;

    // Runs the sort once, keeping the window from the start.
    WindowedRun(Sort sort, Code code, std::vector<long> input, std::size_t window = defaultWindow,
                std::size_t checkEvery = defaultCheck);

    // The operations of the whole run, and its counts, those of trace::countsOf.
    std::size_t operations() const {
        return total_;
    }
    const Counts& counts() const {
        return counts_;
    }

    // What position p (0 to operations(), clamped) holds once its first p operations are
    // made; the window is made again around p if p lies outside it.
    const Held& at(std::size_t p);
    std::size_t position() const {
        return position_;
    }

    // The window: its first position, and its operations.
    std::size_t windowFirst() const {
        return first_;
    }
    const std::vector<Packed>& window() const {
        return ops_;
    }
    // How many times the sort has run, the first included.
    std::size_t runs() const {
        return runs_;
    }

  private:
    void record(std::size_t first);

    Sort sort_;
    Code code_;
    std::vector<long> input_;
    std::size_t windowSize_;
    std::size_t checkEvery_;
    std::size_t total_ = 0;
    Counts counts_;
    std::size_t first_ = 0;
    std::vector<Packed> ops_;
    std::vector<Held> checks_; // at first_, first_ + checkEvery_, ...
    Held held_;
    std::size_t position_ = 0;
    std::size_t runs_     = 0;
};

// What the routines compiled with Windowing (windowed.cpp) tell, while a run is made.
namespace window {
void call(Routine routine, std::initializer_list<std::size_t> numbers);
void leave();
void lift(const long& from);
void compare(const long& a, const long& b);
void move(const long& to, const long& from);
void exchange(const long& a, const long& b);
void run(const long* first, const long* last, const long* to);
} // namespace window

// The probe of the windowed routines: the bare operation, told to the run being made.
struct Windowing {
    struct Call {
        Call()            = default;
        Call(const Call&) = delete;
        ~Call() {
            window::leave();
        }
        std::size_t returns(std::size_t result) const {
            return result;
        }
    };

    Call call(Routine r, std::size_t a, Line = {__builtin_LINE()}) const {
        window::call(r, {a});
        return {};
    }
    Call call(Routine r, std::size_t a, std::size_t b, Line = {__builtin_LINE()}) const {
        window::call(r, {a, b});
        return {};
    }
    Call call(Routine r, std::size_t a, std::size_t b, std::size_t c,
              Line = {__builtin_LINE()}) const {
        window::call(r, {a, b, c});
        return {};
    }
    void pass(std::size_t, Line = {__builtin_LINE()}) const {}
    long lift(const long& from, Line = {__builtin_LINE()}) const {
        window::lift(from);
        return from;
    }
    bool less(bool outcome, const long& a, const long& b, Line = {__builtin_LINE()}) const {
        window::compare(a, b);
        return outcome;
    }
    bool lessOrEqual(bool outcome, const long& a, const long& b, Line = {__builtin_LINE()}) const {
        window::compare(a, b);
        return outcome;
    }
    void move(const long& to, const long& from, Line = {__builtin_LINE()}) const {
        window::move(to, from);
    }
    void exchangeIf(bool done, const long& a, const long& b, Line = {__builtin_LINE()}) const {
        if (done) {
            window::exchange(a, b);
        }
    }
    void swap(long& a, long& b, Line = {__builtin_LINE()}) const {
        window::exchange(a, b);
        std::swap(a, b);
    }
    long* move_backward(long* first, long* last, long* dLast, Line = {__builtin_LINE()}) const {
        window::run(first, last, dLast - (last - first));
        return std::move_backward(first, last, dLast);
    }
    long* copy(const long* first, const long* last, long* dFirst, Line = {__builtin_LINE()}) const {
        window::run(first, last, dFirst);
        return std::copy(first, last, dFirst);
    }
};

} // namespace trace
