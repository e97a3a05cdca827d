#include "unpacker/FactoryBeats.h"

#include <cmath>

#include "unpacker/Synth.h"

namespace {
using namespace synth;

constexpr int32_t LOW = 11025;
constexpr int32_t MID = 22050;
constexpr int32_t HIGH = 44100;

// ---- drums ----

WaveBuffer Kick() {
    Oscillator body(HIGH);
    Noise noise(11);
    OnePole soften(HIGH, 3000);
    return ToWave(Mono(HIGH, 0.55,
                       [&](double t) {
                           const double pitch = 48 + 110 * Decay(t, 0.035);
                           const double click = soften.Low(noise.Next()) * Decay(t, 0.004);
                           return body.Sine(pitch) * Decay(t, 0.16) + 0.6 * click;
                       }),
                  16, 0.48);
}

WaveBuffer Snare() {
    Oscillator low(MID), high(MID);
    Noise noise(23);
    OnePole rumble(MID, 900), fizz(MID, 7000);
    return ToWave(Mono(MID, 0.35,
                       [&](double t) {
                           const double tone =
                               0.6 * low.Sine(185) * Decay(t, 0.05) + 0.35 * high.Sine(330) * Decay(t, 0.03);
                           const double rattle = fizz.Low(rumble.High(noise.Next())) * Decay(t, 0.075);
                           return tone + 1.3 * rattle;
                       }),
                  16, 0.36);
}

// Six square waves at unrelated pitches make the metallic shimmer of hats and cymbals.
class Metal {
public:
    explicit Metal(int32_t rate) : oscillators(6, Oscillator(rate)) {}
    double Next(double spread) {
        static constexpr double PITCHES[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
        double sum = 0;
        for (size_t i = 0; i < oscillators.size(); ++i)
            sum += oscillators[i].Advance(PITCHES[i] * spread) < 0.5 ? 1 : -1;
        return sum / 6;
    }

private:
    std::vector<Oscillator> oscillators;
};

double HatSample(Metal& metal, Noise& noise, OnePole& first, OnePole& second) {
    return second.High(first.High(0.6 * metal.Next(1.7) + 0.5 * noise.Next()));
}

WaveBuffer ClosedHat() {
    Metal metal(HIGH);
    Noise noise(31);
    OnePole first(HIGH, 6000), second(HIGH, 6000);
    return ToWave(
        Mono(HIGH, 0.12, [&](double t) { return HatSample(metal, noise, first, second) * Decay(t, 0.025); }),
        16, 0.16);
}

WaveBuffer OpenHat() {
    Metal metal(HIGH);
    Noise noise(37), air(41);
    OnePole first(HIGH, 6000), second(HIGH, 6000);
    return ToWave(Stereo(HIGH, 0.7,
                         [&](double t, double& right) {
                             const double shine = HatSample(metal, noise, first, second) * Decay(t, 0.18);
                             const double spread = 0.15 * air.Next() * Decay(t, 0.12);
                             right = shine - spread;
                             return shine + spread;
                         }),
                  16, 0.3);
}

WaveBuffer Clap() {
    Noise noise(43);
    BandPass band(MID, 1200, 0.9);
    return ToWave(Mono(MID, 0.35,
                       [&](double t) {
                           // Three quick slaps, then the room.
                           double envelope = 0;
                           for (double start : {0.0, 0.011, 0.022}) {
                               if (t >= start) envelope = std::max(envelope, Decay(t - start, 0.004));
                           }
                           if (t >= 0.031) envelope = std::max(envelope, 0.7 * Decay(t - 0.031, 0.06));
                           return band.Next(noise.Next()) * envelope;
                       }),
                  16, 0.26);
}

WaveBuffer Tom(int32_t rate, double low, double sweep, double seconds, uint32_t seed, bool stereo) {
    Oscillator body(rate);
    Noise noise(seed);
    OnePole soften(rate, 2500);
    auto sample = [&](double t) {
        const double hit = soften.Low(noise.Next()) * Decay(t, 0.006);
        return body.Sine(low + sweep * Decay(t, 0.08)) * Decay(t, 0.18) + 0.3 * hit;
    };
    if (!stereo) return ToWave(Mono(rate, seconds, sample), 8, 0.55);
    // Placed a little to the right, as the high tom sits on a kit.
    return ToWave(Stereo(rate, seconds,
                         [&](double t, double& right) {
                             const double s = sample(t);
                             right = s;
                             return 0.75 * s;
                         }),
                  8, 0.55);
}

WaveBuffer Cymbal() {
    Metal metal(HIGH), shimmer(HIGH);
    Noise left(53), right(59);
    OnePole highLeft(HIGH, 4000), highRight(HIGH, 4000), edge(HIGH, 3000);
    return ToWave(Stereo(HIGH, 2.2,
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
    BandPass band(LOW, 4000, 1.2);
    return ToWave(Mono(LOW, 0.18,
                       [&](double t) {
                           const double swell = std::min(1.0, t / 0.025);
                           return band.Next(noise.Next()) * swell * Decay(t, 0.04);
                       }),
                  16, 0.15);
}

WaveBuffer WoodBlock() {
    Oscillator knock(MID), overtone(MID);
    return ToWave(Mono(MID, 0.2,
                       [&](double t) {
                           return knock.Sine(880) * Decay(t, 0.03) +
                                  0.4 * overtone.Sine(2090) * Decay(t, 0.012);
                       }),
                  8, 0.5);
}

WaveBuffer Cowbell() {
    Oscillator first(LOW), second(LOW);
    BandPass band(LOW, 800, 1.5);
    return ToWave(Stereo(LOW, 0.5,
                         [&](double t, double& right) {
                             const double square =
                                 (first.Advance(587) < 0.5 ? 1 : -1) + (second.Advance(845) < 0.5 ? 1 : -1);
                             const double envelope = 0.6 * Decay(t, 0.02) + 0.4 * Decay(t, 0.15);
                             const double s = band.Next(square) * envelope;
                             right = 0.8 * s;
                             return s;
                         }),
                  8, 0.4);
}

// ---- tuned sounds, all at middle C ----

// Partials given as multiples of the pitch, with their loudness and how fast they die away.
struct Partial {
    double Multiple;
    double Amplitude;
    double TimeConstant;
};

double Partials(std::vector<Oscillator>& oscillators, const std::vector<Partial>& partials, double t) {
    double sum = 0;
    for (size_t i = 0; i < partials.size(); ++i) {
        const Partial& p = partials[i];
        sum += p.Amplitude * oscillators[i].Sine(MIDDLE_C * p.Multiple) * Decay(t, p.TimeConstant);
    }
    return sum;
}

WaveBuffer Bell() {
    const std::vector<Partial> left = {
        {1, 1.0, 0.5}, {2, 0.45, 0.3}, {3, 0.2, 0.3}, {2.76, 0.3, 0.12}, {5.4, 0.15, 0.05}};
    const std::vector<Partial> right = {
        {1, 1.0, 0.5}, {2, 0.35, 0.28}, {3, 0.25, 0.35}, {2.76, 0.25, 0.1}, {5.4, 0.2, 0.06}};
    std::vector<Oscillator> l(left.size(), Oscillator(HIGH)), r(right.size(), Oscillator(HIGH));
    return ToWave(Stereo(HIGH, 1.8,
                         [&](double t, double& out) {
                             out = Partials(r, right, t);
                             return Partials(l, left, t);
                         }),
                  16, 0.3);
}

// A plucked string: a burst of soft noise circulating in a delay line one period long.
WaveBuffer Pluck() {
    // The averaging filter adds half a frame to the loop, so 168 frames ring at middle C.
    constexpr size_t PERIOD = 168;
    Noise noise(71);
    OnePole soften(HIGH, 5000);
    std::vector<double> line(PERIOD);
    for (double& s : line) s = soften.Low(noise.Next());
    size_t at = 0;
    double previous = 0;
    return ToWave(Mono(HIGH, 1.5,
                       [&](double) {
                           const double current = line[at];
                           line[at] = 0.996 * 0.5 * (current + line[(at + 1) % PERIOD]);
                           at = (at + 1) % PERIOD;
                           // A gentle high cut takes the edge off the first moments.
                           previous += 0.5 * (current - previous);
                           return previous;
                       }),
                  16, 0.5);
}

WaveBuffer Marimba() {
    const std::vector<Partial> partials = {{1, 1.0, 0.28}, {4, 0.35, 0.04}, {10, 0.08, 0.012}};
    std::vector<Oscillator> oscillators(partials.size(), Oscillator(MID));
    return ToWave(Mono(MID, 1.0, [&](double t) { return Partials(oscillators, partials, t); }), 16, 0.5);
}

// Warm and round at middle C, so a star pitched an octave or two down makes a bass line.
WaveBuffer Bass() {
    std::vector<Oscillator> oscillators(10, Oscillator(MID));
    return ToWave(Mono(MID, 0.7,
                       [&](double t) {
                           double sum = 0;
                           for (size_t k = 1; k <= oscillators.size(); ++k) {
                               // The higher harmonics fade first, as a plucked bass string does.
                               const double brightness = Decay(t * k, 0.5);
                               sum += oscillators[k - 1].Sine(MIDDLE_C * k) / k * brightness;
                           }
                           return sum * AttackRelease(t, 0.005, 0.05, 0.7) * Decay(t, 0.22);
                       }),
                  16, 0.36);
}

WaveBuffer Organ() {
    static constexpr double DRAWBARS[][2] = {{1, 1.0}, {2, 0.6}, {3, 0.4}, {4, 0.3}, {6, 0.15}, {8, 0.1}};
    std::vector<Oscillator> oscillators(std::size(DRAWBARS), Oscillator(HIGH));
    return ToWave(Stereo(HIGH, 1.4,
                         [&](double t, double& right) {
                             double sum = 0;
                             for (size_t i = 0; i < oscillators.size(); ++i)
                                 sum += DRAWBARS[i][1] * oscillators[i].Sine(MIDDLE_C * DRAWBARS[i][0]);
                             sum *= AttackRelease(t, 0.015, 0.2, 1.4);
                             // A slow swirl between the speakers.
                             const double swirl = 0.12 * std::sin(2 * PI * 5.5 * t);
                             right = sum * (1 - swirl);
                             return sum * (1 + swirl);
                         }),
                  16, 0.4);
}

WaveBuffer Flute() {
    Oscillator tone(HIGH), octave(HIGH);
    Noise breath(79);
    BandPass airy(HIGH, 2000, 0.7);
    return ToWave(Mono(HIGH, 1.2,
                       [&](double t) {
                           const double vibrato = t > 0.35 ? 1 + 0.003 * std::sin(2 * PI * 5 * t) : 1;
                           const double pitch = MIDDLE_C * vibrato;
                           const double sound = tone.Sine(pitch) + 0.18 * octave.Sine(2 * pitch);
                           return (sound + 0.06 * airy.Next(breath.Next())) *
                                  AttackRelease(t, 0.06, 0.15, 1.2);
                       }),
                  16, 0.45);
}

WaveBuffer MusicBox() {
    const std::vector<Partial> partials = {{1, 1.0, 0.4}, {2, 0.3, 0.15}, {5.0, 0.18, 0.05}};
    std::vector<Oscillator> oscillators(partials.size(), Oscillator(MID));
    return ToWave(Stereo(MID, 1.6,
                         [&](double t, double& right) {
                             const double s = Partials(oscillators, partials, t);
                             right = 0.8 * s;
                             return s;
                         }),
                  16, 0.2);
}

// ---- fun sounds ----

WaveBuffer Boing() {
    Oscillator spring(MID);
    return ToWave(Mono(MID, 0.9,
                       [&](double t) {
                           const double wobble = 1 + 0.45 * std::sin(2 * PI * 11 * t) * Decay(t, 0.3);
                           const double pitch = (140 + 260 * std::min(1.0, t / 0.5)) * wobble;
                           return spring.Sine(pitch) * Decay(t, 0.35);
                       }),
                  16, 0.6);
}

WaveBuffer Whistle() {
    Oscillator tone(HIGH);
    Noise breath(83);
    OnePole airy(HIGH, 3000);
    return ToWave(Mono(HIGH, 0.9,
                       [&](double t) {
                           const double pitch =
                               t < 0.5 ? 600 + 1200 * (t / 0.5) : 1800 - 600 * ((t - 0.5) / 0.4);
                           return (tone.Sine(pitch) + 0.04 * airy.Low(breath.Next())) *
                                  AttackRelease(t, 0.03, 0.1, 0.9);
                       }),
                  16, 0.5);
}

// A voice: harmonics of a gliding pitch, made louder near the vowel's two resonances.
class Voice {
public:
    Voice(int32_t rate, size_t harmonics) : oscillators(harmonics, Oscillator(rate)) {}
    double Next(double pitch, double first, double second, double width) {
        double sum = 0;
        for (size_t k = 1; k <= oscillators.size(); ++k) {
            const double f = pitch * k;
            const double near = std::exp(-std::pow((f - first) / width, 2)) +
                                0.6 * std::exp(-std::pow((f - second) / width, 2));
            sum += oscillators[k - 1].Sine(f) * (0.05 + near) / std::sqrt(static_cast<double>(k));
        }
        return sum;
    }

private:
    std::vector<Oscillator> oscillators;
};

double Glide(double t, double from, double to) { return from + (to - from) * std::clamp(t, 0.0, 1.0); }

WaveBuffer Cat() {
    Voice voice(MID, 20);
    return ToWave(Mono(MID, 0.8,
                       [&](double t) {
                           const double pitch =
                               t < 0.25 ? Glide(t / 0.25, 420, 650) : Glide((t - 0.25) / 0.5, 650, 380);
                           // "mee-ow": the vowel opens and then rounds.
                           const double first =
                               t < 0.3 ? Glide(t / 0.3, 400, 850) : Glide((t - 0.3) / 0.45, 850, 500);
                           const double second =
                               t < 0.3 ? Glide(t / 0.3, 2200, 1400) : Glide((t - 0.3) / 0.45, 1400, 900);
                           return voice.Next(pitch, first, second, 250) * AttackRelease(t, 0.06, 0.15, 0.8);
                       }),
                  16, 0.6);
}

WaveBuffer Dog() {
    Voice voice(MID, 30);
    Noise rough(89);
    return ToWave(Mono(MID, 0.75,
                       [&](double t) {
                           // Two barks.
                           const double start = t < 0.4 ? 0 : 0.4;
                           const double b = t - start;
                           if (b > 0.3) return 0.0;
                           const double pitch = Glide(b / 0.2, 190, 120);
                           const double envelope = std::min(1.0, b / 0.01) * Decay(b, 0.07);
                           return (voice.Next(pitch, 700, 1300, 300) + 0.3 * rough.Next()) * envelope;
                       }),
                  8, 0.6);
}

WaveBuffer Duck() {
    Voice voice(LOW, 16);
    return ToWave(Mono(LOW, 0.6,
                       [&](double t) {
                           const double start = t < 0.3 ? 0 : 0.3;
                           const double q = t - start;
                           if (q > 0.24) return 0.0;
                           const double pitch = Glide(q / 0.24, 320, 260);
                           return voice.Next(pitch, 1100, 2400, 200) * AttackRelease(q, 0.02, 0.06, 0.24);
                       }),
                  8, 0.6);
}

WaveBuffer Cow() {
    Voice voice(LOW, 30);
    return ToWave(Mono(LOW, 1.6,
                       [&](double t) {
                           const double pitch =
                               t < 0.5 ? Glide(t / 0.5, 105, 130) : Glide((t - 0.5) / 1.1, 130, 95);
                           // "mmm" opening into "ooo".
                           const double first = Glide(t / 0.6, 250, 450);
                           const double second = Glide(t / 0.6, 600, 850);
                           return voice.Next(pitch, first, second, 150) * AttackRelease(t, 0.15, 0.3, 1.6);
                       }),
                  16, 0.6);
}

WaveBuffer Bird() {
    Oscillator tweet(HIGH);
    return ToWave(Stereo(HIGH, 0.7,
                         [&](double t, double& right) {
                             // Three chirps that hop from one side to the other.
                             const int chirp = static_cast<int>(t / 0.22);
                             const double c = t - chirp * 0.22;
                             double s = 0;
                             if (c < 0.12)
                                 s = tweet.Sine(Glide(c / 0.12, 4200, 2400)) * std::sin(PI * c / 0.12);
                             const double pan = chirp % 2 == 0 ? 0.6 : 1.0;
                             right = s * (chirp % 2 == 0 ? 1.0 : 0.6);
                             return s * pan;
                         }),
                  16, 0.5);
}

WaveBuffer Frog() {
    Voice voice(LOW, 25);
    return ToWave(Stereo(LOW, 0.6,
                         [&](double t, double& right) {
                             // "rib-bit": two croaks made of quick pulses.
                             const double start = t < 0.28 ? 0 : 0.28;
                             const double c = t - start;
                             if (c > 0.2) {
                                 right = 0;
                                 return 0.0;
                             }
                             const double pulses = 0.5 + 0.5 * std::cos(2 * PI * 35 * c);
                             const double s = voice.Next(start == 0 ? 140 : 170, 500, 1500, 250) * pulses *
                                              AttackRelease(c, 0.01, 0.05, 0.2);
                             right = s;
                             return s;
                         }),
                  16, 0.6);
}

WaveBuffer Zap() {
    Oscillator ray(HIGH), edge(HIGH);
    return ToWave(Stereo(HIGH, 0.45,
                         [&](double t, double& right) {
                             const double pitch = 150 + 1850 * Decay(t, 0.08);
                             const double s =
                                 ray.Sine(pitch) + 0.3 * (edge.Advance(pitch * 1.01) < 0.5 ? 1 : -1);
                             const double envelope = Decay(t, 0.18);
                             right = s * envelope * (0.6 + 0.4 * std::min(1.0, t / 0.2));
                             return s * envelope;
                         }),
                  8, 0.5);
}

WaveBuffer Pop() {
    Oscillator bubble(HIGH);
    return ToWave(
        Mono(HIGH, 0.15, [&](double t) { return bubble.Sine(Glide(t / 0.05, 400, 1400)) * Decay(t, 0.03); }),
        8, 0.6);
}

// An alarm clock: quick beeps in groups of four.
WaveBuffer Alarm() {
    Oscillator tone(MID), overtone(MID);
    return ToWave(
        Stereo(MID, 1.2,
               [&](double t, double& right) {
                   const double group = std::fmod(t, 0.6);
                   const double beep = std::fmod(group, 0.1);
                   const bool on = group < 0.4 && beep < 0.06;
                   const double edge = on ? std::min({1.0, beep / 0.004, (0.06 - beep) / 0.004}) : 0;
                   const double s = (tone.Sine(1000) + 0.25 * overtone.Sine(3000)) * edge;
                   right = s;
                   return s;
               }),
        16, 0.5);
}

}  // namespace

std::vector<FactoryBeat> MakeFactoryBeats() {
    return {
        {"kick", BeatKind::Drum, Kick(), {}},
        {"snare", BeatKind::Drum, Snare(), {}},
        {"closed hat", BeatKind::Drum, ClosedHat(), {}},
        {"open hat", BeatKind::Drum, OpenHat(), {}},
        {"clap", BeatKind::Drum, Clap(), {}},
        {"low tom", BeatKind::Drum, Tom(MID, 90, 50, 0.6, 97, false), {}},
        {"high tom", BeatKind::Drum, Tom(MID, 150, 70, 0.45, 101, true), {}},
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
        {"boing", BeatKind::Fun, Boing(), {}},
        {"whistle", BeatKind::Fun, Whistle(), {}},
        {"cat", BeatKind::Fun, Cat(), {}},
        {"dog", BeatKind::Fun, Dog(), {}},
        {"duck", BeatKind::Fun, Duck(), {}},
        {"cow", BeatKind::Fun, Cow(), {}},
        {"bird", BeatKind::Fun, Bird(), {}},
        {"frog", BeatKind::Fun, Frog(), {}},
        {"zap", BeatKind::Fun, Zap(), {}},
        {"pop", BeatKind::Fun, Pop(), {}},
        {MARKER_BEAT, BeatKind::Fun, Alarm(), {}},
    };
}
