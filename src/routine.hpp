// routine.hpp - the names by which the routines tell their calls to a probe (probe.hpp).
#pragma once

#include <tris/tris.hpp>

// The routines that tell their calls, by name, those of TRIS_ROUTINES in its order; `count`
// comes last, so that it is their number.
enum class Routine {
#define TRIS_ROUTINE_ENUMERATOR(routine) routine,
    TRIS_ROUTINES(TRIS_ROUTINE_ENUMERATOR)
#undef TRIS_ROUTINE_ENUMERATOR
        count
};

// The line of the routine's source (tris.cpp, taught.cpp) that a probe call is written on.
struct Line {
    int number;
};
