#pragma once

#include <cstdint>
#include <vector>

#include "unpacker/Synth.h"

// A resonance of the throat and mouth: partials near its centre sound louder.
struct Formant {
    double Centre;  // Hz
    double Width;   // Hz, between the points 3 dB down
};

// An animal's voice: a buzzing throat whose pitch wavers a little, shaped by the resonances of the
// mouth, with breath blown through the same resonances.
class AnimalVoice {
public:
    // Breath is coloured around the given centre, where the voice's main resonance sits.
    AnimalVoice(int32_t rate, uint32_t seed, double breathCentre);
    // The next frame at the pitch through the formants; breath 0..1 mixes in the noise of the breath.
    double Next(double pitch, const std::vector<Formant>& formants, double breath);

private:
    synth::Oscillator throat;
    synth::Noise waver, air;
    synth::OnePole slow;
    synth::BandPass breathBand;
};
