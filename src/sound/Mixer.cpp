#include "sound/Mixer.h"

#include <algorithm>
#include <utility>

#include "platform/Memory.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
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

// Samples 0..Length of one channel (0 left, 1 right); a mono sound gives its only channel for both.
const int16_t* Samples(const WaveBuffer& sound, int channel) {
    return channel == 1 && sound.Channels == 2 ? sound.RightData.data() : sound.LeftData.data();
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
            if (forceStereo != 0) wave = ApplySide(std::move(wave), forceStereo);
            converted[i] = std::move(wave);
            inputs[i] = &converted[i];
        }
    }

    const WaveBuffer& Sound(int32_t index) const {
        if (index < 0 || static_cast<size_t>(index) >= inputs.size()) FailSubscript();
        return *inputs[static_cast<size_t>(index)];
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

// One placement that sounds: frames Offset + 1 .. Offset + Length get samples 1..Length of each channel.
struct Placement {
    int32_t Offset;
    int32_t Length;
    const int16_t* Channel[2];
};

std::vector<Placement> Placements(const MixInputs& inputs, const std::vector<MixEvent>& events) {
    std::vector<Placement> placements;
    placements.reserve(events.size());
    for (size_t e = 1; e < events.size(); ++e) {
        const WaveBuffer& sound = inputs.Sound(events[e].WaveIndex);
        if (sound.Length <= 0) continue;
        if (events[e].Offset < 0) FailSubscript();
        placements.push_back({events[e].Offset, sound.Length, {Samples(sound, 0), Samples(sound, 1)}});
    }
    return placements;
}

int32_t MixLength(const std::vector<Placement>& placements) {
    int64_t length = 0;
    for (const Placement& p : placements) length = std::max(length, int64_t{p.Offset} + p.Length);
    CheckRenderFrames(length);
    return static_cast<int32_t>(length);
}

// The mix is summed a block of frames at a time so that the accumulators stay in the processor's cache.
// Each block lists the placements reaching into it in event order, so every frame still receives its
// samples in the order of the events.
class BlockMixer {
public:
    BlockMixer(std::vector<Placement> placements, int32_t length, float gain, int32_t low, int32_t high)
        : placements(std::move(placements)),
          length(length),
          gain(gain),
          exact(gain == 1.0f && this->placements.size() <= MAX_EXACT_EVENTS),
          low(low),
          high(high),
          byBlock(static_cast<size_t>(length / BLOCK_FRAMES) + 1) {
        for (size_t i = 0; i < this->placements.size(); ++i) {
            const Placement& p = this->placements[i];
            for (int32_t b = p.Offset / BLOCK_FRAMES; b <= (p.Offset + p.Length - 1) / BLOCK_FRAMES; ++b) {
                byBlock[static_cast<size_t>(b)].push_back(i);
            }
        }
    }

    // Frames 0..length of one channel (0 left, 1 right), clamped to the ceiling. The channel is written
    // once, block by block, into memory that was never touched before: no zero fill ahead of the sums.
    std::vector<int16_t> Mix(int channel) const {
        std::vector<int16_t> out;
        out.reserve(static_cast<size_t>(length) + 1);
        platform::AdviseLargePages(out.data(), out.capacity() * sizeof(int16_t));
        out.push_back(0);
        std::vector<int32_t> sums(BLOCK_FRAMES);
        std::vector<int16_t> clamped(BLOCK_FRAMES);
        for (size_t b = 0; b < byBlock.size(); ++b) {
            // Block b holds the zero-based frame indexes first .. first + count - 1 of frames 1..length.
            const int32_t first = static_cast<int32_t>(b) * BLOCK_FRAMES;
            const int32_t count = std::min(BLOCK_FRAMES, length - first);
            std::fill_n(sums.begin(), count, 0);
            for (const size_t i : byBlock[b]) AddPlacement(sums.data(), first, count, placements[i], channel);
            for (int32_t k = 0; k < count; ++k)
                clamped[k] = static_cast<int16_t>(std::clamp(sums[k], low, high));
            out.insert(out.end(), clamped.begin(), clamped.begin() + count);
        }
        return out;
    }

private:
    static constexpr int32_t BLOCK_FRAMES = 16384;

    void AddPlacement(int32_t* sums, int32_t first, int32_t count, const Placement& p, int channel) const {
        const int32_t from = std::max(first, p.Offset);
        const int32_t to = std::min(first + count, p.Offset + p.Length);
        const int16_t* samples = p.Channel[channel] + (from - p.Offset) + 1;
        int32_t* target = sums + (from - first);
        const int32_t n = to - from;
        if (exact) {
            for (int32_t k = 0; k < n; ++k) target[k] += samples[k];
        } else {
            for (int32_t k = 0; k < n; ++k)
                target[k] = ToInt32(gain * static_cast<double>(samples[k]) + target[k]);
        }
    }

    std::vector<Placement> placements;
    int32_t length;
    float gain;
    bool exact;
    int32_t low;
    int32_t high;
    std::vector<std::vector<size_t>> byBlock;
};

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
    std::vector<Placement> placements = Placements(inputs, events);
    const int32_t length = MixLength(placements);
    const BlockMixer mixer(std::move(placements), length, static_cast<float>(gain / 100.0),
                           Ceiling(limit, -32768), Ceiling(limit, 32767));

    WaveBuffer result;
    result.Bits = WaveBits;
    result.Channels = channels;
    result.SampleRate = WaveSampleRate;
    result.Length = length;
    result.LeftData = mixer.Mix(0);
    result.RightData = channels == 2 ? mixer.Mix(1) : std::vector<int16_t>{0};
    return result;
}

WaveBuffer MixWaves(const std::vector<WaveBuffer>& sounds, const std::vector<MixEvent>& events, int32_t gain,
                    int32_t forceStereo, int32_t limit) {
    std::vector<const WaveBuffer*> pointers;
    pointers.reserve(sounds.size());
    for (const WaveBuffer& sound : sounds) pointers.push_back(&sound);
    return MixWaves(pointers, events, gain, forceStereo, limit);
}
