// main.cpp - sorts an array of its own with each tris entry of <tris/tris.hpp> and prints
// it with affichertab, each sort under its title as tris_demo heads it.
//
// It prints the first line of expected.txt, the array, then for each sort of the list
// its heading (which ends in a blank) and the second line, the array sorted:
//
//   [ 9000000000 , -7 , 0 , 42 , -7 , 13 ]
//   Tri Insertion:
//   [ -7 , -7 , 0 , 13 , 42 , 9000000000 ]
//   Tri Rapide:
//   [ -7 , -7 , 0 , 13 , 42 , 9000000000 ]
//   ...
#include <tris/tris.hpp>
#include <tris/utils.hpp>

#include <algorithm>
#include <cstdio>

int main() {
    constexpr int n      = 6;
    const long values[n] = {9000000000, -7, 0, 42, -7, 13};
    struct Sort {
        const char* title;
        void (*run)(long*, std::size_t);
    };
#define TRIS_CONSUMER_ENTRY(name, title, entry) {title, entry},
    const Sort sorts[] = {TRIS_SORTS(TRIS_CONSUMER_ENTRY)};
#undef TRIS_CONSUMER_ENTRY

    long A[n];
    std::copy_n(values, n, A);
    affichertab(A, n);
    for (const Sort& sort : sorts) {
        std::printf("%s: \n", sort.title);
        std::copy_n(values, n, A);
        sort.run(A, n);
        affichertab(A, n);
    }
    return 0;
}
