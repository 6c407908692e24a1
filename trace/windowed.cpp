// windowed.cpp - the library's routines, from src/tris.cpp itself, with the probe that
// keeps a window of their operations (window.hpp), as recorded.cpp compiles them with the
// recording one.
#include "window.hpp"

#include <tris/tris.hpp>

#include "probe.hpp"

#include <algorithm>
#include <memory>
#include <utility>

namespace trace::windowed {

constexpr Windowing probe{};

#include "tris.cpp" // NOLINT(bugprone-suspicious-include): the same source, on purpose

} // namespace trace::windowed
