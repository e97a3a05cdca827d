/*
 * Turns finished sounds into single figures such as loudness, peak, pitch, spectrum shares and
 * folded energy, which tests hold against limits. The integer samples of a wave, counted from 1,
 * first become fractions of full scale counted from 0, either channel by channel or averaged into
 * one. From there they go through second-order filters, a power spectrum or a plain search for the
 * loudest sample, and mostly come out as a ratio in dB. Ratios have a small floor under them, so
 * that silence does not ask for the logarithm of zero. Nothing is kept between calls except one
 * table of filter taps, built at first use.
 */
#include "SoundFigures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace figures {
namespace {

constexpr double PI = std::numbers::pi;

// Samples are signed, so the scale is that of the lowest value. The highest 8-bit value, 127,
// gives 127/128 = 0.992, or about -0.07 dB, not quite 0 dB.
double FullScale(const WaveBuffer& wave) { return wave.Bits == 8 ? 128.0 : 32768.0; }

// The pointers lead into the wave itself, so it must outlive the list.
std::vector<const Samples*> Channels(const WaveBuffer& wave) {
    if (wave.Channels == 2) return {&wave.LeftData, &wave.RightData};
    return {&wave.LeftData};
}

// One channel as fractions of full scale, without the unused element 0.
std::vector<double> Fractions(const WaveBuffer& wave, const Samples& channel) {
    std::vector<double> out(static_cast<size_t>(wave.Length));
    for (int32_t i = 0; i < wave.Length; ++i) out[i] = channel[i + 1] / FullScale(wave);
    return out;
}

// Averages the samples, not their power: a left channel that is the exact opposite of the right
// cancels to silence here, while MeanPower would still count both.
std::vector<double> MixedDown(const WaveBuffer& wave) {
    std::vector<double> sum(static_cast<size_t>(wave.Length), 0.0);
    for (const auto* channel : Channels(wave)) {
        const std::vector<double> part = Fractions(wave, *channel);
        for (size_t i = 0; i < sum.size(); ++i) sum[i] += part[i] / wave.Channels;
    }
    return sum;
}

// The loudest sample between two frames (first frame 1), both included.
double LoudestIn(const WaveBuffer& wave, int32_t from, int32_t to) {
    int loudest = 0;
    for (const auto* channel : Channels(wave)) {
        // The range is cut to the frames that exist, as TailDb asks for frames before the first
        // when its stretch is longer than the sound. A range with no frames gives 0.
        for (int32_t i = std::max(from, 1); i <= std::min(to, wave.Length); ++i)
            loudest = std::max(loudest, std::abs(int{(*channel)[i]}));
    }
    return loudest / FullScale(wave);
}

double Peak(const WaveBuffer& wave) { return LoudestIn(wave, 1, wave.Length); }

int32_t Frames(const WaveBuffer& wave, double seconds) {
    return static_cast<int32_t>(std::lround(seconds * wave.SampleRate));
}

// The floor of 1e-12 turns a ratio of zero into -240 dB.
double Db(double ratio) { return 20 * std::log10(std::max(ratio, 1e-12)); }

// A second-order section in the usual direct form.
struct Biquad {
    double B0, B1, B2, A1, A2;
    // Filters in place, with silence assumed before the first sample. The coefficients must
    // already be divided by a0, as there is no place for it here.
    void Apply(std::vector<double>& x) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& s : x) {
            const double y = B0 * s + B1 * x1 + B2 * x2 - A1 * y1 - A2 * y2;
            x2 = x1;
            // The input has to be remembered before s is overwritten with the output, or the next
            // frames would be fed filtered values as input.
            x1 = s;
            y2 = y1;
            y1 = y;
            s = y;
        }
    }
};

