#pragma once

#include <string>

// The file's last change in local time as "mm/dd/yyyy,hh:mm:ss", the form library items and song files
// keep. Throws RunTimeError (file not found) when there is no such file.
std::string FileDateText(const std::string& path);
