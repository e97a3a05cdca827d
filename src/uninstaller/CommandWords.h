#pragma once

#include <string>
#include <vector>

// The uninstall entry hands over the setup uninstaller's command as one line of text. It is started
// without a shell, so the line is cut into words here: blanks separate words, and double or single
// quotes keep blanks inside a word. Nothing else is special: no variables, no patterns, no escapes.

// The program's arguments as one line, separated by single blanks.
std::string JoinArguments(const std::vector<std::string>& arguments);

// The words of a command line; an unclosed quote runs to the end of the line.
std::vector<std::string> SplitCommandLine(const std::string& line);
