// alloc_counter.cpp - replaces the global operator new and delete of the test program.
#include "alloc_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Serves new and delete from malloc and, while a Watch exists, counts the calls, tracks live and
// peak bytes and can make a chosen call throw. A Watch has no state of its own: its constructor
// resets these shared counters, so one may exist at a time. They are atomic because several
// threads may allocate at once.
std::atomic<bool> watching{false};
std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> failAtCall{0};
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block starts with a header that records its size and whether it was
// allocated while watched, so that its release is counted the same way.
struct Header {
    std::size_t bytes;
    bool watched;
};
// A full alignment unit, so that the address after the header stays aligned for ordinary types as
// malloc's was.
constexpr std::size_t headerSize = alignof(std::max_align_t);
static_assert(sizeof(Header) <= headerSize);

void* allocate(std::size_t bytes) {
    const bool watched = watching.load();
    // The count rises before the comparison, so the first call is 1 and a failAt of 0 matches
    // none. A refused call is counted but adds no bytes.
    if (watched && ++allocations == failAtCall.load()) {
        throw std::bad_alloc();
    }
    void* raw = std::malloc(headerSize + bytes);
    if (raw == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<Header*>(raw) = Header{bytes, watched};
    if (watched) {
        const std::size_t live = liveBytes += bytes;
        std::size_t peak       = peakBytes.load();
        // A failed exchange reloads peak, so the loop ends once another thread has stored a peak
        // at least as high.
        while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
        }
    }
    return static_cast<char*>(raw) + headerSize;
}

void release(void* p) noexcept {
    if (p == nullptr) {
        return;
    }
    void* raw           = static_cast<char*>(p) - headerSize;
    const Header header = *static_cast<Header*>(raw);
    // Subtracting a block that was never added would wrap the unsigned total.
    if (header.watched) {
        liveBytes -= header.bytes;
    }
    std::free(raw);
}

} // namespace

namespace alloc {

Watch::Watch(std::size_t failAt) {
    allocations = 0;
    failAtCall  = failAt;
    liveBytes   = 0;
    peakBytes   = 0;
    watching    = true;
}

Watch::~Watch() {
    watching   = false;
    failAtCall = 0;
}

Report Watch::report() const {
    return Report{allocations.load(), liveBytes.load(), peakBytes.load()};
}

} // namespace alloc

void* operator new(std::size_t bytes) {
    return allocate(bytes);
}
void* operator new[](std::size_t bytes) {
    return allocate(bytes);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
