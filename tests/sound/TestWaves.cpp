/*
 * Builds small WaveBuffers from plain sample lists by putting an extra 0 in front of each channel,
 * so that the samples sit at elements 1..Length, and Frames takes that element off again for
 * comparison.
 */
#include "TestWaves.h"

#include <cstddef>

namespace {
std::vector<int16_t> WithElementZero(const std::vector<int16_t>& samples) {
    std::vector<int16_t> data{0};
    data.insert(data.end(), samples.begin(), samples.end());
    return data;
}
}  // namespace

WaveBuffer MonoWave(const std::vector<int16_t>& samples, int32_t bits, int32_t rate) {
    WaveBuffer wave;
    wave.Bits = bits;
    wave.Channels = 1;
    wave.SampleRate = rate;
    wave.Length = static_cast<int32_t>(samples.size());
    wave.LeftData = WithElementZero(samples);
    wave.RightData = {0};
    return wave;
}

// Length comes from the left list alone, so both lists must be equally long.
WaveBuffer StereoWave(const std::vector<int16_t>& left, const std::vector<int16_t>& right, int32_t bits,
                      int32_t rate) {
    WaveBuffer wave = MonoWave(left, bits, rate);
    wave.Channels = 2;
    wave.RightData = WithElementZero(right);
    return wave;
}

WaveBuffer ConstantWave(int32_t frames, int16_t value, int32_t channels) {
    const std::vector<int16_t> samples(static_cast<size_t>(frames), value);
    return channels == 2 ? StereoWave(samples, samples) : MonoWave(samples);
}

// The channel must hold at least length + 1 elements, or the range runs past its end.
std::vector<int16_t> Frames(const std::vector<int16_t>& channel, int32_t length) {
    return {channel.begin() + 1, channel.begin() + 1 + length};
}
