/*
 * Makes new sounds out of old ones: folds stereo to mono, doubles mono to stereo, mixes one side
 * into the other, scales under a limit, and generates a default tone. Channel arrays count from 1
 * with element 0 as filler, so a channel of Length frames needs Length + 1 elements. Operations
 * that index an existing sound first pass it through RequireSamples, then work out each frame with
 * the mono sum, SideMix or VolumeScale, all of which end in ToSample.
 */
#include "sound/SampleOps.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "services/Dialogs.h"

namespace {
constexpr double FULL_TURN = 6.28318530717958;
constexpr double SINE_SECONDS = 0.2;
constexpr double SINE_AMPLITUDE = 0.7;
constexpr double SINE_START_HZ = 650;
constexpr double SINE_END_HZ = 700;
constexpr double MONO_MIX = 0.75;

// A channel array sized 0..length whose samples 1..length come from sampleAt(i); element 0 holds 0.
template <typename SampleAt>
Samples BuildChannel(int32_t length, SampleAt sampleAt) {
    Samples channel = UnsetSamples(static_cast<size_t>(length) + 1);
    channel[0] = 0;
    // Calls sampleAt once per index in rising order; GenerateSine relies on this, as its lambda
    // carries the phase from one sample to the next.
    for (int32_t i = 1; i <= length; ++i) channel[i] = sampleAt(i);
    return channel;
}

// Cuts a channel array to 0..length with element 0 holding 0, as a channel built anew would be, so that
// its samples can be replaced in place.
Samples& FitChannel(Samples& channel, int32_t length) {
    // After RequireSamples this only shortens a channel, except that an empty sound's bare array
    // grows to its one filler element.
    channel.resize(static_cast<size_t>(length) + 1);
    channel[0] = 0;
    return channel;
}

WaveBuffer StereoToMono(const WaveBuffer& sound) {
    RequireSamples(sound);
    WaveBuffer mono = sound;
    mono.Channels = 1;
    // The sum is taken in 32 bits so two loud samples do not wrap before they are scaled down.
    mono.LeftData = BuildChannel(sound.Length, [&](int32_t i) {
        // For example, 20000 + 20000 gives 40000, scaled to 30000; two samples of 30000 give
        // 45000, which ToSample clamps to 32767 at 16 bits.
        const int32_t sum = int32_t{sound.LeftData[i]} + int32_t{sound.RightData[i]};
        return ToSample(sum * MONO_MIX, sound.Bits);
    });
    mono.RightData.assign(1, 0);
    return mono;
}

// The side mix of one stereo frame: the factors are kept in single precision because the mixed results
// were always computed from them.
class SideMix {
public:
    SideMix(int32_t side, int32_t bits) : bits(bits) {
        // A side of 25 gives rl = 0.25 and ll = 0.75: left 1000 and right 200 become 750 and 450.
        // The receiving channel keeps its own full share, so it can exceed full scale and be
        // clamped.
        if (side > 0) {
            rl = static_cast<float>(side / 100.0);
            ll = 1.0f - rl;
        } else if (side < 0) {
            lr = static_cast<float>(-(side / 100.0));
            rr = 1.0f - lr;
        }
    }

    int16_t Left(double left, double right) const {
        return ToSample(double{ll} * left + double{lr} * right, bits);
    }
    int16_t Right(double left, double right) const {
        return ToSample(double{rl} * left + double{rr} * right, bits);
    }

private:
    // These starting factors pass both channels through unchanged, which is what a side of 0
    // leaves in place.
    float ll = 1, lr = 0, rl = 0, rr = 1;
    int32_t bits;
};

// One sample scaled by volume percent and held within limit percent of full scale (0: full scale).
class VolumeScale {
public:
    VolumeScale(int32_t volume, int32_t limit, int32_t bits)
        : gain(static_cast<float>(volume / 100.0)), bits(bits) {
        float ceiling = static_cast<float>(limit / 100.0);
        if (ceiling == 0) ceiling = 1;
        // At 16 bits a limit of 50 gives 16383.5, rounded to the even 16384, and a low bound of
        // -16384.
        high = RoundHalfEven(ceiling * static_cast<float>(FullScaleHigh(bits)));
        low = RoundHalfEven(ceiling * static_cast<float>(FullScaleLow(bits)));
    }

    // The single-precision product is clamped before it is rounded: as both bounds are whole numbers,
    // that gives what rounding it first would, and ToSample rounds only once.
    int16_t operator()(int16_t sample) const {
        const double product = static_cast<float>(sample) * gain;
        return ToSample(std::max(std::min(product, high), low), bits);
    }

private:
    float gain;
    double high = 0;
    double low = 0;
    int32_t bits;
};

// Copies the format and Length but no samples; the caller must fill both channels to match.
WaveBuffer EmptyLike(const WaveBuffer& sound, int32_t channels) {
    WaveBuffer result;
    result.Bits = sound.Bits;
    result.Channels = channels;
    result.SampleRate = sound.SampleRate;
    result.Length = sound.Length;
    return result;
}
}  // namespace

void RequireSamples(const WaveBuffer& sound) {
    if (sound.Length == 0) return;
    // Widened to 64 bits so that adding the filler element cannot overflow at the largest Length.
    const int64_t needed = int64_t{sound.Length} + 1;
    const bool rightShort = sound.Channels == 2 && static_cast<int64_t>(sound.RightData.size()) < needed;
    // A negative Length gets past the empty check above and is refused here.
    if (sound.Length < 0 || static_cast<int64_t>(sound.LeftData.size()) < needed || rightShort) {
        throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
    }
}

