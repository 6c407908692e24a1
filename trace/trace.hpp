// trace.hpp - each sort step by step, from one run of the library's own routine, or of the
// same sort as it is taught.
//
// traceOf runs triInsertion, triRapide or triFusion once, the library's (src/tris.cpp) or
// the taught one (src/taught.cpp), compiled with a probe that records every call,
// comparison and element move (recorder.hpp), and builds from what it hears:
//   - the rows: the input row, one row per step, the sorted row. A step is
//       insertion  a pass i: the key A[i] has landed at index j, and A[0 .. i] is sorted;
//       rapide     a call partition(A, first, size); p is the pivot's final index;
//       fusion     a call fusion(A, first, middle, size);
//     in the order the code makes them. Every row holds the whole array after its
//     step, the range [first, size) it worked on, and the step's numbers (i j; first
//     size p; first middle size);
//   - the calls, each with the call that encloses it;
//   - the operations inside each step, with the line of the code's source that makes each;
//   - the counts of the whole run.
// Each element keeps its identity, the index it had in the input, through every move.
//
// What the forms and messages say comes from the catalogue (language.hpp), in the language
// a function is given: English unless told otherwise. The data form is the same in every
// language, for the scripts that read it.
#pragma once

#include "language.hpp"
#include "routine.hpp"
#include "taught.hpp"
// What the module gives besides the trace: the reader of values and the quoting of
// arguments, each declared in its own header.
#include "quoting.hpp"
#include "values.hpp"

#include <tris/tris.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trace {

// The sorts of TRIS_SORTS (<tris/tris.hpp>), in its order; `count` comes last, so that it is
// their number.
enum class Sort {
#define TRIS_SORT_ENUMERATOR(name, title, entry) name,
    TRIS_SORTS(TRIS_SORT_ENUMERATOR)
#undef TRIS_SORT_ENUMERATOR
        count
};

inline constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// Which code a sort runs: the library's own (src/tris.cpp), the default, or the same sort
// as it is taught (src/taught.cpp). `count` comes last, so that it is their number.
enum class Code { Library, Taught, count };

// The sort entries of the recorded build: src/tris.cpp compiled again (recorder.hpp), and
// src/taught.cpp in recorded::taught.
namespace recorded {
#define TRIS_RECORDED_ENTRY(name, title, entry) void entry(long* A, std::size_t n);
TRIS_SORTS(TRIS_RECORDED_ENTRY)
// The same sorts as they are taught (src/taught.hpp), recorded.
namespace taught {
TRIS_SORTS(TRIS_RECORDED_ENTRY)
} // namespace taught
#undef TRIS_RECORDED_ENTRY
} // namespace recorded

// Each sort's title and library entry, as the list gives them, in the order of Sort.
struct Listed {
    std::string_view title;
    void (*library)(long*, std::size_t);
};
inline constexpr Listed listed[] = {
#define TRIS_LISTED_ENTRY(name, title, entry) {title, ::entry},
    TRIS_SORTS(TRIS_LISTED_ENTRY)
#undef TRIS_LISTED_ENTRY
};

// What a routine's calls mean to the recorder, which knows no routine by name.
struct RoutineInfo {
    Routine routine;
    std::string_view name; // as the library spells it: "sousTriRapide"
    // The positions, among the call's numbers after the array, of its range's first index
    // and of the index past its last (none where a number is a count, or there is none),
    // and of the split point of a merge.
    std::size_t first = none;
    std::size_t end   = none;
    std::size_t split = none;
    // What its calls do with blocks: make the two blocks of a merge, split at `split`,
    // which hold its range at once; fill the next block of the merge it is called from,
    // from its first number on; or none.
    enum class Blocks { None, Merge, Fill };
    Blocks blocks = Blocks::None;
    // A value its calls hold apart from the array and the blocks: the key, or the pivot,
    // which stays at the range's last index until the partition's last exchange.
    enum class Apart { Nothing, Key, Pivot };
    Apart apart = Apart::Nothing;
    // Whether a call leaves its range sorted. Said of a routine with a range that neither
    // merges (Blocks::Merge: it leaves its two runs merged) nor holds the pivot apart (it
    // leaves its range partitioned), so that each one says what its calls leave.
    bool sortsRange = false;

