#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/WaveBuffer.h"

// Small building blocks for making the factory sounds in code. Everything is deterministic: noise comes
// from a seeded generator, so the same sound is made on every run.
namespace synth {

inline constexpr double PI = 3.14159265358979323846;
// Tuned sounds share one pitch, so the semitone steps of a star make melodies in key.
inline constexpr double MIDDLE_C = 261.6255653005986;

// The rates of the files: low-fidelity for sounds that are short, loud, low or narrow, high for those
// whose character lies above 5 kHz.
inline constexpr int32_t LOW_RATE = 11025;
inline constexpr int32_t MID_RATE = 22050;
inline constexpr int32_t HIGH_RATE = 44100;

// A sound being made, in floating point, one or two channels.
struct Signal {
    int32_t Rate = 0;
    std::vector<double> Left;
    std::vector<double> Right;  // empty for a mono sound
};

// Samples of a mono sound of the given length: the function is called once per frame with the time in
// seconds, in order, so it may keep state.
Signal Mono(int32_t rate, double seconds, const std::function<double(double)>& sample);
// Both channels from one call per frame; the function returns the left sample and sets the right one.
Signal Stereo(int32_t rate, double seconds, const std::function<double(double, double&)>& sample);

// A sound as made, with the bit depth it is stored in and its peak there (a fraction of full scale).
struct Sound {
    Signal Made;
    int32_t Bits = 16;
    double Peak = 0;
};

// Scales the sound to its peak, fades its ends so it starts and stops without a click, and stores it in
// its bit depth.
WaveBuffer ToWave(const Sound& sound);

// A phase that advances with a frequency that may change from frame to frame, and the waves made from
// it. Partials fade out from 0.40 to 0.45 of the band rate, the rate of the file the sound is for (the
// rate it is made at unless told otherwise), so nothing folds back from above half that rate.
class Oscillator {
public:
    explicit Oscillator(int32_t rate, int32_t bandRate = 0);
    // A sine, silent above the band.
    double Sine(double frequency);
    // Odd harmonics falling as 1/k: hollow and buzzy.
    double Square(double frequency);
    // The first count harmonics, each weighted by weight(k, its frequency).
    template <typename Weight>
    double Harmonics(double frequency, int32_t count, const Weight& weight);

private:
    // Harmonics 1, 1 + step, 1 + 2 step... up to count, for a step of 1 or 2.
    template <typename Weight>
    double Series(double frequency, int32_t step, int32_t count, const Weight& weight);
    // The phase in turns (0..1) at this frame, given its frequency.
    double Advance(double frequency);
    // How much of a partial at this frequency sounds, 0..1.
    double Band(double frequency) const;

    int32_t rate;
    double fadeFrom, fadeTo;
    double phase = 0;
    std::optional<double> previous;  // the frequency at the frame before
};

template <typename Weight>
double Oscillator::Harmonics(double frequency, int32_t count, const Weight& weight) {
    return Series(frequency, 1, count, weight);
}

template <typename Weight>
double Oscillator::Series(double frequency, int32_t step, int32_t count, const Weight& weight) {
    const double angle = 2 * PI * Advance(frequency);
    // sin((k + step) a) = 2 cos(step a) sin(k a) - sin((k - step) a): one multiply-add per harmonic.
    const double sine = std::sin(angle), cosine = std::cos(angle);
    // Only steps of one and two are asked for: cos(2a) = 2 cos(a)^2 - 1 and sin(-a) = -sin(a).
    const double twoCos = step == 1 ? 2 * cosine : 2 * (2 * cosine * cosine - 1);
    double before = step == 1 ? 0 : -sine, current = sine, sum = 0;
    const double reach = frequency > 0 ? std::min<double>(count, fadeTo / frequency) : 0;
    for (int32_t k = 1; k <= reach; k += step) {
        const double f = k * frequency;
        sum += Band(f) * weight(k, f) * current;
        const double next = twoCos * current - before;
        before = current;
        current = next;
    }
    return sum;
}

// White noise in -1..1 from a fixed seed.
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed == 0 ? 1 : seed) {}
    double Next();

private:
    uint32_t state;
};

// A one-pole low pass; High gives what it takes away.
class OnePole {
public:
    OnePole(int32_t rate, double cutoff);
    double Low(double x);
    double High(double x) { return x - Low(x); }

private:
    double coefficient;
    double state = 0;
};

// A two-pole band pass around the centre frequency.
class BandPass {
public:
    BandPass(int32_t rate, double centre, double q);
    double Next(double x);

private:
    double b0, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Decay to 1/e after the time constant.
double Decay(double t, double timeConstant);
// Rises over attack seconds, holds, and falls over release seconds before the end.
double AttackRelease(double t, double attack, double release, double end);

}  // namespace synth
