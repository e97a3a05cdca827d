/*
 * Writes the factory beats, stars, list orders and sample song into "<program folder>/Zubi/" as
 * files. The folders are made first, then everything but the marker beat is written inside one
 * write batch, and the marker beat follows only if no failure was noted. Writes go through one
 * LibraryWriter, which passes over files already present and remembers any failure in a flag that
 * is not cleared. That flag holds the marker back and decides the result.
 */
#include "unpacker/FactoryUnpacker.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/LibraryPath.h"
#include "core/Settings.h"
#include "platform/AtomicFile.h"
#include "platform/BmpFile.h"
#include "platform/RunTimeError.h"
#include "platform/System.h"
#include "platform/WriteBatch.h"
#include "songfile/OpenSaveClass.h"
#include "sound/StarFile.h"
#include "sound/WaveFile.h"
#include "unpacker/FactorySong.h"

namespace {

// The size limit handed over when a staged file is read back: 1 << 20 = 1,048,576 bytes.
constexpr uintmax_t MAX_STAGED_BYTES = 1 << 20;
// These names end in a slash because paths are made by plain joining: folder + name + extension.
constexpr const char* BEATS = "Beats/";
constexpr const char* STARS = "Stars/";
constexpr const char* SONGS = "Songs/";

// Writes one library file unless a file of that name, in any letter case, is there already.
class LibraryWriter {
public:
    explicit LibraryWriter(std::ostream& errors) : errors(errors) {}

    using Writer = std::function<bool(const std::string& path)>;

    // A writer reports failure by returning false or by throwing a std::exception. Both end in
    // Fail, the exception after its own description, and neither stops the files that follow from
    // being tried.
    void WriteMissing(const std::string& folder, const std::string& name, const std::string& extension,
                      const Writer& write) {
        // A file already present counts as success: nothing is written and no failure is noted.
        if (!ResolveLibraryPath(folder, name, extension).empty()) return;
        const std::string path = folder + name + extension;
        bool written = false;
        try {
            written = write(path);
        } catch (const std::exception& error) {
            errors << "Zubi.exe: " << DescribeError(error) << "\n";
        }
        if (!written) Fail(path);
    }

    void WriteBytes(const std::string& folder, const std::string& name, const std::string& extension,
                    const std::string& bytes) {
        WriteMissing(folder, name, extension,
                     [&](const std::string& path) { return platform::WriteFileAtomically(path, bytes); });
    }

    // Files written by the INI routines change key by key, each change its own write, so they are made
    // in a private folder under the temporary folder first and put in place whole. Only a file whose
    // every key was written is put in place: a key refused (a full disk) would leave a part of the file.
    void WriteStaged(const std::string& folder, const std::string& name, const std::string& extension,
                     const std::function<bool(const std::string& staging)>& fill) {
        WriteMissing(folder, name, extension, [&](const std::string& path) {
            // The staging folder is asked for inside the writer, so no temporary folder is made
            // for a file that is already present.
            const std::string staging = StagingFolder() + "/" + name + extension;
            const bool filled = fill(staging);
            // A refused fill leaves bytes empty, so the last line of this writer returns false and
            // the library keeps no partial file.
            const auto bytes = filled ? platform::ReadWholeFile(staging, MAX_STAGED_BYTES) : std::nullopt;
            std::error_code ignored;
            // Removed before the result is known, so a failed file leaves nothing staged either.
            // An error here does not fail the file; the destructor clears the whole folder later.
            std::filesystem::remove(staging, ignored);
            return bytes && platform::WriteFileAtomically(path, *bytes);
        });
    }

    void Fail(const std::string& path) {
        errors << "Zubi.exe: could not write " << path << "\n";
        failed = true;
    }
    bool Failed() const { return failed; }

    // The error_code form is used so that a folder that cannot be removed does not throw out of
    // the destructor.
    ~LibraryWriter() {
        std::error_code ignored;
        if (!staging.empty()) std::filesystem::remove_all(staging, ignored);
    }

private:
    // Makes the private folder on the first call and returns the same one afterwards.
    const std::string& StagingFolder() {
        if (!staging.empty()) return staging;
        std::string pattern = platform::TempPath() + "zubi-unpack-XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and
        // pattern then holds the real name. The member is set only after success, so an empty
        // staging means there is nothing to remove.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw RunTimeError(RunTimeError::PATH_NOT_FOUND, "Path not found: " + platform::TempPath());
        }
        staging = pattern;
        return staging;
    }

    std::ostream& errors;
    bool failed = false;
    std::string staging;
};

bool MakeFolder(const std::string& folder, LibraryWriter& writer) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // create_directories returns false for a folder that exists already, so the check here
    // decides. A plain file of that name fails it.
    if (std::filesystem::is_directory(folder, error)) return true;
    writer.Fail(folder);
    return false;
}

