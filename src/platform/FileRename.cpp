#include "platform/FileRename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"

namespace platform {
namespace {

constexpr int FILE_ALREADY_EXISTS = 58;

std::optional<struct stat> StatOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when an entry of the target's folder other than the source itself answers to the target's name.
bool NameTaken(const std::filesystem::path& target, const struct stat& source) {
    const std::string wanted = target.filename().string();
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!EqualsNoCase(entry.path().filename().string(), wanted)) continue;
        const std::optional<struct stat> other = StatOf(entry.path());
        if (!other || !SameFile(*other, source)) return true;
    }
    return false;
}

[[noreturn]] void ThrowTaken() { throw RunTimeError(FILE_ALREADY_EXISTS, "File already exists"); }

}  // namespace

void RenameFile(const std::string& from, const std::string& to) {
    const std::optional<struct stat> source = StatOf(from);
    if (!source || !S_ISREG(source->st_mode)) {
        throw RunTimeError(RunTimeError::FILE_NOT_FOUND, "File not found");
    }
    if (NameTaken(to, *source)) ThrowTaken();
    // The check above and the rename are not one step: the rename itself refuses to replace a file that
    // appeared meanwhile.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno == EEXIST) ThrowTaken();
    if (errno != EINVAL && errno != ENOSYS)
        throw RunTimeError(RunTimeError::FILE_ERROR, "Path/File access error");
    // A file system without the no-replace rename: link and unlink also never replace.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) ThrowTaken();
        throw RunTimeError(RunTimeError::FILE_ERROR, "Path/File access error");
    }
    ::unlink(from.c_str());
}

}  // namespace platform
