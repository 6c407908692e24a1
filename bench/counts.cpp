// counts.cpp - tris_counts: the exact comparisons and element moves of each sort, on the
// benchmark's shapes and sizes, for plot_counts.sh and the README.
//
// Run:   tris_counts                   every sort on the six shapes that tris_bench times,
//                                      n = 2^8 .. 2^20 (the quadratic cases stop where
//                                      tris_bench stops them)
//        tris_counts SORT SHAPE N      one case, at any N: tris_counts triRapide equal 65536
//
// Each case is one line "sort shape n comparisons moves", under a '#' line naming the
// columns; an exchange is two moves. The input of each case is tris_bench's: the shape
// made with seed n, so that the counts are those of the runs the benchmark times. The
// counts come from trace::countsOf, the library's routine run once with a probe that
// counts, and repeat exactly from run to run. Exit status 0, 1 when the output cannot be
// written, 2 on a usage error.
#include "families.hpp"
#include "trace.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The sort's name as the benchmark's families and charts spell it: "triRapide".
std::string_view nameOf(const trace::SortInfo& info) {
    return trace::routineName(info.entry);
}

std::string lineOf(const trace::SortInfo& info, Shape shape, std::size_t n) {
    const trace::Counts c = trace::countsOf(info.sort, benchInput(shape, n));
    return std::string(nameOf(info)) + " " + shapeName(shape) + " " + std::to_string(n) + " " +
           std::to_string(c.comparisons) + " " + std::to_string(c.moves) + "\n";
}

// Each sort on each shape that tris_bench times, over the sizes it times them at.
std::string linesOf(const trace::SortInfo& info, Shape shape) {
    std::string lines;
    const int reach = reachOn(info.sort, shape);
    for (int k = smallestLog2; k <= reach; ++k) {
        lines += lineOf(info, shape, std::size_t{1} << k);
    }
    return lines;
}

const trace::SortInfo* sortNamed(std::string_view name) {
    const auto* it = std::find_if(trace::sorts.begin(), trace::sorts.end(),
                                  [&](const trace::SortInfo& s) { return nameOf(s) == name; });
    return it == trace::sorts.end() ? nullptr : it;
}

const Shape* shapeNamed(std::string_view name) {
    const auto* it = std::find_if(allShapes.begin(), allShapes.end(),
                                  [&](Shape s) { return shapeName(s) == name; });
    return it == allShapes.end() ? nullptr : it;
}

const char* const heading = "# sort shape n comparisons moves";

int usage(const char* program) {
    std::string names;
    for (const trace::SortInfo& info : trace::sorts) {
        names += (names.empty()                   ? ""
                  : &info == &trace::sorts.back() ? " or "
                                                  : ", ") +
                 std::string(nameOf(info));
    }
    std::fprintf(stderr,
                 "usage: %s [SORT SHAPE N]\n"
                 "  SORT   %s\n"
                 "  SHAPE  random, ascending, descending, equal, fewDistinct, nearlySorted, ...\n",
                 program, names.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 1) {
        // Each family is counted on a thread of its own, since the quadratic ones take
        // seconds; the lines are printed in order all the same.
        std::vector<std::future<std::string>> parts;
        for (const trace::SortInfo& info : trace::sorts) {
            std::transform(std::begin(benchShapes), std::end(benchShapes),
                           std::back_inserter(parts), [&](Shape shape) {
                               return std::async(std::launch::async, linesOf, std::cref(info),
                                                 shape);
                           });
        }
        std::puts(heading);
        for (auto& part : parts) {
            std::fputs(part.get().c_str(), stdout);
        }
    } else {
        if (argc != 4) {
            return usage(argv[0]);
        }
        const trace::SortInfo* const info = sortNamed(argv[1]);
        const Shape* const shape          = shapeNamed(argv[2]);
        const char* const end             = argv[3] + std::strlen(argv[3]);
        std::size_t n                     = 0;
        const auto [stop, error]          = std::from_chars(argv[3], end, n);
        if (info == nullptr || shape == nullptr || error != std::errc{} || stop != end) {
            return usage(argv[0]);
        }
        std::puts(heading);
        std::fputs(lineOf(*info, *shape, n).c_str(), stdout);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write the counts\n", argv[0]);
        return 1;
    }
    return 0;
}
