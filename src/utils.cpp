// utils.cpp - the array printer of the demonstration.
#include <tris/utils.hpp>

#include <cstdio>

void affichertab(long* T, int s) {
    if (s <= 0) {
        std::printf("[ ]\n");
        return;
    }
    std::printf("[ ");
    for (int i = 0; i < s - 1; ++i) {
        std::printf("%ld , ", T[i]);
    }
    std::printf("%ld ]\n", T[s - 1]);
}
