/*
 * Counts open scopes and shares one stop flag, which checkpoints turn into an exception.
 */
#include "sound/RenderCancel.h"

#include <atomic>

#include "core/BusyIndicator.h"

namespace {
std::atomic<int> open{0};
std::atomic<bool> cancelled{false};
}  // namespace

CancellableRender::CancellableRender() {
    // Only the outermost scope clears an old stop; a nested one leaves it standing.
    if (open++ == 0) cancelled = false;
}

CancellableRender::~CancellableRender() {
    if (--open == 0) cancelled = false;
}

void CancelRender() {
    if (open > 0) cancelled = true;
}

void RenderCheckpoint() {
    BusyPulse();
    if (cancelled) throw RenderCancelled();
}