    // Whether its calls work on a range of A, from `first` to `end`: the routines the
    // tests and the fuzzer call on their own (support/ranged.hpp).
    constexpr bool hasRange() const {
        return first != none && end != none;
    }
};

// In the order of Routine.
inline constexpr std::array<RoutineInfo, static_cast<std::size_t>(Routine::count)> routines = {{
    {.routine = Routine::triInsertion, .name = "triInsertion", .apart = RoutineInfo::Apart::Key},
    {.routine = Routine::triRapide, .name = "triRapide"},
    {.routine    = Routine::sousTriRapide,
     .name       = "sousTriRapide",
     .first      = 0,
     .end        = 1,
     .sortsRange = true},
    {.routine = Routine::partition,
     .name    = "partition",
     .first   = 0,
     .end     = 1,
     .apart   = RoutineInfo::Apart::Pivot},
    // Called by the taught partition alone.
    {.routine = Routine::permuter, .name = "permuter"},
    {.routine = Routine::triFusion, .name = "triFusion"},
    {.routine    = Routine::sousTriFusion,
     .name       = "sousTriFusion",
     .first      = 0,
     .end        = 1,
     .sortsRange = true},
    {.routine = Routine::fusion,
     .name    = "fusion",
     .first   = 0,
     .end     = 2,
     .split   = 1,
     .blocks  = RoutineInfo::Blocks::Merge},
    {.routine = Routine::copySousTable,
     .name    = "copySousTable",
     .first   = 0,
     .blocks  = RoutineInfo::Blocks::Fill},
}};

inline constexpr std::size_t routineCount = routines.size();

constexpr const RoutineInfo& infoOf(Routine routine) {
    return routines[static_cast<std::size_t>(routine)];
}

// A sort's entry point; none where the table leaves it out, which check::complete names.
struct Entry {
    void (*run)(long* A, std::size_t n) = nullptr;
    // Whether the table gives one: told without comparing function addresses, which g++
    // does not take as constant where it instruments them (sanitizers).
    bool given        = false;
    constexpr Entry() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): the table names plain functions
    constexpr Entry(void (*f)(long*, std::size_t)) : run(f), given(true) {}
    void operator()(long* A, std::size_t n) const {
        run(A, n);
    }
};

// A bound of what the row of a pass covers, in the pass's i and the array's length n:
// i·i + n·n + plus. A[0 .. i], what an insertion pass leaves sorted, is
// [{}, {.i = 1, .plus = 1}); A[0 .. n-1-i] is [{}, {.i = -1, .n = 1}).
struct Bound {
    int i    = 0;
    int n    = 0;
    int plus = 0;
    constexpr std::size_t at(std::size_t pass, std::size_t length) const {
        return static_cast<std::size_t>(i * static_cast<std::ptrdiff_t>(pass) +
                                        n * static_cast<std::ptrdiff_t>(length) + plus);
    }
    friend constexpr bool operator==(const Bound&, const Bound&) = default;
};

// A step that is a pass of the one call of the sort's step routine, told by probe.pass.
struct Pass {
    // What each number of its row is, in order: the pass's i, which comes first; where
    // the pass's last move put the value its routine holds apart (the key).
    enum class Number { I, Landed };
    std::span<const Number> numbers{};
    // How it is named: the call, the pass ("pass 4"), then its numbers after i in turn,
    // "triInsertion(A, 8), pass 4: key landed at 0".
    Msg words{};
    Bound first{}; // what its row covers: [first, end)
    Bound end{};
    bool sorted = false; // whether the pass leaves what it covers sorted
};

// What tells the codes apart, wherever a sort runs: the command line's and the address's
// name for it, how it is said ("as taught"), and the source whose lines its operations
// give.
struct CodeInfo {
    Code code;
    std::string_view name;   // "taught"
    Words words;             // "as taught"
    std::string_view source; // "src/taught.cpp"
    std::string_view piece;  // what check::complete says a sort lacks without it
};

// In the order of Code.
inline constexpr std::array<CodeInfo, static_cast<std::size_t>(Code::count)> codes = {{
    {.code   = Code::Library,
     .name   = "library",
     .words  = {Msg::codeLibrary},
     .source = "src/tris.cpp",
     .piece  = "its library entry and its recorded one (variants)"},
    {.code   = Code::Taught,
     .name   = "taught",
     .words  = {Msg::codeTaught},
     .source = "src/taught.cpp",
     .piece  = "its taught entry and its recorded one (variants)"},
}};

