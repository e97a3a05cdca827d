#pragma once

#include <cstdint>
#include <string>

#include "platform/RunTimeError.h"

// What a render may hold of the machine's memory, and the refusal the child sees when a song needs more
// or lasts longer than a render may make.

// A song that cannot be rendered on this machine; the description is the message for the child.
class RenderRefused : public RunTimeError {
public:
    using RunTimeError::RunTimeError;
};

[[noreturn]] void RefuseTooLong();
[[noreturn]] void RefuseTooBig();

// Bytes the process could still take for sounds: its room under the machine's memory, its cgroup's and its
// own resource limits, read now, and the sound pages it keeps idle.
int64_t ProcessRoom();

// Bytes a render may hold at once: half of the process's room, read as a render starts and again before a
// claim is refused, unless a test set another figure.
int64_t RenderMemoryBudget();
// Half of the process's room with freed bytes more, read now, unless a test set another figure: what a song
// may cost to open once the song open now has given back that much.
int64_t FreshMemoryBudget(int64_t freed = 0);
// 0 goes back to the process's figure, read anew at the next question.
void SetRenderMemoryBudget(int64_t bytes);
// Bytes of step sounds kept for the next render; sounds beyond it are made again when next needed.
int64_t StepCacheBudget();
// Bytes of step sounds made and not yet mixed, with what making them takes.
int64_t MakingBudget();

// Memory a render holds for a while, counted against the budget from construction to destruction. All
// renders running at once share one count.
class RenderMemory {
public:
    // Throws RenderRefused when the bytes do not fit beside what is already held.
    explicit RenderMemory(int64_t bytes = 0);
    ~RenderMemory();
    RenderMemory(const RenderMemory&) = delete;
    RenderMemory& operator=(const RenderMemory&) = delete;

    // Grows the claim to bytes in all; throws RenderRefused (keeping the old claim) when it does not fit.
    void GrowTo(int64_t bytes);
    int64_t Bytes() const { return held; }

private:
    int64_t held = 0;
};
