// The oscillators the factory sounds are made of keep what they make under half the file's rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

#include "SoundFigures.h"
#include "unpacker/Synth.h"

namespace {

struct OscillatorCase {
    const char* Name;
    std::function<double(synth::Oscillator&, double)> Sample;  // called once per frame, with the time
};

constexpr double SECONDS = 0.5;

// Sounds start and stop smoothly; a sound cut off dead would carry a click far past half the rate.
double Fade(double t) {
    constexpr double FADE = 0.02;
    const double edge = std::clamp(std::min(t, SECONDS - t) / FADE, 0.0, 1.0);
    return std::sin(0.5 * std::numbers::pi * edge);
}

std::vector<double> Made(const OscillatorCase& c, int32_t rate, int32_t bandRate) {
    synth::Oscillator oscillator(rate, bandRate);
    std::vector<double> out(static_cast<size_t>(std::lround(SECONDS * rate)));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        out[i] = c.Sample(oscillator, t) * Fade(t);
    }
    return out;
}

TEST(Oscillators, FoldNothingBackFromAboveHalfTheFilesRate) {
    const std::vector<OscillatorCase> cases = {
        {"sine gliding past half the rate",
         [](synth::Oscillator& o, double t) { return o.Sine(200 * std::pow(150.0, t / SECONDS)); }},
        {"square falling like a ray gun",
         [](synth::Oscillator& o, double t) { return o.Square(150 + 1850 * std::exp(-t / 0.08)); }},
        {"forty harmonics gliding up",
         [](synth::Oscillator& o, double t) {
             return o.Harmonics(150 + 1000 * t, 40, [](int32_t k, double) { return 1 / std::sqrt(k); });
         }},
    };
    for (const OscillatorCase& c : cases) {
        for (int32_t rate : {11025, 22050, 44100}) {
            SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(rate));
            const double folded = figures::FoldedDb(Made(c, rate, rate), Made(c, 4 * rate, rate));
            std::printf("%-32s %6d Hz  folded %7.1f dB\n", c.Name, rate, folded);
            EXPECT_LE(folded, -50);
        }
    }
}

}  // namespace