constexpr const CodeInfo& infoOf(Code code) {
    return codes[static_cast<std::size_t>(code)];
}

// A sort in one code: its entry, and the same compiled with the recording probe; and what
// a row is, where the code's differs from the sort's (`about`).
struct Variant {
    Entry run;      // triRapide, taught::triRapide
    Entry recorded; // recorded::triRapide, recorded::taught::triRapide
    std::optional<Words> about{};
    // How deep its calls nest: a few levels, or log2 n; or up to one call per value, as the
    // taught quick sort does on sorted or equal values, which tris_trace runs on a stack
    // sized for that (run).
    enum class Nesting { Shallow, PerValue };
    Nesting nesting = Nesting::Shallow;
};

// Everything the program, the page, the pictures, the benchmark and the recorder say
// about a sort, in one place.
struct SortInfo {
    Sort sort;
    // In the order of Code: the library's entry first, then the taught one.
    std::array<Variant, static_cast<std::size_t>(Code::count)> variants;
    std::string_view name;  // on the command line and in the page's address: "rapide"
    std::string_view title; // "Tri Rapide"
    Words method;           // "quick sort"
    Routine entry;          // the sort's entry: Routine::triRapide
    // What a step is: a call of `step`, or a pass of the one call of `step` (`pass`).
    enum class Step { Call, Pass };
    Step stepIs;
    Routine step; // partition; triInsertion for its passes
    // What a row covers in the text form: the step's range, or the whole array.
    enum class Shows { Range, Whole };
    Shows shows;
    std::optional<Pass> pass{}; // where a step is one
    Words about;                // what a row is: the text form's heading after the title
    Words rules; // what a worksheet's learner simulates: the moves, the ranges, first and size
    std::span<const std::string_view> columns; // a step's numbers, by name (columnHead)
    bool lastIsResult;                         // the last number is what the call gave back
    // What the sort holds beyond its calls' variables, in the counts' extra memory: the key
    // (one element from two values on), the blocks (as many as a merge holds at once), or
    // nothing; `extra` says it, with that number where there is one.
    enum class Holds { Key, Blocks, Nothing };
    Holds holds;
    Words extra;

    constexpr const Variant& in(Code code) const {
        return variants[static_cast<std::size_t>(code)];
    }
    // The library's entry: triRapide.
    constexpr const Entry& library() const {
        return in(Code::Library).run;
    }
    // What a row is in a code: the code's own words where it has them, else the sort's.
    constexpr Words aboutIn(Code code) const {
        return in(code).about.value_or(about);
    }
};

inline constexpr std::string_view insertionColumns[] = {"i", "j"};
inline constexpr Pass::Number insertionPass[]        = {Pass::Number::I, Pass::Number::Landed};
inline constexpr std::string_view rapideColumns[]    = {"first", "size", "p"};
inline constexpr std::string_view fusionColumns[]    = {"first", "middle", "size"};

