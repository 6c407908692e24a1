// probe.hpp - what the routines of tris.cpp tell an observer, and the silent observer.
//
// Every comparison and every element move of the routines goes through `probe`, on the
// line of tris.cpp that makes it, and every routine tells when it is called:
//
//   probe.call(routine, numbers...)   a call begins; it ends when the returned object does
//   probe.pass(i)                     an insertion pass begins
//   probe.lift(A[i])                  A[i] is taken out of the array, as the key
//   probe.less(a < b, a, b)           a comparison, its outcome and the two compared
//   probe.lessOrEqual(a <= b, a, b)
//   probe.move(A[j] = x, x)           an element moved: the assignment, then its source
//   probe.exchangeIf(done, a, b)      a and b exchanged, when done
//   probe.swap(a, b)                  std::swap(a, b), an exchange
//   probe.move_backward(f, l, d)      std::move_backward(f, l, d), a run moved
//   probe.copy(f, l, d)               std::copy(f, l, d), a run moved
//
// Places are references into the array, into a merge's block, or to the key or the
// pivot. Each call takes the line it is written on as a default argument, so a call
// stays on one line with the operation it reports.
//
// The library's own build uses Quiet below: each of its calls is the bare operation, and
// compiles to it alone. The trace module compiles tris.cpp a second time with a probe
// that records (trace/recorded.cpp).
#pragma once

#include "routine.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

struct Quiet {
    // A call in progress; it ends with the scope of the object. (Not trivially
    // destructible, so that an unused one draws no warning.)
    struct Call {
        // NOLINTNEXTLINE(modernize-use-equals-default): = default would make it trivial
        constexpr ~Call() {}
        constexpr std::size_t returns(std::size_t result) const {
            return result;
        }
    };

    constexpr Call call(Routine, std::size_t, Line = {__builtin_LINE()}) const {
        return {};
    }
    constexpr Call call(Routine, std::size_t, std::size_t, Line = {__builtin_LINE()}) const {
        return {};
    }
    constexpr Call call(Routine, std::size_t, std::size_t, std::size_t,
                        Line = {__builtin_LINE()}) const {
        return {};
    }
    constexpr void pass(std::size_t, Line = {__builtin_LINE()}) const {}
    constexpr long lift(const long& from, Line = {__builtin_LINE()}) const {
        return from;
    }
    constexpr bool less(bool outcome, const long&, const long&, Line = {__builtin_LINE()}) const {
        return outcome;
    }
    constexpr bool lessOrEqual(bool outcome, const long&, const long&,
                               Line = {__builtin_LINE()}) const {
        return outcome;
    }
    constexpr void move(const long&, const long&, Line = {__builtin_LINE()}) const {}
    constexpr void exchangeIf(bool, const long&, const long&, Line = {__builtin_LINE()}) const {}
    constexpr void swap(long& a, long& b, Line = {__builtin_LINE()}) const {
        std::swap(a, b);
    }
    constexpr long* move_backward(long* first, long* last, long* dLast,
                                  Line = {__builtin_LINE()}) const {
        return std::move_backward(first, last, dLast);
    }
    constexpr long* copy(const long* first, const long* last, long* dFirst,
                         Line = {__builtin_LINE()}) const {
        return std::copy(first, last, dFirst);
    }
};

// A constant without state: the routines' calls on it are the bare operations.
constexpr Quiet probe{};
