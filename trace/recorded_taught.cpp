// recorded_taught.cpp - the taught routines, from src/taught.cpp itself, with the recording
// probe, as recorded.cpp compiles the library's.
#include "recorder.hpp"

#include "probe.hpp"
#include "taught.hpp"

#include <cstddef>
#include <limits>
#include <memory>

namespace trace::recorded {

constexpr Recording probe{};

#include "taught.cpp" // NOLINT(bugprone-suspicious-include): the same source, on purpose

} // namespace trace::recorded