// In the order the demonstration runs them, which is that of Sort.
inline constexpr std::array<SortInfo, static_cast<std::size_t>(Sort::count)> sorts = {{
    {.sort         = Sort::Insertion,
     .variants     = {{{.run = ::triInsertion, .recorded = recorded::triInsertion},
                       {.run = taught::triInsertion, .recorded = recorded::taught::triInsertion}}},
     .name         = "insertion",
     .title        = "Tri Insertion",
     .method       = {Msg::methodInsertion},
     .entry        = Routine::triInsertion,
     .stepIs       = SortInfo::Step::Pass,
     .step         = Routine::triInsertion,
     .shows        = SortInfo::Shows::Whole,
     .pass         = Pass{.numbers = insertionPass,
                          .words   = Msg::insertionCall,
                          .first   = {},
                          .end     = {.i = 1, .plus = 1},
                          .sorted  = true},
     .about        = {Msg::aboutInsertion},
     .rules        = {Msg::worksheetRulesInsertion},
     .columns      = insertionColumns,
     .lastIsResult = true,
     .holds        = SortInfo::Holds::Key,
     .extra        = {Msg::countsExtraInsertion}},
    {.sort         = Sort::Rapide,
     .variants     = {{{.run = ::triRapide, .recorded = recorded::triRapide},
                       {.run      = taught::triRapide,
                        .recorded = recorded::taught::triRapide,
                        .about    = Words{Msg::aboutRapideTaught},
                        .nesting  = Variant::Nesting::PerValue}}},
     .name         = "rapide",
     .title        = "Tri Rapide",
     .method       = {Msg::methodRapide},
     .entry        = Routine::triRapide,
     .stepIs       = SortInfo::Step::Call,
     .step         = Routine::partition,
     .shows        = SortInfo::Shows::Range,
     .about        = {Msg::aboutRapide},
     .rules        = {Msg::worksheetRulesRapide},
     .columns      = rapideColumns,
     .lastIsResult = true,
     .holds        = SortInfo::Holds::Nothing,
     .extra        = {Msg::countsExtraRapide}},
    {.sort         = Sort::Fusion,
     .variants     = {{{.run = ::triFusion, .recorded = recorded::triFusion},
                       {.run = taught::triFusion, .recorded = recorded::taught::triFusion}}},
     .name         = "fusion",
     .title        = "Tri Fusion",
     .method       = {Msg::methodFusion},
     .entry        = Routine::triFusion,
     .stepIs       = SortInfo::Step::Call,
     .step         = Routine::fusion,
     .shows        = SortInfo::Shows::Range,
     .about        = {Msg::aboutFusion},
     .rules        = {Msg::worksheetRulesFusion},
     .columns      = fusionColumns,
     .lastIsResult = false,
     .holds        = SortInfo::Holds::Blocks,
     .extra        = {Msg::countsExtraValue}},
}};

// What every entry must hold: an entry that lacks a piece stops the build here, where the
// compiler shows the call of `need` that failed, with the entry and the piece it names.
namespace check {
void missing(std::string_view entry, std::string_view piece); // never defined: not constexpr
constexpr void need(bool present, std::string_view entry, std::string_view piece) {
    if (!present) {
        missing(entry, piece);
    }
}
// A routine with no description has no name to be told by: it is told by its index in
// Routine, which the compiler shows as the template argument (g++) and as the call's
// argument (clang), with the name the table holds at that index, empty where none.
void missing(std::size_t routine, std::string_view tableHolds, std::string_view piece);
constexpr void needRoutine(bool present, std::size_t routine, std::string_view tableHolds,
                           std::string_view piece) {
    if (!present) {
        missing(routine, tableHolds, piece);
    }
}
template <std::size_t k> constexpr bool describedRoutine() {
    const RoutineInfo& r = routines[k];
    needRoutine(!r.name.empty(), k, r.name, "its description (routines)");
    needRoutine(r.routine == static_cast<Routine>(k), k, r.name,
                "its place in the order of Routine");
    needRoutine(r.blocks != RoutineInfo::Blocks::Merge || r.split != none, k, r.name,
                "the split point of the runs it merges");
    const int leaves = (r.blocks == RoutineInfo::Blocks::Merge ? 1 : 0) +
                       (r.apart == RoutineInfo::Apart::Pivot ? 1 : 0) + (r.sortsRange ? 1 : 0);
    needRoutine(!r.hasRange() || leaves == 1, k, r.name,
                "what a call leaves in its range, said once: merged (blocks), partitioned "
                "(apart) or sorted (sortsRange)");
    needRoutine(r.hasRange() || !r.sortsRange, k, r.name, "a range, where its calls sort one");
    return true;
}
template <std::size_t... k> constexpr bool describedRoutines(std::index_sequence<k...>) {
    return (describedRoutine<k>() && ...);
}
constexpr bool complete() {
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const CodeInfo& c = codes[k];
        need(!c.name.empty(), "a code", "its description (codes)");
        need(c.code == static_cast<Code>(k), c.name, "its place in the order of Code");
        need(c.words.msg != Msg{} && !c.source.empty() && !c.piece.empty(), c.name,
             "its words, its source and what a sort lacks without it");
    }
    describedRoutines(std::make_index_sequence<routines.size()>{});
    for (std::size_t k = 0; k < sorts.size(); ++k) {
        const SortInfo& s        = sorts[k];
        const std::string_view n = s.name;
        need(!n.empty(), "a sort", "its description (sorts)");
        need(s.sort == static_cast<Sort>(k), n, "its place in the order of Sort");
        need(!s.title.empty(), n, "its title");
        need(s.method.msg != Msg{} && s.about.msg != Msg{} && s.extra.msg != Msg{}, n,
             "its words: method, about and extra");
        need((s.stepIs == SortInfo::Step::Pass) == (s.pass && s.pass->words != Msg{}), n,
             "what a pass is and its words, where a step is one");
        need(!s.pass || (s.pass->numbers.size() == s.columns.size() && !s.pass->numbers.empty() &&
                         s.pass->numbers.front() == Pass::Number::I),
             n, "a number of its pass for each column, i first");
        need(!s.pass ||
                 std::count(s.pass->numbers.begin(), s.pass->numbers.end(), Pass::Number::I) == 1,
             n, "its pass's i once");
        need(!s.pass || s.lastIsResult == (s.pass->numbers.back() == Pass::Number::Landed), n,
             "its pass's result: where the value held apart landed");
        need(!s.pass ||
                 std::find(s.pass->numbers.begin(), s.pass->numbers.end(), Pass::Number::Landed) ==
                     s.pass->numbers.end() ||
                 infoOf(s.step).apart != RoutineInfo::Apart::Nothing,
             n, "a value held apart by its step routine, where a pass tells where it landed");
        const RoutineInfo& step = infoOf(s.step);
        need(s.stepIs == SortInfo::Step::Pass || step.hasRange(), n, "a step routine with a range");
        need(!s.columns.empty(), n, "its columns");
        need(s.title == listed[k].title, n, "the title TRIS_SORTS gives it, in its order");
        for (const CodeInfo& code : codes) {
            need(s.in(code.code).run.given && s.in(code.code).recorded.given, n, code.piece);
        }
    }
    return true;
}
static_assert(complete());
} // namespace check

