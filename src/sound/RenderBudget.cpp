#include "sound/RenderBudget.h"

#include <atomic>

#include "platform/System.h"

namespace {
std::atomic<int64_t> budgetOverride{0};
std::atomic<int64_t> inUse{0};

constexpr int64_t STEP_CACHE_SHARE = 8;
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
    static const int64_t machine = static_cast<int64_t>(platform::ReadMemoryStatus().TotalPhysical / 2);
    return machine;
}

void SetRenderMemoryBudget(int64_t bytes) { budgetOverride = bytes; }

int64_t StepCacheBudget() { return RenderMemoryBudget() / STEP_CACHE_SHARE; }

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
