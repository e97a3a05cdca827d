#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program's settings file: "<program folder>/<executable name>.ini", built anew on every call.
std::string SettingsFilePath();

// An empty section means "General"; an empty key reads the key "END". Values are cut to 99 characters.
std::string ReadSetting(std::string section, std::string key, const std::string& defaultValue);
// An empty section means "General". A failed write is silent.
void WriteSetting(std::string section, const std::string& key, const std::string& value);

// On a named INI-style file: section and key are taken as they are; values of up to 1999 characters.
std::string ReadIniValue(const std::string& section, const std::string& key, const std::string& defaultValue,
                         const std::string& fileName);
// The same look-up in the bytes of such a file already read, so that one read serves many keys.
std::string IniValueIn(std::string_view fileBytes, const std::string& section, const std::string& key,
                       const std::string& defaultValue);
// The same, but nothing when the section or key is missing, so that a default is made only when needed.
std::optional<std::string> FindIniValueIn(std::string_view fileBytes, const std::string& section,
                                          const std::string& key);
// An empty section means "General"; an empty key deletes the whole section. False when the file could
// not be written; callers that need not know may ignore it.
bool WriteIniValue(std::string section, const std::string& key, const std::string& value,
                   const std::string& fileName);
