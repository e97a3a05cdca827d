#include "soundserver/ClientConfiguration.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"

namespace services {
namespace {

namespace fs = std::filesystem;

constexpr const char* SETTINGS_VARIABLE = "PULSE_CLIENTCONFIG";
constexpr const char* SETTINGS_NAME = "quorvel-zubi-composer-sound-client.conf";
constexpr const char* SYSTEM_SETTINGS = "/etc/pulse/client.conf";
// The pool only holds the few pieces of sound queued for the server at a time.
constexpr const char* LEAN_SETTINGS =
    "enable-shm = no\n"
    "shm-size-bytes = 1048576\n";

// The settings file the client library reads when nothing points it elsewhere.
fs::path UsualSettings() {
    if (const char* given = std::getenv(SETTINGS_VARIABLE)) return given;
    fs::path folder;
    if (const char* path = std::getenv("PULSE_CONFIG_PATH")) {
        folder = path;
    } else if (const char* config = std::getenv("XDG_CONFIG_HOME")) {
        folder = fs::path(config) / "pulse";
    } else if (const char* home = std::getenv("HOME")) {
        folder = fs::path(home) / ".config" / "pulse";
    }
    std::error_code ignored;
    if (!folder.empty() && fs::is_regular_file(folder / "client.conf", ignored))
        return folder / "client.conf";
    return SYSTEM_SETTINGS;
}

// The file and the pieces in its ".d" folder, in the order the client library reads them. A name the
// settings reader would cut short at a comment sign is left out.
std::vector<fs::path> SettingsFiles(const fs::path& settings) {
    std::error_code ignored;
    std::vector<fs::path> pieces;
    fs::path folder = settings;
    folder += ".d";
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.path().extension() == ".conf" && fs::is_regular_file(entry.path(), ignored))
            pieces.push_back(entry.path());
    }
    std::sort(pieces.begin(), pieces.end());
    if (fs::is_regular_file(settings, ignored)) pieces.insert(pieces.begin(), settings);
    std::erase_if(pieces, [](const fs::path& file) {
        return file.string().find_first_of("#;\n") != std::string::npos;
    });
    return pieces;
}

// A failed include would end the reading, so the program's own lines come first.
std::string LeanSettings(const fs::path& usual) {
    std::string text = LEAN_SETTINGS;
    for (const fs::path& file : SettingsFiles(usual)) text += ".include " + file.string() + "\n";
    return text;
}

}  // namespace

void UseLeanClientConfiguration() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return;
    const fs::path file = fs::path(runtime) / SETTINGS_NAME;
    const fs::path usual = UsualSettings();
    // Already in place: the settings must not take themselves in.
    if (usual == file) return;
    if (platform::WriteFileAtomically(file, LeanSettings(usual))) setenv(SETTINGS_VARIABLE, file.c_str(), 1);
}

}  // namespace services
