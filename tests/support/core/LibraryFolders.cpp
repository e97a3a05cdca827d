/*
 * Tracks the one installed object; installing runs the path set-up before creating the beat and
 * star folders, and installing null resets the start-up state instead.
 */
#include "LibraryFolders.h"

#include <filesystem>

#include "core/Startup.h"

namespace {

LibraryFolders* installed = nullptr;

}  // namespace

LibraryFolders* LibraryFolders::Installed() { return installed; }

void LibraryFolders::Install(LibraryFolders* folders) {
    installed = folders;
    if (folders == nullptr) {
        ResetStartup();
        return;
    }
    InitPaths();
    InitLibraryFolders();
    std::filesystem::create_directories(BeatFolder);
    std::filesystem::create_directories(StarFolder);
}
