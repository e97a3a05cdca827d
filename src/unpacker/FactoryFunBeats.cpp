/*
 * Builds the fun sounds from functions of time: Mono or Stereo takes a rate, a length in seconds
 * and a lambda that returns the sample at time t, with the right channel written through a
 * reference in stereo. Inside a lambda a pitch curve drives an oscillator or an animal voice, and
 * an envelope shapes the loudness. The oscillators and voices are handed a pitch but no time, so
 * they carry their own position in the wave between calls; that is why they are locals captured by
 * reference and made anew for each sound. MakeFunSounds runs the builders and pairs the results
 * with the names that also select their pictures.
 */
#include "unpacker/FactoryFunBeats.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "unpacker/AnimalVoice.h"
#include "unpacker/Synth.h"

namespace {
using namespace synth;

// The clamp lets callers pass a fraction outside 0 to 1: the value then rests at the nearer end
// instead of overshooting.
double Glide(double t, double from, double to) { return from + (to - from) * std::clamp(t, 0.0, 1.0); }

// Up to the middle point and on to the end, each part a straight glide.
double Bend(double t, double middleAt, double endAt, double from, double middle, double to) {
    // Needs 0 < middleAt < endAt, as both spans are divisors. The parts meet at the middle value,
    // and after endAt the last value holds. In Whistle, t = 0.65 is halfway from 0.45 to 0.85, so
    // the pitch is halfway from 950 to 650, which is 800.
    return t < middleAt ? Glide(t / middleAt, from, middle)
                        : Glide((t - middleAt) / (endAt - middleAt), middle, to);
}

// An animal calling twice: each call is made from the time into it and whether it is the second one,
// with silence between the calls and after them.
Signal TwoCalls(int32_t rate, double seconds, double secondAt, double firstLength, double secondLength,
                const std::function<double(double, bool)>& call) {
    return Mono(rate, seconds, [&](double t) {
        const bool second = t >= secondAt;
        // The clock restarts for the second call, so one set of curves serves both. With the dog's
        // numbers, t = 0.5 is 0.12 into the second bark, while t = 0.3 is past the first bark's
        // 0.22 and silent.
        const double c = t - (second ? secondAt : 0);
        return c > (second ? secondLength : firstLength) ? 0.0 : call(c, second);
    });
}

Sound Boing() {
    Oscillator spring(MID_RATE);
    return {Mono(MID_RATE, 1.1,
                 [&](double t) {
                     // Eleven swings a second, up to 45 percent either way and fading, so the
                     // pitch settles as the spring comes to rest.
                     const double wobble = 1 + 0.45 * std::sin(2 * PI * 11 * t) * Decay(t, 0.3);
                     // The base pitch climbs from 140 to 400 in half a second, passing 270 at t =
                     // 0.25; min stops the climb there.
                     const double pitch = (140 + 260 * std::min(1.0, t / 0.5)) * wobble;
                     return spring.Sine(pitch) * Decay(t, 0.21);
                 }),
            16, 0.333};
}

// A slide whistle: up and back down, with the breath that blows it.
Sound Whistle() {
    Oscillator tone(HIGH_RATE);
    Noise breath(83);
    BandPass airy(HIGH_RATE, 1500, 1.5);
    return {Mono(HIGH_RATE, 0.9,
                 [&](double t) {
                     const double pitch = Bend(t, 0.45, 0.85, 450, 950, 650);
                     // The breath is added before the envelope, so it swells and fades together
                     // with the tone.
                     return (tone.Sine(pitch) + 0.15 * airy.Next(breath.Next())) *
                            AttackRelease(t, 0.04, 0.18, 0.86);
                 }),
            16, 0.142};
}

// "mee-ow": the vowel opens and then rounds while the pitch rises and falls.
Sound Cat() {
    AnimalVoice voice(MID_RATE, 87, 1200);
    return {Mono(MID_RATE, 0.8,
                 [&](double t) {
                     const double pitch = Bend(t, 0.25, 0.75, 420, 650, 380);
                     // Rebuilt for each sample because the mouth moves with t. The first resonance
                     // rises and falls back while the second drops all the way, and the third
                     // stays put.
                     const std::vector<Formant> mouth = {{Bend(t, 0.3, 0.75, 400, 850, 500), 120},
                                                         {Bend(t, 0.3, 0.75, 2200, 1400, 900), 150},
                                                         {3000, 250}};
                     return voice.Next(pitch, mouth, 0.08) * AttackRelease(t, 0.06, 0.2, 0.77);
                 }),
            16, 0.267};
}

// Two barks, "wuf", each with a rough breath and a pitch that jumps up and falls away.
Sound Dog() {
    AnimalVoice voice(MID_RATE, 89, 700);
    return {TwoCalls(MID_RATE, 0.75, 0.38, 0.22, 0.22,
                     [&](double b, bool second) {
                         // The second bark is a tenth lower, peaking at 297 instead of 330.
                         const double pitch = (second ? 0.9 : 1) * Bend(b, 0.03, 0.2, 260, 330, 170);
                         const std::vector<Formant> mouth = {{Glide(b / 0.08, 450, 750), 150},
                                                             {Glide(b / 0.08, 900, 1250), 200},
                                                             {2500, 300}};
                         // The 0.22 here is the call length given to TwoCalls; change them
                         // together so the fade still fits the bark.
                         const double envelope = AttackRelease(b, 0.008, 0.08, 0.22) * Decay(b, 0.09);
                         return voice.Next(pitch, mouth, 0.35) * envelope;
                     }),
            16, 0.705};
}

// Two quacks through a narrow, nasal mouth that opens from "w" to "a".
Sound Duck() {
    AnimalVoice voice(LOW_RATE, 91, 900);
    return {TwoCalls(LOW_RATE, 0.6, 0.3, 0.2, 0.2,
                     [&](double q, bool) {
                         // Both quacks are alike, so the flag for the second call is ignored.
                         const double pitch = Bend(q, 0.04, 0.2, 200, 240, 170);
                         const std::vector<Formant> mouth = {{Glide(q / 0.03, 450, 850), 110},
                                                             {Glide(q / 0.03, 1000, 1450), 130},
                                                             {2450, 180}};
                         return voice.Next(pitch, mouth, 0.15) * AttackRelease(q, 0.01, 0.07, 0.2);
                     }),
            16, 0.444};
}

// "mmm" opening into "ooo", low and long.
Sound Cow() {
    AnimalVoice voice(LOW_RATE, 93, 400);
    return {Mono(LOW_RATE, 1.6,
                 [&](double t) {
                     const double pitch = Bend(t, 0.5, 1.6, 105, 130, 95);
                     // The mouth stops opening at 0.6 seconds and holds its shape while the pitch
                     // goes on falling to the end.
                     const std::vector<Formant> mouth = {
                         {Glide(t / 0.6, 250, 450), 90}, {Glide(t / 0.6, 600, 850), 110}, {2300, 200}};
                     return voice.Next(pitch, mouth, 0.1) * AttackRelease(t, 0.15, 0.35, 1.56);
                 }),
            16, 0.297};
}

Sound Bird() {
    constexpr double CHIRP = 0.12, GAP = 0.22;
    Oscillator tweet(HIGH_RATE);
    // Two gaps and a chirp make room for three chirps, starting at 0, 0.22 and 0.44, with 0.04
    // seconds of silence at the end.
    return {Stereo(HIGH_RATE, 2 * GAP + CHIRP + 0.04,
                   [&](double t, double& right) {
                       // Three chirps that hop from one side to the other.
                       const int chirp = static_cast<int>(t / GAP);
                       const double c = t - chirp * GAP;
                       double s = 0;
                       // The half sine is zero at both ends of a chirp, so it starts and stops
                       // without a click.
                       if (c < CHIRP) s = tweet.Sine(Glide(c / CHIRP, 4200, 2400)) * std::sin(PI * c / CHIRP);
                       right = s * (chirp % 2 == 0 ? 1.0 : 0.6);
                       return s * (chirp % 2 == 0 ? 0.6 : 1.0);
                   }),
            16, 0.247};
}

// "rib-bit": two croaks made of quick pulses of a low, throaty voice, a little to the left.
Sound Frog() {
    AnimalVoice voice(LOW_RATE, 95, 500);
    Signal croaks = TwoCalls(LOW_RATE, 0.6, 0.26, 0.16, 0.13, [&](double c, bool second) {
        // Must repeat the two lengths passed to TwoCalls, since the lambda is told only which call
        // it is in.
        const double length = second ? 0.13 : 0.16;
        // Forty pulses a second. Cubing narrows them: a quarter of the way through a cycle the
        // level is already down from 1 to 0.125.
        const double pulses = std::pow(0.5 + 0.5 * std::cos(2 * PI * 40 * c), 3);
        const std::vector<Formant> mouth = {
            {second ? 450.0 : 350.0, 100}, {Glide(c / length, 1300, 1900), 150}, {2600, 250}};
        return voice.Next(second ? 150 : 120, mouth, 0.1) * pulses * AttackRelease(c, 0.008, 0.04, length);
    });
    // Needs Right to be empty at this point, because push_back appends to whatever it holds.
    for (double s : croaks.Left) croaks.Right.push_back(0.85 * s);
    return {croaks, 16, 0.79};
}

Sound Zap() {
    Oscillator ray(HIGH_RATE), edge(HIGH_RATE);
    return {Stereo(HIGH_RATE, 0.6,
                   [&](double t, double& right) {
                       const double pitch = 150 + 1850 * Decay(t, 0.08);
                       // The square wave runs one percent sharp, so the two tones drift against
                       // each other and sound rough.
                       const double s = ray.Sine(pitch) + 0.3 * edge.Square(pitch * 1.01);
                       const double envelope = Decay(t, 0.11);
                       // The right side starts at 60 percent and catches up with the left at 0.2
                       // seconds, moving the sound towards the middle.
                       right = s * envelope * (0.6 + 0.4 * std::min(1.0, t / 0.2));
                       return s * envelope;
                   }),
            16, 0.567};
}

Sound Pop() {
    Oscillator bubble(HIGH_RATE);
    return {Mono(HIGH_RATE, 0.19,
                 [&](double t) { return bubble.Sine(Glide(t / 0.05, 400, 1400)) * Decay(t, 0.03); }),
            16, 0.8};
}

// An alarm clock: quick beeps in groups of four.
Sound Alarm() {
    Oscillator tone(MID_RATE), overtone(MID_RATE);
    return {Stereo(MID_RATE, 1.2,
                   [&](double t, double& right) {
                       const double group = std::fmod(t, 0.6);
                       const double beep = std::fmod(group, 0.1);
                       // Four slots of 0.1 seconds hold a 0.06 second beep each, followed by 0.2
                       // seconds of rest. At t = 0.75, group is 0.15 and beep is 0.05, so the tone
                       // is on.
                       const bool on = group < 0.4 && beep < 0.06;
                       // Ramps of 4 milliseconds at both ends of a beep prevent clicks; 0.002
                       // seconds in, the level is half.
                       const double edge = on ? std::min({1.0, beep / 0.004, (0.06 - beep) / 0.004}) : 0;
                       const double s = (tone.Sine(1000) + 0.25 * overtone.Sine(3000)) * edge;
                       right = s;
                       return s;
                   }),
            16, 0.186};
}

}  // namespace

std::vector<FactorySound> MakeFunSounds() {
    return {
        {"boing", BeatKind::Fun, Boing()},     {"whistle", BeatKind::Fun, Whistle()},
        {"cat", BeatKind::Fun, Cat()},         {"dog", BeatKind::Fun, Dog()},
        {"duck", BeatKind::Fun, Duck()},       {"cow", BeatKind::Fun, Cow()},
        {"bird", BeatKind::Fun, Bird()},       {"frog", BeatKind::Fun, Frog()},
        {"zap", BeatKind::Fun, Zap()},         {"pop", BeatKind::Fun, Pop()},
        {MARKER_BEAT, BeatKind::Fun, Alarm()},
    };
}
