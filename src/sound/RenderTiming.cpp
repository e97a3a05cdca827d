/*
 * Turns cell counts into start frames and refuses frames or lengths beyond the longest render.
 */
#include "sound/RenderTiming.h"

#include <cmath>
#include <limits>

#include "core/WaveBuffer.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "sound/RenderBudget.h"

double CellDuration(int32_t tempo) {
    if (tempo <= 0) return std::numeric_limits<double>::quiet_NaN();
    return 60.0 / static_cast<double>(tempo);
}

int32_t CellStartFrame(int64_t cells, double cellDuration) {
    const double frame = RoundHalfEven(static_cast<double>(cells) * cellDuration * WaveSampleRate);
    // Negated so that NaN, which a tempo of 0 gives, is refused too.
    if (!(frame >= 0)) throw RunTimeError(RunTimeError::OVERFLOW_ERROR, "Overflow");
    // Compared as a double before the cast, so a huge frame cannot overflow int32_t.
    if (frame > static_cast<double>(MAX_RENDER_SECONDS) * WaveSampleRate) RefuseTooLong();
    return static_cast<int32_t>(frame);
}

void CheckRenderFrames(int64_t frames) {
    if (frames < 0) throw RunTimeError(RunTimeError::OUT_OF_MEMORY, "Out of memory");
    if (frames > MAX_RENDER_SECONDS * WaveSampleRate) RefuseTooLong();
}