// The two stages of the K weighting, worked out for the sound's own rate: a shelf of +4 dB above about
// 1.7 kHz for the head, and a high pass at 38 Hz.
void KWeight(std::vector<double>& x, int32_t rate) {
    // Divided by 40 rather than 20 because the shelf formula applies this factor twice at high
    // frequencies: 1.259 squared is 1.585, which is +4 dB. Low frequencies pass unchanged.
    const double shelfGain = std::pow(10.0, 4.0 / 40);
    double w = 2 * PI * 1681.974450955533 / rate;
    double alpha = std::sin(w) / (2 * 0.7071752369554193);
    const double root = 2 * std::sqrt(shelfGain) * alpha;
    const double a = shelfGain, c = std::cos(w);
    double a0 = (a + 1) - (a - 1) * c + root;
    Biquad{a * ((a + 1) + (a - 1) * c + root) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
           a * ((a + 1) + (a - 1) * c - root) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
           ((a + 1) - (a - 1) * c - root) / a0}
        .Apply(x);
    w = 2 * PI * 38.13547087613982 / rate;
    alpha = std::sin(w) / (2 * 0.5003270373253953);
    a0 = 1 + alpha;
    const double cw = std::cos(w);
    // The three input coefficients add up to zero, so a constant offset in the samples dies away
    // and does not count as loudness.
    Biquad{(1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0}.Apply(x);
}

// How strongly the sound holds the frequency, through a Hann window.
double Magnitude(const std::vector<double>& x, size_t from, size_t length, double frequency, int32_t rate) {
    std::complex<double> sum = 0;
    // A single Fourier sum at any frequency, not bound to the bins of a transform. The turning
    // factor is multiplied on from frame to frame, which spares a sine and cosine per sample. The
    // caller must keep from + length within the sound.
    const std::complex<double> step = std::polar(1.0, -2 * PI * frequency / rate);
    std::complex<double> turn = 1;
    for (size_t i = 0; i < length; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2 * PI * static_cast<double>(i) / length);
        sum += window * x[from + i] * turn;
        turn *= step;
    }
    return std::abs(sum);
}

// The lag at which the sound best matches itself, between whole frames.
double BestPeriod(const std::vector<double>& s, int32_t rate) {
    // Starts 0.1 s in, past the attack. With the window and the longest lag this reads about 0.19
    // s of sound, which the caller must supply.
    const int32_t start = rate / 10, window = rate / 12;
    auto match = [&](int32_t lag) {
        double cross = 0, a = 0, b = 0;
        for (int32_t i = start; i < start + window; ++i) {
            cross += s[i] * s[i + lag];
            a += s[i] * s[i];
            b += s[i + lag] * s[i + lag];
        }
        // Dividing by the energy of both stretches keeps a decaying sound from favouring short
        // lags just because they are louder. The tiny addend avoids 0/0 in silence.
        return cross / std::sqrt(a * b + 1e-18);
    };
    int32_t best = rate / 600;
    // Lags from rate / 600 to rate / 150 cover pitches of about 150 to 600 Hz; at 22050 Hz that is
    // 36 to 147 frames.
    for (int32_t lag = rate / 600; lag <= rate / 150; ++lag) {
        // A steady tone matches itself at two periods as well as at one. Strictly greater keeps
        // the shorter lag on a tie, and so the higher octave.
        if (match(lag) > match(best)) best = lag;
    }
    const double before = match(best - 1), at = match(best), after = match(best + 1);
    // The top of a parabola through three neighbouring matches. With 0.8, 1.0 and 0.9 around lag
    // 50 the shift is 0.5 * -0.1 / -0.3 = 0.17, giving 50.17, towards the better neighbour.
    return best + 0.5 * (before - after) / (before - 2 * at + after);
}

// A windowed-sinc low pass for four times the rate that keeps what lies below 0.46 of the rate and
// stops what lies above half of it; its delay is a whole number of frames at the lower rate.
std::vector<double> DownFilter() {
    constexpr int32_t HALF = 280;
    constexpr double CUTOFF = 0.48 / 4;
    std::vector<double> taps(2 * HALF + 1);
    double sum = 0;
    for (int32_t n = -HALF; n <= HALF; ++n) {
        const double x = 2 * PI * (n + HALF) / (2 * HALF);
        const double window = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x);
        // The middle tap is the limit of the sinc, where the formula itself would be 0/0.
        const double sinc = n == 0 ? 2 * CUTOFF : std::sin(2 * PI * CUTOFF * n) / (PI * n);
        taps[n + HALF] = sinc * window;
        sum += taps[n + HALF];
    }
    // Makes the taps add up to 1, so the filter leaves the level of low frequencies alone. Any
    // other gain would show up in FoldedDb as a difference between the two sounds.
    for (double& t : taps) t /= sum;
    return taps;
}

