// tris.hpp - ascending in-place sorts of long arrays: insertion, quick and merge sort.
//
// Every routine is a plain function that may be called on its own. Ranges are
// half-open: in the range routines `first` is the index of the first element and
// `size` the index one past the last, so the range holds size - first elements.
// In triInsertion, triRapide, triFusion and copySousTable the count is a number of
// elements. No routine checks its arguments: the array must hold every position
// named, and first <= size in every range.
#pragma once

#include <cstddef>

// Sorts A[0 .. n-1] by insertion. Stable; no extra memory.
void triInsertion(long* A, std::size_t n);

// Sorts A[0 .. n-1] by quick sort: sousTriRapide(A, 0, n).
void triRapide(long* A, std::size_t n);

// Quick-sorts A[first .. size-1]; touches nothing outside that range.
void sousTriRapide(long* A, std::size_t first, std::size_t size);

// Lomuto partition of A[first .. size-1] around its last element, the pivot. The
// arrangement is exactly that of Lomuto's exchanges: with i = first, each A[j] <= pivot,
// j from first up to size-2, is exchanged with A[i] and i moves up one; finally the
// pivot is exchanged with A[i]. So the elements <= pivot keep their order, and equal
// elements go left.
// Pre:  first < size.
// Post: returns the pivot's final index p; A[first .. p-1] <= pivot = A[p] < A[p+1 .. size-1].
std::size_t partition(long* A, std::size_t first, std::size_t size);

// Exchanges A[i] and A[j].
void permuter(long* A, std::size_t i, std::size_t j);

// Sorts A[0 .. size-1] by merge sort (`size` is a count): sousTriFusion(A, 0, size).
// Throws std::bad_alloc if a merge cannot get its temporary blocks; the array
// then still holds all of its elements.
void triFusion(long* A, std::size_t size);

// Merge-sorts A[first .. size-1]; touches nothing outside that range.
void sousTriFusion(long* A, std::size_t first, std::size_t size);

// Merges the sorted runs A[first .. middle-1] and A[middle .. size-1] in place,
// through two fresh heap blocks holding copies of the runs. On equal heads the
// right run's element is written first.
// Pre:  first <= middle <= size, both runs ascending.
// Post: A[first .. size-1] ascending; on std::bad_alloc, A is unchanged.
void fusion(long* A, std::size_t first, std::size_t middle, std::size_t size);

// Copies mainT[id .. id+size-1] into underT[0 .. size-1] (`size` is a count).
void copySousTable(long* mainT, long* underT, std::size_t id, std::size_t size);

// The sorts and the routines above as lists, for code that handles each of them in turn: a
// program that runs "each sort", or holds something for "each routine", expands a list
// with a macro X of its own instead of naming them, so that a sort or a routine added here
// reaches it.
//
// TRIS_SORTS(X) calls X(name, title, entry) once per sort, in the order the demonstration
// shows them: name an identifier for enumerators, title what the demonstration prints,
// entry the routine that sorts a whole array.
#define TRIS_SORTS(X)                                                                              \
    X(Insertion, "Tri Insertion", triInsertion)                                                    \
    X(Rapide, "Tri Rapide", triRapide)                                                             \
    X(Fusion, "Tri Fusion", triFusion)

// TRIS_ROUTINES(X) calls X(routine) once per routine declared above, in the order they are
// declared: each sort's entry, then the routines it calls.
#define TRIS_ROUTINES(X)                                                                           \
    X(triInsertion)                                                                                \
    X(triRapide)                                                                                   \
    X(sousTriRapide)                                                                               \
    X(partition)                                                                                   \
    X(permuter)                                                                                    \
    X(triFusion)                                                                                   \
    X(sousTriFusion)                                                                               \
    X(fusion)                                                                                      \
    X(copySousTable)
