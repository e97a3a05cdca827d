/*
 * Builds song files byte by byte and takes them apart again, so that tests can compare the
 * program's output with an independent account of the format. Bodies are handled as vectors of
 * integers: TextInts and NamedTracksBody make them, SongFile wraps one in the text header and
 * trailer, and BodyOf gets it back out. SetBodyInteger changes a finished file in place, which is
 * how a damaged one can be made.
 */
#include "SongFileBytes.h"

#include <stdexcept>

#include "sound/SoundPacking.h"

namespace {

void PutInteger(std::string& bytes, size_t offset, int32_t value) {
    for (int b = 0; b < 4; ++b)
        bytes[offset + b] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * b));
}

int32_t GetInteger(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (int b = 0; b < 4; ++b)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + b])) << (8 * b);
    return static_cast<int32_t>(value);
}

}  // namespace

std::vector<int32_t> TextInts(const std::string& bytes) {
    if (bytes.empty()) return {1, 0};
    // The smallest room with two spare bytes; the reader takes any block with room enough.
    const size_t room = (bytes.size() + 2 + 3) / 4;
    std::string padded = bytes;
    padded.resize(room * 4, '\0');
    std::vector<int32_t> block{static_cast<int32_t>(room + 1), static_cast<int32_t>(bytes.size())};
    for (size_t i = 0; i < room; ++i) block.push_back(GetInteger(padded, 4 * i));
    return block;
}

std::string SongFile(std::vector<int32_t> body, const std::string& version) {
    // The body needs at least this one entry; whatever the caller put there is replaced.
    body[0] = static_cast<int32_t>(body.size() - 1);
    std::string file = "QvSng\r\nFile Description=Quorvel Zubi Song File\r\nFile Version=" + version +
                       "\r\nTime=01-Jan-2024/10:00:00\r\nData=";
    const size_t start = file.size();
    file.resize(start + 4 * body.size());
    for (size_t i = 0; i < body.size(); ++i) PutInteger(file, start + 4 * i, body[i]);
    return file + std::string(4, '\0') + "\r\nEOF";
}

size_t BodyStart(const std::string& file) {
    const size_t data = file.find("\r\nData=");
    if (data == std::string::npos) throw std::runtime_error("no body");
    // The marker is 7 bytes long with its line break. The first match is used, so body bytes that
    // happen to spell it do no harm.
    return data + 7;
}

std::vector<int32_t> BodyOf(const std::string& file) {
    const size_t start = BodyStart(file);
    const int32_t n = GetInteger(file, start);
    std::vector<int32_t> body;
    // The count is the last index, so n + 1 integers are read, the count included. The file must
    // really hold that many.
    for (int32_t i = 0; i <= n; ++i) body.push_back(GetInteger(file, start + 4 * static_cast<size_t>(i)));
    return body;
}

void SetBodyInteger(std::string& file, size_t index, int32_t value) {
    // Nothing else is adjusted: a new value at index 0 changes the claimed size but not the bytes
    // that follow.
    PutInteger(file, BodyStart(file) + 4 * index, value);
}

std::string UnpackFailure(const std::vector<int32_t>& block) {
    try {
        LongArrayToWave(block);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

std::vector<int32_t> NamedTracksBody(int32_t tracks, const TrackNames& beatOf, const TrackNames& starOf) {
    // The first entry is left at 0 for SongFile to fill in. The two empty texts that follow are
    // the title and the author.
    std::vector<int32_t> body{0, tracks, 1, 320};
    for (int repeat = 0; repeat < 2; ++repeat) {
        for (int32_t v : TextInts("")) body.push_back(v);
    }
    for (int32_t t = 1; t <= tracks; ++t) {
        // Kind 0 is followed by the single cell, which is painted. A track with beat "a" and no
        // star becomes 0, 1, then 1, 2, 1, 97, 0 for the beat and 0 for the star.
        body.insert(body.end(), {0, 1});
        for (const std::string& name : {beatOf(t), starOf(t)}) {
            if (name.empty()) {
                body.push_back(0);
                continue;
            }
            body.push_back(1);
            for (int32_t v : TextInts(name)) body.push_back(v);
            // This 0 says that only the name is stored, so no date, sound or picture follows.
            body.push_back(0);
        }
    }
    return body;
}

std::vector<int32_t> NamedTracksBody(int32_t tracks, const std::string& beat, const std::string& star) {
    return NamedTracksBody(
        tracks, [&beat](int32_t) { return beat; }, [&star](int32_t) { return star; });
}