bool IsValidBits(int32_t bits) { return bits == 8 || bits == 16; }
bool IsValidChannels(int32_t channels) { return channels == 1 || channels == 2; }
bool IsValidSampleRate(int32_t rate) { return rate == 11025 || rate == 22050 || rate == 44100; }

WaveBuffer ConvertChannels(WaveBuffer sound, int32_t channelCount) {
    const int32_t target = channelCount == 0 ? WaveChannels : channelCount;
    if (sound.Channels == 1 && target == 2) {
        sound.Channels = 2;
        sound.RightData = sound.LeftData;
        return sound;
    }
    if (sound.Channels == 2 && target == 1) return StereoToMono(sound);
    return sound;
}

WaveBuffer ApplySide(WaveBuffer sound, int32_t side) {
    WaveBuffer result = ConvertChannels(std::move(sound), 2);
    // Must come before FitChannel, whose resize would pad a short channel with silence instead of
    // failing.
    RequireSamples(result);
    const SideMix mix(side, result.Bits);
    Samples& left = FitChannel(result.LeftData, result.Length);
    Samples& right = FitChannel(result.RightData, result.Length);
    for (int32_t i = 1; i <= result.Length; ++i) {
        // Both inputs are read before either is overwritten, since each output needs the old left
        // and right.
        const double l = left[i];
        const double r = right[i];
        left[i] = mix.Left(l, r);
        right[i] = mix.Right(l, r);
    }
    return result;
}

WaveBuffer SidedAndScaled(const WaveBuffer& sound, std::optional<int32_t> side, std::optional<int32_t> volume,
                          int32_t limit) {
    // With neither given the sound is returned as it is, so the limit is not applied either.
    if (!side && !volume) return sound;
    RequireSamples(sound);
    const int32_t n = sound.Length;
    const Samples& left = sound.LeftData;
    // A mono sound feeds its one channel to both inputs, matching the conversion to stereo in
    // ApplySide.
    const Samples& right = sound.Channels == 2 ? sound.RightData : sound.LeftData;
    const VolumeScale scale(volume.value_or(100), limit, sound.Bits);
    if (!side) {
        WaveBuffer result = EmptyLike(sound, sound.Channels);
        result.LeftData = BuildChannel(n, [&](int32_t i) { return scale(left[i]); });
        result.RightData =
            sound.Channels == 2 ? BuildChannel(n, [&](int32_t i) { return scale(right[i]); }) : Samples{0};
        return result;
    }
    const SideMix mix(*side, sound.Bits);
    WaveBuffer result = EmptyLike(sound, 2);
    if (volume) {
        // The mix is rounded and clamped before the volume applies, as in two separate passes.
        // With side 50, left 20000 and right 30000, the right mix of 40000 becomes 32767, and
        // volume 50 then gives 16384, not 20000.
        result.LeftData = BuildChannel(n, [&](int32_t i) { return scale(mix.Left(left[i], right[i])); });
        result.RightData = BuildChannel(n, [&](int32_t i) { return scale(mix.Right(left[i], right[i])); });
    } else {
        result.LeftData = BuildChannel(n, [&](int32_t i) { return mix.Left(left[i], right[i]); });
        result.RightData = BuildChannel(n, [&](int32_t i) { return mix.Right(left[i], right[i]); });
    }
    return result;
}

WaveBuffer GenerateSine() {
    try {
        WaveBuffer sine;
        sine.Bits = WaveBits;
        sine.Channels = WaveChannels;
        sine.SampleRate = WaveSampleRate;
        const int32_t frames = ToInt32(WaveSampleRate * SINE_SECONDS);
        if (frames < 0) throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
        sine.Length = frames;
        const double amplitude = RoundHalfEven(SINE_AMPLITUDE * FullScaleHigh(WaveBits));
        // Phase advance per frame in radians: a full turn divided by the frames in one cycle.
        const double w1 = FULL_TURN / (sine.SampleRate / SINE_START_HZ);
        const double w2 = FULL_TURN / (sine.SampleRate / SINE_END_HZ);
        // A geometric growth of the phase step gives an exponential sweep between the two pitches.
        const double growth = std::pow(w2 / w1, 1.0 / frames);
        double phase = 0;
        double step = w1;
        sine.LeftData = BuildChannel(frames, [&](int32_t i) {
            // The fade is linear and reaches exactly 0 at the last frame. The product is already a
            // double when divided, so the fraction is not lost to integer division.
            const int16_t sample = ToInt16(std::sin(phase) * amplitude * (frames - i) / frames);
            step *= growth;
            phase += step;
            // Taking off a full turn leaves the sine as it was and keeps the phase small.
            if (phase > FULL_TURN) phase -= FULL_TURN;
            return sample;
        });
        sine.RightData = WaveChannels == 2 ? sine.LeftData : Samples{0};
        return sine;
    } catch (const std::exception& error) {
        // A failure is shown to the user here and ends in the empty sound, so the caller gets no
        // exception from it.
        services::MsgBox(DescribeError(error), services::MsgButtons::Ok,
                         services::FixedTitle::GenerateSineError);
        return EmptyWave();
    }
}
