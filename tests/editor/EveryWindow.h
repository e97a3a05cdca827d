#pragma once

#include <filesystem>
#include <memory>

#include "LibraryFolders.h"
#include "ManualCaptureSystem.h"
#include "PlayingWindow.h"
#include "core/Startup.h"

// The main window with library folders and a sound input behind it, so that every dialog it opens can
// be shown.
class EveryWindow : protected PlayingWindow {
protected:
    std::unique_ptr<LibraryFolders> libraryFolders;
    std::unique_ptr<ManualCaptureSystem> input;

    void OpenWithLibrary() {
        SetUp();
        libraryFolders = std::make_unique<LibraryFolders>();
        std::filesystem::create_directories(SongFolder);
        input = std::make_unique<ManualCaptureSystem>();
        Open();
    }

    void CloseWithLibrary() {
        window.reset();
        input.reset();
        libraryFolders.reset();
        TearDown();
    }
};
