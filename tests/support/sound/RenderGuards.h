#pragma once

#include <cstdint>

#include "sound/RenderBudget.h"
#include "sound/RenderWorkers.h"

// While alive, renders use the given figure instead of the machine's own, which comes back afterwards
// (a figure of 0 asks for it) whatever the test did. For tests of targets that link the sound library.
template <typename Figure, void (*Set)(Figure)>
class RenderGuard {
public:
    explicit RenderGuard(Figure figure) { Set(figure); }
    ~RenderGuard() { Set(0); }
    RenderGuard(const RenderGuard&) = delete;
    RenderGuard& operator=(const RenderGuard&) = delete;
};

// Renders and song files may use only the given bytes, as on a small machine.
using BudgetGuard = RenderGuard<int64_t, SetRenderMemoryBudget>;
// Renders run on the given number of workers.
using WorkersGuard = RenderGuard<int, SetRenderWorkers>;
