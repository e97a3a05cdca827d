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
// The same, heard on a small speaker that passes nothing much below 200 Hz (a 2nd-order high pass).
double SmallSpeakerLoudness(const WaveBuffer& wave);
// How far a sound has died away before its end fade: the RMS over the 15 ms before the last 12 ms
// against the loudest 10 ms, in dB.
double DecayBeforeEndDb(const WaveBuffer& wave);
// The share (0..1) of the energy between two times (seconds from the hit) that lies within 5 % of the
// fundamental.
double FundamentalShare(const WaveBuffer& wave, double fundamental, double from, double to);
// The energy above a frequency in the first seconds against all the energy there, in dB.
double EnergyAboveDb(const WaveBuffer& wave, double frequency, double seconds);
// A peak of a sound's spectrum: its frequency and its level against the note's own peak.
struct SpectralPeak {
    double Frequency;
    double Db;
};
// The peaks of the first second's spectrum no more than withinDb under the note's own peak (the
// strongest within 3 % of the note), that peak among them at 0 dB.
std::vector<SpectralPeak> StrongPeaks(const WaveBuffer& wave, double note, double withinDb);
// The error a coarse depth adds above a frequency against the sound there, in dB: the coarse wave
// against the same sound stored at a finer depth.
double ErrorAboveDb(const WaveBuffer& coarse, const WaveBuffer& fine, double frequency);
// The share (0..1) of a stretch of sound's energy that lies within 3 Hz of the first count harmonics of
// the fundamental: how much of a rounding error follows a tone rather than being hiss.
double HarmonicShare(const std::vector<double>& x, int32_t rate, double fundamental, int32_t count);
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
