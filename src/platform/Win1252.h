#pragma once

#include <string>
#include <string_view>

// Files of the program hold Windows-1252 bytes; texts in memory are UTF-8.
namespace platform {

std::string Win1252ToUtf8(std::string_view bytes);
// A character that Windows-1252 cannot hold (or a broken UTF-8 sequence) becomes "?".
std::string Utf8ToWin1252(std::string_view text);

}  // namespace platform
