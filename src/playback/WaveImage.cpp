/*
 * Lays out a sound in memory as a wave file, shifted by one unused element. BuildWaveImage checks
 * the arrays and the size before it allocates, then writes the header, the interleaved samples and
 * the silence. TailFrames works out a silence length that can be passed to it as tailFrames.
 */
#include "playback/WaveImage.h"

#include <algorithm>
#include <climits>

#include "platform/LittleEndian.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "sound/WaveFile.h"

namespace {

void Put16(std::vector<uint8_t>& image, size_t at, uint32_t value) {
    platform::StoreUint16(image.data() + at, static_cast<uint16_t>(value));
}

// 8-bit wave samples are unsigned with silence at 128: -128 becomes 0, 0 becomes 128 and 127
// becomes 255.
uint8_t EightBit(int16_t sample) {
    if (sample < -128 || sample > 127) throw RunTimeError(RunTimeError::OVERFLOW_ERROR, "Overflow");
    return static_cast<uint8_t>(sample + 128);
}

void WriteSample(std::vector<uint8_t>& image, size_t& at, int32_t bits, int16_t sample) {
    if (bits == 8) {
        image[at++] = EightBit(sample);
        return;
    }
    Put16(image, at, static_cast<uint16_t>(sample));
    at += 2;
}

}  // namespace

std::vector<uint8_t> BuildWaveImage(int32_t bits, int32_t channels, int32_t sampleRate, int32_t frames,
                                    const Samples& left, const Samples& right, int32_t tailFrames) {
    const bool stereo = channels == 2;
    // Samples sit at 1..frames, so an array needs frames + 1 elements.
    if (left.size() <= static_cast<size_t>(frames) ||
        (stereo && right.size() <= static_cast<size_t>(frames))) {
        throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
    }
    // Computed in 64 bits so that a long sound reaches the limit check instead of wrapping.
    const int64_t dataSize = int64_t{bits / 8 * channels} * (int64_t{frames} + tailFrames);
    if (dataSize > INT32_MAX - WAVE_HEADER_BYTES - 1)
        throw RunTimeError(RunTimeError::OUT_OF_MEMORY, "Out of memory");
    const size_t dataEnd = static_cast<size_t>(1 + WAVE_HEADER_BYTES + dataSize);
    // The pad byte after odd data stays zero: it is no sample.
    std::vector<uint8_t> image(dataEnd + RiffPadBytes(static_cast<uint64_t>(dataSize)), 0);
    const std::string header = RiffWaveHeader(bits, channels, sampleRate, static_cast<uint32_t>(dataSize));
    std::copy(header.begin(), header.end(), image.begin() + 1);
    size_t at = 1 + WAVE_HEADER_BYTES;
    for (int32_t i = 1; i <= frames; ++i) {
        WriteSample(image, at, bits, left[i]);
        if (stereo) WriteSample(image, at, bits, right[i]);
    }
    // Only 8-bit silence needs filling; for 16-bit it is the zero already there. Stopping at
    // dataEnd spares the pad byte.
    if (bits == 8) {
        std::fill(image.begin() + static_cast<ptrdiff_t>(at), image.begin() + static_cast<ptrdiff_t>(dataEnd),
                  uint8_t{128});
    }
    return image;
}

// At 44100 Hz a plain play gets 2205 frames; a loop with a 20 ms gap gets 882, and a negative gap
// gives 0.
int32_t TailFrames(int32_t sampleRate, bool looping, int32_t loopGapMs) {
    if (!looping) return ToInt32(sampleRate * 0.05);
    return std::max(0, ToInt32(static_cast<double>(sampleRate) * loopGapMs / 1000));
}
