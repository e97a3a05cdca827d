#include "core/SoundMemory.h"

#include <chrono>

#include "platform/IdlePageKeeper.h"

namespace {
// What stays mapped between renders: the sums and channels of a few minutes of stereo song and the step
// sounds made for it. Beyond that, blocks go back to the system as soon as they are free.
constexpr size_t KEEP_BYTES = size_t{128} << 20;
// Long enough to keep the pages while a child paints and plays again, short enough that an idle composer
// soon gives them back.
constexpr std::chrono::seconds QUIET_TIME{30};
}  // namespace

platform::LargePagePool& SoundPages() {
    // Never destroyed: sounds held in static storage give their memory back after it would be gone.
    static auto* pages = new platform::LargePagePool(KEEP_BYTES);
    return *pages;
}

void KeepSoundPagesTrimmed() { static const platform::IdlePageKeeper keeper(SoundPages(), QUIET_TIME); }
