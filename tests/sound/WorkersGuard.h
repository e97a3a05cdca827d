#pragma once

#include "sound/RenderWorkers.h"

// Renders on the given number of workers while alive; the machine's own count comes back afterwards
// whatever the test did.
class WorkersGuard {
public:
    explicit WorkersGuard(int workers) { SetRenderWorkers(workers); }
    ~WorkersGuard() { SetRenderWorkers(0); }
    WorkersGuard(const WorkersGuard&) = delete;
    WorkersGuard& operator=(const WorkersGuard&) = delete;
};
