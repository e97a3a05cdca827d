#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Picture.h"

// Replaces each of . / \ : * ? < > and the double quote by "_", keeping the length.
void MakeValidFileName(std::string& name);
// True for an existing plain file; folders, hidden files (a name starting with ".") and blank paths are not.
bool FileExists(const std::string& path);
// True when the file is gone afterwards (also when there was none); errors give false.
bool DeleteFileIfPresent(const std::string& path);
// Hands a document, web address or mail link to the desktop; a failure is shown by its description.
void OpenWithShell(const std::string& target);
// Shows the help topic of that context number; nothing once the program is closing.
void ShowHelpTopic(int32_t contextId);
// A duration as [h:][mm:]ss.ss, with a trailing ".00" dropped.
std::string FormatSeconds(float seconds);

// The 32x32 blank picture a reset track's beat and star carry.
Picture BlankPicture();
// The picture file drawn on a white 32x32 surface, or the blank picture when it is missing or unreadable.
Picture LoadItemPicture(const std::string& path);

// Puts a one-line help text into the main window's hint line.
void ShowHint(const std::string& text);
// The main window installs where hints go; nullptr drops them.
void SetHintTarget(std::function<void(const std::string&)> target);
