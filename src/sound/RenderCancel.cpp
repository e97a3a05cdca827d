#include "sound/RenderCancel.h"

#include <atomic>

namespace {
std::atomic<int> open{0};
std::atomic<bool> cancelled{false};
}  // namespace

CancellableRender::CancellableRender() {
    if (open++ == 0) cancelled = false;
}

CancellableRender::~CancellableRender() {
    if (--open == 0) cancelled = false;
}

void CancelRender() {
    if (open > 0) cancelled = true;
}

void ThrowIfRenderCancelled() {
    if (cancelled) throw RenderCancelled();
}
