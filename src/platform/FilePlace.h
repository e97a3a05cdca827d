#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <utility>

namespace platform {

// A folder or file as the system knows it, by device and node number rather than by the path that named
// it, so that a path reaching it another way (a bind mount of it, or of a folder above it) still leads
// there. A folder is one whatever path reaches it; a file or link is one name in its folder, so another
// hard link of the same file elsewhere is another place, which outlives the removal of this one.
class FilePlace {
public:
    // The entry at the path, a link taken as the link; nothing when there is none.
    static std::optional<FilePlace> At(const std::filesystem::path& path);

    // True when the entry, the real path of a folder followed by a name (as PathEntries names them), is
    // this place or lies somewhere below it.
    bool Holds(const std::filesystem::path& entry) const;

private:
    struct Identity {
        dev_t Device;
        ino_t Node;
        bool operator==(const Identity&) const = default;
    };

    FilePlace(Identity identity, std::filesystem::path name) : identity(identity), name(std::move(name)) {}

    // A link is taken as the link unless it is to be followed.
    static std::optional<Identity> IdentityOf(const std::filesystem::path& path, bool followLink = false);
    bool HoldsAbove(const std::filesystem::path& entry) const;

    // The folder itself, or the folder a file or link lies in.
    Identity identity;
    // Empty for a folder, else the file's or link's name in its folder.
    std::filesystem::path name;
};

}  // namespace platform
