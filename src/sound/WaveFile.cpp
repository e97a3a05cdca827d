/*
 * Reads and writes PCM wave files, converting between interleaved little-endian bytes and separate
 * channel arrays whose samples start at index 1. Loading goes through ByteFile, which serves a
 * file on disk or an image in memory alike, then ReadLayout, which checks the format, and last
 * ReadFrames, which fetches the samples. Saving builds the complete file in memory before anything
 * is written. Refusals are reported where they are found and travel up as an empty optional, while
 * exceptions are caught at the outer functions and turned into a message.
 */
#include "sound/WaveFile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "core/Helpers.h"
#include "platform/AtomicFile.h"
#include "platform/LittleEndian.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "services/Dialogs.h"
#include "sound/SampleOps.h"

namespace {
// A 44-byte header and at least one byte after it. FindDataTag relies on this minimum for its
// subtraction.
constexpr uint64_t MIN_FILE_BYTES = 45;
constexpr uint64_t CHANNELS_OFFSET = 22;
constexpr uint64_t RATE_OFFSET = 24;
constexpr uint64_t BITS_OFFSET = 34;
// The search starts one byte before the canonical tag position, as files were always read.
constexpr uint64_t FIRST_TAG_OFFSET = 35;
constexpr uint64_t TAG_BYTES = 4;
constexpr uint64_t SIZE_BYTES = 4;
constexpr uint64_t HEADER_BYTES = 44;
// The part of the 44-byte header that the RIFF size counts: it leaves out the first 8 bytes, the
// RIFF tag and the size field itself.
constexpr uint32_t RIFF_SIZE_BEYOND_DATA = 36;
constexpr uint32_t FORMAT_BLOCK_BYTES = 16;
constexpr uint16_t PCM_FORMAT = 1;
constexpr size_t SEARCH_CHUNK = 64 * 1024;
constexpr int32_t UNSIGNED_BYTE_OFFSET = 128;

const char* const NO_DATA = "No wave Data found in file";

[[noreturn]] void ThrowAccessError() {
    throw RunTimeError(RunTimeError::FILE_ERROR, "Path/File access error");
}

// Reads byte ranges of one file, or of its bytes already in memory; a range beyond what the file holds
// is a failure, never a short read.
class ByteFile {
public:
    // A file that cannot be opened and one whose size cannot be read fail the same way, so a
    // constructed object has a known size.
    explicit ByteFile(const std::string& path) : in(path, std::ios::binary) {
        std::error_code error;
        size = std::filesystem::file_size(path, error);
        if (!in || error) ThrowAccessError();
    }

    // Holds a view and no copy, so the caller's bytes must outlive this object.
    explicit ByteFile(std::string_view image) : image(image), size(image.size()) {}

    uint64_t Size() const { return size; }

    std::string Read(uint64_t offset, uint64_t count) {
        // The offset is tested first, so the subtraction cannot go below zero, and no sum of
        // offset and count is formed that could wrap.
        if (offset > size || count > size - offset) ThrowAccessError();
        if (image) return std::string(image->substr(static_cast<size_t>(offset), static_cast<size_t>(count)));
        std::string bytes(static_cast<size_t>(count), '\0');
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(bytes.data(), static_cast<std::streamsize>(count));
        // The file may have shrunk since its size was taken, so the count really read is checked
        // as well.
        if (static_cast<uint64_t>(in.gcount()) != count) ThrowAccessError();
        return bytes;
    }

    uint8_t ByteAt(uint64_t offset) { return static_cast<uint8_t>(Read(offset, 1)[0]); }

