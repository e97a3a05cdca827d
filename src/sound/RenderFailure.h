#pragma once

#include <exception>

#include "core/WaveBuffer.h"

// A render that fails (memory, a damaged record, a size out of reach) gives the empty sound and no
// message: the caller caches it as current, so the failure is not retried until an edit.
template <typename Render>
WaveBuffer RenderOrEmpty(Render render) {
    try {
        return render();
    } catch (const std::exception&) {
        return EmptyWave();
    }
}
