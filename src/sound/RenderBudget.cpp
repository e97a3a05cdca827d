#include "sound/RenderBudget.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "core/SoundMemory.h"
#include "platform/System.h"

namespace {
std::atomic<int64_t> budgetOverride{0};
std::atomic<int64_t> inUse{0};
// The process's room when last read, with what renders held then; -1 when it is to be read again.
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

int64_t ProcessRoom() {
    // Idle sound pages count against the limits but are the first thing a sound takes.
    const uint64_t room = platform::MemoryRoom() + SoundPages().IdleBytes();
    return static_cast<int64_t>(std::min<uint64_t>(room, INT64_MAX));
}

namespace {
void ForgetRoom() { roomWhenAsked = -1; }

// Takes more bytes into the shared count when they fit the budget.
bool Claim(int64_t more) {
    const int64_t budget = RenderMemoryBudget();
    if (inUse.fetch_add(more) + more <= budget) return true;
    inUse -= more;
    return false;
}
}  // namespace

int64_t RenderMemoryBudget() {
    const int64_t set = budgetOverride.load();
    if (set > 0) return set;
    int64_t room = roomWhenAsked.load();
    if (room < 0) {
        // What renders hold now was room when they claimed it, and is mostly in use by now.
        room = ProcessRoom() + inUse.load();
        roomWhenAsked = room;
    }
    return room / 2;
}

int64_t FreshMemoryBudget(int64_t freed) {
    const int64_t set = budgetOverride.load();
    return set > 0 ? set : (ProcessRoom() + freed) / 2;
}

void SetRenderMemoryBudget(int64_t bytes) {
    budgetOverride = bytes;
    if (bytes == 0) ForgetRoom();
}

int64_t StepCacheBudget() { return std::min(RenderMemoryBudget() / STEP_CACHE_SHARE, STEP_CACHE_CAP); }

int64_t MakingBudget() { return std::min(RenderMemoryBudget() / MAKING_SHARE, MAKING_CAP); }

RenderMemory::RenderMemory(int64_t bytes) { GrowTo(bytes); }

RenderMemory::~RenderMemory() { inUse -= held; }

void RenderMemory::GrowTo(int64_t bytes) {
    if (bytes <= held) return;
    const int64_t more = bytes - held;
    // The room is read anew as a render starts, since a song opened or sounds kept meanwhile change it, and
    // before a claim is refused, since memory may have been given back meanwhile.
    if (inUse.load() == 0) ForgetRoom();
    if (!Claim(more)) {
        ForgetRoom();
        if (!Claim(more)) RefuseTooBig();
    }
    held = bytes;
}
