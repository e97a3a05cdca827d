/*
 * Mixes placed sounds into one buffer: the channel count is chosen first, the inputs are brought
 * to fit it, and each event is then noted in a MixAccumulator, which sums and clamps in Finish.
 * The accumulator keeps pointers to the samples, not copies, so the caller's sounds and the
 * converted ones in MixInputs must stay in place until Finish returns.
 */
#include "sound/Mixer.h"

#include <algorithm>
#include <utility>

#include "platform/RunTimeError.h"
#include "sound/MixAccumulator.h"
#include "sound/SampleOps.h"
#include "sound/WaveConvert.h"

namespace {
[[noreturn]] void FailSubscript() {
    throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
}

// Counting from 1 leaves sound 0 out of the choice, and an empty stereo sound does not count
// either. A mono working format wins over forceStereo.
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
    // The vector converted has its full size from the start, so the addresses stored in inputs
    // stay valid; growing it in the loop could leave them dangling. ApplySide comes last, on a
    // sound already in the mix's channels and format.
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
    // In a stereo mix a mono sound at the working depth and rate is used as it is when forceStereo
    // is 0; any other side needs a copy that ApplySide can change.
    static bool NeedsConversion(const WaveBuffer& sound, int32_t channels, int32_t forceStereo) {
        const bool channelsFit = sound.Channels == channels || (sound.Channels == 1 && channels == 2);
        return !channelsFit || sound.Bits != WaveBits || sound.SampleRate != WaveSampleRate ||
               forceStereo != 0;
    }

    std::vector<const WaveBuffer*> inputs;
    std::vector<WaveBuffer> converted;
};

}  // namespace

WaveBuffer MixWaves(const std::vector<const WaveBuffer*>& sounds, const std::vector<MixEvent>& events,
                    int32_t gain, int32_t forceStereo, int32_t limit) {
    const int32_t channels = MixChannels(sounds, forceStereo);
    const MixInputs inputs(sounds, channels, WaveChannels == 2 ? forceStereo : 0);
    MixAccumulator mix(gain);
    mix.Reserve(events.size());
    // Without this the result would be mono when the events place only mono sounds, even though
    // the list holds a stereo one.
    if (channels == 2) mix.MakeStereo();
    for (size_t e = 1; e < events.size(); ++e) {
        const WaveBuffer& sound = inputs.Sound(events[e].WaveIndex);
        // Only the unconverted sound 0 can be stereo in a mono mix; it sounds its left channel there.
        if (channels == 1) {
            mix.AddKeptLeft(events[e].Offset, sound);
        } else {
            mix.AddKept(events[e].Offset, sound);
        }
    }
    return mix.Finish(limit);
}

WaveBuffer MixWaves(const std::vector<WaveBuffer>& sounds, const std::vector<MixEvent>& events, int32_t gain,
                    int32_t forceStereo, int32_t limit) {
    // Element 0 is carried over too, so WaveIndex names the same sound in both overloads.
    std::vector<const WaveBuffer*> pointers;
    pointers.reserve(sounds.size());
    for (const WaveBuffer& sound : sounds) pointers.push_back(&sound);
    return MixWaves(pointers, events, gain, forceStereo, limit);
}
