/*
 * Shortens or rescales a recording and returns the changed copy. The samples are checked first,
 * and a stereo sound's right channel gets the same cut or factor as its left, so the two stay
 * aligned.
 */
#include "sound/WaveEdits.h"

#include <algorithm>
#include <vector>

#include "platform/TextRuntime.h"
#include "sound/SampleOps.h"

namespace {

constexpr double CUT_SHARE = 0.05;

void Cut(Samples& data, int32_t cut, int32_t newLength, bool atStart) {
    // Slides the kept samples down to index 1. The copy runs forward to a lower position, so the
    // ranges may overlap.
    if (atStart) std::copy(data.begin() + 1 + cut, data.begin() + 1 + cut + newLength, data.begin() + 1);
    data.resize(static_cast<std::size_t>(newLength) + 1);
}

void Scale(Samples& data, int32_t length, float factor, int32_t bits) {
    for (int32_t i = 1; i <= length; ++i) {
        const float scaled = factor * static_cast<float>(data[static_cast<std::size_t>(i)]);
        // Clamping before the conversion keeps a loud result from wrapping in 16 bits.
        data[static_cast<std::size_t>(i)] = static_cast<int16_t>(
            RoundHalfEven(std::clamp<double>(scaled, FullScaleLow(bits), FullScaleHigh(bits))));
    }
}

}  // namespace

WaveBuffer CutFivePercent(WaveBuffer sound, bool atStart) {
    RequireSamples(sound);
    if (sound.Length <= 0) return sound;
    // 30 frames give 1.5, rounded to 2; 50 give 2.5, also rounded to 2.
    const auto cut = static_cast<int32_t>(RoundHalfEven(sound.Length * CUT_SHARE));
    sound.Length -= cut;
    Cut(sound.LeftData, cut, sound.Length, atStart);
    if (sound.Channels == 2) Cut(sound.RightData, cut, sound.Length, atStart);
    return sound;
}

WaveBuffer ChangeLevel(WaveBuffer sound, float factor) {
    RequireSamples(sound);
    Scale(sound.LeftData, sound.Length, factor, sound.Bits);
    if (sound.Channels == 2) Scale(sound.RightData, sound.Length, factor, sound.Bits);
    return sound;
}