// Picture and sound are checked separately, so if only one of them is missing, only that one is
// written.
void WriteBeat(const FactoryBeat& beat, const std::string& folder, LibraryWriter& writer) {
    writer.WriteBytes(folder, beat.FileName, ".bmp", platform::BmpBytes(beat.Picture));
    const std::string extension = beat.FileName == MARKER_BEAT ? MARKER_EXTENSION : ".wav";
    writer.WriteMissing(folder, beat.FileName, extension,
                        [&](const std::string& path) { return SaveWaveFile(beat.Wave, path); });
}

// The order the library windows show: as the items are listed here rather than alphabetically.
template <typename T>
void WriteSortOrder(const std::vector<T>& items, std::string (*nameOf)(const T&), const std::string& folder,
                    const std::string& fileName, LibraryWriter& writer) {
    // Drops the four characters of the extension, which WriteStaged adds again: "QvBeats.ini"
    // becomes "QvBeats".
    const std::string name = fileName.substr(0, fileName.size() - 4);
    writer.WriteStaged(folder, name, ".ini", [&](const std::string& staging) {
        // &= does not short-circuit, so the remaining keys are still tried after a refusal, and
        // one refusal fails the file. Positions count from 1: items[0] gets "1".
        bool written = true;
        for (size_t i = 0; i < items.size(); ++i)
            written &= WriteIniValue("SortOrder", nameOf(items[i]), std::to_string(i + 1), staging);
        return written;
    });
}

// Beat names are listed in lower case, "Alarm" as "alarm", while star names keep theirs. Taking
// unsigned char matters: tolower is undefined for negative char values.
std::string BeatItemName(const FactoryBeat& beat) {
    std::string name = beat.FileName;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}
std::string StarItemName(const StarInfo& star) { return star.Name; }

// A fixed time rather than the clock, so the saving time handed over is the same on every run.
// tm_year counts from 1900, giving 126, and tm_mon from 0, so 11 is December.
std::tm FactorySavingTime() {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 1;
    time.tm_hour = 9;
    return time;
}

void WriteSong(const SongInfo& song, const std::string& folder, LibraryWriter& writer) {
    writer.WriteMissing(folder, SAMPLE_SONG, ".QvSng", [&](const std::string& path) {
        const bool saveBeats = SaveBeatsFlag;
        // Save_Song is given no song, so the factory song is put into the global CurrentSong first
        // and stays there afterwards. SaveBeatsFlag is put back once the save returns.
        CurrentSong = song;
        SaveBeatsFlag = true;
        OpenSaveClass().Save_Song(path, FactorySavingTime());
        SaveBeatsFlag = saveBeats;
        return true;
    });
}

// Everything but the marker, flushed to disk in one go at the end rather than file by file.
void WriteLibrary(const FactoryLibrary& library, const std::string& base, LibraryWriter& writer) {
    const std::string beats = base + BEATS;
    const std::string stars = base + STARS;
    // Must exist before the first file is written, with Commit after the last one.
    platform::WriteBatch batch(base);
    for (const FactoryBeat& beat : library.Beats) {
        if (beat.FileName != MARKER_BEAT) WriteBeat(beat, beats, writer);
    }
    for (const StarInfo& star : library.Stars) {
        writer.WriteBytes(stars, star.Name, ".bmp", platform::BmpBytes(star.Picture));
        writer.WriteStaged(stars, star.Name, ".QvSta",
                           [&](const std::string& staging) { return SaveStarFile(star, staging); });
    }
    // The whole beat list is used, so the marker beat has its place in the order before its own
    // files are written.
    WriteSortOrder(library.Beats, BeatItemName, beats, "QvBeats.ini", writer);
    WriteSortOrder(library.Stars, StarItemName, stars, "QvStars.ini", writer);
    WriteSong(library.Song, base + SONGS, writer);
    // A failed commit sets the same flag as a failed file, which keeps the marker from being
    // written.
    if (!batch.Commit()) writer.Fail(base + " (" + batch.Error().message() + ")");
}

}  // namespace

bool UnpackFactoryLibrary(const FactoryLibrary& library, const std::string& programFolder,
                          std::ostream& errors) {
    // Lives until the function returns, so its destructor removes the staging folder on the early
    // returns too.
    LibraryWriter writer(errors);
    const std::string base = programFolder + "/Zubi/";
    for (const std::string& folder : {base, base + BEATS, base + STARS, base + SONGS}) {
        if (!MakeFolder(folder, writer)) return false;
    }
    WriteLibrary(library, base, writer);
    // Returning here leaves the marker out even if a single file failed.
    if (writer.Failed()) return false;
    // Written only once everything else is on the disk: it tells the composer the library is complete.
    for (const FactoryBeat& beat : library.Beats) {
        if (beat.FileName == MARKER_BEAT) WriteBeat(beat, base + BEATS, writer);
    }
    return !writer.Failed();
}
