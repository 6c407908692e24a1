// ranged.hpp - the routines that work on a range, as the tests and the fuzzer call them on
// their own: each with what a call leaves in its range. It needs the trace module's
// description of the routines (trace.hpp), which says where a call's numbers are.
#pragma once

#include "taught.hpp"
#include "trace.hpp"

#include <tris/tris.hpp>

#include <algorithm>
#include <cstddef>
#include <string>

struct Ranged {
    Routine routine;
    trace::Code code;
    // The routine, called with a call's numbers after the array (as trace::RoutineInfo
    // places them), giving what it returns, or trace::none when it returns nothing.
    std::size_t (*run)(long* A, const std::size_t* numbers);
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

// The library's, then the taught ones (taught.hpp).
inline constexpr Ranged ranged[] = {
    {.routine = Routine::sousTriRapide,
     .code    = trace::Code::Library,
     .run =
         [](long* A, const std::size_t* v) {
             sousTriRapide(A, v[0], v[1]);
             return trace::none;
         },
     .leaves = Ranged::Leaves::Sorted},
    {.routine = Routine::partition,
     .code    = trace::Code::Library,
     .run     = [](long* A, const std::size_t* v) { return partition(A, v[0], v[1]); },
     .leaves  = Ranged::Leaves::Partitioned},
    {.routine = Routine::sousTriFusion,
     .code    = trace::Code::Library,
     .run =
         [](long* A, const std::size_t* v) {
             sousTriFusion(A, v[0], v[1]);
             return trace::none;
         },
     .leaves = Ranged::Leaves::Sorted},
    {.routine = Routine::fusion,
     .code    = trace::Code::Library,
     .run =
         [](long* A, const std::size_t* v) {
             fusion(A, v[0], v[1], v[2]);
             return trace::none;
         },
     .leaves = Ranged::Leaves::Merged},
    {.routine = Routine::sousTriRapide,
     .code    = trace::Code::Taught,
     .run =
         [](long* A, const std::size_t* v) {
             taught::sousTriRapide(A, v[0], v[1]);
             return trace::none;
         },
     .leaves = Ranged::Leaves::Sorted},
    {.routine = Routine::partition,
     .code    = trace::Code::Taught,
     .run     = [](long* A, const std::size_t* v) { return taught::partition(A, v[0], v[1]); },
     .leaves  = Ranged::Leaves::Partitioned},
    {.routine = Routine::sousTriFusion,
     .code    = trace::Code::Taught,
     .run =
         [](long* A, const std::size_t* v) {
             taught::sousTriFusion(A, v[0], v[1]);
             return trace::none;
         },
     .leaves = Ranged::Leaves::Sorted},
    {.routine = Routine::fusion,
     .code    = trace::Code::Taught,
     .run =
         [](long* A, const std::size_t* v) {
             taught::fusion(A, v[0], v[1], v[2]);
             return trace::none;
         },
     .leaves = Ranged::Leaves::Merged},
};

// Every routine of the trace module's table that has a range is here once in each code,
// and a merge has its split point.
constexpr bool rangedComplete() {
    for (const trace::RoutineInfo& r : trace::routines) {
        for (const trace::CodeInfo& c : trace::codes) {
            const auto here =
                std::count_if(std::begin(ranged), std::end(ranged), [&](const Ranged& g) {
                    return g.routine == r.routine && g.code == c.code;
                });
            if (here != ((r.first != trace::none && r.end != trace::none) ? 1 : 0)) {
                return false;
            }
        }
    }
    return std::all_of(std::begin(ranged), std::end(ranged), [](const Ranged& g) {
        return g.leaves != Ranged::Leaves::Merged || g.info().split != trace::none;
    });
}
static_assert(rangedComplete(),
              "a routine with a range is missing from `ranged` in a code, or repeated");
