#include "sound/WaveConvert.h"

#include <limits>

#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "sound/SampleOps.h"

namespace {
constexpr double BYTE_SCALE = 256;
// Cubic Bernstein weights at t = 0.5, in the single precision the interpolation was tuned with.
constexpr float OUTER_WEIGHT = 0.125f;
constexpr float INNER_WEIGHT = 0.375f;
// The inner control points lie a fifth of the neighbouring slope away from the known samples.
constexpr double SLOPE_DIVISOR = 5;

template <typename Action>
void ForEachChannel(WaveBuffer& sound, Action action) {
    action(sound.LeftData);
    if (sound.Channels == 2) action(sound.RightData);
}

void ConvertBits(WaveBuffer& sound, int32_t targetBits) {
    double factor = 0;
    if (sound.Bits == 8 && targetBits == 16) factor = BYTE_SCALE;
    if (sound.Bits == 16 && targetBits == 8) factor = 1 / BYTE_SCALE;
    if (factor == 0) return;
    ForEachChannel(sound, [&](Samples& channel) {
        for (int32_t i = 1; i <= sound.Length; ++i) channel[i] = ToSample(channel[i] * factor, targetBits);
    });
    sound.Bits = targetBits;
}

// Keeps every second frame; nothing filters the dropped ones.
void Halve(WaveBuffer& sound) {
    sound.Length /= 2;
    sound.SampleRate = ToInt32(sound.SampleRate / 2.0);
    ForEachChannel(sound, [&](Samples& channel) {
        for (int32_t i = 1; i <= sound.Length; ++i) channel[i] = channel[2 * i];
        channel.resize(static_cast<size_t>(sound.Length) + 1);
    });
}

// The old samples move to the even indexes (index 0 gets a copy of the first), and each odd index gets
// the midpoint of a cubic Bezier curve between its two neighbours, shaped by the slopes around them.
Samples DoubleChannel(const Samples& old, int64_t n, int32_t bits) {
    Samples s(static_cast<size_t>(2 * n) + 1, 0);
    s[0] = old[1];
    for (int64_t j = 1; j <= n; ++j) s[2 * j] = old[j];
    const int64_t last = 2 * n - 2;
    for (int64_t i = 0; i <= last; i += 2) {
        const int32_t slopeA = i == 0 ? s[i + 2] - s[i] : s[i + 2] - s[i - 2];
        const int32_t slopeB = i == last ? s[i + 2] - s[i] : s[i + 4] - s[i];
        const double a = s[i];
        const double b = s[i + 2];
        const double p1 = a + slopeA / SLOPE_DIVISOR;
        const double p2 = b - slopeB / SLOPE_DIVISOR;
        s[i + 1] =
            ToSample(OUTER_WEIGHT * a + INNER_WEIGHT * p1 + INNER_WEIGHT * p2 + OUTER_WEIGHT * b, bits);
    }
    return s;
}

void Double(WaveBuffer& sound, int32_t bits) {
    const int64_t n = sound.Length;
    if (2 * n > std::numeric_limits<int32_t>::max()) {
        throw RunTimeError(RunTimeError::OVERFLOW_ERROR, "Overflow");
    }
    ForEachChannel(sound, [&](Samples& channel) { channel = DoubleChannel(channel, n, bits); });
    sound.Length = static_cast<int32_t>(2 * n);
    sound.SampleRate *= 2;
}

void ConvertRate(WaveBuffer& sound, int32_t targetRate, int32_t bits) {
    const int64_t rate = sound.SampleRate;
    if (2 * rate == targetRate) {
        Double(sound, bits);
    } else if (4 * rate == targetRate) {
        Double(sound, bits);
        Double(sound, bits);
    } else if (rate / 2.0 == targetRate) {
        Halve(sound);
    } else if (rate / 4.0 == targetRate) {
        Halve(sound);
        Halve(sound);
    }
}
}  // namespace

WaveBuffer ConvertWaveFormat(const WaveBuffer& sound, int32_t targetRate, int32_t targetBits) {
    if (sound.Length == 0) return sound;
    if (targetRate == 0) targetRate = WaveSampleRate;
    if (targetBits == 0) targetBits = WaveBits;
    if (sound.Bits == targetBits && sound.SampleRate == targetRate) return sound;
    RequireSamples(sound);
    WaveBuffer result = sound;
    ConvertBits(result, targetBits);
    ConvertRate(result, targetRate, targetBits);
    return result;
}
