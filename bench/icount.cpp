// icount.cpp - one sort of random longs, for valgrind --tool=callgrind to count its
// instructions. Each sort runs inside its own noinline extern "C" function, whose plain
// name callgrind's --toggle-collect takes, so that only the sort itself is counted.
//
// Run:   tris_icount tris     sorts 4096 values with triInsertion inside count_triInsertion()
//        tris_icount std      sorts 4096 values with std::__insertion_sort inside
//                             count_stdInsertion()             (see count_insertion.sh)
//        tris_icount insertion|rapide|fusion [n]
//                             sorts n values with triInsertion, triRapide or triFusion
//                             inside count_triInsertion(), count_triRapide() or
//                             count_triFusion(); n is 4096 for insertion and 65536 for the
//                             others unless given                  (see count_sorts.sh)
// The values are always those of seed 1, so that two builds sort the same input. The
// exit status is 0 when the array comes out sorted, 1 when not, 2 on a usage error.
#include "reference.hpp"
#include "shapes.hpp"

#include <tris/tris.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

extern "C" [[gnu::noinline]] void count_triInsertion(long* A, std::size_t n) {
    triInsertion(A, n);
}

extern "C" [[gnu::noinline]] void count_stdInsertion(long* A, std::size_t n) {
    stdInsertionSort(A, n);
}

extern "C" [[gnu::noinline]] void count_triRapide(long* A, std::size_t n) {
    triRapide(A, n);
}

extern "C" [[gnu::noinline]] void count_triFusion(long* A, std::size_t n) {
    triFusion(A, n);
}

namespace {

struct Mode {
    std::string_view name;
    void (*sort)(long*, std::size_t);
    std::size_t defaultSize;
    bool sizeAllowed; // tris and std keep their fixed size, as count_insertion.sh expects
};

constexpr Mode modes[] = {
    {"tris", count_triInsertion, 4096, false},     {"std", count_stdInsertion, 4096, false},
    {"insertion", count_triInsertion, 4096, true}, {"rapide", count_triRapide, 65536, true},
    {"fusion", count_triFusion, 65536, true},
};

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s tris|std\n       %s insertion|rapide|fusion [n]\n", program,
                 program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage(argv[0]);
    }
    const Mode* mode = std::find_if(std::begin(modes), std::end(modes),
                                    [&](const Mode& m) { return m.name == argv[1]; });
    if (mode == std::end(modes) || argc > (mode->sizeAllowed ? 3 : 2)) {
        return usage(argv[0]);
    }
    std::size_t n = mode->defaultSize;
    if (argc == 3) {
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
