#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/WaveBuffer.h"

// Small building blocks for making the factory sounds in code. Everything is deterministic: noise comes
// from a seeded generator, so the same sound is made on every run.
namespace synth {

inline constexpr double PI = 3.14159265358979323846;
// Tuned sounds share one pitch, so the semitone steps of a star make melodies in key.
inline constexpr double MIDDLE_C = 261.6255653005986;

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

// Scales the sound to the peak (a fraction of full scale), fades its ends so it starts and stops without
// a click, and stores it in the bit depth asked for.
WaveBuffer ToWave(const Signal& signal, int32_t bits, double peak);

// A phase that advances with a frequency that may change from frame to frame.
class Oscillator {
public:
    explicit Oscillator(int32_t rate) : rate(rate) {}
    // The sine at the next frame.
    double Sine(double frequency);
    // The phase in turns (0..1) after advancing by one frame.
    double Advance(double frequency);

private:
    int32_t rate;
    double phase = 0;
};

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
