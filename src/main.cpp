// main.cpp - shows insertion sort, quick sort and merge sort at work on one sample.
//
// Build and run:  cmake --preset release && cmake --build --preset release --target tris_demo
//                 build/release/tris_demo
//
// It takes no input and always exits with status 0. It prints, each heading
// ending in a blank:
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
#include <tris/tris.hpp>
#include <tris/utils.hpp>

#include <algorithm>
#include <cstdio>

int main() {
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

    return 0;
}
