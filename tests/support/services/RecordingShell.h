#pragma once

#include <string>
#include <vector>

#include "StandIn.h"
#include "services/Shell.h"

// Records every target handed to the desktop instead of opening it; while Fail is set, opening fails
// with a description that names the target. While alive it is the installed shell.
class RecordingShell : public services::ShellService {
public:
    void Open(const std::string& target) override;
    // Recorded as the program followed by its arguments, separated by blanks.
    void Execute(const std::string& program, const std::vector<std::string>& arguments) override;

    std::vector<std::string> Opened;
    bool Fail = false;

private:
    StandIn<services::ShellService> standIn{this, [] { return &services::Shell(); }, services::SetShell};
};
