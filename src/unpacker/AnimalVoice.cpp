#include "unpacker/AnimalVoice.h"

#include <cmath>

namespace {
// A real throat never holds its pitch quite still; this much waver makes a voice sound alive.
constexpr double WAVER = 0.02;
constexpr int32_t MOST_HARMONICS = 40;

// How much a two-pole resonance, passing low frequencies unchanged, lifts a partial at this frequency.
double Lift(const Formant& f, double frequency) {
    const double ratio = frequency / f.Centre;
    const double off = 1 - ratio * ratio;
    const double damping = ratio * f.Width / f.Centre;
    return 1 / std::sqrt(off * off + damping * damping);
}
}  // namespace

AnimalVoice::AnimalVoice(int32_t rate, uint32_t seed, double breathCentre)
    : throat(rate), waver(seed), air(seed + 1), slow(rate, 18), breathBand(rate, breathCentre, 2.5) {}

double AnimalVoice::Next(double pitch, const std::vector<Formant>& formants, double breath) {
    const double wavering = pitch * (1 + WAVER * slow.Low(waver.Next()) * 8);
    // A throat's buzz falls by about 3 dB an octave once the lips have let it out.
    const double voiced = throat.Harmonics(wavering, MOST_HARMONICS, [&](int32_t k, double f) {
        // The resonances follow one another along the throat, so their lifts multiply.
        double lift = 1;
        for (const Formant& formant : formants) lift *= Lift(formant, f);
        return lift / std::sqrt(k);
    });
    // The first resonance lifts the voice most; measured against it, the breath keeps its share.
    const double loudest = formants.empty() ? 1 : formants[0].Centre / formants[0].Width;
    return (1 - breath) * voiced / loudest + breath * 3 * breathBand.Next(air.Next());
}
