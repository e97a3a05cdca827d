/*
 * Turns a file's last change into local date text, reporting a missing file and an unreadable time
 * as the same error.
 */
#include "core/FileDate.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "core/Helpers.h"
#include "platform/RunTimeError.h"

std::string FileDateText(const std::string& path) {
    const RunTimeError notFound(RunTimeError::FILE_NOT_FOUND, "File not found");
    if (!FileExists(path)) throw notFound;
    // With an error code the library does not throw its own exception, so a file that vanishes
    // after the check still gives notFound.
    std::error_code error;
    const auto changed = std::filesystem::last_write_time(path, error);
    if (error) throw notFound;
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(changed));
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y,%H:%M:%S", &local);
    return text;
}
