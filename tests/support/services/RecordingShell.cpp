/*
 * Stores each target in order; Execute joins its call into one string and passes it to Open.
 */
#include "RecordingShell.h"

#include "platform/RunTimeError.h"

void RecordingShell::Open(const std::string& target) {
    Opened.push_back(target);
    // Thrown after recording, so failed calls are listed too.
    if (Fail) throw RunTimeError(RunTimeError::FILE_NOT_FOUND, "No program for " + target);
}

void RecordingShell::Execute(const std::string& program, const std::vector<std::string>& arguments) {
    std::string call = program;
    for (const std::string& argument : arguments) call += " " + argument;
    Open(call);
}