// Butterworth high pass of an even order as second-order sections, worked out for the rate.
void HighPass(std::vector<double>& x, int32_t rate, double frequency, int32_t order) {
    const double w = 2 * PI * frequency / rate, c = std::cos(w);
    for (int32_t k = 0; k < order / 2; ++k) {
        // The sections share one frequency and differ in sharpness, which together makes the
        // response flat. Order 2 gives a single q of 0.707; order 8 gives 0.51, 0.60, 0.90 and
        // 2.56.
        const double q = 1 / (2 * std::cos(PI * (2 * k + 1) / (2.0 * order)));
        const double alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        Biquad{(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0}.Apply(x);
    }
}

// Steep enough that a strong partial an octave below the edge adds nothing to what lies above it.
constexpr int32_t STEEP_ORDER = 8;
constexpr double SMALL_SPEAKER_HZ = 200;

std::vector<double> Squares(const std::vector<double>& x) {
    std::vector<double> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = x[i] * x[i];
    return out;
}

double Sum(const std::vector<double>& x, size_t from, size_t count) {
    double sum = 0;
    // A stretch that runs past the end counts what lies beyond as zero instead of reading it.
    for (size_t i = from; i < from + count && i < x.size(); ++i) sum += x[i];
    return sum;
}

// The power of each frame, averaged over the channels.
std::vector<double> MeanPower(const WaveBuffer& wave) {
    std::vector<double> power(static_cast<size_t>(wave.Length), 0.0);
    for (const auto* channel : Channels(wave)) {
        const std::vector<double> x = Squares(Fractions(wave, *channel));
        for (size_t i = 0; i < power.size(); ++i) power[i] += x[i] / wave.Channels;
    }
    return power;
}

double Loudest400Ms(const WaveBuffer& wave, double highPass) {
    const size_t window = static_cast<size_t>(std::lround(0.4 * wave.SampleRate));
    // One extra window of silence lets the filters ring out. A sound shorter than 400 ms is still
    // divided by the full window, so 100 ms of steady tone reads about 6 dB lower than the same
    // tone held.
    std::vector<double> power(static_cast<size_t>(wave.Length) + window, 0.0);
    for (const auto* channel : Channels(wave)) {
        std::vector<double> x = Fractions(wave, *channel);
        x.resize(power.size(), 0.0);
        if (highPass > 0) HighPass(x, wave.SampleRate, highPass, 2);
        KWeight(x, wave.SampleRate);
        // A mono sound counts as played by both speakers, so it reads the same as a stereo file
        // with that sound in both channels, 3 dB above one channel alone.
        const double speakers = wave.Channels == 1 ? 2 : 1;
        for (size_t i = 0; i < x.size(); ++i) power[i] += speakers * x[i] * x[i];
    }
    double running = 0, loudest = 0;
    for (size_t i = 0; i < power.size(); ++i) {
        running += power[i];
        // Takes out the frame that just left the window, so the running sum covers the latest 400
        // ms without adding them all up again.
        if (i >= window) running -= power[i - window];
        loudest = std::max(loudest, running);
    }
    return -0.691 + 10 * std::log10(std::max(loudest / window, 1e-12));
}

// A Hann window, or one that keeps the start of a sound whole (it begins from silence) and tapers only its
// second half, for a stretch that starts at the hit.
enum class Window { Hann, FromTheHit };

double WindowAt(Window window, size_t i, size_t length) {
    const double x = static_cast<double>(i) / length;
    // The Hann curve is exactly 1 at its middle, so the flat first half joins the falling second
    // half without a step.
    if (window == Window::FromTheHit && x < 0.5) return 1;
    return 0.5 - 0.5 * std::cos(2 * PI * x);
}

// The power spectrum of a stretch of sound through a window, padded to a power of two at least four
// times its length so peaks between bins are found.
class Spectrum {
public:
    Spectrum(const std::vector<double>& x, size_t from, size_t length, int32_t rate,
             Window window = Window::Hann)
        : rate(rate) {
        size_t size = 1;
        while (size < 4 * length) size *= 2;
        std::vector<std::complex<double>> bins(size);
        for (size_t i = 0; i < length; ++i) bins[i] = x[from + i] * WindowAt(window, i, length);
        Transform(bins);
        // For real input the upper half of the bins mirrors the lower, so bins 0 to size / 2 hold
        // everything: 2049 of them for a transform of 4096.
        for (size_t k = 0; k <= size / 2; ++k) power.push_back(std::norm(bins[k]));
    }
    // The energy of the bins from one frequency up to, not including, another.
    double Energy(double from, double to) const {
        double sum = 0;
        for (size_t k = 0; k < power.size(); ++k) {
            // The upper edge is left out so that adjoining ranges share no bin. Callers who want
            // the whole spectrum pass the sample rate, well above the last bin at half of it.
            if (Hz(k) >= from && Hz(k) < to) sum += power[k];
        }
        return sum;
    }
    // Every bin louder than the four on each side, its level in dB.
    std::vector<SpectralPeak> Peaks() const {
        constexpr size_t SIDE = 4;
        std::vector<SpectralPeak> peaks;
        for (size_t k = SIDE; k + SIDE < power.size(); ++k) {
            bool highest = true;
            // Strictly lower neighbours are required, so a flat top of equal bins gives no peak.
            for (size_t j = k - SIDE; j <= k + SIDE; ++j) highest &= j == k || power[j] < power[k];
            if (highest) peaks.push_back({Hz(k), 10 * std::log10(std::max(power[k], 1e-30))});
        }
        return peaks;
    }

private:
    // The transform's size is 2 * (power.size() - 1), since power holds half the bins plus one.
    double Hz(size_t k) const { return static_cast<double>(k) * rate / (2.0 * (power.size() - 1)); }

    // An iterative radix-2 FFT in place.
    static void Transform(std::vector<std::complex<double>>& a) {
        const size_t n = a.size();
        // Puts the values into bit-reversed order, with j counting in reversed bits beside i. For
        // 8 values, 1 swaps with 4 and 3 with 6; the test i < j keeps a pair from being swapped
        // back. The size must be a power of two.
        for (size_t i = 1, j = 0; i < n; ++i) {
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(a[i], a[j]);
        }
        for (size_t len = 2; len <= n; len <<= 1) {
            const std::complex<double> step = std::polar(1.0, -2 * PI / static_cast<double>(len));
            for (size_t i = 0; i < n; i += len) {
                std::complex<double> turn = 1;
                for (size_t j = 0; j < len / 2; ++j) {
                    const std::complex<double> u = a[i + j], v = a[i + j + len / 2] * turn;
                    a[i + j] = u + v;
                    a[i + j + len / 2] = u - v;
                    turn *= step;
                }
            }
        }
    }

    int32_t rate;
    std::vector<double> power;
};

}  // namespace

