#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "core/SongModel.h"

class BodyReader;
class SongItems;

// Reads and writes song files: a few header lines, "Data=", the whole song as one run of 32-bit
// little-endian integers, and a short trailer. Holds no state between calls.
class OpenSaveClass {
public:
    // Makes the song of the file the current song. On failure the messages have been shown, the current
    // song has no tracks left and its other fields are as they were.
    bool Load_Song(const std::string& File1);
    // The same for a song file already in memory.
    bool Load_Song_Bytes(std::string_view bytes);
    // Writes the current song to the file, replacing any file there only once the new one is complete.
    // Throws RunTimeError when it cannot be written; the old file then stays as it was.
    void Save_Song(const std::string& File1);
    // The same with the saving time given, so a song made by a tool is the same file on every run.
    void Save_Song(const std::string& File1, const std::tm& savedAt);

private:
    using TrackReader = void (*)(SongInfo& song, BodyReader& body, SongItems& items);

    static void Save_Data(const SongInfo& song, const std::string& File1, const std::tm& savedAt);
    static void Write_Header(std::string& file, const std::tm& savedAt);
    static void Write_Trailer(std::string& file);

    static std::string Read_Header_Value(std::string_view file, std::string_view key,
                                         const std::string& fallback);
    static void Load_Data_V11(SongInfo& song, std::string_view file);
    static void Load_Data_V10(SongInfo& song, std::string_view file);
    static void Load_Data(SongInfo& song, std::string_view file, TrackReader readTracks);
};
