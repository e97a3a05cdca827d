#include "sound/Mixer.h"

#include <algorithm>
#include <limits>

#include "core/TextRuntime.h"
#include "platform/RunTimeError.h"
#include "sound/RenderTiming.h"
#include "sound/SampleOps.h"
#include "sound/WaveConvert.h"

namespace {
// Below this many events a frame cannot collect enough 16-bit samples to overflow 32 bits.
constexpr size_t MAX_EXACT_EVENTS = 65535;

[[noreturn]] void FailSubscript() {
    throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
}

int32_t MixChannels(const std::vector<const WaveBuffer*>& sounds, int32_t forceStereo) {
    if (WaveChannels != 2) return 1;
    if (forceStereo != 0) return 2;
    for (size_t i = 1; i < sounds.size(); ++i) {
        if (sounds[i]->Length > 0 && sounds[i]->Channels == 2) return 2;
    }
    return 1;
}

// The sounds as the mix reads them: the caller's own where they already fit, converted copies where
// not. A mono sound in a stereo mix is read as its left channel twice, which is what a stereo copy of
// it would hold.
class MixInputs {
public:
    MixInputs(const std::vector<const WaveBuffer*>& sounds, int32_t channels, int32_t forceStereo)
        : inputs(sounds), converted(sounds.size()) {
        for (const WaveBuffer* sound : sounds) RequireSamples(*sound);
        for (size_t i = 1; i < sounds.size(); ++i) {
            const WaveBuffer& sound = *sounds[i];
            if (sound.Length < 1 || !NeedsConversion(sound, channels, forceStereo)) continue;
            WaveBuffer wave = sound.Channels != channels ? ConvertChannels(sound, channels) : sound;
            if (wave.Bits != WaveBits || wave.SampleRate != WaveSampleRate)
                wave = ConvertWaveFormat(wave, 0, 0);
            if (forceStereo != 0) wave = ApplySide(wave, forceStereo);
            converted[i] = std::move(wave);
            inputs[i] = &converted[i];
        }
    }

    const WaveBuffer& Sound(int32_t index) const {
        if (index < 0 || static_cast<size_t>(index) >= inputs.size()) FailSubscript();
        return *inputs[static_cast<size_t>(index)];
    }

    // Samples 0..Length of one channel (0 left, 1 right) of a placed sound.
    static const int16_t* Samples(const WaveBuffer& sound, int channel) {
        return channel == 1 && sound.Channels == 2 ? sound.RightData.data() : sound.LeftData.data();
    }

private:
    static bool NeedsConversion(const WaveBuffer& sound, int32_t channels, int32_t forceStereo) {
        const bool channelsFit = sound.Channels == channels || (sound.Channels == 1 && channels == 2);
        return !channelsFit || sound.Bits != WaveBits || sound.SampleRate != WaveSampleRate ||
               forceStereo != 0;
    }

    std::vector<const WaveBuffer*> inputs;
    std::vector<WaveBuffer> converted;
};

int32_t MixLength(const MixInputs& inputs, const std::vector<MixEvent>& events) {
    int64_t length = 0;
    for (size_t e = 1; e < events.size(); ++e) {
        const WaveBuffer& sound = inputs.Sound(events[e].WaveIndex);
        if (sound.Length <= 0) continue;
        if (events[e].Offset < 0) FailSubscript();
        length = std::max(length, int64_t{events[e].Offset} + sound.Length);
    }
    CheckRenderFrames(length);
    return static_cast<int32_t>(length);
}

// Sums one channel of every placement into the accumulators, frames 0..length.
void Accumulate(std::vector<int32_t>& sums, const MixInputs& inputs, const std::vector<MixEvent>& events,
                int channel, float gain) {
    const bool exact = gain == 1.0f && events.size() <= MAX_EXACT_EVENTS;
    for (size_t e = 1; e < events.size(); ++e) {
        const WaveBuffer& sound = inputs.Sound(events[e].WaveIndex);
        const int32_t length = sound.Length;
        if (length <= 0) continue;
        const int16_t* samples = inputs.Samples(sound, channel);
        int32_t* target = sums.data() + events[e].Offset;
        if (exact) {
            for (int32_t k = 1; k <= length; ++k) target[k] += samples[k];
        } else {
            for (int32_t k = 1; k <= length; ++k) target[k] = ToInt32(gain * static_cast<double>(samples[k]) + target[k]);
        }
    }
}

std::vector<int16_t> Clamp(const std::vector<int32_t>& sums, int32_t low, int32_t high) {
    std::vector<int16_t> out(sums.size());
    out[0] = 0;
    for (size_t i = 1; i < sums.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(sums[i], low, high));
    return out;
}

// The ceiling in 16-bit sample values; a limit above 100 cannot go beyond full scale.
int32_t Ceiling(int32_t limit, int32_t fullScale) {
    const double bound = RoundHalfEven(static_cast<double>(int64_t{limit} * fullScale) / 100);
    return static_cast<int32_t>(std::clamp(bound, -32768.0, 32767.0));
}
}  // namespace

WaveBuffer MixWaves(const std::vector<const WaveBuffer*>& sounds, const std::vector<MixEvent>& events,
                    int32_t gain, int32_t forceStereo, int32_t limit) {
    const int32_t channels = MixChannels(sounds, forceStereo);
    const MixInputs inputs(sounds, channels, WaveChannels == 2 ? forceStereo : 0);
    const int32_t length = MixLength(inputs, events);
    const float g = static_cast<float>(gain / 100.0);
    const int32_t high = Ceiling(limit, 32767);
    const int32_t low = Ceiling(limit, -32768);

    WaveBuffer result;
    result.Bits = WaveBits;
    result.Channels = channels;
    result.SampleRate = WaveSampleRate;
    result.Length = length;
    result.RightData.assign(1, 0);
    // One row of accumulators serves both channels in turn, which halves the mix's largest buffer.
    std::vector<int32_t> sums(static_cast<size_t>(length) + 1, 0);
    Accumulate(sums, inputs, events, 0, g);
    result.LeftData = Clamp(sums, low, high);
    if (channels == 2) {
        std::fill(sums.begin(), sums.end(), 0);
        Accumulate(sums, inputs, events, 1, g);
        result.RightData = Clamp(sums, low, high);
    }
    return result;
}

WaveBuffer MixWaves(const std::vector<WaveBuffer>& sounds, const std::vector<MixEvent>& events, int32_t gain,
                    int32_t forceStereo, int32_t limit) {
    std::vector<const WaveBuffer*> pointers;
    pointers.reserve(sounds.size());
    for (const WaveBuffer& sound : sounds) pointers.push_back(&sound);
    return MixWaves(pointers, events, gain, forceStereo, limit);
}
