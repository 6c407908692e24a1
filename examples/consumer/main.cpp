// main.cpp - sorts an array of its own with each tris entry of <tris/tris.hpp> and prints
// it with affichertab.
//
// It prints (expected.txt):
//
//   [ 9000000000 , -7 , 0 , 42 , -7 , 13 ]
//   [ -7 , -7 , 0 , 13 , 42 , 9000000000 ]
//   [ -7 , -7 , 0 , 13 , 42 , 9000000000 ]
//   [ -7 , -7 , 0 , 13 , 42 , 9000000000 ]
#include <tris/tris.hpp>
#include <tris/utils.hpp>

#include <algorithm>

int main() {
    constexpr int n      = 6;
    const long values[n] = {9000000000, -7, 0, 42, -7, 13};
#define TRIS_CONSUMER_ENTRY(name, title, entry) entry,
    void (*const sorts[])(long*, std::size_t) = {TRIS_SORTS(TRIS_CONSUMER_ENTRY)};
#undef TRIS_CONSUMER_ENTRY

    long A[n];
    std::copy_n(values, n, A);
    affichertab(A, n);
    for (auto* sort : sorts) {
        std::copy_n(values, n, A);
        sort(A, n);
        affichertab(A, n);
    }
    return 0;
}
