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

// The cubic of one channel between input frames k and k + 1. The first slope takes the frame before the
// first as equal to it; the last segment bends towards its end with half the last difference.
struct Curve {
    double A, C1, C2, B;
};

Curve CurveOf(const std::vector<int16_t>& x, int32_t length, int32_t k) {
    const double before = k == 1 ? x[1] : x[k - 1];
    const double a = x[k];
    const double b = x[k + 1];
    const double c2 = k + 1 == length ? b - (b - a) / 2 : b - (x[k + 2] - a) / 5;
    return {a, a + (b - before) / 5, c2, b};
}

// Every channel is read at the same positions, so the curve weights of an output frame serve them all.
std::vector<std::vector<int16_t>> ShiftChannels(const std::vector<const std::vector<int16_t>*>& inputs,
                                                int32_t length, float ratio, int64_t outputLength,
                                                int32_t bits) {
    std::vector<std::vector<int16_t>> outputs(inputs.size());
    for (std::vector<int16_t>& output : outputs) output.assign(static_cast<size_t>(outputLength) + 1, 0);
    std::vector<Curve> curves(inputs.size());
    double segmentStart = 1.0;
    int64_t p = 1;
    for (int32_t k = 1; k < length; ++k) {
        const double segmentEnd = segmentStart + ratio;
        for (size_t c = 0; c < inputs.size(); ++c) curves[c] = CurveOf(*inputs[c], length, k);
        for (; p <= outputLength && static_cast<double>(p) < segmentEnd; ++p) {
            const double u = (static_cast<double>(p) - segmentStart) / ratio;
            const double v = 1 - u;
            const double w0 = v * v * v;
            const double w1 = 3 * v * v * u;
            const double w2 = 3 * v * u * u;
            const double w3 = u * u * u;
            for (size_t c = 0; c < inputs.size(); ++c) {
                const Curve& curve = curves[c];
                outputs[c][p] = ToSample(w0 * curve.A + w1 * curve.C1 + w2 * curve.C2 + w3 * curve.B, bits);
            }
        }
        segmentStart = segmentEnd;
    }
    return outputs;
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
    std::vector<const std::vector<int16_t>*> inputs{&sound.LeftData};
    if (sound.Channels == 2) inputs.push_back(&sound.RightData);
    std::vector<std::vector<int16_t>> outputs =
        ShiftChannels(inputs, sound.Length, ratio, outputLength, sound.Bits);
    result.LeftData = std::move(outputs[0]);
    result.RightData = sound.Channels == 2 ? std::move(outputs[1]) : std::vector<int16_t>{0};
    return result;
}
