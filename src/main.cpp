// main.cpp - shows insertion sort, quick sort and merge sort at work on one sample.
//
// Build and run:  cmake --preset release && cmake --build --preset release --target tris_demo
//                 build/release/tris_demo
//
// It takes no input. It prints, each heading ending in a blank, and exits with status 0:
//
//   Tri Insertion:
//   [ 3 , 2 , 8 , 4 , 1 , 6 , 7 , 5 ]
//   [ 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 ]
//   Tri Rapide:
//   [ 3 , 2 , 8 , 4 , 1 , 6 , 7 , 5 ]
//   [ 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 ]
//   Tri Fusion:
//   [ 3 , 2 , 8 , 4 , 1 , 6 , 7 , 5 ]
//   [ 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 ]
//
// If the transcript cannot be written, or the merge sort cannot get its temporary
// blocks, it says so in one line on standard error and exits with status 1.
#include <tris/tris.hpp>
#include <tris/utils.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Standard output is buffered: a failed write may show only when it is flushed. Any
// write that failed, then or earlier, has set the stream's error flag.
int transcriptWritten() {
    std::fflush(stdout);
    if (std::ferror(stdout) == 0) {
        return 0;
    }
    std::fprintf(stderr, "tris_demo: cannot write the demonstration: %s\n", std::strerror(errno));
    return 1;
}

// The merge sort's blocks are the demonstration's only heap memory; when they cannot be
// had there may be no memory left to throw std::bad_alloc with either, so the handler
// ends the program itself. (The tests reach it under a memory limit, which coverage
// builds cannot be run under: see test_demo.cpp.)
[[noreturn]] void outOfMemory() { // GCOVR_EXCL_START
    std::fputs("tris_demo: out of memory\n", stderr);
    std::exit(1);
} // GCOVR_EXCL_STOP

} // namespace

int main() {
    std::set_new_handler(outOfMemory);

    constexpr int n          = 8;
    constexpr long sample[n] = {3, 2, 8, 4, 1, 6, 7, 5};

    // Each sort has an array of its own; the sample is copied into it just before
    // it is shown, so every section starts from the unsorted sample.
    long triIns[n];
    long triRap[n];
    long triFus[n];

    std::puts("Tri Insertion: ");
    std::copy_n(sample, n, triIns);
    affichertab(triIns, n);
    triInsertion(triIns, n);
    affichertab(triIns, n);

    std::puts("Tri Rapide: ");
    std::copy_n(sample, n, triRap);
    affichertab(triRap, n);
    triRapide(triRap, n);
    affichertab(triRap, n);

    std::puts("Tri Fusion: ");
    std::copy_n(sample, n, triFus);
    affichertab(triFus, n);
    triFusion(triFus, n);
    affichertab(triFus, n);

    return transcriptWritten();
}
