/*
 * Joins words with single blanks; empty words at the front add none.
 */
#include "uninstaller/CommandWords.h"

std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        line += argument;
    }
    return line;
}
