#pragma once

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "core/WaveBuffer.h"

// Different noise on each channel, so a swapped or shifted channel shows.
inline WaveBuffer Noise(int32_t frames, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> sample(-12000, 12000);
    WaveBuffer sound{16, 2, 44100, Samples(frames + 1), Samples(frames + 1), frames};
    for (int32_t i = 1; i <= frames; ++i) {
        sound.LeftData[i] = static_cast<int16_t>(sample(random));
        sound.RightData[i] = static_cast<int16_t>(sample(random));
    }
    return sound;
}

// Normalised correlation of the played samples (from index 1) with the recording from index start on.
inline double Correlation(const Samples& played, const Samples& recorded, size_t start) {
    double both = 0, playedEnergy = 0, recordedEnergy = 0;
    for (size_t i = 1; i < played.size(); ++i) {
        const double p = played[i];
        const double r = start + i - 1 < recorded.size() ? recorded[start + i - 1] : 0;
        both += p * r;
        playedEnergy += p * p;
        recordedEnergy += r * r;
    }
    return playedEnergy > 0 && recordedEnergy > 0 ? both / std::sqrt(playedEnergy * recordedEnergy) : 0;
}

// Where the played samples begin in the recording (both indexed from 1), by their first few milliseconds.
inline size_t FindStart(const Samples& played, const Samples& recorded) {
    const Samples head(played.begin(), played.begin() + 1 + 512);
    size_t best = 1;
    double bestScore = -1;
    for (size_t start = 1; start + 512 < recorded.size(); ++start) {
        const double score = Correlation(head, recorded, start);
        if (score > bestScore) {
            bestScore = score;
            best = start;
        }
    }
    return best;
}

// Root mean square of the samples, in sample units.
inline double Rms(const int16_t* samples, size_t count) {
    double energy = 0;
    for (size_t i = 0; i < count; ++i) energy += static_cast<double>(samples[i]) * samples[i];
    return count > 0 ? std::sqrt(energy / static_cast<double>(count)) : 0;
}
