#include "unpacker/FactoryBeats.h"

#include <cmath>

#include "unpacker/FactoryFunBeats.h"
#include "unpacker/Synth.h"

namespace {
using namespace synth;

// ---- drums ----

WaveBuffer Kick() {
    Oscillator body(HIGH_RATE);
    Noise noise(11);
    OnePole soften(HIGH_RATE, 3000);
    return ToWave(Mono(HIGH_RATE, 0.55,
                       [&](double t) {
                           const double pitch = 48 + 110 * Decay(t, 0.035);
                           const double click = soften.Low(noise.Next()) * Decay(t, 0.004);
                           return body.Sine(pitch) * Decay(t, 0.16) + 0.6 * click;
                       }),
                  16, 0.53);
}

WaveBuffer Snare() {
    Oscillator low(MID_RATE), high(MID_RATE);
    Noise noise(23);
    OnePole rumble(MID_RATE, 900), fizz(MID_RATE, 7000);
    return ToWave(Mono(MID_RATE, 0.35,
                       [&](double t) {
                           const double tone =
                               0.6 * low.Sine(185) * Decay(t, 0.05) + 0.35 * high.Sine(330) * Decay(t, 0.03);
                           const double rattle = fizz.Low(rumble.High(noise.Next())) * Decay(t, 0.075);
                           return tone + 1.3 * rattle;
                       }),
                  16, 0.58);
}

// Six square waves at unrelated pitches make the metallic shimmer of hats and cymbals.
class Metal {
public:
    explicit Metal(int32_t rate) : oscillators(6, Oscillator(rate)) {}
    double Next(double spread) {
        static constexpr double PITCHES[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
        double sum = 0;
        for (size_t i = 0; i < oscillators.size(); ++i) sum += oscillators[i].Square(PITCHES[i] * spread);
        return sum / 6;
    }

private:
    std::vector<Oscillator> oscillators;
};

double HatSample(Metal& metal, Noise& noise, OnePole& first, OnePole& second) {
    return second.High(first.High(0.6 * metal.Next(1.7) + 0.5 * noise.Next()));
}

WaveBuffer ClosedHat() {
    Metal metal(HIGH_RATE);
    Noise noise(31);
    OnePole first(HIGH_RATE, 6000), second(HIGH_RATE, 6000);
    return ToWave(Mono(HIGH_RATE, 0.12,
                       [&](double t) { return HatSample(metal, noise, first, second) * Decay(t, 0.025); }),
                  16, 0.78);
}

WaveBuffer OpenHat() {
    Metal metal(HIGH_RATE);
    Noise noise(37), air(41);
    OnePole first(HIGH_RATE, 6000), second(HIGH_RATE, 6000);
    return ToWave(Stereo(HIGH_RATE, 0.7,
                         [&](double t, double& right) {
                             const double shine = HatSample(metal, noise, first, second) * Decay(t, 0.18);
                             const double spread = 0.15 * air.Next() * Decay(t, 0.12);
                             right = shine - spread;
                             return shine + spread;
                         }),
                  16, 0.36);
}

// Three quick slaps, then the room; noisy and loud enough that 8 bits hide nothing.
WaveBuffer Clap() {
    Noise noise(43), room(47);
    BandPass band(MID_RATE, 1200, 0.9), roomBand(MID_RATE, 1100, 0.8);
    return ToWave(Stereo(MID_RATE, 0.35,
                         [&](double t, double& right) {
                             double slaps = 0;
                             for (double start : {0.0, 0.011, 0.022}) {
                                 if (t >= start) slaps = std::max(slaps, Decay(t - start, 0.004));
                             }
                             const double tail = t >= 0.031 ? 0.7 * Decay(t - 0.031, 0.05) : 0;
                             const double hit = band.Next(noise.Next()) * slaps;
                             const double echo = roomBand.Next(room.Next()) * tail;
                             right = hit + 0.8 * echo;
                             return hit + echo;
                         }),
                  8, 0.81);
}

WaveBuffer Tom(double low, double sweep, double seconds, uint32_t seed, bool stereo, double peak) {
    const int32_t rate = MID_RATE;
    Oscillator body(rate);
    Noise noise(seed);
    OnePole soften(rate, 2500);
    auto sample = [&](double t) {
        const double hit = soften.Low(noise.Next()) * Decay(t, 0.006);
        // Whatever its length, the drum has died away by its end.
        return body.Sine(low + sweep * Decay(t, 0.08)) * Decay(t, seconds / 3.6) + 0.3 * hit;
    };
    if (!stereo) return ToWave(Mono(rate, seconds, sample), 16, peak);
    // Placed a little to the right, as the high tom sits on a kit.
    return ToWave(Stereo(rate, seconds,
                         [&](double t, double& right) {
                             const double s = sample(t);
                             right = s;
                             return 0.75 * s;
                         }),
                  16, peak);
}

WaveBuffer Cymbal() {
    Metal metal(HIGH_RATE), shimmer(HIGH_RATE);
    Noise left(53), right(59);
    OnePole highLeft(HIGH_RATE, 4000), highRight(HIGH_RATE, 4000), edge(HIGH_RATE, 3000);
    return ToWave(Stereo(HIGH_RATE, 2.2,
                         [&](double t, double& r) {
                             const double ring = edge.High(0.5 * metal.Next(2.3) + 0.4 * shimmer.Next(3.1));
                             const double envelope = Decay(t, 0.55);
                             r = (ring + highRight.High(right.Next())) * envelope;
                             return (ring + highLeft.High(left.Next())) * envelope;
                         }),
                  16, 0.25);
}

WaveBuffer Shaker() {
    Noise noise(61);
    // Its grains rattle at 5 to 12 kHz, so it needs the high rate.
    BandPass band(HIGH_RATE, 7500, 1.2);
    return ToWave(Mono(HIGH_RATE, 0.18,
                       [&](double t) {
                           const double swell = std::min(1.0, t / 0.025);
                           return band.Next(noise.Next()) * swell * Decay(t, 0.04);
                       }),
                  16, 0.42);
}

WaveBuffer WoodBlock() {
    Oscillator knock(MID_RATE), overtone(MID_RATE);
    return ToWave(Mono(MID_RATE, 0.2,
                       [&](double t) {
                           return knock.Sine(880) * Decay(t, 0.03) +
                                  0.4 * overtone.Sine(2090) * Decay(t, 0.012);
                       }),
                  16, 0.8);
}

WaveBuffer Cowbell() {
    Oscillator first(LOW_RATE), second(LOW_RATE);
    BandPass band(LOW_RATE, 800, 1.5);
    return ToWave(Stereo(LOW_RATE, 0.5,
                         [&](double t, double& right) {
                             const double square = first.Square(587) + second.Square(845);
                             const double envelope = 0.6 * Decay(t, 0.02) + 0.4 * Decay(t, 0.15);
                             const double s = band.Next(square) * envelope;
                             right = 0.8 * s;
                             return s;
                         }),
                  8, 0.71);
}

// ---- tuned sounds, all at middle C ----

// Partials given as multiples of the pitch, with their loudness and how fast they die away.
struct Partial {
    double Multiple;
    double Amplitude;
    double TimeConstant;
};

class PartialSet {
public:
    PartialSet(int32_t rate, std::vector<Partial> partials)
        : partials(std::move(partials)), oscillators(this->partials.size(), Oscillator(rate)) {
        // Each partial dies away by a fixed factor a frame, far quicker than working out its decay anew.
        for (const Partial& p : this->partials) {
            levels.push_back(p.Amplitude);
            fades.push_back(std::exp(-1 / (p.TimeConstant * rate)));
        }
    }
    double Next() {
        double sum = 0;
        for (size_t i = 0; i < partials.size(); ++i) {
            sum += levels[i] * oscillators[i].Sine(MIDDLE_C * partials[i].Multiple);
            levels[i] *= fades[i];
        }
        return sum;
    }

private:
    std::vector<Partial> partials;
    std::vector<Oscillator> oscillators;
    std::vector<double> levels, fades;
};

// A church bell's partials: the hum an octave down, the prime at the note, a minor third, a fifth, the
// nominal an octave up and a cluster of inharmonic ones above that ring out first. The two sides are
// tuned a hair apart above the prime, so the bell shimmers.
WaveBuffer Bell() {
    auto partials = [](double detune) {
        return std::vector<Partial>{{0.5, 0.35, 1.1},
                                    {1, 1.0, 0.8},
                                    {1.2, 0.4, 0.55},
                                    {1.5, 0.25, 0.45},
                                    {2 * detune, 0.55, 0.4},
                                    {2.52 * detune, 0.25, 0.2},
                                    {2.66 * detune, 0.2, 0.18},
                                    {3.01 * detune, 0.15, 0.14},
                                    {4.16 * detune, 0.12, 0.08},
                                    {5.43 * detune, 0.08, 0.05}};
    };
    PartialSet left(HIGH_RATE, partials(1.0)), right(HIGH_RATE, partials(1.0015));
    return ToWave(Stereo(HIGH_RATE, 2.2,
                         [&](double, double& out) {
                             out = right.Next();
                             return left.Next();
                         }),
                  16, 0.37);
}

// A plucked string: a burst of soft noise circulating in a delay line one period long.
WaveBuffer Pluck() {
    // The loop is half a frame shorter than the line (the write lands behind the read), so 169 frames
    // ring at 44100 / 168.5 Hz, 0.6 cents above middle C.
    constexpr size_t LINE = 169;
    Noise noise(71);
    OnePole soften(HIGH_RATE, 5000);
    std::vector<double> line(LINE);
    for (double& s : line) s = soften.Low(noise.Next());
    size_t at = 0;
    double previous = 0;
    return ToWave(Mono(HIGH_RATE, 1.5,
                       [&](double) {
                           const double current = line[at];
                           line[at] = 0.992 * 0.5 * (current + line[(at + 1) % LINE]);
                           at = (at + 1) % LINE;
                           // A gentle high cut takes the edge off the first moments.
                           previous += 0.5 * (current - previous);
                           return previous;
                       }),
                  16, 0.45);
}

// A wooden bar over its tube: the note rings a while, the bar's fourth and tenth partials knock and die
// at once, and the mallet thuds.
WaveBuffer Marimba() {
    PartialSet bar(MID_RATE, {{1, 1.0, 0.3}, {4, 0.3, 0.035}, {9.9, 0.1, 0.008}});
    Noise noise(73);
    BandPass thud(MID_RATE, 700, 1.2);
    return ToWave(
        Mono(MID_RATE, 1.0,
             [&](double t) { return bar.Next() + 0.8 * thud.Next(noise.Next()) * Decay(t, 0.006); }),
        16, 0.354);
}

// Warm and round at middle C, so a star pitched an octave or two down makes a bass line.
WaveBuffer Bass() {
    Oscillator string(MID_RATE);
    return ToWave(Mono(MID_RATE, 0.7,
                       [&](double t) {
                           // The higher harmonics fade first, as a plucked bass string does.
                           const double sum = string.Harmonics(
                               MIDDLE_C, 10, [&](int32_t k, double) { return Decay(t * k, 0.5) / k; });
                           return sum * AttackRelease(t, 0.005, 0.05, 0.7) * Decay(t, 0.22);
                       }),
                  16, 0.48);
}

WaveBuffer Organ() {
    static constexpr double DRAWBARS[][2] = {{1, 1.0}, {2, 0.6}, {3, 0.4}, {4, 0.3}, {6, 0.15}, {8, 0.1}};
    std::vector<Oscillator> oscillators(std::size(DRAWBARS), Oscillator(HIGH_RATE));
    return ToWave(Stereo(HIGH_RATE, 1.4,
                         [&](double t, double& right) {
                             double sum = 0;
                             for (size_t i = 0; i < oscillators.size(); ++i)
                                 sum += DRAWBARS[i][1] * oscillators[i].Sine(MIDDLE_C * DRAWBARS[i][0]);
                             sum *= AttackRelease(t, 0.015, 0.25, 1.37);
                             // A slow swirl between the speakers.
                             const double swirl = 0.12 * std::sin(2 * PI * 5.5 * t);
                             right = sum * (1 - swirl);
                             return sum * (1 + swirl);
                         }),
                  16, 0.215);
}

// Breath first: a puff of air starts the note, and air keeps hissing around the tone it blows.
WaveBuffer Flute() {
    Oscillator tone(HIGH_RATE);
    Noise breath(79), puff(81);
    BandPass airy(HIGH_RATE, MIDDLE_C * 2, 4), chiff(HIGH_RATE, 2500, 1.5);
    return ToWave(Mono(HIGH_RATE, 1.2,
                       [&](double t) {
                           const double vibrato = t > 0.3 ? 1 + 0.003 * std::sin(2 * PI * 5 * (t - 0.3)) : 1;
                           const double sound = tone.Harmonics(MIDDLE_C * vibrato, 4, [](int32_t k, double) {
                               static constexpr double WEIGHTS[] = {1, 0.3, 0.12, 0.05};
                               return WEIGHTS[k - 1];
                           });
                           const double air = 0.5 * airy.Next(breath.Next());
                           const double start = 0.6 * chiff.Next(puff.Next()) * Decay(t, 0.03);
                           return (sound + air) * AttackRelease(t, 0.07, 0.2, 1.17) + start;
                       }),
                  16, 0.175);
}

// A steel tine plucked by a pin: a bright metallic ping of the tine's high modes over a clear note.
WaveBuffer MusicBox() {
    PartialSet tine(MID_RATE, {{1, 1.0, 0.6}, {2, 0.12, 0.25}, {5.93, 0.45, 0.06}, {16.6, 0.25, 0.015}});
    return ToWave(Stereo(MID_RATE, 1.6,
                         [&](double, double& right) {
                             const double s = tine.Next();
                             right = 0.8 * s;
                             return s;
                         }),
                  16, 0.372);
}

}  // namespace

std::vector<FactoryBeat> MakeFactoryBeats() {
    std::vector<FactoryBeat> beats = {
        {"kick", BeatKind::Drum, Kick(), {}},
        {"snare", BeatKind::Drum, Snare(), {}},
        {"closed hat", BeatKind::Drum, ClosedHat(), {}},
        {"open hat", BeatKind::Drum, OpenHat(), {}},
        {"clap", BeatKind::Drum, Clap(), {}},
        {"low tom", BeatKind::Drum, Tom(90, 50, 0.6, 97, false, 0.376), {}},
        {"high tom", BeatKind::Drum, Tom(150, 70, 0.45, 101, true, 0.41), {}},
        {"cymbal", BeatKind::Drum, Cymbal(), {}},
        {"shaker", BeatKind::Drum, Shaker(), {}},
        {"wood block", BeatKind::Drum, WoodBlock(), {}},
        {"cowbell", BeatKind::Drum, Cowbell(), {}},
        {"bell", BeatKind::Tuned, Bell(), {}},
        {"pluck", BeatKind::Tuned, Pluck(), {}},
        {"marimba", BeatKind::Tuned, Marimba(), {}},
        {"bass", BeatKind::Tuned, Bass(), {}},
        {"organ", BeatKind::Tuned, Organ(), {}},
        {"flute", BeatKind::Tuned, Flute(), {}},
        {"music box", BeatKind::Tuned, MusicBox(), {}},
    };
    for (FactoryBeat& fun : MakeFunBeats()) beats.push_back(std::move(fun));
    return beats;
}
