#include "platform/FileMoves.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "platform/AtomicFile.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"

namespace platform {
namespace {

// A song or a beat is far smaller; a larger file is not one of the program's.
constexpr uintmax_t MAX_COPY_BYTES = uintmax_t{1} << 31;

[[noreturn]] void Fail(int error) {
    switch (error) {
        case EEXIST:
        case ENOTEMPTY:
            throw RunTimeError(RunTimeError::FILE_ALREADY_EXISTS, "File already exists");
        case ENOENT:
            throw RunTimeError(RunTimeError::FILE_NOT_FOUND, "File not found");
        default:
            throw RunTimeError(RunTimeError::FILE_ERROR, "Path/File access error");
    }
}

void RefuseTakenName(const std::filesystem::path& to) {
    if (NameTakenNoCase(to.parent_path().string(), to.filename().string())) Fail(EEXIST);
}

std::optional<struct stat> StatOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

// Like RefuseTakenName, but the source itself may answer to the new name: changing only the case of a
// name is a rename.
void RefuseNameTakenByOther(const std::filesystem::path& to, const struct stat& source) {
    std::filesystem::path folder = to.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!EqualsNoCase(entry.path().filename().string(), to.filename().string())) continue;
        const std::optional<struct stat> other = StatOf(entry.path());
        if (!other || other->st_dev != source.st_dev || other->st_ino != source.st_ino) Fail(EEXIST);
    }
}

// The kernel refuses to replace; file systems without that refusal get a hard link, which fails on an
// existing name just the same.
void MoveNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) Fail(errno);
    if (::link(from.c_str(), to.c_str()) != 0) Fail(errno);
    ::unlink(from.c_str());
}

}  // namespace

bool NameTakenNoCase(const std::string& folder, const std::string& name) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end;
         !error && it != end; it.increment(error)) {
        if (EqualsNoCase(it->path().filename().string(), name)) return true;
    }
    return false;
}

void RenameFileNoReplace(const std::string& from, const std::string& to) {
    const std::optional<struct stat> source = StatOf(from);
    if (!source || !S_ISREG(source->st_mode)) Fail(ENOENT);
    RefuseNameTakenByOther(to, *source);
    // The check above and the move are not one step: the move itself refuses a file that appeared meanwhile.
    MoveNoReplace(from, to);
}

void CopyFileNoReplace(const std::string& from, const std::string& to) {
    const std::optional<std::string> bytes = ReadWholeFile(from, MAX_COPY_BYTES);
    if (!bytes) Fail(ENOENT);
    RefuseTakenName(to);
    // The copy is written whole under a name of its own first, so a full disk leaves no half song.
    const std::string temp = to + ".copying";
    if (!WriteFileAtomically(temp, *bytes)) Fail(EIO);
    try {
        MoveNoReplace(temp, to);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

}  // namespace platform
