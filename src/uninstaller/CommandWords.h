#pragma once

#include <string>
#include <vector>

// The program's arguments as one line, separated by single blanks: the text that is searched for the
// setup uninstaller's name. The arguments themselves are passed on as they are, never this line.
std::string JoinArguments(const std::vector<std::string>& arguments);
