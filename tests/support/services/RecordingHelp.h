#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "StandIn.h"
#include "services/Help.h"

// Records the help topics asked for instead of showing them. While alive it is the installed help.
class RecordingHelp : public services::HelpService {
public:
    void ShowTopic(const std::string& helpFolder, int32_t contextId) override;

    std::vector<int32_t> Topics;
    std::string Folder;  // the help folder of the last request

private:
    StandIn<services::HelpService> standIn{this, [] { return &services::Help(); }, services::SetHelp};
};
