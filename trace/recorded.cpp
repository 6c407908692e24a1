// recorded.cpp - the library's routines, from src/tris.cpp itself, with the recording probe.
//
// Every header that tris.cpp includes is included here first, so that its own includes
// add nothing inside the namespace; there, `probe` names the Recording below, which hides
// the library's silent one.
#include "recorder.hpp"

#include <tris/tris.hpp>

#include "probe.hpp"

#include <algorithm>
#include <memory>
#include <utility>

namespace trace::recorded {

constexpr Recording probe{};

#include "tris.cpp" // NOLINT(bugprone-suspicious-include): the same source, on purpose

} // namespace trace::recorded
