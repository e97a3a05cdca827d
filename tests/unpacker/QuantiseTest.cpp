// Storing a made sound in 8 bits: the rounding is dithered into a steady hiss rather than a buzz that
// follows the sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "SoundFigures.h"
#include "unpacker/Synth.h"

namespace {

constexpr int32_t RATE = 22050;
// A whole number of frames a period, one of them on the crest, so the stored peak is the tone's own.
constexpr int32_t PERIOD = 20;
constexpr double TONE = static_cast<double>(RATE) / PERIOD;
constexpr int32_t HARMONICS = 9;

double Tone(int64_t frame) { return std::sin(2 * std::numbers::pi * static_cast<double>(frame) / PERIOD); }

TEST(EightBitStore, RoundingOfAQuietToneIsHissNotDistortion) {
    // The tone's peak in steps of the 8-bit scale.
    for (double steps : {2.0, 6.0, 20.0}) {
        SCOPED_TRACE(steps);
        const WaveBuffer wave = synth::ToWave(
            {synth::Mono(RATE, 1.0, [](double t) { return Tone(std::lround(t * RATE)); }), 8, steps / 127});
        // Clear of the fades at the ends.
        std::vector<double> error;
        for (int32_t i = RATE / 20; i < RATE * 9 / 10; ++i)
            error.push_back(wave.LeftData[i + 1] - steps * Tone(i));
        const double share = figures::HarmonicShare(error, RATE, TONE, HARMONICS);
        std::printf("tone of %4.1f steps: %5.2f %% of the error at its harmonics\n", steps, 100 * share);
        EXPECT_LE(share, 0.05);
    }
}

TEST(EightBitStore, SilenceAfterTheSoundStaysSilent) {
    const WaveBuffer wave = synth::ToWave(
        {synth::Mono(RATE, 1.0, [](double t) { return t < 0.5 ? Tone(std::lround(t * RATE)) : 0.0; }), 8,
         0.5});
    for (int32_t i = RATE * 6 / 10; i <= wave.Length; ++i) ASSERT_EQ(wave.LeftData[i], 0) << i;
}

}  // namespace
