/*
 * Reads and writes INI-style values, both in the program's own settings file and in files the
 * caller names. The setting functions fill in a default section and the settings path, while the
 * INI functions take a file name or bytes already loaded. ReadIniValue loads the file and leaves
 * the look-up to IniValueIn, so both give the same answers.
 */
#include "core/Settings.h"

#include <memory>
#include <optional>
#include <string_view>

#include "platform/Profile.h"
#include "platform/System.h"
#include "platform/Win1252.h"

namespace {
// The sizes count a closing null, so a buffer of 50 holds at most 49 characters.
constexpr size_t SETTING_BUFFER = 100;
constexpr size_t INI_SHORT_BUFFER = 50;
constexpr size_t INI_LONG_BUFFER = 2000;

std::string OrGeneral(std::string section) { return section.empty() ? "General" : section; }
}  // namespace

std::string SettingsFilePath() {
    return platform::ProgramFolder() + "/" + platform::ExecutableBaseName() + ".ini";
}

std::string ReadSetting(std::string section, std::string key, const std::string& defaultValue) {
    if (key.empty()) key = "END";
    return platform::GetProfileString(OrGeneral(std::move(section)), key, defaultValue, SETTING_BUFFER,
                                      SettingsFilePath());
}

void WriteSetting(std::string section, const std::string& key, const std::string& value) {
    platform::WriteProfileString(OrGeneral(std::move(section)), key, value, SettingsFilePath());
}

std::string ReadIniValue(const std::string& section, const std::string& key, const std::string& defaultValue,
                         const std::string& fileName) {
    const std::shared_ptr<const std::string> bytes = platform::ReadProfileFile(fileName);
    // A file that cannot be read is treated as empty, so the caller gets the default value.
    return IniValueIn(bytes ? std::string_view(*bytes) : std::string_view(), section, key, defaultValue);
}

std::string IniValueIn(std::string_view fileBytes, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
    std::string value = platform::ProfileStringIn(fileBytes, section, key, defaultValue, INI_SHORT_BUFFER);
    // A value that filled the short buffer may have been cut: read it again into the long one.
    if (platform::Utf8ToWin1252(value).size() >= INI_SHORT_BUFFER - 1) {
        value = platform::ProfileStringIn(fileBytes, section, key, defaultValue, INI_LONG_BUFFER);
    }
    return value;
}

std::optional<std::string> FindIniValueIn(std::string_view fileBytes, const std::string& section,
                                          const std::string& key) {
    // The long buffer holds whatever the short one and then the long one would give.
    return platform::ProfileValueIn(fileBytes, section, key, INI_LONG_BUFFER);
}

bool WriteIniValue(std::string section, const std::string& key, const std::string& value,
                   const std::string& fileName) {
    // The missing key, not an empty one, is what asks the profile writer to delete the section, so
    // an empty string is turned into nullopt; value then plays no part.
    const std::optional<std::string_view> keyOrSection =
        key.empty() ? std::nullopt : std::optional<std::string_view>(key);
    return platform::WriteProfileString(OrGeneral(std::move(section)), keyOrSection, value, fileName);
}