bool ReachesFullScale(const WaveBuffer& wave) {
    const int top = wave.Bits == 8 ? 127 : 32767;
    for (const auto* channel : Channels(wave)) {
        for (int32_t i = 1; i <= wave.Length; ++i) {
            // Both ends of the scale count: 127 and -128 in 8 bits, while -127 does not.
            if ((*channel)[i] >= top || (*channel)[i] <= -top - 1) return true;
        }
    }
    return false;
}

double MaxMomentaryLoudness(const WaveBuffer& wave) { return Loudest400Ms(wave, 0); }

double SmallSpeakerLoudness(const WaveBuffer& wave) { return Loudest400Ms(wave, SMALL_SPEAKER_HZ); }

double DecayBeforeEndDb(const WaveBuffer& wave) {
    const std::vector<double> power = MeanPower(wave);
    // Compares the 15 ms that end 12 ms before the sound's end with its loudest 10 ms. The sound
    // must last at least these 27 ms, as the start is worked out by unsigned subtraction.
    const int32_t window = Frames(wave, 0.010), end = Frames(wave, 0.012), before = Frames(wave, 0.015);
    double loudest = 0;
    for (size_t from = 0; from + window <= power.size(); ++from)
        loudest = std::max(loudest, Sum(power, from, window) / window);
    const size_t from = power.size() - static_cast<size_t>(end + before);
    return 10 * std::log10(std::max(Sum(power, from, before) / before, 1e-30) / std::max(loudest, 1e-30));
}

