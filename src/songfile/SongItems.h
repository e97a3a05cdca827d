#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/LibraryPath.h"
#include "core/SongModel.h"

// The library beats and stars a song file names, and what reading the song costs in memory, refused with
// "Out of memory" before the song would outgrow what the process may give it. Each library folder is
// listed once, at the first name looked up in it; each beat or star is read from its files once however
// many tracks name it by whatever spelling, and the tracks naming one beat share its sound and picture, as
// do all the beats the library lacks.
class SongItems {
public:
    // Weighs a song file of fileBytes bytes whose body declares this many tracks of this many cells, before
    // anything is made for them, against a budget of that many bytes. Throws RunTimeError (out of memory)
    // when they would not fit.
    SongItems(int64_t budget, int64_t fileBytes, int32_t tracks, int32_t cells);

    // Bytes a song may cost while it is read and while it is open: half of what the process could still
    // take, the other half being left for rendering it, with freed bytes more that the song open now gives
    // back before another is read; never so much that opening it would take the program near a gigabyte or
    // many seconds.
    static int64_t Budget(int64_t freed = 0);

    // At least what reading a file of fileBytes bytes that the song was written to costs by the weighing
    // above, where the library still holds the beats and stars the song has now.
    static int64_t OpenCost(const SongInfo& song, int64_t fileBytes);
    // What the song holds in memory and gives back when another song is opened in its place.
    static int64_t HeldBytes(const SongInfo& song);

    // The beat or star named by the record's Name, from the library as LoadBeat and LoadStar give it.
    void LoadBeat(BeatInfo& beat);
    void LoadStar(StarInfo& star);

    // An array of this many bytes about to be read from the body, which stays or becomes something of about
    // its size. Throws RunTimeError (out of memory) when the two would not fit at once.
    void Take(int64_t bytes);
    // A star of that many steps read from the body in place of the default star.
    void TakeSteps(int32_t steps);

private:
    void Charge(int64_t bytes);
    const LibraryListing& Listing(std::optional<LibraryListing>& listing, const std::string& folder);

    std::optional<LibraryListing> beatFolder;
    std::optional<LibraryListing> starFolder;
    // By the files found for the name: sound or star file, and picture.
    std::map<std::pair<std::string, std::string>, BeatInfo> beats;
    std::map<std::pair<std::string, std::string>, StarInfo> stars;
    int64_t budget;
    int64_t charged = 0;
};
