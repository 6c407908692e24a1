// icount.cpp - one sort of random longs, for valgrind --tool=callgrind to count its
// instructions. Each sort runs inside its own noinline function, whose name callgrind's
// --toggle-collect takes, so that only the sort itself is counted: count_triInsertion()
// and count_stdInsertion() for count_insertion.sh, and for each sort of the trace
// module's table an instance countSort<k>() of one template, k its index in the table.
//
// Run:   tris_icount tris     sorts 4096 values with triInsertion inside count_triInsertion()
//        tris_icount std      sorts 4096 values with std::__insertion_sort inside
//                             count_stdInsertion()             (see count_insertion.sh)
//        tris_icount SORT [n] sorts n values with the sort of the table named SORT
//                             ("rapide") inside countSort<k>(); n is 65536 for a sort whose
//                             benchmark reaches 65536 random values, 4096 for the others
//        tris_icount --sorts  prints, for each sort of the table, its name, its entry's
//                             name, its n and the function to count ("*countSort<1ul>(*"),
//                             one line each                         (see count_sorts.sh)
// The values are always those of seed 1, so that two builds sort the same input. The
// exit status is 0 when the array comes out sorted, 1 when not, 2 on a usage error.
#include "families.hpp"
#include "reference.hpp"
#include "shapes.hpp"
#include "trace.hpp"

#include <tris/tris.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern "C" [[gnu::noinline]] void count_triInsertion(long* A, std::size_t n) {
    triInsertion(A, n);
}

extern "C" [[gnu::noinline]] void count_stdInsertion(long* A, std::size_t n) {
    stdInsertionSort(A, n);
}

// The library's entry, known at compile time: the call is the same direct call as one
// written by name, so that the count is that of the sort alone.
template <std::size_t k> [[gnu::noinline]] void countSort(long* A, std::size_t n) {
    constexpr void (*run)(long*, std::size_t) = trace::sorts[k].library().run;
    run(A, n);
}

namespace {

struct Mode {
    std::string_view name;
    std::string_view entry; // the library's routine it counts
    void (*sort)(long*, std::size_t);
    // Called only where no n is given: working it out counts runs of the sort (reachOn).
    std::size_t (*defaultSize)();
    bool sizeAllowed; // tris and std keep their fixed size, as count_insertion.sh expects
};

// A sort is counted on 65536 random values where its benchmark reaches that far on
// random values, and on 4096 where it stops short, being quadratic there (triInsertion).
template <std::size_t k> std::size_t countedSize() {
    return reachOn(trace::sorts[k].sort, Shape::Random) >= 16 ? 65536 : 4096;
}

std::size_t insertionSize() {
    return 4096;
}

template <std::size_t... k> constexpr auto sortModes(std::index_sequence<k...>) {
    return std::array<Mode, sizeof...(k)>{Mode{trace::sorts[k].name,
                                               trace::infoOf(trace::sorts[k].entry).name,
                                               countSort<k>, countedSize<k>, true}...};
}

constexpr Mode insertionModes[] = {
    {"tris", "triInsertion", count_triInsertion, insertionSize, false},
    {"std", "std::__insertion_sort", count_stdInsertion, insertionSize, false},
};
constexpr auto modes = sortModes(std::make_index_sequence<trace::sorts.size()>{});

int usage(const char* program) {
    std::string names;
    for (const Mode& m : modes) {
        names += names.empty() ? "" : "|";
        names += m.name;
    }
    std::fprintf(stderr, "usage: %s tris|std\n       %s %s [n]\n       %s --sorts\n", program,
                 program, names.c_str(), program);
    return 2;
}

// What count_sorts.sh counts: "rapide triRapide 65536 *countSort<1ul>(*", the pattern
// being the demangled name callgrind gives the instance, up to its parameters.
void listSorts() {
    for (std::size_t k = 0; k < modes.size(); ++k) {
        const Mode& m = modes[k];
        std::printf("%s %s %zu *countSort<%zuul>(*\n", std::string(m.name).c_str(),
                    std::string(m.entry).c_str(), m.defaultSize(), k);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage(argv[0]);
    }
    if (argc == 2 && std::string_view(argv[1]) == "--sorts") {
        listSorts();
        return 0;
    }
    const auto named = [&](const Mode& m) { return m.name == argv[1]; };
    const Mode* mode = std::find_if(std::begin(insertionModes), std::end(insertionModes), named);
    if (mode == std::end(insertionModes)) {
        mode = std::find_if(modes.begin(), modes.end(), named);
        mode = mode == modes.end() ? nullptr : mode;
    }
    if (mode == nullptr || argc > (mode->sizeAllowed ? 3 : 2)) {
        return usage(argv[0]);
    }
    std::size_t n = 0;
    if (argc == 2) {
        n = mode->defaultSize();
    } else {
        const char* const end    = argv[2] + std::strlen(argv[2]);
        const auto [stop, error] = std::from_chars(argv[2], end, n);
        if (error != std::errc{} || stop != end) {
            std::fprintf(stderr, "%s: not a count of values: %s\n", argv[0], argv[2]);
            return 2;
        }
    }
    std::vector<long> A = makeShape(Shape::Random, n, 1);
    mode->sort(A.data(), A.size());
    return std::is_sorted(A.begin(), A.end()) ? 0 : 1;
}
