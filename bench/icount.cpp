// icount.cpp - one insertion sort of 4096 random longs, ours or the standard library's,
// for valgrind --tool=callgrind to count its instructions (see count_insertion.sh).
//
// Run:   tris_icount tris     sorts with triInsertion inside count_triInsertion()
//        tris_icount std      sorts with std::__insertion_sort inside count_stdInsertion()
#include "reference.hpp"
#include "shapes.hpp"

#include <tris/tris.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" [[gnu::noinline]] void count_triInsertion(long* A, std::size_t n) {
    triInsertion(A, n);
}

extern "C" [[gnu::noinline]] void count_stdInsertion(long* A, std::size_t n) {
    stdInsertionSort(A, n);
}

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "tris") != 0 && std::strcmp(argv[1], "std") != 0)) {
        std::fprintf(stderr, "usage: %s tris|std\n", argv[0]);
        return 2;
    }
    std::vector<long> A = makeShape(Shape::Random, 4096, 1);
    if (std::strcmp(argv[1], "tris") == 0) {
        count_triInsertion(A.data(), A.size());
    } else {
        count_stdInsertion(A.data(), A.size());
    }
    return std::is_sorted(A.begin(), A.end()) ? 0 : 1;
}
