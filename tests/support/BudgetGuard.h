#pragma once

#include <cstdint>

#include "sound/RenderBudget.h"

// While alive, renders and song files may use only the given bytes, as on a small machine; the machine's
// own figure comes back afterwards whatever the test did. For tests of targets that link the sound
// library.
class BudgetGuard {
public:
    explicit BudgetGuard(int64_t bytes) { SetRenderMemoryBudget(bytes); }
    ~BudgetGuard() { SetRenderMemoryBudget(0); }
    BudgetGuard(const BudgetGuard&) = delete;
    BudgetGuard& operator=(const BudgetGuard&) = delete;
};
