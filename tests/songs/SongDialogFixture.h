#pragma once

#include <QString>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "DialogFixture.h"
#include "LibraryFolders.h"
#include "core/Helpers.h"
#include "core/SongModel.h"
#include "core/Startup.h"

// A program folder with an empty song library, questions answered from a script, the hint line caught
// and the song globals fresh, for the tests of the song dialogs. Close the dialog before TearDown.
class SongDialogFixture : protected DialogFixture {
protected:
    std::unique_ptr<LibraryFolders> folders;
    QString hint;

    void SetUp() {
        StartScript();
        folders = std::make_unique<LibraryFolders>();
        std::filesystem::create_directories(SongFolder);
        ResetSongModel();
        hint.clear();
        SetHintTarget([this](const std::string& text) { hint = QString::fromStdString(text); });
    }

    void TearDown() {
        SetHintTarget(nullptr);
        folders.reset();
        ResetSongModel();
        FinishScript();
    }

    void PutSong(const std::string& name, const std::string& bytes = "song") const {
        folder->Write("Zubi/Songs/" + name + ".QvSng", bytes);
    }
    std::string ReadSong(const std::string& name) const {
        return folder->Read("Zubi/Songs/" + name + ".QvSng");
    }
    static bool SongOnDisk(const std::string& name) {
        return std::filesystem::exists(SongFolder + name + ".QvSng");
    }
};
