/*
 * Keeps what the platform's help is asked to show, every topic but only the latest folder.
 */
#include "RecordingHelp.h"

RecordingHelp::RecordingHelp() { platform::SetHelp(this); }

RecordingHelp::~RecordingHelp() { platform::SetHelp(nullptr); }

void RecordingHelp::ShowTopic(const std::string& helpFolder, int32_t contextId) {
    Topics.push_back(contextId);
    Folder = helpFolder;
}
