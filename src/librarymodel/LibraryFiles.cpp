#include "librarymodel/LibraryFiles.h"

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "core/Helpers.h"
#include "core/LibraryPath.h"
#include "core/Startup.h"
#include "platform/AtomicFile.h"
#include "platform/BmpFile.h"
#include "platform/FileMoves.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "sound/StarFile.h"

namespace {
constexpr int BAD_FILE_NAME = 52;
constexpr uintmax_t MAX_PICTURE_BYTES = 16 * 1024 * 1024;

[[noreturn]] void ThrowAccessError() {
    throw RunTimeError(RunTimeError::FILE_ERROR, "Path/File access error");
}

// A name beside the target that listings skip (hidden), for a file that is not complete yet.
std::string StagingPath(const std::string& folder, const std::string& fileName) {
    return folder + "." + fileName + ".part" + std::to_string(::getpid());
}

// Staging files are hidden, which the program's own file helpers pass over.
void RemoveStaging(const std::string& staging) {
    std::error_code ignored;
    std::filesystem::remove(staging, ignored);
}

// The file of the item in the folder whatever its case, else the path it gets.
std::string ItemPath(const std::string& folder, const std::string& name, const std::string& extension) {
    const std::string found = ResolveLibraryPath(folder, name, extension);
    return found.empty() ? folder + name + extension : found;
}

// The chosen file's title without ".wav". Full stops are ordinary in item names and stay, except a
// leading one, which would hide the file; the other marks MakeValidFileName replaces become "_".
std::string BaseOfTitle(const std::string& title) {
    std::string base = title;
    if (base.size() >= 4 && EqualsNoCase(base.substr(base.size() - 4), BEAT_SOUND))
        base.resize(base.size() - 4);
    std::string valid = base;
    MakeValidFileName(valid);
    for (size_t i = 1; i < base.size(); ++i) {
        if (base[i] == '.') valid[i] = '.';
    }
    return IsLibraryItemName(valid) ? valid : "Beat";
}

// Removes every spelling of the item's picture, so the one written next is the one found.
bool RemovePictures(const std::string& folder, const std::string& name) {
    for (std::string found = ResolveLibraryPath(folder, name, ITEM_PICTURE); !found.empty();
         found = ResolveLibraryPath(folder, name, ITEM_PICTURE)) {
        std::error_code error;
        if (!std::filesystem::remove(found, error) || error) return false;
    }
    return true;
}

void CopyInto(const std::string& source, const std::string& folder, const std::string& fileName) {
    const std::string staging = StagingPath(folder, fileName);
    std::error_code error;
    std::filesystem::copy_file(source, staging, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        RemoveStaging(staging);
        ThrowAccessError();
    }
    try {
        platform::RenameFileNoReplace(staging, folder + fileName);
    } catch (...) {
        RemoveStaging(staging);
        throw;
    }
}

// What a file held before it is replaced, so a later failure can put it back.
struct SavedFile {
    std::string Path;
    std::optional<std::string> Bytes;

    void Restore() const {
        if (Bytes) {
            platform::WriteFileAtomically(Path, *Bytes);
        } else {
            DeleteFileIfPresent(Path);
        }
    }
};

SavedFile WritePicture(const std::string& path, const Picture& picture) {
    SavedFile saved{path, FileExists(path) ? platform::ReadWholeFile(path, MAX_PICTURE_BYTES) : std::nullopt};
    if (!platform::WriteFileAtomically(path, platform::BmpBytes(picture))) ThrowAccessError();
    return saved;
}

// The star file written whole beside its place; the caller moves it in.
std::string StageStarFile(const StarInfo& star, const std::string& target) {
    const std::string staging = StagingPath(StarFolder, star.Name + STAR_FILE);
    RemoveStaging(staging);
    std::error_code error;
    // Keys the program does not know survive an edit, as they would in place.
    if (FileExists(target)) std::filesystem::copy_file(target, staging, error);
    if (error || !SaveStarFile(star, staging)) {
        RemoveStaging(staging);
        ThrowAccessError();
    }
    return staging;
}

void MoveStarFileIn(const std::string& staging, const std::string& target) {
    try {
        if (FileExists(target)) {
            std::filesystem::rename(staging, target);
        } else {
            platform::RenameFileNoReplace(staging, target);
        }
    } catch (const std::filesystem::filesystem_error&) {
        RemoveStaging(staging);
        ThrowAccessError();
    } catch (...) {
        RemoveStaging(staging);
        throw;
    }
}

}  // namespace

ImportedBeat ImportBeatFiles(const std::string& source, const std::string& title, const Picture& picture) {
    ImportedBeat beat;
    beat.WantedName = BaseOfTitle(title);
    beat.Name = beat.WantedName;
    for (int n = 1; !ResolveLibraryPath(BeatFolder, beat.Name, BEAT_SOUND).empty(); ++n) {
        beat.Name = "New" + std::to_string(n) + beat.WantedName;
    }
    CopyInto(source, BeatFolder, beat.Name + BEAT_SOUND);
    try {
        if (!RemovePictures(BeatFolder, beat.Name)) ThrowAccessError();
        WritePicture(BeatFolder + beat.Name + ITEM_PICTURE, picture);
    } catch (...) {
        DeleteFileIfPresent(BeatFolder + beat.Name + BEAT_SOUND);
        throw;
    }
    return beat;
}

void RenameBeatFiles(const std::string& oldName, const std::string& newName) {
    if (!IsLibraryItemName(newName)) throw RunTimeError(BAD_FILE_NAME, "Bad file name or number");
    const std::string oldSound = ResolveLibraryPath(BeatFolder, oldName, BEAT_SOUND);
    const std::string oldPicture = ResolveLibraryPath(BeatFolder, oldName, ITEM_PICTURE);
    if (oldSound.empty()) throw RunTimeError(RunTimeError::FILE_NOT_FOUND, "File not found");
    const std::string newSound = BeatFolder + newName + BEAT_SOUND;
    platform::RenameFileNoReplace(oldSound, newSound);
    if (oldPicture.empty()) return;
    try {
        platform::RenameFileNoReplace(oldPicture, BeatFolder + newName + ITEM_PICTURE);
    } catch (...) {
        platform::RenameFileNoReplace(newSound, oldSound);
        throw;
    }
}

void StoreStarFiles(const StarInfo& star, const StarFilesChange& change) {
    if (!IsLibraryItemName(star.Name)) throw RunTimeError(BAD_FILE_NAME, "Bad file name or number");
    const std::string starTarget = ItemPath(StarFolder, star.Name, STAR_FILE);
    std::optional<std::string> staging;
    if (change.WriteStarFile) staging = StageStarFile(star, starTarget);
    std::optional<SavedFile> oldPicture;
    try {
        if (change.WritePicture)
            oldPicture = WritePicture(ItemPath(StarFolder, star.Name, ITEM_PICTURE), star.Picture);
        if (staging) MoveStarFileIn(*staging, starTarget);
    } catch (...) {
        if (staging) RemoveStaging(*staging);
        if (oldPicture) oldPicture->Restore();
        throw;
    }
    if (!change.DeleteOriginal) return;
    // The picture goes only with its star file, so a failed delete leaves a whole pair.
    if (DeleteFileIfPresent(ResolveLibraryPath(StarFolder, change.OriginalName, STAR_FILE))) {
        DeleteFileIfPresent(ResolveLibraryPath(StarFolder, change.OriginalName, ITEM_PICTURE));
    }
}

bool StarFileExists(const std::string& name) {
    return !ResolveLibraryPath(StarFolder, name, STAR_FILE).empty();
}
