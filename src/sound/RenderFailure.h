#pragma once

#include <exception>
#include <string>

#include "core/WaveBuffer.h"
#include "sound/RenderBudget.h"
#include "sound/RenderCancel.h"

// A render that fails (memory, a damaged record, a size out of reach) gives the empty sound and no
// message: the caller caches it as current, so the failure is not retried until an edit. A song this
// machine cannot render leaves the message for the child in refusal; any other outcome clears it. A
// stopped render is no failure: nothing of it may be cached, so the stop goes on to the caller.
template <typename Render>
WaveBuffer RenderOrEmpty(Render render, std::string& refusal) {
    refusal.clear();
    try {
        return render();
    } catch (const RenderCancelled&) {
        throw;
    } catch (const RenderRefused& refused) {
        refusal = refused.what();
        return EmptyWave();
    } catch (const std::exception&) {
        return EmptyWave();
    }
}

template <typename Render>
WaveBuffer RenderOrEmpty(Render render) {
    std::string ignored;
    return RenderOrEmpty(render, ignored);
}