    int32_t Int32At(uint64_t offset) {
        return static_cast<int32_t>(platform::LoadUint32(Read(offset, 4).data()));
    }

private:
    std::ifstream in;
    std::optional<std::string_view> image;
    uint64_t size = 0;
};

// Ignores case, so the usual lowercase tag matches too.
bool IsDataTag(const char* window) { return EqualsNoCase(std::string_view(window, TAG_BYTES), "DATA"); }

// Windows start from FIRST_TAG_OFFSET up to five bytes before the end: the last byte of the file never
// belongs to one.
std::optional<uint64_t> FindDataTag(ByteFile& file) {
    // Cannot go below zero, as ReadLayout has already refused files under 45 bytes. At 45 bytes
    // the windows start at 35 to 40.
    const uint64_t lastStart = file.Size() - TAG_BYTES - 1;
    for (uint64_t start = FIRST_TAG_OFFSET; start <= lastStart; start += SEARCH_CHUNK) {
        const uint64_t starts = std::min<uint64_t>(SEARCH_CHUNK, lastStart - start + 1);
        // The three extra bytes complete the windows that start at the end of the block, so a tag
        // lying across two blocks is still found.
        const std::string block = file.Read(start, starts + TAG_BYTES - 1);
        for (uint64_t i = 0; i < starts; ++i) {
            if (IsDataTag(block.data() + i)) return start + i;
        }
    }
    return std::nullopt;
}

// What ReadLayout learns about a file before any sample is read. Length counts frames, not bytes,
// and DataOffset is the position of the first sample byte.
struct WaveLayout {
    int32_t Bits = 0;
    int32_t Channels = 0;
    int32_t SampleRate = 0;
    int32_t Length = 0;
    uint64_t DataOffset = 0;
};

// The format and the whole frames the file really holds, or nothing after the message that refuses it.
std::optional<WaveLayout> ReadLayout(ByteFile& file, const std::string& fileName) {
    const services::MsgTitle errorTitle(services::NamingTitle::ErrorLoading, fileName);
    // Shows the message and yields the empty result, so each refusal below is a single return.
    auto refuse = [](const std::string& text, const services::MsgTitle& title) {
        services::MsgBox(text, services::MsgButtons::Ok, title);
        return std::nullopt;
    };
    if (file.Size() < MIN_FILE_BYTES) return refuse(NO_DATA, errorTitle);
    const std::optional<uint64_t> tag = FindDataTag(file);
    if (!tag) return refuse("The String 'Data' - is not found", errorTitle);
    WaveLayout layout;
    // A tag at the usual offset 36 puts the samples at 44.
    layout.DataOffset = *tag + TAG_BYTES + SIZE_BYTES;
    // The size field is not trusted: it must lie inside the file and not be negative.
    if (layout.DataOffset > file.Size()) return refuse(NO_DATA, errorTitle);
    // The check above has shown that these four bytes lie inside the file. A size with its top bit
    // set reads as negative and is refused.
    const int32_t dataSize = file.Int32At(*tag + TAG_BYTES);
    if (dataSize < 0) return refuse(NO_DATA, errorTitle);
    layout.Channels = file.ByteAt(CHANNELS_OFFSET);
    if (!IsValidChannels(layout.Channels)) {
        return refuse("Channal info invalid at byte location 23", errorTitle);
    }
    layout.SampleRate = file.Int32At(RATE_OFFSET);
    if (!IsValidSampleRate(layout.SampleRate)) {
        return refuse("Sampling rate (" + StrNumber(layout.SampleRate) + ") not supported",
                      services::MsgTitle(services::NamingTitle::FailedLoading, fileName));
    }
    layout.Bits = file.ByteAt(BITS_OFFSET);
    if (!IsValidBits(layout.Bits)) return refuse("Bits per sample not supported", errorTitle);
    const uint64_t blockSize = static_cast<uint64_t>(layout.Bits / 8 * layout.Channels);
    // A file cut short still loads with the frames it has. If 16-bit stereo declares 1000 bytes
    // but 402 are present, the block size of 4 gives 100 frames and the last 2 bytes are dropped.
    const uint64_t present =
        std::min<uint64_t>(static_cast<uint64_t>(dataSize), file.Size() - layout.DataOffset);
    layout.Length = static_cast<int32_t>(present / blockSize);
    return layout;
}

WaveBuffer ReadFrames(ByteFile& file, const WaveLayout& layout) {
    WaveBuffer sound{layout.Bits, layout.Channels, layout.SampleRate, {}, {}, layout.Length};
    const size_t frames = static_cast<size_t>(layout.Length);
    // One element more than the frames: index 0 stays zero and the samples fill 1 to Length.
    sound.LeftData.assign(frames + 1, 0);
    if (layout.Channels == 2) sound.RightData.assign(frames + 1, 0);
    const size_t sampleBytes = static_cast<size_t>(layout.Bits / 8);
    // Read returns the full count or throws, so next() below cannot run past the end of the
    // buffer.
    const std::string bytes = file.Read(layout.DataOffset, frames * sampleBytes * layout.Channels);
    const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
    auto next = [&]() -> int16_t {
        // Samples of 8 bits are stored unsigned around 128, so the bytes 0, 128 and 255 become
        // -128, 0 and 127. Samples of 16 bits are already signed.
        const int32_t value =
            sampleBytes == 1 ? at[0] - UNSIGNED_BYTE_OFFSET : static_cast<int16_t>(platform::LoadUint16(at));
        at += sampleBytes;
        return static_cast<int16_t>(value);
    };
    for (size_t i = 1; i <= frames; ++i) {
        // Stereo frames are interleaved left then right, so the order of these two calls matters.
        sound.LeftData[i] = next();
        if (layout.Channels == 2) sound.RightData[i] = next();
    }
    return sound;
}

// Builds the whole file image: header, interleaved samples and the pad byte when the data size is
// odd. It is the reverse of ReadFrames, so the two must agree on sample order and on the 8-bit
// offset.
std::string EncodeWave(const WaveBuffer& sound) {
    RequireSamples(sound);
    const uint32_t blockSize = static_cast<uint32_t>(sound.Bits / 8 * sound.Channels);
    const uint64_t dataSize = uint64_t{blockSize} * static_cast<uint64_t>(sound.Length);
    const uint64_t pad = RiffPadBytes(dataSize);
    // The header's RIFF size is the data, the pad and 36 more, and must fit a signed 32-bit
    // number. This also makes the narrowing of dataSize below lossless.
    if (dataSize + pad > std::numeric_limits<int32_t>::max() - RIFF_SIZE_BEYOND_DATA) {
        throw RunTimeError(RunTimeError::OVERFLOW_ERROR, "Overflow");
    }
    std::string bytes =
        RiffWaveHeader(sound.Bits, sound.Channels, sound.SampleRate, static_cast<uint32_t>(dataSize));
    bytes.reserve(HEADER_BYTES + dataSize + pad);
    auto append = [&](int16_t sample) {
        if (sound.Bits == 8) {
            // Shifts back to unsigned bytes, so -128 becomes 0 and 127 becomes 255; a value
            // outside the 8-bit range is held at the nearer end.
            platform::AppendLittleEndian(
                bytes, static_cast<uint32_t>(std::clamp(sample + UNSIGNED_BYTE_OFFSET, 0, 255)), 1);
        } else {
            platform::AppendLittleEndian(bytes, static_cast<uint16_t>(sample), 2);
        }
    };
    for (int32_t i = 1; i <= sound.Length; ++i) {
        append(sound.LeftData[i]);
        if (sound.Channels == 2) append(sound.RightData[i]);
    }
    bytes.append(pad, '\0');
    return bytes;
}

// The file's sound cut to its first maxSeconds, reading only what is kept; nothing after the message that
// refuses the file.
std::optional<WaveBuffer> ReadWave(ByteFile& file, const std::string& fileName, bool headerOnly,
                                   int32_t maxSeconds) {
    std::optional<WaveLayout> layout = ReadLayout(file, fileName);
    if (!layout) return std::nullopt;
    // Returns before the cut to maxSeconds, so Length is that of the whole file while the channel
    // arrays stay empty.
    if (headerOnly)
        return WaveBuffer{layout->Bits, layout->Channels, layout->SampleRate, {}, {}, layout->Length};
    // Multiplied in 64 bits, because callers that want everything pass the largest int32_t as the
    // seconds. For 5 seconds at 22050 Hz the limit is 110250 frames.
    layout->Length =
        static_cast<int32_t>(std::min<int64_t>(layout->Length, int64_t{maxSeconds} * layout->SampleRate));
    return ReadFrames(file, *layout);
}

// Returns nullopt so that a caller with an optional result can report and return in one statement.
std::nullopt_t ReportLoadError(const std::exception& error) {
    services::MsgBox(DescribeError(error), services::MsgButtons::Ok, services::FixedTitle::WaveFileLoadError);
    return std::nullopt;
}

std::optional<WaveBuffer> LoadWave(const std::string& fileName, bool headerOnly, int32_t maxSeconds) {
    // Tested before opening, since ByteFile would throw for a missing file and a message would
    // appear.
    if (!FileExists(fileName)) return EmptyWave();
    try {
        ByteFile file(fileName);
        return ReadWave(file, fileName, headerOnly, maxSeconds);
    } catch (const std::exception& error) {
        return ReportLoadError(error);
    }
}

}  // namespace