double FundamentalShare(const WaveBuffer& wave, double fundamental, double from, double to) {
    const size_t first = static_cast<size_t>(Frames(wave, from));
    const size_t length =
        std::min(static_cast<size_t>(Frames(wave, to)), static_cast<size_t>(wave.Length)) - first;
    const Spectrum spectrum(MixedDown(wave), first, length, wave.SampleRate);
    return spectrum.Energy(0.95 * fundamental, 1.05 * fundamental) / spectrum.Energy(0, wave.SampleRate);
}

double EnergyAboveDb(const WaveBuffer& wave, double frequency, double seconds) {
    const size_t length =
        std::min(static_cast<size_t>(Frames(wave, seconds)), static_cast<size_t>(wave.Length));
    const Spectrum spectrum(MixedDown(wave), 0, length, wave.SampleRate, Window::FromTheHit);
    return 10 * std::log10(std::max(spectrum.Energy(frequency, wave.SampleRate), 1e-30) /
                           std::max(spectrum.Energy(0, wave.SampleRate), 1e-30));
}

std::vector<SpectralPeak> StrongPeaks(const WaveBuffer& wave, double note, double withinDb) {
    const size_t length = std::min(static_cast<size_t>(wave.SampleRate), static_cast<size_t>(wave.Length));
    const Spectrum spectrum(MixedDown(wave), 0, length, wave.SampleRate);
    const std::vector<SpectralPeak> peaks = spectrum.Peaks();
    double noteLevel = 0;
    for (const SpectralPeak& peak : peaks) {
        // Within 3 % is about half a semitone: for a note of 440 Hz, peaks from 426.8 to 453.2 Hz.
        if (std::abs(peak.Frequency / note - 1) <= 0.03) noteLevel = std::max(noteLevel, peak.Db);
    }
    std::vector<SpectralPeak> strong;
    for (const SpectralPeak& peak : peaks) {
        const double db = peak.Db - noteLevel;
        if (db >= -withinDb) strong.push_back({peak.Frequency, db});
    }
    return strong;
}

double HarmonicShare(const std::vector<double>& x, int32_t rate, double fundamental, int32_t count) {
    const Spectrum spectrum(x, 0, x.size(), rate);
    double harmonics = 0;
    // The bands must be wide enough for the window's spread, which is 2 / duration to each side:
    // 0.85 s of sound spreads 2.4 Hz and fits within the 3 Hz. Even hiss leaves a little here;
    // nine bands of 6 Hz out of 11025 Hz hold about 0.5 %.
    for (int32_t k = 1; k <= count; ++k)
        harmonics += spectrum.Energy(k * fundamental - 3, k * fundamental + 3);
    return harmonics / spectrum.Energy(0, rate);
}

double ErrorAboveDb(const WaveBuffer& coarse, const WaveBuffer& fine, double frequency) {
    // Both waves must have the same length and rate, as they are compared frame by frame.
    std::vector<double> error = MixedDown(coarse), sound = MixedDown(fine);
    // The depths' full scales differ by a hair; the gain that best fits one to the other takes that out.
    double cross = 0, fineEnergy = 0;
    for (size_t i = 0; i < sound.size(); ++i) {
        cross += error[i] * sound[i];
        fineEnergy += sound[i] * sound[i];
    }
    // The least-squares gain. If the fine sound is silent there is nothing to fit, and 1 leaves
    // the whole coarse sound as error.
    const double gain = fineEnergy > 0 ? cross / fineEnergy : 1;
    for (size_t i = 0; i < sound.size(); ++i) {
        sound[i] *= gain;
        error[i] -= sound[i];
    }
    HighPass(error, coarse.SampleRate, frequency, STEEP_ORDER);
    HighPass(sound, coarse.SampleRate, frequency, STEEP_ORDER);
    return 10 * std::log10(std::max(Sum(Squares(error), 0, error.size()), 1e-30) /
                           std::max(Sum(Squares(sound), 0, sound.size()), 1e-30));
}

