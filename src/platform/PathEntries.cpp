#include "platform/PathEntries.h"

#include <optional>

namespace fs = std::filesystem;

namespace platform {
namespace {

// The system gives up on a path after following this many links.
constexpr int MAX_LINKS = 40;

class Resolution {
public:
    std::vector<fs::path> Entries;

    // The real folder or file the path leads to from the real folder given; none where it breaks off.
    std::optional<fs::path> Follow(const fs::path& from, const fs::path& path) {
        fs::path at = path.is_absolute() ? path.root_path() : from;
        for (const fs::path& name : path.relative_path()) {
            if (name.empty() || name == ".") continue;
            // Taken from the real folder reached so far, so a ".." after a link leaves the link's target.
            if (name == "..") {
                at = at.parent_path();
                continue;
            }
            const std::optional<fs::path> reached = Enter(at / name);
            if (!reached) return std::nullopt;
            at = *reached;
        }
        return at;
    }

private:
    std::optional<fs::path> Enter(const fs::path& entry) {
        Entries.push_back(entry);
        std::error_code error;
        const fs::file_status status = fs::symlink_status(entry, error);
        if (error || !fs::exists(status)) return std::nullopt;
        if (!fs::is_symlink(status)) return entry;
        if (++links > MAX_LINKS) return std::nullopt;
        const fs::path target = fs::read_symlink(entry, error);
        if (error) return std::nullopt;
        return Follow(entry.parent_path(), target);
    }

    int links = 0;
};

}  // namespace

std::vector<fs::path> PathEntries(const fs::path& path) {
    std::error_code error;
    // The current folder as the system reports it is already real.
    const fs::path here = path.is_absolute() ? fs::path() : fs::current_path(error);
    if (error) return {};
    Resolution resolution;
    resolution.Follow(here, path);
    return resolution.Entries;
}

}  // namespace platform
