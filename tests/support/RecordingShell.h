#pragma once

#include <string>
#include <vector>

#include "platform/RunTimeError.h"
#include "platform/Shell.h"

// Records every target handed to the desktop instead of opening it; can be told to fail. While alive
// it is the installed shell.
class RecordingShell : public platform::ShellService {
public:
    RecordingShell() { platform::SetShell(this); }
    ~RecordingShell() override { platform::SetShell(nullptr); }
    RecordingShell(const RecordingShell&) = delete;
    RecordingShell& operator=(const RecordingShell&) = delete;

    void Open(const std::string& target) override {
        opened.push_back(target);
        if (fail) throw RunTimeError(RunTimeError::FILE_NOT_FOUND, "No program for " + target);
    }

    std::vector<std::string> opened;
    bool fail = false;
};