double PitchCents(const WaveBuffer& wave, double reference) {
    const std::vector<double> s = MixedDown(wave);
    const int32_t rate = wave.SampleRate;
    const double rough = rate / BestPeriod(s, rate);
    const size_t from = static_cast<size_t>(rate / 20);
    const size_t length = std::min(static_cast<size_t>(0.4 * rate), s.size() - from);
    const auto strength = [&](double f) { return Magnitude(s, from, length, f, rate); };
    // The period search gives a first guess; a grid of 0.25 Hz around it then finds the strongest
    // frequency, fine enough not to step over a peak that 0.4 s of sound makes several Hz wide.
    double best = rough, strongest = strength(rough);
    // A strong inharmonic partial, as a tine has, can pull the period found by up to a semitone.
    for (double f = 0.94 * rough; f <= 1.06 * rough; f += 0.25) {
        const double here = strength(f);
        if (here > strongest) {
            best = f;
            strongest = here;
        }
    }
    // Golden-section search between the neighbouring grid points.
    double low = best - 0.25, high = best + 0.25;
    // Each pass keeps 0.618 of the range, so 0.5 Hz shrinks below 0.0001 Hz in 18 passes. This
    // relies on a single peak between the two ends.
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    while (high - low > 1e-4) {
        const double a = high - ratio * (high - low), b = low + ratio * (high - low);
        if (strength(a) > strength(b)) {
            high = b;
        } else {
            low = a;
        }
    }
    // In cents, positive when the sound is sharp: 441 Hz against 440 gives +3.9.
    return 1200 * std::log2((low + high) / 2 / reference);
}

double PeakDb(const WaveBuffer& wave) { return Db(Peak(wave)); }

double HeadDb(const WaveBuffer& wave, double seconds) {
    return Db(LoudestIn(wave, 1, Frames(wave, seconds)) / Peak(wave));
}

double TailDb(const WaveBuffer& wave, double seconds) {
    // The + 1 follows from counting frames from 1: the last 100 of 1000 frames are 901 to 1000.
    return Db(LoudestIn(wave, wave.Length - Frames(wave, seconds) + 1, wave.Length) / Peak(wave));
}

double FoldedDb(const std::vector<double>& atRate, const std::vector<double>& atFourTimesRate) {
    static const std::vector<double> taps = DownFilter();
    const int32_t half = static_cast<int32_t>(taps.size() / 2);
    const int32_t high = static_cast<int32_t>(atFourTimesRate.size());
    const size_t frames = std::min(atRate.size(), atFourTimesRate.size() / 4);
    double folded = 0, sound = 0;
    for (size_t m = 0; m < frames; ++m) {
        double filtered = 0;
        // Frame m at the lower rate falls at the same moment as frame 4m at the higher one.
        // Centring the taps there cancels the filter's delay, so the two can be subtracted
        // directly.
        const int32_t centre = 4 * static_cast<int32_t>(m);
        for (int32_t k = -half; k <= half; ++k) {
            const int32_t j = centre + k;
            if (j >= 0 && j < high) filtered += taps[k + half] * atFourTimesRate[j];
        }
        // The filtered sound holds what belongs below half the rate, so what differs from it in
        // the sound made at the lower rate is counted as folded back.
        folded += (atRate[m] - filtered) * (atRate[m] - filtered);
        sound += filtered * filtered;
    }
    return 10 * std::log10(std::max(folded, 1e-30) / std::max(sound, 1e-30));
}

}  // namespace figures
