/*
 * Turns the current song into a song file and back. Saving runs from Save_Data through Write_File,
 * which sends header, body and trailer to one writer, and commits only once OpensAgain agrees.
 * Loading runs through LoadWithin, which picks a track reader by the header's version and fills a
 * local song that replaces CurrentSong only when the read succeeded. The body carries no field
 * names, so the Append functions and the V11 readers must go through the same fields in the same
 * order. songBudget has to be set before LoadWithin runs.
 */
#include "songfile/OpenSaveClass.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>

#include "platform/AtomicFile.h"
#include "platform/MappedFile.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "services/Dialogs.h"
#include "songfile/BodyReader.h"
#include "songfile/BodyWriter.h"
#include "songfile/SongBlocks.h"
#include "songfile/SongItems.h"
#include "sound/SoundPacking.h"

namespace {

constexpr const char* LINE_END = "\r\n";
constexpr const char* DATA_KEY = "Data";
constexpr const char* VERSION_KEY = "File Version";
constexpr const char* WRITTEN_VERSION = "1.1";
// A float because LoadWithin narrows the header's value to float before comparing; 1.1 as a double
// does not equal 1.1f.
constexpr float VERSION_11 = 1.1f;
constexpr float VERSION_10 = 1.0f;
constexpr size_t MIN_HEADER_WINDOW = 1000;
constexpr int32_t PRESENT = 1;
constexpr int32_t STEP_FIELDS = 4;
constexpr int32_t STEP_MINIMUM = 1;

// ---- writing ----

void AppendText(BodyWriter& body, const std::string& text) {
    std::vector<int32_t> block;
    Text_To_Longs(text, block);
    body.Put(block);
}

void AppendPicture(BodyWriter& body, const Picture& picture) {
    std::vector<int32_t> block;
    AppendPictureBlock(block, picture);
    body.Put(block);
}

// The block is kept between sounds so that its memory is reused.
void AppendSound(BodyWriter& body, const WaveBuffer& sound, std::vector<int32_t>& block) {
    WaveToLongArray(sound, block);
    body.Put(block);
}

// A leading 0 stands for no beat, and a beat that has a name but was not loaded is written that
// way too, so its name is not kept. With SaveBeatsFlag off only the name follows, and ReadBeatV11
// then gets the rest through LoadBeat.
void AppendBeat(BodyWriter& body, const BeatInfo& beat, std::vector<int32_t>& soundBlock) {
    if (beat.Name.empty() || !beat.Loaded) {
        body.Put(0);
        return;
    }
    body.Put(PRESENT);
    AppendText(body, beat.Name);
    body.Put(SaveBeatsFlag ? PRESENT : 0);
    if (!SaveBeatsFlag) return;
    AppendText(body, beat.DateTime);
    AppendSound(body, beat.Wave, soundBlock);
    AppendPicture(body, beat.Picture);
}

// Like AppendBeat, but the name alone decides whether the star is written. The picture comes
// before the steps here, and ReadStarV11 relies on that.
void AppendStar(BodyWriter& body, const StarInfo& star) {
    if (star.Name.empty()) {
        body.Put(0);
        return;
    }
    body.Put(PRESENT);
    AppendText(body, star.Name);
    body.Put(SaveBeatsFlag ? PRESENT : 0);
    if (!SaveBeatsFlag) return;
    AppendText(body, star.DateTime);
    AppendText(body, star.CreatedBy);
    AppendPicture(body, star.Picture);
    body.Put(star.NumberOfSteps);
    // Steps are numbered from 1, so Steps must reach index NumberOfSteps; element 0 is not
    // written.
    for (int32_t s = 1; s <= star.NumberOfSteps; ++s) {
        const StarStep& step = star.Steps[s];
        body.Put({step.OnPos, step.PitchShift, step.Side, step.Volume});
    }
}

void AppendTrack(BodyWriter& body, const TrackInfo& track, int32_t numCells,
                 std::vector<int32_t>& soundBlock) {
    body.Put(track.Kind);
    // The cells go without a count of their own, since the song's NumCells near the start of the
    // body holds for every track. Cells must therefore reach index numCells.
    for (int32_t c = 1; c <= numCells; ++c) body.Put(track.Cells[c]);
    if (track.Kind == TRACK_MUSIC) {
        AppendBeat(body, track.Beat, soundBlock);
        AppendStar(body, track.Star);
    } else if (track.Kind == TRACK_RECORDED) {
        // A recording is its sound alone, without name or flags. A track of neither kind ends
        // after its cells.
        AppendSound(body, track.Beat.Wave, soundBlock);
    }
}

// Writes the body with a stand-in for its first integer and gives the index of its last integer.
int32_t WriteBody(BodyWriter& body, const SongInfo& song) {
    body.Put({0, song.NumTracks, song.NumCells, song.Tempo});
    AppendText(body, song.Title);
    AppendText(body, song.CreatedBy);
    std::vector<int32_t> soundBlock;
    for (int32_t t = 1; t <= song.NumTracks; ++t)
        AppendTrack(body, song.Tracks[t], song.NumCells, soundBlock);
    const int64_t last = body.Finish() - 1;
    if (last > std::numeric_limits<int32_t>::max())
        throw RunTimeError(RunTimeError::OVERFLOW_ERROR, "Overflow");
    return static_cast<int32_t>(last);
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string SavingTime(const std::tm& local) {
    // Fixed English month names: the windows may switch the C library to the user's locale.
    static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[48];
    // tm_mon runs from 0 to 11 and so indexes MONTHS directly, while tm_year counts from 1900. A
    // four-digit year gives 20 characters.
    std::snprintf(text, sizeof text, "%02d-%s-%04d/%02d:%02d:%02d", local.tm_mday, MONTHS[local.tm_mon],
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// ---- reading ----

bool SameNoCase(char a, char b) {
    // Folds only A to Z, so the match does not depend on the C library's locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
}

// The part of the file searched for a header line: all but its last bytes, at least the first 1000.
std::string_view HeaderWindow(std::string_view file, size_t searchLength) {
    // With a search of 7 bytes, as for "Data", a file of 5000 bytes gives a window of 4993, one of
    // 1005 gives 1000, and one of 600 is searched whole.
    const size_t size =
        file.size() > MIN_HEADER_WINDOW + searchLength ? file.size() - searchLength : MIN_HEADER_WINDOW;
    return file.substr(0, std::min(size, file.size()));
}

// Position of the first line that starts with key and "=", counted from that line's preceding line end.
std::string_view::size_type FindHeaderLine(std::string_view window, const std::string& search) {
    const auto found = std::search(window.begin(), window.end(), search.begin(), search.end(), SameNoCase);
    return found == window.end() ? std::string_view::npos : static_cast<size_t>(found - window.begin());
}

// The leading line end keeps a key from matching in the middle of a line: "Version" finds
// "Version=Rel1" and not "File Version=1.1". It also means that the very first line of a file is
// never found.
std::string HeaderSearch(std::string_view key) { return LINE_END + std::string(key) + "="; }

// The count is at least 1 because the text's length follows it even when the text is empty. A
// count beyond LONGEST_TEXT_BLOCK fails before an array is made for it.
std::string ReadText(BodyReader& body) {
    std::string text;
    Longs_To_Text(body.NextBlock(1, LONGEST_TEXT_BLOCK), text);
    return text;
}

WaveBuffer ReadSound(BodyReader& body) { return LongArrayToWave(body.NextBlock<PackedSound>(0)); }

// A picture has no count in front: it takes 1024 integers, and NextArray fails when fewer are
// left.
Picture ReadPicture(BodyReader& body) { return PictureFromBlock(body.NextArray(PICTURE_BLOCK_SIZE)); }

// Reads the three forms AppendBeat writes: absent, name only, and complete. The first two go
// through LoadBeat, an absent beat with an empty name; only the complete form takes its contents
// from the body. Any flag other than 1 counts as not present.
void ReadBeatV11(BodyReader& body, BeatInfo& beat, SongItems& items) {
    if (body.Next() != PRESENT) {
        beat.Name.clear();
        items.LoadBeat(beat);
        return;
    }
    beat.Name = ReadText(body);
    if (body.Next() != PRESENT) {
        items.LoadBeat(beat);
        return;
    }
    beat.DateTime = ReadText(body);
    beat.Wave = ReadSound(body);
    beat.Picture = ReadPicture(body);
    // The complete form does not pass through LoadBeat, so the flag is set here; without it
    // AppendBeat would write the beat as absent at the next save.
    beat.Loaded = true;
}

void ReadSteps(BodyReader& body, StarInfo& star, SongItems& items) {
    star.NumberOfSteps = body.NextCount(STEP_MINIMUM, STEP_FIELDS);
    // Charged before Steps is sized. Each track's own charge already covers 16 steps, so a star of
    // 20 steps is charged for 4 more here.
    items.TakeSteps(star.NumberOfSteps);
    star.Steps.assign(static_cast<size_t>(star.NumberOfSteps) + 1, StarStep{});
    for (int32_t s = 1; s <= star.NumberOfSteps; ++s) {
        StarStep& step = star.Steps[s];
        // These four reads must keep the order in which AppendStar puts a step's fields.
        step.OnPos = body.Next();
        step.PitchShift = body.Next();
        step.Side = body.Next();
        step.Volume = body.Next();
    }
}

// Follows the same three forms as ReadBeatV11, with LoadStar for an absent star or one saved by
// name only. LoadStar charges for the steps itself, so TakeSteps is called in ReadSteps only for
// steps that come from the body.
void ReadStarV11(BodyReader& body, StarInfo& star, SongItems& items) {
    if (body.Next() != PRESENT) {
        star.Name.clear();
        items.LoadStar(star);
        return;
    }
    star.Name = ReadText(body);
    if (body.Next() != PRESENT) {
        items.LoadStar(star);
        return;
    }
    star.DateTime = ReadText(body);
    star.CreatedBy = ReadText(body);
    star.Picture = ReadPicture(body);
    ReadSteps(body, star, items);
}

// Kind and cells of each track, after the song's counts have been checked against the body.
void ReadTrackStart(const SongInfo& song, BodyReader& body, TrackInfo& track) {
    track.Kind = body.Next();
    track.Cells = body.NextArray(song.NumCells);
}

void ReadTracksV11(SongInfo& song, BodyReader& body, SongItems& items) {
    for (int32_t t = 1; t <= song.NumTracks; ++t) {
        TrackInfo& track = song.Tracks[t];
        ReadTrackStart(song, body, track);
        if (track.Kind == TRACK_MUSIC) {
            ReadBeatV11(body, track.Beat, items);
            ReadStarV11(body, track.Star, items);
        } else if (track.Kind == TRACK_RECORDED) {
            track.Beat.Wave = ReadSound(body);
            track.Beat.Loaded = true;
        }
    }
}

// In this version a music track holds just two names, with no flags and no contents. The items are
// loaded in a second pass, so a body that proves damaged in a later track fails before any item is
// loaded.
void ReadTracksV10(SongInfo& song, BodyReader& body, SongItems& items) {
    for (int32_t t = 1; t <= song.NumTracks; ++t) {
        TrackInfo& track = song.Tracks[t];
        ReadTrackStart(song, body, track);
        if (track.Kind == TRACK_MUSIC) {
            track.Beat.Name = ReadText(body);
            track.Star.Name = ReadText(body);
        } else if (track.Kind == TRACK_RECORDED) {
            track.Beat.Wave = ReadSound(body);
        }
    }
    for (int32_t t = 1; t <= song.NumTracks; ++t) {
        TrackInfo& track = song.Tracks[t];
        if (track.Kind == TRACK_MUSIC) {
            items.LoadBeat(track.Beat);
            items.LoadStar(track.Star);
        } else if (track.Kind == TRACK_RECORDED) {
            // An empty recording counts as not loaded here, whereas ReadTracksV11 marks every
            // recording as loaded.
            track.Beat.Loaded = track.Beat.Wave->Length > 0;
        }
    }
}

// Each track holds at least its kind and its cells.
void CheckTracksFit(const SongInfo& song, const BodyReader& body) {
    const bool counts = song.NumTracks >= 1 && song.NumCells >= 1 && song.Tempo >= 1;
    // 3 tracks of 100 cells need 3 * 101 = 303 integers. The product is made in 64 bits, since two
    // large counts would overflow 32. The counts are tested first, so that a negative one cannot
    // make the product look small.
    if (!counts || int64_t{song.NumTracks} * (1 + int64_t{song.NumCells}) > body.Left()) DamagedSongBody();
}

// The counts, weighed with the file's bytes before anything is made for them; from then on every array the
// body gives is weighed before it is taken.
SongItems ReadCounts(SongInfo& song, BodyReader& body, size_t fileBytes, int64_t budget) {
    song.NumTracks = body.Next();
    song.NumCells = body.Next();
    song.Tempo = body.Next();
    // Must come before SongItems is made, which reckons its first charges from these counts.
    CheckTracksFit(song, body);
    return SongItems(budget, static_cast<int64_t>(fileBytes), song.NumTracks, song.NumCells);
}

// Title and author, then the track records once the rest of the body can still hold them.
void ReadTitles(SongInfo& song, BodyReader& body) {
    song.Title = ReadText(body);
    song.CreatedBy = ReadText(body);
    CheckTracksFit(song, body);
    // Tracks are numbered from 1; element 0 is there but unused.
    song.Tracks.assign(static_cast<size_t>(song.NumTracks) + 1, TrackInfo{});
}

// The current song's tracks and sound, which a song read gives no place to: it replaces them, or leaves the
// song with none. Given back before the file is read, so that the song read has their memory.
void ForgetCurrentTracks() {
    CurrentSong.NumTracks = 0;
    CurrentSong.Tracks.assign(1, TrackInfo{});
    CurrentSong.SongWave = EmptyWave();
    CurrentSong.SongWaveValid = false;
}

void ShowLoadFailure(const std::exception& error) {
    services::MsgBox(DescribeError(error), services::MsgButtons::Ok, services::FixedTitle::ErrorLoadingFile);
}

[[noreturn]] void TooBigToOpenAgain() {
    throw RunTimeError(RunTimeError::OUT_OF_MEMORY,
                       "This song is too big to open again on this computer\r\n"
                       "Delete a recording or some tracks first");
}

// Takes the errors that Load_Data has not already caught and shown, such as a file that cannot be
// mapped. It gives false so that a catch block can return it directly.
bool RefuseSong(const std::exception& error) {
    ForgetCurrentTracks();
    services::MsgBox(DescribeError(error), services::MsgButtons::Ok, services::FixedTitle::ErrorOpeningFile);
    return false;
}

}  // namespace

bool OpenSaveClass::Load_Song(const std::string& File1) {
    ForgetCurrentTracks();
    // Asked for after the current tracks are gone, so unlike in OpensAgain no memory still to be
    // freed is named.
    songBudget = SongItems::Budget();
    // Declared outside the try block so that the mapping lasts through LoadWithin, which works on
    // a view of its bytes.
    std::optional<platform::MappedFile> file;
    try {
        file.emplace(File1, songBudget);
    } catch (const std::exception& error) {
        return RefuseSong(error);
    }
    return LoadWithin(file->Bytes());
}

// The bytes need to last only for this call, since the song gets copies of what it keeps.
bool OpenSaveClass::Load_Song_Bytes(std::string_view bytes) {
    ForgetCurrentTracks();
    songBudget = SongItems::Budget();
    return LoadWithin(bytes);
}

bool OpenSaveClass::LoadWithin(std::string_view bytes) {
    try {
        SongInfo song;
        if (static_cast<int64_t>(bytes.size()) > songBudget) {
            // Not even its header is looked for: finding it may take the whole file.
            ShowLoadFailure(RunTimeError(RunTimeError::OUT_OF_MEMORY, "Out of memory"));
        } else if (const auto version = static_cast<float>(Val(Read_Header_Value(bytes, VERSION_KEY, "0")));
                   version == VERSION_11) {
            Load_Data_V11(song, bytes);
        } else if (version == VERSION_10) {
            Load_Data_V10(song, bytes);
        }
        // No tracks is the sign of a failed read. Load_Data sets it after showing its own message,
        // and the paths that load nothing, such as an unknown version, rely on a new SongInfo
        // having it. A song that was read has at least one track, because CheckTracksFit demands
        // it.
        if (song.NumTracks == 0) {
            ForgetCurrentTracks();
            services::MsgBox("Failed Loading");
            return false;
        }
        CurrentSong = std::move(song);
        return true;
    } catch (const std::exception& error) {
        return RefuseSong(error);
    }
}

void OpenSaveClass::Save_Song(const std::string& File1) { Save_Data(CurrentSong, File1, LocalNow()); }

void OpenSaveClass::Save_Song(const std::string& File1, const std::tm& savedAt) {
    Save_Data(CurrentSong, File1, savedAt);
}

void OpenSaveClass::Save_Data(const SongInfo& song, const std::string& File1, const std::tm& savedAt) {
    platform::AtomicFileWriter file(File1);
    // The size comes from the same pass that writes the file, so OpensAgain can judge it without a
    // second one.
    const int64_t fileBytes = Write_File(song, savedAt, &file);
    // Checked before the file replaces the old one, which can then still be opened.
    if (!OpensAgain(song, fileBytes)) TooBigToOpenAgain();
    // Commit reports failure by its result, which is turned into an exception here so that callers
    // meet every failure in the same way.
    if (!file.Commit()) throw platform::WriteFailure(file.Error());
}

int64_t OpenSaveClass::Write_File(const SongInfo& song, const std::tm& savedAt,
                                  platform::AtomicFileWriter* file) {
    std::string header;
    Write_Header(header, savedAt);
    if (file != nullptr) file->Write(header);
    BodyWriter body(file);
    const int32_t last = WriteBody(body, song);
    std::string trailer;
    Write_Trailer(trailer);
    if (file != nullptr) {
        // WriteBody has already flushed the body through Finish, so the trailer lands behind it.
        file->Write(trailer);
        // L[0] starts right after "Data=", at the offset that equals the header's length. Its true
        // value is known only now that the body has been written.
        file->WriteAt(header.size(), LittleEndianBytes(last));
    }
    // last is an index, so the body has last + 1 integers of 4 bytes each: 499 gives 2000 bytes.
    // The integer in the trailer is counted with trailer.size().
    return static_cast<int64_t>(header.size() + trailer.size()) + 4 * (int64_t{last} + 1);
}

bool OpenSaveClass::OpensAgain(const SongInfo& song) {
    // Without a writer nothing is stored. The time only fills the header's Time line, whose length
    // is the same for any four-digit year.
    return OpensAgain(song, Write_File(song, LocalNow(), nullptr));
}

bool OpenSaveClass::OpensAgain(const SongInfo& song, int64_t fileBytes) {
    // The memory the song holds counts as free because a load calls ForgetCurrentTracks first. A
    // cost equal to the budget still passes.
    return SongItems::OpenCost(song, fileBytes) <= SongItems::Budget(SongItems::HeldBytes(song));
}

void OpenSaveClass::Write_Header(std::string& file, const std::tm& savedAt) {
    const std::string lines[] = {
        "QvSng",
        "File Description=Quorvel Zubi Song File",
        "Saved By=Quorvel Zubi Composer",
        "Version=Rel1",
        "Web Site=https://www.quorvel.example/zubi",
        std::string(VERSION_KEY) + "=" + WRITTEN_VERSION,
        "Time=" + SavingTime(savedAt),
    };
    // Each line end also serves as the start of the search for the next line's key, "Data"
    // included.
    for (const std::string& line : lines) file += line + LINE_END;
    // No line end may follow: Load_Data takes the byte right after "=" as the first of the body.
    file += std::string(DATA_KEY) + "=";
}

// Nine bytes: a zero integer, a line end and "EOF". The zero lies beyond the last index stored in
// L[0].
void OpenSaveClass::Write_Trailer(std::string& file) { file += LittleEndianBytes(0) + LINE_END + "EOF"; }

// The value runs up to the next line end, so "File Version=1.1" gives "1.1". A missing key, or a
// line with no end inside the window, gives the fallback, while an empty value is returned as an
// empty string.
std::string OpenSaveClass::Read_Header_Value(std::string_view file, std::string_view key,
                                             const std::string& fallback) {
    const std::string search = HeaderSearch(key);
    const std::string_view window = HeaderWindow(file, search.size());
    const size_t found = FindHeaderLine(window, search);
    if (found == std::string_view::npos) return fallback;
    const size_t start = found + search.size();
    const size_t end = window.find(LINE_END, start);
    if (end == std::string_view::npos) return fallback;
    return std::string(window.substr(start, end - start));
}

void OpenSaveClass::Load_Data_V11(SongInfo& song, std::string_view file) const {
    Load_Data(song, file, ReadTracksV11);
}

void OpenSaveClass::Load_Data_V10(SongInfo& song, std::string_view file) const {
    Load_Data(song, file, ReadTracksV10);
}

// Both versions share everything but the track records, which readTracks handles. Errors in the
// body are shown here and do not reach LoadWithin as exceptions.
void OpenSaveClass::Load_Data(SongInfo& song, std::string_view file, TrackReader readTracks) const {
    const std::string search = HeaderSearch(DATA_KEY);
    const size_t found = FindHeaderLine(HeaderWindow(file, search.size()), search);
    if (found == std::string_view::npos) {
        song.NumTracks = 0;
        services::MsgBox("Filed to find Data", services::MsgButtons::Ok,
                         services::FixedTitle::ErrorLoadingFile);
        return;
    }
    try {
        BodyReader body = BodyReader::FromFile(file, found + search.size());
        SongItems items = ReadCounts(song, body, file.size(), songBudget);
        // Take refuses an array larger than half of what is left of the budget, because an array
        // may be held twice while it is converted: with 100 MB left, 60 MB is refused. The lambda
        // refers to items, so body may read arrays only while items exists.
        body.WeighArrays([&items](int64_t bytes) { items.Take(bytes); });
        ReadTitles(song, body);
        readTracks(song, body, items);
    } catch (const std::exception& error) {
        // The song may be half filled by now; a track count of 0 makes LoadWithin drop it.
        song.NumTracks = 0;
        ShowLoadFailure(error);
    }
}
