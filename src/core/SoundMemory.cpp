#include "core/SoundMemory.h"

namespace {
// What stays mapped between renders: the sums and channels of a few minutes of stereo song and the step
// sounds made for it. Beyond that, blocks go back to the system as soon as they are free.
constexpr size_t KEEP_BYTES = size_t{128} << 20;
}  // namespace

platform::LargePagePool& SoundPages() {
    // Never destroyed: sounds held in static storage give their memory back after it would be gone.
    static auto* pages = new platform::LargePagePool(KEEP_BYTES);
    return *pages;
}
