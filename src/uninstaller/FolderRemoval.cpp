#include "uninstaller/FolderRemoval.h"

#include <algorithm>

#include "platform/Process.h"
#include "platform/TextRuntime.h"

namespace fs = std::filesystem;

namespace {

// A file that was still there after deleting gets this long to go away before the folder is removed.
constexpr int LINGER_MS = 200;

bool IsLink(const fs::path& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

bool IsRealFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

// Names starting with "." are hidden, and hidden files are left alone like on the desktop.
std::vector<fs::path> VisibleFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        if (error) break;
        const bool fileOrLink = fs::is_regular_file(status) || fs::is_symlink(status);
        if (fileOrLink && it->path().filename().string().front() != '.') files.push_back(it->path());
    }
    return files;
}

}  // namespace

void DeleteFolder(const fs::path& path) {
    std::error_code ignored;
    if (IsLink(path)) {
        fs::remove(path, ignored);
        return;
    }
    if (!IsRealFolder(path)) return;
    for (const fs::path& file : VisibleFiles(path)) fs::remove(file, ignored);
    if (!VisibleFiles(path).empty()) platform::Sleep(LINGER_MS);
    // Fails, as it should, when a sub-folder or a file that could not be deleted is left.
    fs::remove(path, ignored);
}

void DeleteOneFile(const fs::path& path) {
    std::error_code ignored;
    const fs::file_status status = fs::symlink_status(path, ignored);
    if (fs::is_regular_file(status) || fs::is_symlink(status)) fs::remove(path, ignored);
}

void DeleteFolderAndSubFolders(const fs::path& folder, const std::vector<std::string>& subFolders) {
    if (IsRealFolder(folder)) {
        for (const std::string& name : subFolders) {
            for (const fs::path& sub : EntriesNamedNoCase(folder, name)) DeleteFolder(sub);
        }
    }
    DeleteFolder(folder);
}

std::vector<fs::path> EntriesNamedNoCase(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (EqualsNoCase(it->path().filename().string(), name)) entries.push_back(it->path());
    }
    std::ranges::sort(entries);
    return entries;
}