std::string RiffWaveHeader(int32_t bits, int32_t channels, int32_t sampleRate, uint32_t dataBytes) {
    const uint32_t blockSize = static_cast<uint32_t>(bits / 8 * channels);
    std::string bytes = "RIFF";
    // With 1001 data bytes this field holds 1001 + 1 + 36 = 1038, while the data size at the end
    // of the header stays 1001, without the pad.
    platform::AppendLittleEndian(bytes, dataBytes + RiffPadBytes(dataBytes) + RIFF_SIZE_BEYOND_DATA, 4);
    bytes += "WAVEfmt ";
    platform::AppendLittleEndian(bytes, FORMAT_BLOCK_BYTES, 4);
    platform::AppendLittleEndian(bytes, PCM_FORMAT, 2);
    platform::AppendLittleEndian(bytes, static_cast<uint32_t>(channels), 2);
    platform::AppendLittleEndian(bytes, static_cast<uint32_t>(sampleRate), 4);
    // Bytes per second: 44100 Hz in 16-bit stereo gives 44100 * 4 = 176400.
    platform::AppendLittleEndian(bytes, static_cast<uint32_t>(sampleRate) * blockSize, 4);
    platform::AppendLittleEndian(bytes, blockSize, 2);
    platform::AppendLittleEndian(bytes, static_cast<uint32_t>(bits), 2);
    bytes += "data";
    platform::AppendLittleEndian(bytes, dataBytes, 4);
    return bytes;
}

