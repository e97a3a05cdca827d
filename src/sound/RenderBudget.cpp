#include "sound/RenderBudget.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/System.h"

namespace {
std::atomic<int64_t> budgetOverride{0};
std::atomic<int64_t> inUse{0};
// What the process could still take when first asked; -1 until then.
std::atomic<int64_t> roomWhenAsked{-1};

constexpr int64_t STEP_CACHE_SHARE = 8;
constexpr int64_t MAKING_SHARE = 4;
// However much memory the machine has, step sounds beyond these take more room than time to make again:
// a render of the heaviest song the files allow stays well under a gigabyte.
constexpr int64_t STEP_CACHE_CAP = int64_t{512} << 20;
constexpr int64_t MAKING_CAP = int64_t{256} << 20;
}  // namespace

void RefuseTooLong() {
    throw RenderRefused(RunTimeError::OVERFLOW_ERROR,
                        "This song is too long to play\r\nA song can last up to 20 minutes");
}

void RefuseTooBig() {
    throw RenderRefused(RunTimeError::OUT_OF_MEMORY,
                        "This song needs more memory than this computer has\r\n"
                        "Use fewer tracks or lower pitches");
}

int64_t RenderMemoryBudget() {
    const int64_t set = budgetOverride.load();
    if (set > 0) return set;
    int64_t room = roomWhenAsked.load();
    if (room < 0) {
        // Read once: the figure is asked for with every claim, and the process's own growth afterwards
        // is what the budget hands out, not a loss of room.
        room = static_cast<int64_t>(std::min<uint64_t>(platform::MemoryRoom(), INT64_MAX));
        roomWhenAsked = room;
    }
    return room / 2;
}

void SetRenderMemoryBudget(int64_t bytes) {
    budgetOverride = bytes;
    if (bytes == 0) roomWhenAsked = -1;
}

int64_t StepCacheBudget() { return std::min(RenderMemoryBudget() / STEP_CACHE_SHARE, STEP_CACHE_CAP); }

int64_t MakingBudget() { return std::min(RenderMemoryBudget() / MAKING_SHARE, MAKING_CAP); }

RenderMemory::RenderMemory(int64_t bytes) { GrowTo(bytes); }

RenderMemory::~RenderMemory() { inUse -= held; }

void RenderMemory::GrowTo(int64_t bytes) {
    if (bytes <= held) return;
    const int64_t more = bytes - held;
    if (inUse.fetch_add(more) + more > RenderMemoryBudget()) {
        inUse -= more;
        RefuseTooBig();
    }
    held = bytes;
}
