#include "platform/FilePlace.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace platform {

std::optional<FilePlace> FilePlace::At(const fs::path& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return std::nullopt;
    if (S_ISDIR(status.st_mode)) return FilePlace({status.st_dev, status.st_ino}, {});
    // The folder the name lies in, however the path names that folder.
    const std::optional<Identity> folder =
        IdentityOf(path.has_parent_path() ? path.parent_path() : ".", true);
    if (!folder) return std::nullopt;
    return FilePlace(*folder, path.filename());
}

bool FilePlace::Holds(const fs::path& entry) const {
    if (!name.empty()) return entry.filename() == name && IdentityOf(entry.parent_path()) == identity;
    return HoldsAbove(entry);
}

// The folder is reached when the entry or any folder above it is the folder itself.
bool FilePlace::HoldsAbove(const fs::path& entry) const {
    for (fs::path at = entry; !at.empty(); at = at.parent_path()) {
        if (IdentityOf(at) == identity) return true;
        if (at == at.parent_path()) break;
    }
    return false;
}

std::optional<FilePlace::Identity> FilePlace::IdentityOf(const fs::path& path, bool followLink) {
    struct stat status {};
    if ((followLink ? stat(path.c_str(), &status) : lstat(path.c_str(), &status)) != 0) return std::nullopt;
    return Identity{status.st_dev, status.st_ino};
}

}  // namespace platform
