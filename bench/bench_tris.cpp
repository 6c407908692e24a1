// bench_tris.cpp - what each sort costs as its input grows, beside the standard library's sorts.
//
// Run:    build/release/bench/tris_bench
//         build/release/bench/tris_bench --benchmark_filter='triRapide/'
//         build/release/bench/tris_bench --benchmark_min_time=1 --benchmark_format=json
//
// Families are named <routine>/<shape>/<n>: the routines triInsertion, triRapide,
// triFusion, std::sort and std::stable_sort, on random, ascending, descending,
// all-equal, few-distinct (16 keys) and nearly sorted arrays of n longs, n a power of
// two; each family ends with its fitted big-O. The families ratio/... time two sorts (among
// them each sort against the same as taught, ratio/triRapide:taught::triRapide), or
// tris_trace's reader of standard input and std::from_chars, in interleaved pairs on the
// same input and report the median of their time ratios, with the speed target and
// whether it is met where there is one.
#include "families.hpp"
#include "reference.hpp"

#include <tris/tris.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using Array = std::vector<long>;
using Sort  = void (*)(long*, std::size_t);

void stdSort(long* A, std::size_t n) {
    std::sort(A, A + n);
}

void stdStableSort(long* A, std::size_t n) {
    std::stable_sort(A, A + n);
}

// Times one sort of n elements per iteration, each on an input of its own, of the same
// shape: a sort timed again and again on one input would be timed on values whose
// branches the processor has learnt. Laying out an input must stay out of the
// measurement, and pausing the timer costs more than a small sort: so as many inputs as
// fill 1 MiB are drawn at once, each iteration sorts the next, and the timer is paused
// only to draw the next ones once all are sorted.
void sortBenchmark(benchmark::State& state, Sort sort, Shape shape) {
    const auto n         = static_cast<std::size_t>(state.range(0));
    const std::size_t cs = std::max<std::size_t>(1, (std::size_t{1} << 17) / n);
    Array inputs(cs * n);
    std::uint64_t drawn = 0;
    std::size_t next    = cs;
    for (auto _ : state) {
        if (next == cs) {
            state.PauseTiming();
            for (std::size_t c = 0; c < cs; ++c) {
                const Array input = benchInput(shape, n, drawn++);
                std::copy(input.begin(), input.end(), inputs.begin() + static_cast<long>(c * n));
            }
            next = 0;
            state.ResumeTiming();
        }
        sort(inputs.data() + next * n, n);
        benchmark::ClobberMemory();
        ++next;
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(static_cast<long>(state.iterations() * n));
}

// The standard library's sorts, timed beside the library's, as far as 2^20 everywhere.
struct Yardstick {
    const char* name;
    Sort sort;
};

const Yardstick yardsticks[] = {
    {"std::sort", stdSort},
    {"std::stable_sort", stdStableSort},
};

// Times `first` and `second` in `pairs` interleaved pairs per iteration, so that both see
// the same machine load, and reports the median of the per-pair time ratios, with the
// target and whether it is met where there is one. Each times one run and returns seconds.
template <typename First, typename Second>
void reportPairedRatio(benchmark::State& state, int pairs, const First& first, const Second& second,
                       std::optional<double> target) {
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int p = 0; p < pairs; ++p) {
            const double a = first();
            const double b = second();
            ratios.push_back(a / b);
        }
    }
    const auto middle = ratios.begin() + static_cast<long>(ratios.size() / 2);
    std::nth_element(ratios.begin(), middle, ratios.end());
    state.counters["ratio"] = *middle;
    if (target) {
        state.counters["target"] = *target;
        state.counters["met"]    = *middle <= *target ? 1 : 0;
    }
}

