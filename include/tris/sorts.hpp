// sorts.hpp - the sorts of tris.hpp as one list, for code that runs each of them in turn.
//
// TRIS_SORTS(X) calls X(name, title, entry) once per sort, in the order the demonstration
// shows them: name an identifier for enumerators, title what the demonstration prints,
// entry the routine of tris.hpp that sorts a whole array. A program that runs "each sort"
// expands this list instead of naming the sorts, so that a sort added here reaches it.
#pragma once

#include <tris/tris.hpp>

#define TRIS_SORTS(X)                                                                              \
    X(Insertion, "Tri Insertion", triInsertion)                                                    \
    X(Rapide, "Tri Rapide", triRapide)                                                             \
    X(Fusion, "Tri Fusion", triFusion)
