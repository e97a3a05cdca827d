#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// Sets PATH (unsets it for nullopt) and the current folder, the two places a bare program name is looked
// for, as long as it lives; then puts both back.
class ProgramSearchScope {
public:
    ProgramSearchScope(const std::optional<std::string>& path, const std::filesystem::path& folder)
        : oldFolder(std::filesystem::current_path()) {
        if (const char* old = std::getenv("PATH"); old != nullptr) oldPath = old;
        SetPath(path);
        std::filesystem::current_path(folder);
    }
    ~ProgramSearchScope() {
        std::error_code ignored;
        std::filesystem::current_path(oldFolder, ignored);
        SetPath(oldPath);
    }
    ProgramSearchScope(const ProgramSearchScope&) = delete;
    ProgramSearchScope& operator=(const ProgramSearchScope&) = delete;

private:
    static void SetPath(const std::optional<std::string>& path) {
        if (path) {
            setenv("PATH", path->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }

    std::optional<std::string> oldPath;
    std::filesystem::path oldFolder;
};
