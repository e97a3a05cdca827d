/*
 * Holds the working sound format and makes empty sounds whose channels contain only the unused
 * element 0.
 */
#include "core/WaveBuffer.h"

int32_t WaveSampleRate = 44100;
int32_t WaveBits = 16;
int32_t WaveChannels = 2;

WaveBuffer EmptyWave() {
    WaveBuffer wave;
    wave.Bits = WaveBits;
    wave.Channels = WaveChannels;
    wave.SampleRate = WaveSampleRate;
    wave.Length = 0;
    wave.LeftData.assign(1, 0);
    wave.RightData.assign(1, 0);
    return wave;
}