const SortInfo& infoOf(Sort sort);

// A column's head in the text form: "first" is "début" in French; i, j and p stay.
std::string_view columnHead(std::string_view column, Language lang = {});

// A routine's name as the library spells it: "sousTriRapide".
std::string_view routineName(Routine routine);

// A call of a routine, with its arguments after the array, as the routine takes them:
// triInsertion (n), sousTriRapide (first, size), fusion (first, middle, size),
// copySousTable (id, size) into the block `block` ("ag" or "ad").
struct Call {
    Routine routine = Routine::triInsertion;
    std::vector<std::size_t> numbers;
    std::size_t result = none; // what partition returned
    std::size_t parent = none; // the call it was made from; none for the outermost
    std::size_t depth  = 1;    // the calls open while it runs, itself included
    int line           = 0;    // of the code's source, where the call begins
    std::string_view block;    // copySousTable's destination
};

// An element's place: in the array, in a merge's left block ag or right block ad, or a
// value held apart from them: the insertion's key cle, the partition's pivot.
struct Place {
    enum class In { Array, Left, Right, Key, Pivot };
    In in                                              = In::Array;
    std::size_t index                                  = 0; // in the array or the block
    friend bool operator==(const Place&, const Place&) = default;
};

// An index of the array or of a block in the state of a routine, kept small so that the
// record of a long run stays compact; noIndex where a variable holds none.
using Index                    = std::uint32_t;
inline constexpr Index noIndex = std::numeric_limits<Index>::max();

// A part of the array that a routine's invariant names: Lomuto's elements <= pivot (Low),
// > pivot (High), not yet examined (Todo) and the pivot's slot (Pivot); a merge's places
// already merged (Merged), copied into a block and not yet written back (Copied), and
// not yet copied (Todo).
// `count` comes last, so that it is their number.
enum class ZoneKind : std::uint8_t { Low, High, Todo, Pivot, Merged, Copied, count };

