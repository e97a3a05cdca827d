#pragma once

#include <string>

// Folders of the program, fixed at start-up. Every folder name ends in "/".
extern bool ErrorTrap;
extern std::string AppPath;     // program folder, no trailing "/"
extern std::string TempFolder;  // temporary folder, no trailing "/"
extern std::string BaseFolder;
extern std::string BeatFolder;
extern std::string StarFolder;
extern std::string SongFolder;
// Folder of the help topics, one HTML page per topic number; empty once the program is closing.
extern std::string HelpFile;

// Sets AppPath and TempFolder; an unusable temporary folder falls back to the program folder.
void InitPaths();
// Sets BaseFolder and the three library folders under AppPath.
void InitLibraryFolders();

// True when files can be created in the program folder, where the settings and libraries live.
bool ProgramFolderWritable();
// Creates BaseFolder and the library folders under it that are missing, and removes the unfinished files
// of saves that never completed from them and from the program folder; a failure throws RunTimeError.
void CreateLibraryFolders();
// SaveBeatsFlag from the settings: only the value 1 (or a missing key) counts as on.
void ReadSaveBeatsFlag();

void ResetStartup();
