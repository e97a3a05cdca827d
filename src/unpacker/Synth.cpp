#include "unpacker/Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {
// Short enough not to soften a drum's hit, long enough that the first and last samples are silent.
constexpr double FADE_IN_SECONDS = 0.002;
constexpr double FADE_OUT_SECONDS = 0.012;
constexpr uint32_t LEFT_DITHER_SEED = 101, RIGHT_DITHER_SEED = 211;

int32_t FrameCount(int32_t rate, double seconds) { return static_cast<int32_t>(std::lround(rate * seconds)); }

double Peak(const Signal& signal) {
    double peak = 0;
    for (double s : signal.Left) peak = std::max(peak, std::abs(s));
    for (double s : signal.Right) peak = std::max(peak, std::abs(s));
    return peak;
}

double FadeGain(size_t frame, size_t frames, int32_t rate) {
    const double in = (static_cast<double>(frame) + 0.0) / (FADE_IN_SECONDS * rate);
    const double out = (static_cast<double>(frames - 1 - frame)) / (FADE_OUT_SECONDS * rate);
    return std::clamp(std::min(in, out), 0.0, 1.0);
}

// Rounding to the depth's steps leaves an error that follows the sound, a gritty buzz at 8 bits;
// triangular dither of one step each way turns it into a steady hiss the sound covers. Where the sound
// has died down to a few steps the dither fades with it, so the end stays silent.
constexpr double DITHER_FULL_STEPS = 2;
constexpr double DITHER_RELEASE_SECONDS = 0.02;

Samples Quantise(const std::vector<double>& channel, double gain, int32_t bits, int32_t rate, uint32_t seed) {
    const double fullScale = bits == 8 ? 127.0 : 32767.0;
    const double release = std::exp(-1 / (DITHER_RELEASE_SECONDS * rate));
    Noise first(seed), second(seed + 1);
    double level = 0;
    Samples samples(channel.size() + 1, 0);
    for (size_t i = 0; i < channel.size(); ++i) {
        const double value = channel[i] * gain * FadeGain(i, channel.size(), rate) * fullScale;
        level = std::max(std::abs(value), level * release);
        const double dither = std::min(1.0, level / DITHER_FULL_STEPS) * 0.5 * (first.Next() + second.Next());
        samples[i + 1] = static_cast<int16_t>(std::lround(std::clamp(value + dither, -fullScale, fullScale)));
    }
    return samples;
}
}  // namespace

Signal Mono(int32_t rate, double seconds, const std::function<double(double)>& sample) {
    Signal signal{rate, {}, {}};
    const int32_t frames = FrameCount(rate, seconds);
    signal.Left.resize(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) signal.Left[i] = sample(static_cast<double>(i) / rate);
    return signal;
}

Signal Stereo(int32_t rate, double seconds, const std::function<double(double, double&)>& sample) {
    Signal signal{rate, {}, {}};
    const int32_t frames = FrameCount(rate, seconds);
    signal.Left.resize(static_cast<size_t>(frames));
    signal.Right.resize(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i)
        signal.Left[i] = sample(static_cast<double>(i) / rate, signal.Right[i]);
    return signal;
}

WaveBuffer ToWave(const Sound& sound) {
    const Signal& signal = sound.Made;
    const int32_t bits = sound.Bits;
    const double loudest = Peak(signal);
    const double gain = loudest > 0 ? sound.Peak / loudest : 0;
    WaveBuffer wave;
    wave.Bits = bits;
    wave.Channels = signal.Right.empty() ? 1 : 2;
    wave.SampleRate = signal.Rate;
    wave.Length = static_cast<int32_t>(signal.Left.size());
    wave.LeftData = Quantise(signal.Left, gain, bits, signal.Rate, LEFT_DITHER_SEED);
    if (wave.Channels == 2)
        wave.RightData = Quantise(signal.Right, gain, bits, signal.Rate, RIGHT_DITHER_SEED);
    return wave;
}

Oscillator::Oscillator(int32_t rate, int32_t bandRate)
    : rate(rate),
      fadeFrom(0.40 * (bandRate > 0 ? bandRate : rate)),
      fadeTo(0.45 * (bandRate > 0 ? bandRate : rate)) {}

double Oscillator::Advance(double frequency) {
    // The phase follows the area under the frequency by the trapezoid rule, so a glide lands on the same
    // phase at any rate.
    if (previous) phase += (*previous + frequency) / (2.0 * rate);
    phase -= std::floor(phase);
    previous = frequency;
    return phase;
}

double Oscillator::Band(double frequency) const {
    if (frequency <= fadeFrom) return 1;
    if (frequency >= fadeTo) return 0;
    // A smooth step down, so a partial gliding through the fade neither clicks in nor out.
    const double x = (fadeTo - frequency) / (fadeTo - fadeFrom);
    return x * x * (3 - 2 * x);
}

double Oscillator::Sine(double frequency) { return Band(frequency) * std::sin(2 * PI * Advance(frequency)); }

double Oscillator::Square(double frequency) {
    return Series(frequency, 2, INT32_MAX, [](int32_t k, double) { return 4 / (PI * k); });
}

double Noise::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483647.5 - 1.0;
}

OnePole::OnePole(int32_t rate, double cutoff) : coefficient(1.0 - std::exp(-2 * PI * cutoff / rate)) {}

double OnePole::Low(double x) {
    state += coefficient * (x - state);
    return state;
}

BandPass::BandPass(int32_t rate, double centre, double q) {
    const double w = 2 * PI * centre / rate;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
}

double BandPass::Next(double x) {
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

double Decay(double t, double timeConstant) { return std::exp(-t / timeConstant); }

double AttackRelease(double t, double attack, double release, double end) {
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    const double fall = release > 0 ? std::clamp((end - t) / release, 0.0, 1.0) : 1.0;
    return rise * fall;
}

}  // namespace synth
