#include "unpacker/FactoryBeats.h"

#include <cmath>

#include "unpacker/FactoryFunBeats.h"
#include "unpacker/Synth.h"

namespace {
using namespace synth;

// ---- drums ----

// The body thumps at 48 Hz, below what a small speaker plays; the skin's harmonics, strong while it is
// stretched by the hit, and the beater's click carry the kick there.
Sound Kick() {
    Oscillator body(HIGH_RATE);
    Noise noise(11);
    BandPass beater(HIGH_RATE, 2500, 0.7);
    return {Mono(HIGH_RATE, 0.6,
                 [&](double t) {
                     const double pitch = 48 + 110 * Decay(t, 0.035);
                     const double stretch = Decay(t, 0.1);
                     const double skin = body.Harmonics(
                         pitch, 24, [&](int32_t k, double) { return k == 1 ? 1.0 : stretch / k; });
                     const double click = beater.Next(noise.Next()) * Decay(t, 0.005);
                     return skin * Decay(t, 0.12) + 0.8 * click;
                 }),
            16, 0.75};
}

// Its rattle is noise loud across the whole band, so it hides the hiss of 8 bits at the low rate.
Sound Snare() {
    Oscillator low(LOW_RATE), high(LOW_RATE);
    Noise noise(23);
    OnePole rumble(LOW_RATE, 900);
    return {Mono(LOW_RATE, 0.4,
                 [&](double t) {
                     const double tone =
                         0.6 * low.Sine(185) * Decay(t, 0.05) + 0.35 * high.Sine(330) * Decay(t, 0.03);
                     const double rattle = rumble.High(noise.Next()) * Decay(t, 0.075);
                     return tone + 1.3 * rattle;
                 }),
            8, 0.58};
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

Sound ClosedHat() {
    Metal metal(HIGH_RATE);
    Noise noise(31);
    OnePole first(HIGH_RATE, 6000), second(HIGH_RATE, 6000);
    return {Mono(HIGH_RATE, 0.16,
                 [&](double t) { return HatSample(metal, noise, first, second) * Decay(t, 0.025); }),
            8, 0.78};
}

Sound OpenHat() {
    Metal metal(HIGH_RATE);
    Noise noise(37), air(41);
    OnePole first(HIGH_RATE, 6000), second(HIGH_RATE, 6000);
    return {Stereo(HIGH_RATE, 0.9,
                   [&](double t, double& right) {
                       const double shine = HatSample(metal, noise, first, second) * Decay(t, 0.16);
                       const double spread = 0.15 * air.Next() * Decay(t, 0.12);
                       right = shine - spread;
                       return shine + spread;
                   }),
            8, 0.36};
}

// Three quick slaps, then the room; noisy and loud enough that 8 bits hide nothing.
Sound Clap() {
    Noise noise(43), room(47);
    BandPass band(LOW_RATE, 1200, 0.9), roomBand(LOW_RATE, 1100, 0.8);
    return {Stereo(LOW_RATE, 0.35,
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
            8, 0.81};
}

// A skin's modes above its note, as a stretched membrane has them, ring briefly after the stick's knock.
Sound Tom(double low, double sweep, double seconds, uint32_t seed, bool stereo, double peak) {
    static constexpr double MODES[][2] = {{1.59, 0.45}, {2.14, 0.35}, {2.65, 0.25}, {3.16, 0.2},
                                          {3.65, 0.15}, {4.15, 0.12}, {4.65, 0.1},  {5.4, 0.08}};
    const int32_t rate = MID_RATE;
    Oscillator body(rate);
    std::vector<Oscillator> modes(std::size(MODES), Oscillator(rate));
    Noise noise(seed);
    BandPass stick(rate, 1800, 0.8);
    auto sample = [&](double t) {
        const double pitch = low + sweep * Decay(t, 0.08);
        double ring = 0;
        for (size_t m = 0; m < modes.size(); ++m) ring += MODES[m][1] * modes[m].Sine(pitch * MODES[m][0]);
        const double hit = stick.Next(noise.Next()) * Decay(t, 0.006);
        // Whatever its length, the drum has died away by its end.
        const double decay = Decay(t, seconds / 5.2);
        return (body.Sine(pitch) + ring * Decay(t, 0.09)) * decay + 0.5 * hit;
    };
    if (!stereo) return {Mono(rate, seconds, sample), 16, peak};
    // Placed a little to the right, as the high tom sits on a kit.
    return {Stereo(rate, seconds,
                   [&](double t, double& right) {
                       const double s = sample(t);
                       right = s;
                       return 0.75 * s;
                   }),
            16, peak};
}

// Its wash of noise, loud across the band for as long as it rings, covers the hiss of its 8 bits.
Sound Cymbal() {
    Metal metal(MID_RATE), shimmer(MID_RATE);
    Noise left(53), right(59);
    OnePole highLeft(MID_RATE, 4000), highRight(MID_RATE, 4000), edge(MID_RATE, 3000);
    return {Stereo(MID_RATE, 2.2,
                   [&](double t, double& r) {
                       const double ring = edge.High(0.5 * metal.Next(2.3) + 0.4 * shimmer.Next(3.1));
                       const double envelope = Decay(t, 0.4);
                       r = (ring + 1.6 * highRight.High(right.Next())) * envelope;
                       return (ring + 1.6 * highLeft.High(left.Next())) * envelope;
                   }),
            8, 0.36};
}

Sound Shaker() {
    Noise noise(61);
    // Its grains rattle at 4 to 10 kHz, under half the middle rate.
    BandPass band(MID_RATE, 6500, 1.2);
    return {Mono(MID_RATE, 0.25,
                 [&](double t) {
                     const double swell = std::min(1.0, t / 0.025);
                     return band.Next(noise.Next()) * swell * Decay(t, 0.04);
                 }),
            8, 0.42};
}

Sound WoodBlock() {
    Oscillator knock(MID_RATE), overtone(MID_RATE);
    return {Mono(MID_RATE, 0.2,
                 [&](double t) {
                     return knock.Sine(880) * Decay(t, 0.03) + 0.4 * overtone.Sine(2090) * Decay(t, 0.012);
                 }),
            16, 0.8};
}

Sound Cowbell() {
    Oscillator first(LOW_RATE), second(LOW_RATE);
    BandPass band(LOW_RATE, 800, 1.5);
    return {Stereo(LOW_RATE, 0.65,
                   [&](double t, double& right) {
                       const double square = first.Square(587) + second.Square(845);
                       const double envelope = 0.6 * Decay(t, 0.02) + 0.4 * Decay(t, 0.15);
                       const double s = band.Next(square) * envelope;
                       right = 0.8 * s;
                       return s;
                   }),
            16, 0.71};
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

// A bell cast to ring in a major key: the hum an octave down, the note, a major third, a fifth and the
// octave, with the tenth and twelfth above, and a cluster of inharmonic partials struck bright that die
// within a blink. The two sides are tuned a hair apart above the note, so the bell shimmers.
Sound Bell() {
    auto partials = [](double detune) {
        return std::vector<Partial>{{0.5, 0.3, 0.6},
                                    {1, 1.0, 0.5},
                                    {1.26 * detune, 0.3, 0.4},
                                    {1.5 * detune, 0.25, 0.35},
                                    {2 * detune, 0.5, 0.3},
                                    {2.5 * detune, 0.2, 0.2},
                                    {3 * detune, 0.18, 0.15},
                                    {4 * detune, 0.12, 0.1},
                                    {6.7 * detune, 0.06, 0.03},
                                    {8.9 * detune, 0.048, 0.025},
                                    {11.3 * detune, 0.036, 0.018},
                                    {14.1 * detune, 0.024, 0.012}};
    };
    PartialSet left(HIGH_RATE, partials(1.0)), right(HIGH_RATE, partials(1.0015));
    return {Stereo(HIGH_RATE, 2.7,
                   [&](double, double& out) {
                       out = right.Next();
                       return left.Next();
                   }),
            16, 0.37};
}

// A plucked string: a burst of soft noise circulating in a delay line one period long.
Sound Pluck() {
    // The loop is half a frame shorter than the line (the write lands behind the read), so 169 frames
    // ring at 44100 / 168.5 Hz, 0.6 cents above middle C.
    constexpr size_t LINE = 169;
    Noise noise(71);
    OnePole soften(HIGH_RATE, 5000);
    std::vector<double> line(LINE);
    for (double& s : line) s = soften.Low(noise.Next());
    size_t at = 0;
    double previous = 0;
    return {Mono(HIGH_RATE, 1.5,
                 [&](double) {
                     const double current = line[at];
                     line[at] = 0.988 * 0.5 * (current + line[(at + 1) % LINE]);
                     at = (at + 1) % LINE;
                     // A gentle high cut takes the edge off the first moments.
                     previous += 0.5 * (current - previous);
                     return previous;
                 }),
            16, 0.45};
}

// A wooden bar over its tube: the note rings a while, the bar's fourth and tenth partials knock and die
// soon after, the wood itself sounds under them, and the mallet thuds.
Sound Marimba() {
    PartialSet bar(MID_RATE, {{1, 1.0, 0.32}, {4, 0.9, 0.18}, {10, 0.25, 0.05}});
    Noise noise(73), grain(75);
    BandPass thud(MID_RATE, 700, 1.2), wood(MID_RATE, 1100, 2);
    return {Mono(MID_RATE, 1.6,
                 [&](double t) {
                     const double body = 0.15 * wood.Next(grain.Next()) * Decay(t, 0.08);
                     return bar.Next() + body + 0.8 * thud.Next(noise.Next()) * Decay(t, 0.006);
                 }),
            16, 0.354};
}

// Warm and round at middle C, so a star pitched an octave or two down makes a bass line.
Sound Bass() {
    Oscillator string(MID_RATE);
    return {Mono(MID_RATE, 0.7,
                 [&](double t) {
                     // The higher harmonics fade first, as a plucked bass string does.
                     const double sum = string.Harmonics(
                         MIDDLE_C, 10, [&](int32_t k, double) { return Decay(t * k, 0.5) / k; });
                     return sum * AttackRelease(t, 0.005, 0.05, 0.7) * Decay(t, 0.22);
                 }),
            16, 0.48};
}

Sound Organ() {
    static constexpr double DRAWBARS[][2] = {{1, 1.0}, {2, 0.6}, {3, 0.4}, {4, 0.3}, {6, 0.15}, {8, 0.1}};
    std::vector<Oscillator> oscillators(std::size(DRAWBARS), Oscillator(HIGH_RATE));
    return {Stereo(HIGH_RATE, 1.4,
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
            16, 0.215};
}

// Breath first: a puff of air starts the note, and air keeps hissing around the tone it blows.
Sound Flute() {
    Oscillator tone(HIGH_RATE);
    Noise breath(79), puff(81);
    BandPass airy(HIGH_RATE, MIDDLE_C * 2, 4), chiff(HIGH_RATE, 2500, 1.5);
    return {Mono(HIGH_RATE, 1.2,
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
            16, 0.175};
}

// A steel tine plucked by a pin: the clear note under the tine's own bending modes, high and a little
// out of tune with it, that ring on after the ping.
Sound MusicBox() {
    PartialSet tine(MID_RATE, {{1, 1.0, 0.45}, {2, 0.15, 0.3}, {6.27, 0.8, 0.25}, {17.55, 0.3, 0.06}});
    return {Stereo(MID_RATE, 2.2,
                   [&](double, double& right) {
                       const double s = tine.Next();
                       right = 0.8 * s;
                       return s;
                   }),
            16, 0.372};
}

}  // namespace

std::vector<FactorySound> MakeFactorySounds() {
    std::vector<FactorySound> sounds = {
        {"kick", BeatKind::Drum, Kick()},
        {"snare", BeatKind::Drum, Snare()},
        {"closed hat", BeatKind::Drum, ClosedHat()},
        {"open hat", BeatKind::Drum, OpenHat()},
        {"clap", BeatKind::Drum, Clap()},
        {"low tom", BeatKind::Drum, Tom(90, 50, 0.6, 97, false, 0.9)},
        {"high tom", BeatKind::Drum, Tom(150, 70, 0.45, 101, true, 0.8)},
        {"cymbal", BeatKind::Drum, Cymbal()},
        {"shaker", BeatKind::Drum, Shaker()},
        {"wood block", BeatKind::Drum, WoodBlock()},
        {"cowbell", BeatKind::Drum, Cowbell()},
        {"bell", BeatKind::Tuned, Bell()},
        {"pluck", BeatKind::Tuned, Pluck()},
        {"marimba", BeatKind::Tuned, Marimba()},
        {"bass", BeatKind::Tuned, Bass()},
        {"organ", BeatKind::Tuned, Organ()},
        {"flute", BeatKind::Tuned, Flute()},
        {"music box", BeatKind::Tuned, MusicBox()},
    };
    for (FactorySound& fun : MakeFunSounds()) sounds.push_back(std::move(fun));
    return sounds;
}

std::vector<FactoryBeat> StoreFactorySounds(const std::vector<FactorySound>& sounds) {
    std::vector<FactoryBeat> beats;
    for (const FactorySound& sound : sounds)
        beats.push_back({sound.FileName, sound.Kind, ToWave(sound.Sound), {}});
    return beats;
}

std::vector<FactoryBeat> MakeFactoryBeats() { return StoreFactorySounds(MakeFactorySounds()); }
