#include "sound/PitchShift.h"

#include <cmath>

#include "sound/RenderTiming.h"
#include "sound/SampleOps.h"

namespace {
constexpr double SEMITONE = 1.0594630943592953;

// Output frame p lies in input segment k (from frame k to k + 1) at position u, 0 <= u < 1. The segment
// ends are summed from 1 by adding the single-precision ratio, which stays exact in double precision.
int64_t OutputLength(int32_t inputLength, float ratio) {
    if (inputLength < 2) return 0;
    return static_cast<int64_t>(std::ceil(static_cast<double>(inputLength - 1) * ratio));
}

// One channel, samples at 1..length. The first slope takes the frame before the first as equal to it;
// the last segment bends towards its end with half the last difference.
std::vector<int16_t> ShiftChannel(const std::vector<int16_t>& x, int32_t length, float ratio,
                                  int64_t outputLength, int32_t bits) {
    std::vector<int16_t> out(static_cast<size_t>(outputLength) + 1, 0);
    double segmentStart = 1.0;
    int64_t p = 1;
    for (int32_t k = 1; k < length; ++k) {
        const double segmentEnd = segmentStart + ratio;
        const double before = k == 1 ? x[1] : x[k - 1];
        const double a = x[k];
        const double b = x[k + 1];
        const double c1 = a + (b - before) / 5;
        const double c2 = k + 1 == length ? b - (b - a) / 2 : b - (x[k + 2] - a) / 5;
        for (; p <= outputLength && static_cast<double>(p) < segmentEnd; ++p) {
            const double u = (static_cast<double>(p) - segmentStart) / ratio;
            const double v = 1 - u;
            const double value = v * v * v * a + 3 * v * v * u * c1 + 3 * v * u * u * c2 + u * u * u * b;
            out[p] = ToSample(value, bits);
        }
        segmentStart = segmentEnd;
    }
    return out;
}
}  // namespace

WaveBuffer ShiftPitch(const WaveBuffer& sound, int32_t semitones) {
    RequireSamples(sound);
    const float ratio = static_cast<float>(std::pow(SEMITONE, -static_cast<double>(semitones)));
    const int64_t outputLength = OutputLength(sound.Length, ratio);
    CheckRenderFrames(outputLength);

    WaveBuffer result;
    result.Bits = sound.Bits;
    result.Channels = sound.Channels;
    result.SampleRate = sound.SampleRate;
    result.Length = static_cast<int32_t>(outputLength);
    if (outputLength == 0) {
        result.LeftData.assign(1, 0);
        result.RightData.assign(1, 0);
        return result;
    }
    result.LeftData = ShiftChannel(sound.LeftData, sound.Length, ratio, outputLength, sound.Bits);
    result.RightData = sound.Channels == 2
                           ? ShiftChannel(sound.RightData, sound.Length, ratio, outputLength, sound.Bits)
                           : std::vector<int16_t>{0};
    return result;
}
