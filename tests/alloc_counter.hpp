// alloc_counter.hpp - watches the test program's heap: counts, peak bytes, failure on demand.
#pragma once

#include <cstddef>

namespace alloc {

struct Report {
    std::size_t allocations; // operator new calls while watched
    std::size_t liveBytes;   // bytes of watched allocations not yet released
    std::size_t peakBytes;   // largest liveBytes seen while watched
};

// Watches operator new and delete from construction to destruction. With
// failAt = k > 0, the k-th allocation in that time throws std::bad_alloc.
class Watch {
  public:
    explicit Watch(std::size_t failAt = 0);
    ~Watch();
    Watch(const Watch&)            = delete;
    Watch& operator=(const Watch&) = delete;

    [[nodiscard]] Report report() const;
};

} // namespace alloc
