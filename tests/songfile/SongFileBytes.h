#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Song files made and taken apart by hand for the tests, independently of the program's writer.

// The text block of bytes (already Windows-1252).
std::vector<int32_t> TextInts(const std::string& bytes);
// A complete song file around the body; body[0] is set to the body's last index.
std::string SongFile(std::vector<int32_t> body, const std::string& version = "1.1");
// Byte offset of the body in a song file (right after "Data=").
size_t BodyStart(const std::string& file);
// The body integers L[0..N] of a song file.
std::vector<int32_t> BodyOf(const std::string& file);
// Overwrites body integer L[index] in the file's bytes.
void SetBodyInteger(std::string& file, size_t index, int32_t value);
// What the sound unpacker says about a damaged sound block, "" when it takes the block.
std::string UnpackFailure(const std::vector<int32_t>& block);
// The body of a song of one-cell music tracks, track t naming beatOf(t) and starOf(t) (no name: none).
using TrackNames = std::function<std::string(int32_t track)>;
std::vector<int32_t> NamedTracksBody(int32_t tracks, const TrackNames& beatOf, const TrackNames& starOf);
// The same with one beat for every track.
std::vector<int32_t> NamedTracksBody(int32_t tracks, const std::string& beat, const std::string& star);
