#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/WaveBuffer.h"

// PCM RIFF/WAVE files in the canonical 44-byte layout: 8 or 16 bits, 1 or 2 channels, 11025, 22050 or
// 44100 Hz. The three readers and the writer show their own messages.

// Only the format and Length (no sample arrays), or nothing when the file was refused and its message
// shown; a missing file gives the empty sound without a message.
std::optional<WaveBuffer> LoadWaveHeader(const std::string& fileName);
// The first seconds of the file's sound in its own format (all of a shorter one); the frames after them
// are never read. A blank name or a missing file gives the empty sound silently; a refused or unreadable
// file gives it after a message.
WaveBuffer LoadWaveStart(const std::string& fileName, int32_t seconds);
// The whole sound (or with headerOnly only the format) of the bytes of a wave file already in memory, by
// the same rules; fileName only names it in messages. The program always reads files; only the wave
// reader's fuzz target reads from memory.
WaveBuffer LoadWaveImage(std::string_view bytes, const std::string& fileName, bool headerOnly);

// The canonical 44-byte PCM header of a sound of that format with dataBytes of samples; wave files and
// the in-memory images handed to the sound devices share it. Its RIFF size counts the pad byte that
// must follow the samples when dataBytes is odd.
std::string RiffWaveHeader(int32_t bits, int32_t channels, int32_t sampleRate, uint32_t dataBytes);

// Every RIFF chunk of odd length is followed by one zero byte, so the next chunk starts on an even
// offset; readers that walk the chunks skip it.
constexpr uint64_t RiffPadBytes(uint64_t chunkBytes) { return chunkBytes & 1; }

// Replaces the file with the sound; an existing file stays as it was unless the new one is complete.
// False (after a message) when nothing was written.
bool SaveWaveFile(const WaveBuffer& sound, const std::string& fileName);
