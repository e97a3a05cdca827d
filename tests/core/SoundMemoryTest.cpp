#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/SoundMemory.h"

namespace {

// Waits until the sound pages hold no idle block, or the deadline passes; the idle bytes then left.
size_t IdleBytesAfterWaiting(std::chrono::seconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (SoundPages().IdleBytes() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return SoundPages().IdleBytes();
}

}  // namespace

// The blocks of a dropped sound are kept for the next render, and once the sound pages are kept trimmed
// they go back to the system by themselves when no sound has been made for the quiet time.
TEST(SoundMemory, IdleBlocksGoBackOnceKeptTrimmedAndQuiet) {
    using namespace std::chrono_literals;
    { const Samples dropped = UnsetSamples(size_t{4} << 20); }
    ASSERT_GT(SoundPages().IdleBytes(), 0u);
    KeepSoundPagesTrimmed(10ms);
    const size_t idle = IdleBytesAfterWaiting(20s);
    ResetSoundPageKeeper();
    EXPECT_EQ(idle, 0u);
}
