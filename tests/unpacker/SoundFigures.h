#pragma once

#include <cstdint>
#include <vector>

#include "core/WaveBuffer.h"

// What a sound engineer would read off a sound: levels in dB, pitch in cents, folded energy.
namespace figures {

// The loudest sample of any channel against full scale (0 dB is the largest value the depth holds).
double PeakDb(const WaveBuffer& wave);
// True when some sample of some channel sits at the largest or smallest value the depth holds.
bool ReachesFullScale(const WaveBuffer& wave);
// The loudest 400 ms, K-weighted and summed over the channels, in LUFS. A mono sound counts as played
// on both speakers, as the program plays it.
double MaxMomentaryLoudness(const WaveBuffer& wave);
// The pitch of a tuned sound in cents from the reference frequency: the period at which the sound
// best matches itself after its attack, refined to the peak of its fundamental in the spectrum.
double PitchCents(const WaveBuffer& wave, double reference);
// The loudest sample of the first seconds against the sound's peak, in dB.
double HeadDb(const WaveBuffer& wave, double seconds);
// The loudest sample of the last seconds against the sound's peak, in dB.
double TailDb(const WaveBuffer& wave, double seconds);
// The energy a sound made at some rate holds that the same sound made at four times that rate and
// filtered down to it does not: what folded back from above half the rate, in dB under the sound.
double FoldedDb(const std::vector<double>& atRate, const std::vector<double>& atFourTimesRate);

}  // namespace figures
