#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "core/SongModel.h"

class BodyReader;
namespace platform {
class AtomicFileWriter;
}
class SongItems;

// Reads and writes song files: a few header lines, "Data=", the whole song as one run of 32-bit
// little-endian integers, and a short trailer. Holds nothing from one call to the next.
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
    // Whether the song, once saved, opens again within what a song may cost on this computer under its
    // present limits, reckoning that it gives its own memory back first. Saving refuses a song that would
    // not.
    static bool OpensAgain(const SongInfo& song);

private:
    using TrackReader = void (*)(SongInfo& song, BodyReader& body, SongItems& items);

    static void Save_Data(const SongInfo& song, const std::string& File1, const std::tm& savedAt);
    // Writes the song's file into file, or only counts its bytes without one; gives the file's size.
    static int64_t Write_File(const SongInfo& song, const std::tm& savedAt, platform::AtomicFileWriter* file);
    static bool OpensAgain(const SongInfo& song, int64_t fileBytes);
    bool LoadWithin(std::string_view bytes);
    static void Write_Header(std::string& file, const std::tm& savedAt);
    static void Write_Trailer(std::string& file);

    static std::string Read_Header_Value(std::string_view file, std::string_view key,
                                         const std::string& fallback);
    void Load_Data_V11(SongInfo& song, std::string_view file) const;
    void Load_Data_V10(SongInfo& song, std::string_view file) const;
    void Load_Data(SongInfo& song, std::string_view file, TrackReader readTracks) const;

    // What the song being read may cost, fixed as the read starts.
    int64_t songBudget = 0;
};
