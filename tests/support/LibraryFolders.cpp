/*
 * Sets the paths before creating the folders named by them, and resets start-up afterwards.
 */
#include "LibraryFolders.h"

#include <filesystem>

#include "core/Startup.h"

LibraryFolders::LibraryFolders() {
    InitPaths();
    InitLibraryFolders();
    std::filesystem::create_directories(BeatFolder);
    std::filesystem::create_directories(StarFolder);
}

LibraryFolders::~LibraryFolders() { ResetStartup(); }
