// windowed_taught.cpp - the taught routines, from src/taught.cpp itself, with the probe
// that keeps a window of their operations, as windowed.cpp compiles the library's.
#include "window.hpp"

#include "probe.hpp"
#include "taught.hpp"

#include <cstddef>
#include <limits>
#include <memory>

namespace trace::windowed {

constexpr Windowing probe{};

#include "taught.cpp" // NOLINT(bugprone-suspicious-include): the same source, on purpose

} // namespace trace::windowed
