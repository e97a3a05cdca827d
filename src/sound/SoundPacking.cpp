/*
 * Turns a sound into a flat run of 32-bit integers and back. Packing writes the format values
 * first, then the left and, for stereo, the right channel, and fills in element 0 last. Unpacking
 * checks the format values and the size they imply before it reads a sample, so the channel loops
 * index the block without checks of their own.
 */
#include "sound/SoundPacking.h"

#include <string>

#include "platform/RunTimeError.h"
#include "sound/SampleOps.h"

namespace {
constexpr size_t FORMAT_END = 5;  // index of the first sample integer

// Length 3 gives 2 integers, the second half used; length 4 gives 3, the last one all padding.
int64_t IntegersPerChannel(int64_t length) { return length / 2 + 1; }

// Each half passes through uint16_t first, or a negative low sample would sign-extend and
// overwrite the high half.
int32_t PackPair(int16_t low, int16_t high) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                                static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
}

void AppendChannel(const Samples& channel, int32_t length, std::vector<int32_t>& block) {
    for (int32_t i = 1; i <= length; i += 2) {
        block.push_back(PackPair(channel[i], i + 1 <= length ? channel[i + 1] : int16_t{0}));
    }
    // An even length still ends in one whole integer of padding.
    if (length % 2 == 0) block.push_back(0);
}

// Sample i sits in integer (i - 1) / 2, odd i in the low half: sample 5 is the low half of the
// third. Element 0 stays 0.
Samples UnpackChannel(std::span<const int32_t> block, size_t first, int32_t length) {
    Samples channel(static_cast<size_t>(length) + 1, 0);
    for (int32_t i = 1; i <= length; ++i) {
        const uint32_t pair = static_cast<uint32_t>(block[first + static_cast<size_t>((i - 1) / 2)]);
        channel[i] = static_cast<int16_t>(static_cast<uint16_t>(i % 2 == 1 ? pair : pair >> 16));
    }
    return channel;
}

[[noreturn]] void Damaged(const std::string& why) {
    throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Damaged sound data in song file (" + why + ")");
}

void CheckBlock(std::span<const int32_t> block) {
    if (block.size() < FORMAT_END) Damaged("block of " + std::to_string(block.size()) + " values");
    const int32_t bits = block[1];
    const int32_t channels = block[2];
    const int32_t rate = block[3];
    const int32_t length = block[4];
    if (!IsValidBits(bits)) Damaged(std::to_string(bits) + " bits");
    if (!IsValidChannels(channels)) Damaged(std::to_string(channels) + " channels");
    if (!IsValidSampleRate(rate)) Damaged(std::to_string(rate) + " Hz");
    if (length < 0) Damaged("length " + std::to_string(length));
    // Counted in 64 bits, since a damaged length near the 32-bit limit would overflow for stereo.
    // Stereo of length 4 needs 5 + 2 * 3 = 11 values; a longer block passes.
    const int64_t needed = FORMAT_END + (length > 0 ? channels * IntegersPerChannel(length) : 0);
    if (needed > static_cast<int64_t>(block.size())) {
        Damaged("length " + std::to_string(length) + " needs " + std::to_string(needed) +
                " values, block holds " + std::to_string(block.size()));
    }
}
}  // namespace

void WaveToLongArray(const WaveBuffer& sound, std::vector<int32_t>& block) {
    RequireSamples(sound);
    block = {0, sound.Bits, sound.Channels, sound.SampleRate, sound.Length};
    if (sound.Length > 0) {
        AppendChannel(sound.LeftData, sound.Length, block);
        if (sound.Channels == 2) AppendChannel(sound.RightData, sound.Length, block);
    }
    block[0] = static_cast<int32_t>(block.size() - 1);
}

WaveBuffer LongArrayToWave(std::span<const int32_t> block) {
    // Must come before CheckBlock, which rejects fewer than five values.
    if (block.size() == 1) return EmptyWave();
    CheckBlock(block);
    WaveBuffer sound{block[1], block[2], block[3], {}, {}, block[4]};
    sound.LeftData = UnpackChannel(block, FORMAT_END, sound.Length);
    sound.RightData =
        sound.Channels == 2
            ? UnpackChannel(block, FORMAT_END + static_cast<size_t>(IntegersPerChannel(sound.Length)),
                            sound.Length)
            : Samples{0};
    return sound;
}
