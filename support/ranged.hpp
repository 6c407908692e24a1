// ranged.hpp - the routines that work on a range, as the tests and the fuzzer call them on
// their own: each with what a call leaves in its range. It needs the trace module's
// description of the routines (trace.hpp), which says which have a range, where a call's
// numbers are and what a call leaves; the routines themselves come from TRIS_ROUTINES.
#pragma once

#include "taught.hpp"
#include "trace.hpp"

#include <tris/tris.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

struct Ranged {
    Routine routine;
    trace::Code code;
    // The routine, called with a call's numbers after the array (as trace::RoutineInfo
    // places them), giving what it returns, or trace::none when it returns nothing.
    using Run = std::size_t (*)(long* A, const std::size_t* numbers);
    Run run;
    // What a call leaves in its range: the range sorted; partitioned around its last value,
    // as the textbook partition leaves it; or two sorted runs, split at the routine's
    // `split`, merged.
    enum class Leaves { Sorted, Partitioned, Merged };
    Leaves leaves;

    constexpr const trace::RoutineInfo& info() const {
        return trace::infoOf(routine);
    }
    // As a test is named by it: "partition_taught".
    std::string name() const {
        return std::string(info().name) + "_" + std::string(trace::infoOf(code).name);
    }
};

namespace ranging {

// What the description says a call leaves: check::complete holds a routine with a range
// to say it once.
constexpr Ranged::Leaves leavesOf(const trace::RoutineInfo& r) {
    if (r.blocks == trace::RoutineInfo::Blocks::Merge) {
        return Ranged::Leaves::Merged;
    }
    if (r.apart == trace::RoutineInfo::Apart::Pivot) {
        return Ranged::Leaves::Partitioned;
    }
    return Ranged::Leaves::Sorted; // sortsRange, the one fact left
}

template <auto f> struct Caller;
// f(A, numbers[0], ..., numbers[count-1]): count is the number of its parameters after the
// array, all of them numbers, among which the description places the range and the split.
template <class Result, class... Numbers, Result (*f)(long*, Numbers...)> struct Caller<f> {
    static_assert((std::is_same_v<Numbers, std::size_t> && ...),
                  "a routine with a range takes numbers after the array");
    static constexpr std::size_t count = sizeof...(Numbers);
    template <std::size_t... k>
    static std::size_t call(long* A, const std::size_t* numbers, std::index_sequence<k...>) {
        if constexpr (std::is_void_v<Result>) {
            f(A, numbers[k]...);
            return trace::none;
        } else {
            return f(A, numbers[k]...);
        }
    }
    static std::size_t run(long* A, const std::size_t* numbers) {
        return call(A, numbers, std::make_index_sequence<count>{});
    }
};

// The routine r in one code, f, where r has a range; none for the others, which are called
// with other arguments than numbers.
template <Routine r, auto f> constexpr Ranged::Run runOf() {
    constexpr const trace::RoutineInfo& info = trace::infoOf(r);
    if constexpr (info.hasRange()) {
        using C = Caller<f>;
        static_assert(info.first < C::count && info.end < C::count &&
                          (info.split == trace::none || info.split < C::count),
                      "the description places a number past the routine's parameters");
        return C::run;
    } else {
        return nullptr;
    }
}

// Each routine of TRIS_ROUTINES, in the order of Routine, in each code in the order of Code.
static_assert(static_cast<std::size_t>(trace::Code::count) == 2,
              "each code needs its routines here");
inline constexpr std::array<std::array<Ranged::Run, 2>, trace::routineCount> runs = {{
#define TRIS_RANGED_RUNS(routine)                                                                  \
    {{runOf<Routine::routine, ::routine>(), runOf<Routine::routine, taught::routine>()}},
    TRIS_ROUTINES(TRIS_RANGED_RUNS)
#undef TRIS_RANGED_RUNS
}};

// How many routines of the table have a range.
inline constexpr auto rangedRoutines =
    static_cast<std::size_t>(std::ranges::count_if(trace::routines, &trace::RoutineInfo::hasRange));

} // namespace ranging

// Every routine of the trace module's table that has a range, once in each code: the
// library's, then the taught ones (taught.hpp).
inline constexpr auto ranged = [] {
    std::array<Ranged, ranging::rangedRoutines * trace::codes.size()> table{};
    std::size_t k = 0;
    for (const trace::CodeInfo& c : trace::codes) {
        for (const trace::RoutineInfo& r : trace::routines) {
            if (r.hasRange()) {
                table[k++] = Ranged{.routine = r.routine,
                                    .code    = c.code,
                                    .run     = ranging::runs[static_cast<std::size_t>(r.routine)]
                                                        [static_cast<std::size_t>(c.code)],
                                    .leaves = ranging::leavesOf(r)};
            }
        }
    }
    return table;
}();