// What a routine holds once an operation is made, as its code has it, in the call
// `holder` (of Trace::calls) whose variables these are:
//   - its cursors, named by cursorNames: a pass's i and j (the key's hole, then where
//     it landed); the partition's i and j, as the loop holds them before its next
//     operation (j noIndex once the pivot is placed); the merge's g and d, indexes of
//     ag and ad, and out, an index of A;
//   - the holes, A[holeFirst .. holeEnd-1]: places whose element is held elsewhere, in
//     the key or in a block, and is not yet written back (none when they are equal);
//   - the cells of ag and ad that the merge's copies have filled;
//   - the key, while the pass holds one (keyId noIndex otherwise), even once it landed;
//   - the zones its invariant names, consecutive from zonesFrom, zone k ending before
//     zoneEnds[k]; none for a routine whose invariant names no zone.
struct State {
    static constexpr std::size_t maxCursors = 3;
    static constexpr std::size_t maxZones   = 5;
    struct Zone {
        Index from;
        Index to;
        ZoneKind kind;
        friend bool operator==(const Zone&, const Zone&) = default;
    };
    Index holder = noIndex;
    std::array<Index, maxCursors> cursors{noIndex, noIndex, noIndex};
    Index holeFirst = 0;
    Index holeEnd   = 0;
    std::array<Index, 2> filled{}; // of ag, of ad
    Index keyId     = noIndex;
    long keyValue   = 0;
    Index zonesFrom = 0;
    std::array<Index, maxZones> zoneEnds{};
    std::array<ZoneKind, maxZones> zoneKinds{};
    std::uint8_t zoneCount = 0;

    bool isHole(std::size_t index) const {
        return index >= holeFirst && index < holeEnd;
    }
    Zone zone(std::size_t k) const {
        return {k == 0 ? zonesFrom : zoneEnds[k - 1], zoneEnds[k], zoneKinds[k]};
    }
    friend bool operator==(const State&, const State&) = default;
};

// The names of a routine's cursors in State, in order, from what its description says it
// holds: a key ("i", "j"), a pivot ("i", "j"), a merge's blocks ("g", "d", "out"); none
// for a routine that holds none of them.
std::span<const std::string_view> cursorNames(Routine routine);

// The name of a zone's kind: "low", "high", "todo", "pivot", "merged", "copied".
std::string_view zoneName(ZoneKind kind);

// One comparison or move, as the routine made it.
//   Compare   a < b (a <= b when orEqual), and its outcome;
//   Move      the element at a moved to b;
//   Exchange  the elements at a and b exchanged;
//   Run       count elements from a on moved to b on, by one call of std::move_backward,
//             std::copy or copySousTable.
// The values and identities are those at a and b before the operation; a run's are those
// of its first element and of the place it goes to.
struct Operation {
    enum class Kind { Compare, Move, Exchange, Run };
    Kind kind        = Kind::Compare;
    int line         = 0;    // of the code's source (CodeInfo::source)
    std::size_t call = none; // the innermost call open
    Place a, b;
    std::size_t count = 1;
    bool orEqual      = false;
    bool outcome      = false;
    long valueA = 0, valueB = 0;
    std::size_t idA = none, idB = none;
    State state; // what the routine holds once it is made
};

// What the whole run did. An exchange is two element moves and a run one per element.
struct Counts {
    std::size_t comparisons = 0;
    std::size_t moves       = 0;
    std::array<std::size_t, routineCount> calls{};
    std::size_t deepest = 0; // the most calls open at once
    std::size_t extra   = 0; // the most elements that the merges' blocks hold at once
    friend bool operator==(const Counts&, const Counts&) = default;
};

struct Row {
    enum class Kind { Input, Step, Sorted };
    Kind kind = Kind::Step;
    std::vector<std::size_t> numbers{}; // a step's numbers, one per column of its sort
    std::size_t first = 0;              // the range this step worked on is values[first .. size-1]
    std::size_t size  = 0;
    std::vector<long> values{};     // the whole array after the step
    std::vector<std::size_t> ids{}; // the identity of each element of values
    std::size_t call    = none;     // the step's call (an insertion pass: triInsertion's)
    std::size_t firstOp = 0;        // the step's operations are operations[firstOp .. endOp-1]
    std::size_t endOp   = 0;
    State begin{}; // what the routine holds as the step begins
};

struct Trace {
    Sort sort = Sort::Insertion;
    Code code = Code::Library; // whose routines ran, and so whose lines the operations give
    std::vector<Row> rows;     // the input, the steps, the sorted array
    std::vector<Call> calls;
    std::vector<Operation> operations;
    Counts counts;
};

// The sample of the demonstration, traced when no values are given.
inline constexpr long sample[] = {3, 2, 8, 4, 1, 6, 7, 5};

