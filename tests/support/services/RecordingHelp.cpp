/*
 * Keeps every topic number in order, and the latest folder.
 */
#include "RecordingHelp.h"

void RecordingHelp::ShowTopic(const std::string& helpFolder, int32_t contextId) {
    Topics.push_back(contextId);
    Folder = helpFolder;
}
