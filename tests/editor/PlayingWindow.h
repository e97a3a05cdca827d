#pragma once

#include <QTest>
#include <memory>

#include "DialogFixture.h"
#include "ManualSoundSystem.h"
#include "ModalAnswer.h"
#include "core/SongModel.h"
#include "editor/MainFrm.h"
#include "playback/PlayMod.h"
#include "sound/SongRender.h"

// The main window on a sound device driven by the test's clock, its questions answered from a script,
// and the song and play state fresh before and after each test.
class PlayingWindow : protected DialogFixture {
protected:
    // With this client area the cell grid is 812 pixels wide, 8 rows count as visible and the scroll bar
    // keeps 5 tracks in view.
    static constexpr int CLIENT_WIDTH = 1000;
    static constexpr int CLIENT_HEIGHT = 600;

    std::unique_ptr<ManualSoundSystem> device;
    std::unique_ptr<MainFrm> window;

    void SetUp() {
        StartScript();
        device = std::make_unique<ManualSoundSystem>();
        ResetPlayMod();
        ResetSongRender();
        ResetSongModel();
        NewSong();
        MainFrm::SetBackgroundSeed(7);
    }

    void TearDown() {
        ModalAnswers::End();
        window.reset();
        ResetPlayMod();
        device.reset();
        MainFrm::SetBackgroundSeed(std::nullopt);
        ResetSongRender();
        ResetSongModel();
        FinishScript();
    }

    void Open() {
        window = std::make_unique<MainFrm>();
        window->resize(CLIENT_WIDTH, CLIENT_HEIGHT);
        window->show();
        window->DrawTracksAll();
        SetPlayView(window.get());
        InitSoundDriver(true);
        QCOMPARE(SoundDriver, 1);
    }

    QString Status() const { return window->SoundStatusLbl->text(); }
    QString Hint() const { return window->StatusLbl->text(); }
};