// Times `ours` and `theirs` in interleaved pairs on the same input.
void ratioBenchmark(benchmark::State& state, Sort ours, Sort theirs, std::size_t n, int pairs,
                    std::optional<double> target) {
    const Array input = benchInput(Shape::Random, n);
    Array A(n);
    const auto timeOne = [&](Sort sort) {
        std::copy(input.begin(), input.end(), A.begin());
        const auto start = std::chrono::steady_clock::now();
        sort(A.data(), n);
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    reportPairedRatio(
        state, pairs, [&] { return timeOne(ours); }, [&] { return timeOne(theirs); }, target);
}

// The values of `input` as text, a line each, as tris_trace reads them.
std::string asLines(const Array& input) {
    std::string text;
    for (const long v : input) {
        text += std::to_string(v) + "\n";
    }
    return text;
}

// Times tris_trace's reader of standard input, on the bytes of n random values in a file,
// against std::from_chars over the same bytes in memory, in interleaved pairs; both put
// the values in a vector that has room for them already.
void readingBenchmark(benchmark::State& state, std::size_t n, int pairs,
                      std::optional<double> target) {
    const std::string text = asLines(benchInput(Shape::Random, n));
    std::FILE* file        = std::tmpfile();
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        state.SkipWithError("cannot write a temporary file");
        return;
    }
    Array values;
    values.reserve(n);
    const auto timeOne = [&](const auto& read) {
        values.clear();
        const auto start = std::chrono::steady_clock::now();
        read();
        benchmark::DoNotOptimize(values.data());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const auto reader = [&] {
        std::rewind(file);
        benchmark::DoNotOptimize(trace::readValues(file, values));
    };
    const auto fromChars = [&] {
        const char* const end = text.data() + text.size();
        for (const char* p = text.data(); p < end;) {
            long v               = 0;
            const auto [next, _] = std::from_chars(p, end, v);
            values.push_back(v);
            p = next + 1;
        }
    };
    reportPairedRatio(
        state, pairs, [&] { return timeOne(reader); }, [&] { return timeOne(fromChars); }, target);
    std::fclose(file);
}

// `reach` gives the largest size on a shape, as log2.
template <typename Reach>
void registerFamilies(const std::string& routine, Sort sort, const Reach& reach) {
    for (const Shape shape : benchShapes) {
        const std::string name = routine + "/" + shapeName(shape);
        benchmark::RegisterBenchmark(name.c_str(), sortBenchmark, sort, shape)
            ->RangeMultiplier(2)
            ->Range(1 << smallestLog2, 1 << reach(shape))
            ->Complexity();
    }
}

void registerAll() {
    // Each sort of the trace module's table, under the library's name for its entry.
    for (const trace::SortInfo& info : trace::sorts) {
        registerFamilies(std::string(trace::routineName(info.entry)), info.library().run,
                         [&](Shape shape) { return reachOn(info.sort, shape); });
    }
    // The standard library's sorts are n log n on every shape: every size.
    for (const Yardstick& y : yardsticks) {
        registerFamilies(y.name, y.sort, [](Shape) { return largestLog2; });
    }
    // Each sort of the table against the same sort as taught: what the library's departures
    // buy, on random values, 1,000,000 of them where the sort is n log n there, 4,096 where
    // it is quadratic. For information: no target.
    for (const trace::SortInfo& info : trace::sorts) {
        const std::string entry(trace::routineName(info.entry));
        const bool quadratic = reachOn(info.sort, Shape::Random) < largestLog2;
        std::string name     = "ratio/" + entry;
        name += ":taught::";
        name += entry;
        benchmark::RegisterBenchmark(
            name.c_str(), ratioBenchmark, info.library().run, info.in(trace::Code::Taught).run.run,
            quadratic ? 4096 : 1'000'000, quadratic ? 31 : 15, std::nullopt)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("ratio/triRapide:std::sort", ratioBenchmark, triRapide, stdSort,
                                 1'000'000, 15, 0.85)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ratio/triFusion:std::stable_sort", ratioBenchmark, triFusion,
                                 stdStableSort, 1'000'000, 15, 1.35)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ratio/readValues:std::from_chars", readingBenchmark, 1'000'000,
                                 15, 2.0)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    // Wall-clock time swings too much at this size to hold a target: the target for the
    // insertion sort is on callgrind's instruction counts (count_insertion.sh), and this
    // ratio is shown for information only.
    benchmark::RegisterBenchmark("ratio/triInsertion:std::__insertion_sort", ratioBenchmark,
                                 triInsertion, stdInsertionSort, 4096, 31, std::nullopt)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    // A shorter default minimum time keeps the whole run within two minutes on two
    // cores; a --benchmark_min_time given on the command line comes later and wins.
    std::vector<char*> args(argv, argv + argc);
    static char shortRuns[] = "--benchmark_min_time=0.1";
    args.insert(args.begin() + 1, shortRuns);
    int count = static_cast<int>(args.size());

    registerAll();
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
