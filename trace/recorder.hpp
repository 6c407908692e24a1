// recorder.hpp - the library's routines compiled with a probe that records what they do.
//
// recorded.cpp compiles src/tris.cpp a second time, inside namespace trace::recorded,
// with Recording as its probe: each probe call is the bare operation and a call of the
// Recorder of the Session open on this thread. The library's own build, and every
// program that does not record, has none of this code.
#pragma once

#include "routine.hpp"
#include "trace.hpp"

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace trace {

// Builds a trace from what the recorded routines tell it, or keeps the counts alone.
// The array A it is made for is the one the routines sort. It knows no routine by name:
// what a call means, its range, its blocks, a value it holds apart, it reads from the
// routine's description, and what a step is from the sort's (trace.hpp).
class Recorder {
  public:
    enum class Keep { Everything, Counts };
    Recorder(Sort sort, long* A, std::size_t n, Keep keep);

    void call(Routine routine, std::initializer_list<std::size_t> numbers, int line);
    void returns(std::size_t result);
    void leave();
    void pass(std::size_t i, int line);
    void lift(const long& from, int line);
    void compare(const long& a, const long& b, bool orEqual, bool outcome, int line);
    void move(const long& to, const long& from, int line);
    void exchange(const long& a, const long& b, int line);
    void run(const long* first, const long* last, const long* to, int line);

    // Once the sort has returned: the trace, with its sorted row.
    Trace finish();
    const Counts& counts() const {
        return t_.counts;
    }

  private:
    struct Element {
        long value     = 0;
        std::size_t id = none;
    };
    Place placeOf(const long* p) const;
    Element& at(const Place& p);
    Operation& add(Operation::Kind kind, const Place& a, const Place& b, int line);
    void endPass();
    void row(std::vector<std::size_t> numbers, std::size_t first, std::size_t size);
    // The routine's state: set up as a call that holds one begins, moved on by each of
    // its operations (recorded with the operation) from the places it names.
    void beginState(const RoutineInfo& info, const std::vector<std::size_t>& numbers);
    void track(Operation& op);
    void partitionZones();
    void mergeHoles();

    long* const A_;
    const std::size_t n_;
    const bool keep_;
    const SortInfo& sort_; // for what its steps are
    Trace t_;
    std::size_t open_      = none; // the innermost open call
    std::size_t depth_     = 0;
    std::size_t stepBegin_ = 0;
    bool passOpen_         = false;
    std::size_t pass_      = 0;
    std::size_t landed_    = none; // where the open pass's last move put the key
    // What the array, the blocks and the key hold, as the operations leave them.
    std::vector<Element> array_, left_, right_;
    Element key_;
    const long* leftBase_     = nullptr;
    const long* rightBase_    = nullptr;
    std::size_t blocksCopied_ = 0; // blocks filled in the open merge
    State state_;                  // what the call holding a state holds now
    State stepState_;              // as the open step began
    // Of that call: its range [first_, end_), a merge's split, and whether the partition's
    // element at j was found <= pivot and waits for its exchange.
    Index first_ = 0, split_ = 0, end_ = 0;
    bool found_ = false;
};

// While a Session lives, the recorded routines on this thread tell its recorder.
class Session {
  public:
    explicit Session(Recorder& r);
    ~Session();
    Session(const Session&)            = delete;
    Session& operator=(const Session&) = delete;

  private:
    Recorder* before_;
};

Recorder& recorder();

// The probe of the recorded routines: the bare operation, told to recorder().
struct Recording {
    struct Call {
        Call()            = default;
        Call(const Call&) = delete;
        ~Call() {
            recorder().leave();
        }
        std::size_t returns(std::size_t result) const {
            recorder().returns(result);
            return result;
        }
    };

    Call call(Routine r, std::size_t a, Line line = {__builtin_LINE()}) const {
        recorder().call(r, {a}, line.number);
        return {};
    }
    Call call(Routine r, std::size_t a, std::size_t b, Line line = {__builtin_LINE()}) const {
        recorder().call(r, {a, b}, line.number);
        return {};
    }
    Call call(Routine r, std::size_t a, std::size_t b, std::size_t c,
              Line line = {__builtin_LINE()}) const {
        recorder().call(r, {a, b, c}, line.number);
        return {};
    }
    void pass(std::size_t i, Line line = {__builtin_LINE()}) const {
        recorder().pass(i, line.number);
    }
    long lift(const long& from, Line line = {__builtin_LINE()}) const {
        recorder().lift(from, line.number);
        return from;
    }
    bool less(bool outcome, const long& a, const long& b, Line line = {__builtin_LINE()}) const {
        recorder().compare(a, b, false, outcome, line.number);
        return outcome;
    }
    bool lessOrEqual(bool outcome, const long& a, const long& b,
                     Line line = {__builtin_LINE()}) const {
        recorder().compare(a, b, true, outcome, line.number);
        return outcome;
    }
    void move(const long& to, const long& from, Line line = {__builtin_LINE()}) const {
        recorder().move(to, from, line.number);
    }
    void exchangeIf(bool done, const long& a, const long& b, Line line = {__builtin_LINE()}) const {
        if (done) {
            recorder().exchange(a, b, line.number);
        }
    }
    void swap(long& a, long& b, Line line = {__builtin_LINE()}) const {
        recorder().exchange(a, b, line.number);
        std::swap(a, b);
    }
    long* move_backward(long* first, long* last, long* dLast,
                        Line line = {__builtin_LINE()}) const {
        recorder().run(first, last, dLast - (last - first), line.number);
        return std::move_backward(first, last, dLast);
    }
    long* copy(const long* first, const long* last, long* dFirst,
               Line line = {__builtin_LINE()}) const {
        recorder().run(first, last, dFirst, line.number);
        return std::copy(first, last, dFirst);
    }
};

} // namespace trace
