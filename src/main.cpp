// main.cpp - shows each sort of <tris/tris.hpp> at work on one sample.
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

    // A section per sort: its heading, then the sample before and after the sort. Each
    // starts from the unsorted sample, copied into the array just before it is shown.
    struct Section {
        const char* heading;
        void (*sort)(long*, std::size_t);
    };
#define TRIS_DEMO_SECTION(name, title, entry) Section{title ": ", entry},
    constexpr Section sections[] = {TRIS_SORTS(TRIS_DEMO_SECTION)};
#undef TRIS_DEMO_SECTION
    long A[n];
    for (const Section& section : sections) {
        std::puts(section.heading);
        std::copy_n(sample, n, A);
        affichertab(A, n);
        section.sort(A, n);
        affichertab(A, n);
    }

    return transcriptWritten();
}
