#pragma once

#include <cstdint>
#include <string>

// Folders of the program, fixed at start-up. Every folder name ends in "/".
extern bool ErrorTrap;
extern std::string AppPath;     // program folder, no trailing "/"
extern std::string TempFolder;  // temporary folder, no trailing "/"
extern std::string BaseFolder;
extern std::string BeatFolder;
extern std::string StarFolder;
extern std::string SongFolder;

// Sets AppPath and TempFolder; an unusable temporary folder falls back to the program folder.
void InitPaths();
// Sets BaseFolder and the three library folders under AppPath.
void InitLibraryFolders();
// Free bytes for the user on the temporary folder's drive, 0 on failure.
int64_t FreeDiskBytes();
void RecordInstallInfo();
void RecordMemoryInfo();

void ResetStartup();
