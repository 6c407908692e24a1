// routine.hpp - the names by which the routines tell their calls to a probe (probe.hpp).
#pragma once

// The routines that tell their calls, by name; `count` comes last, so that it is their number.
enum class Routine {
    triInsertion,
    triRapide,
    sousTriRapide,
    partition,
    triFusion,
    sousTriFusion,
    fusion,
    copySousTable,
    permuter, // called by the taught partition (taught.hpp) alone
    count
};

// The line of the routine's source (tris.cpp, taught.cpp) that a probe call is written on.
struct Line {
    int number;
};