std::optional<WaveBuffer> LoadWaveHeader(const std::string& fileName) {
    return LoadWave(fileName, true, std::numeric_limits<int32_t>::max());
}

// Folds a refused file into the empty sound, so the caller cannot tell it from a missing one by
// the result.
WaveBuffer LoadWaveStart(const std::string& fileName, int32_t seconds) {
    return LoadWave(fileName, false, seconds).value_or(EmptyWave());
}

// Unlike the file readers, this has no missing-file case: empty bytes are refused as too short,
// with a message.
WaveBuffer LoadWaveImage(std::string_view bytes, const std::string& fileName, bool headerOnly) {
    try {
        ByteFile file(bytes);
        return ReadWave(file, fileName, headerOnly, std::numeric_limits<int32_t>::max())
            .value_or(EmptyWave());
    } catch (const std::exception& error) {
        ReportLoadError(error);
        return EmptyWave();
    }
}

bool SaveWaveFile(const WaveBuffer& sound, const std::string& fileName) {
    if (fileName.empty()) {
        services::MsgBox("No file name given to write");
        return false;
    }
    if (sound.Length <= 0) {
        services::MsgBox("Silent or Zero size wave found", services::MsgButtons::Ok,
                         services::FixedTitle::WritingWaveError);
        return false;
    }
    // Checked before encoding, because EncodeWave derives its block size from these fields and
    // writes them into the header as they are.
    if (!IsValidChannels(sound.Channels) || !IsValidSampleRate(sound.SampleRate) ||
        !IsValidBits(sound.Bits)) {
        services::MsgBox("Format not Known to write wave file");
        return false;
    }
    try {
        std::error_code error;
        // The image is encoded in full before the write is called, so an overflow there leaves an
        // existing file untouched.
        if (!platform::WriteFileAtomically(fileName, EncodeWave(sound), &error))
            throw platform::WriteFailure(error);
        return true;
    } catch (const std::exception& error) {
        services::MsgBox(DescribeError(error), services::MsgButtons::Ok,
                         services::FixedTitle::WavFileWriteError);
        return false;
    }
}