// The most values each form takes. Both grow as n^2 (a row per step, about n steps),
// and the text, a column per value, is read on a terminal; so are the operations, up to
// n^2 of them. The counts keep nothing but numbers, and take any number of values.
inline constexpr std::size_t maxTextValues       = 64;
inline constexpr std::size_t maxDataValues       = 256;
inline constexpr std::size_t maxOperationsValues = 16;

// Any number of values; rows and operations grow as n^2, so callers keep n to a limit
// like those above.
// The library's code unless told otherwise.
Trace traceOf(Sort sort, const std::vector<long>& input, Code code = Code::Library);

// The counts alone, which need no storage: for any number of values.
Counts countsOf(Sort sort, const std::vector<long>& input, Code code = Code::Library);

// The same on values that it sorts in place, so that they are held once.
Counts countsOf(Sort sort, std::vector<long>&& values, Code code = Code::Library);

// A row's label in both forms: "input", "sorted", "3 -> 1", "0 8 -> 4", "0 1 2"; the
// data form's are in English, "entrée" and "trié" are the French text form's.
std::string label(Sort sort, const Row& row, Language lang = {});

// A step as the call it was, in the library's names: "partition(A, 0, 8) -> 4",
// "fusion(A, 0, 1, 2)"; an insertion pass under the one call that makes them all,
// "triInsertion(A, 8), pass 4: key landed at 0"; "input" and "sorted" for the ends.
std::string call(Sort sort, const Row& row, Language lang = {});
// The same by a sort's description, which says what a step's numbers are.
std::string call(const SortInfo& info, const Row& row, Language lang = {});

// The same step without what it gives back, for a reader who has not reached the
// operation that decides it: "partition(A, 0, 8)", "triInsertion(A, 8), pass 4".
std::string callName(Sort sort, const Row& row, Language lang = {});
std::string callName(const SortInfo& info, const Row& row, Language lang = {});

// The trace as an aligned table under a heading that says what a row is; the values
// of a quick-sort or merge row are shown only inside the row's range.
std::string text(const Trace& t, Language lang = {});

// Every operation under the call that makes it, indented by the nesting of the calls,
// each with its line of the code's source: "compare A[3]=4 <= pivot 5: yes".
std::string operations(const Trace& t, Language lang = {});

// An operation in words, as the operations form shows it.
std::string operationWords(const Operation& op, Language lang = {});

// A call in the library's names: "partition(A, 0, 8) -> 4", "copySousTable(A, ag, 0, 4)".
std::string callWords(const Call& call);

// The same without its result: "partition(A, 0, 8)".
std::string callName(const Call& call);

// A sort's title in a code: "Tri Rapide" in the library's, "Tri Rapide, as taught".
std::string titleIn(Sort sort, Code code, Language lang = {});

// A form's heading: the sort's title and `what`, "Tri Rapide: a row per ..."; in the taught
// code the title says so, on a line of its own: "Tri Rapide, as taught:\na row per ...".
std::string headingIn(Sort sort, Code code, std::string_view what, Language lang = {});

// The counts as a table under the sort's title, in the code that made them.
std::string countsText(Sort sort, std::size_t n, const Counts& c, Language lang = {},
                       Code code = Code::Library);

// The counts of both codes on the same values, side by side, with what the library's
// code does less (a negative difference) or more than the taught one.
std::string countsCompared(Sort sort, std::size_t n, const Counts& library, const Counts& taught,
                           Language lang = {});

// The trace for gnuplot: a line "row index value inrange" per element of every row,
// inrange 1 inside the row's range and 0 outside; '#' lines name the rows, in English
// whatever the language, so that scripts read the same in every one.
std::string data(const Trace& t);

// tris_trace's command line: trace.cpp, the target tris_trace_cli, which only tris_trace
// and its tests link.
//
// Runs the program on its arguments (without the program's name), reading `in` for the
// values where the arguments say "-": what it writes to standard output and to standard
// error, and its exit status (0; 2 for bad usage or a bad value; 1 when `in` cannot be
// read), in the language lang. Values have blanks or commas between them, as the page
// takes them.
struct Outcome {
    std::string out;
    std::string err;
    int status            = 0;
    std::string_view what = "the trace"; // what out holds, for when it cannot be written
};
Outcome run(const std::vector<std::string_view>& args, std::FILE* in = nullptr, Language lang = {});

} // namespace trace
