#pragma once

#include <string>

// The question the song library asks before a typed name replaces a song file.
inline std::string OverwriteQuestion(const std::string& name) {
    return "A song with this name already exists\r\n" + name + "\r\nDo you wish to overwrite?";
}
