#include "sound/PitchShift.h"

#include <cmath>

#include "sound/RenderCancel.h"
#include "sound/RenderTiming.h"
#include "sound/SampleOps.h"

namespace {
constexpr double SEMITONE = 1.0594630943592953;
// A sound lowered by octaves takes a while to make: the render looks up this often.
constexpr int32_t SEGMENTS_PER_CHECKPOINT = 4096;

// Output frame p lies in input segment k (from frame k to k + 1) at position u, 0 <= u < 1. The segment
// ends are summed from 1 by adding the single-precision ratio, which stays exact in double precision.
int64_t OutputLength(int32_t inputLength, float ratio) {
    if (inputLength < 2) return 0;
    return static_cast<int64_t>(std::ceil(static_cast<double>(inputLength - 1) * ratio));
}

// A fifth of the difference between the input frames either side of frame k; the first frame takes the
// frame before it as equal to itself.
double Slope(const int16_t* x, int32_t k) {
    const double before = k == 1 ? x[1] : x[k - 1];
    return (x[k + 1] - before) / 5;
}

// The cubic of one channel between input frames k and k + 1. Its inner points lie a slope away from the
// ends; the last segment bends towards its end with half the last difference. Each slope serves two
// segments, so it is worked out once.
class Curves {
public:
    Curves(const int16_t* x, int32_t length) : x(x), length(length), nextSlope(Slope(x, 1)) {}

    void MoveTo(int32_t k) {
        a = x[k];
        b = x[k + 1];
        c1 = a + nextSlope;
        if (k + 1 == length) {
            c2 = b - (b - a) / 2;
        } else {
            nextSlope = Slope(x, k + 1);
            c2 = b - nextSlope;
        }
    }

    double At(double w0, double w1, double w2, double w3) const {
        return w0 * a + w1 * c1 + w2 * c2 + w3 * b;
    }

private:
    const int16_t* x;
    int32_t length;
    double nextSlope;
    double a = 0, c1 = 0, c2 = 0, b = 0;
};

// Every channel is read at the same positions, so the curve weights of an output frame serve them all.
// The last segment ends at 1 + (length - 1) x ratio, past the output's last frame: every frame is written.
std::vector<Samples> ShiftChannels(const std::vector<const Samples*>& inputs, int32_t length, float ratio,
                                   int64_t outputLength, int32_t bits) {
    std::vector<Samples> outputs(inputs.size());
    std::vector<Curves> curves;
    std::vector<int16_t*> samples;
    for (size_t c = 0; c < inputs.size(); ++c) {
        outputs[c] = UnsetSamples(static_cast<size_t>(outputLength) + 1);
        outputs[c][0] = 0;
        curves.emplace_back(inputs[c]->data(), length);
        samples.push_back(outputs[c].data());
    }
    double segmentStart = 1.0;
    int64_t p = 1;
    for (int32_t k = 1; k < length; ++k) {
        if (k % SEGMENTS_PER_CHECKPOINT == 0) RenderCheckpoint();
        const double segmentEnd = segmentStart + ratio;
        for (Curves& curve : curves) curve.MoveTo(k);
        for (; p <= outputLength && static_cast<double>(p) < segmentEnd; ++p) {
            const double u = (static_cast<double>(p) - segmentStart) / ratio;
            const double v = 1 - u;
            const double w0 = v * v * v;
            const double w1 = 3 * v * v * u;
            const double w2 = 3 * v * u * u;
            const double w3 = u * u * u;
            for (size_t c = 0; c < curves.size(); ++c)
                samples[c][p] = ToSample(curves[c].At(w0, w1, w2, w3), bits);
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
    std::vector<const Samples*> inputs{&sound.LeftData};
    if (sound.Channels == 2) inputs.push_back(&sound.RightData);
    std::vector<Samples> outputs = ShiftChannels(inputs, sound.Length, ratio, outputLength, sound.Bits);
    result.LeftData = std::move(outputs[0]);
    result.RightData = sound.Channels == 2 ? std::move(outputs[1]) : Samples{0};
    return result;
}
