#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "LibraryFolders.h"
#include "ManualSoundSystem.h"
#include "ModalAnswer.h"
#include "NamedControls.h"
#include "StandIn.h"
#include "core/Helpers.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "kit/PictureBox.h"
#include "library/LibraryFrm.h"
#include "library/PictureGrid.h"
#include "platform/AtomicFile.h"
#include "platform/BmpFile.h"
#include "platform/PictureFile.h"
#include "playback/PlayMod.h"
#include "playback/PlayView.h"
#include "qtdesktop/QtPictureReader.h"
#include "sound/StarFile.h"
#include "sound/WaveFile.h"

// The captions the play commands show, as the main window's sound-status label would.
class CaptionLog : public PlayView {
public:
    int32_t WindowHandle() override { return 1; }
    void SetSoundStatus(const std::string& caption) override { Captions.push_back(caption); }
    void ShowOutputReady(bool) override {}
    void EnablePlayPosTimer() override {}
    std::vector<std::string> Captions;
};

// Fresh library folders, a song of three music tracks, a sound device on the test's clock, scripted
// dialogs and a hint line the test can read.
class LibraryWindowFixture : protected DialogFixture {
protected:
    std::unique_ptr<LibraryFolders> libraryFolders;
    std::unique_ptr<ManualSoundSystem> device;
    CaptionLog captions;
    platform::QtPictureReader pictureReader;
    std::optional<StandIn<platform::PictureFileReader>> readerInPlace;
    std::string hint = "untouched";

    void SetUp() {
        StartScript();
        libraryFolders = std::make_unique<LibraryFolders>();
        device = std::make_unique<ManualSoundSystem>();
        readerInPlace.emplace(&pictureReader, platform::PictureReader, platform::SetPictureReader);
        SetHintTarget([this](const std::string& text) { hint = text; });
        ResetPlayMod();
        ResetSongModel();
        WaveSampleRate = 44100;
        WaveBits = 16;
        WaveChannels = 2;
        NewSong();
        CurrentSong.Tracks.resize(4);
        CurrentSong.NumTracks = 3;
        InitTrack(3);
        SetPlayView(&captions);
        InitSoundDriver(true);
        captions.Captions.clear();
    }

    // The star windows' start: a short default beat for stars without one, and the song's tempo the
    // stars are heard at.
    void SetUpForStars() {
        SetUp();
        DefaultBeatWave = WaveBuffer{16, 2, 44100, Samples(2206, 900), Samples(2206, 900), 2205};
        CurrentSong.Tempo = 320;
    }

    void TearDown() {
        ModalAnswers::End();
        ResetPlayMod();
        SetHintTarget(nullptr);
        readerInPlace.reset();
        device.reset();
        libraryFolders.reset();
        ResetSongModel();
        FinishScript();
    }

    // A short beat of one colour in the beat library.
    static void MakeBeat(const std::string& name, uint32_t rgb, int32_t frames = 2205, int32_t rate = 22050) {
        WaveBuffer wave{16, 1, rate, Samples(static_cast<size_t>(frames) + 1, 3000), {}, frames};
        SaveWaveFile(wave, BeatFolder + name + ".wav");
        platform::WriteFileAtomically(BeatFolder + name + ".bmp",
                                      platform::BmpBytes(Picture::Filled(32, 32, rgb)));
    }

    // A star of four steps, the first sounding, in the star library.
    static void MakeStar(const std::string& name, const std::string& author, uint32_t rgb) {
        StarInfo star;
        star.CreatedBy = author;
        star.NumberOfSteps = 4;
        star.Steps.resize(5);
        for (int s = 1; s <= 4; ++s) star.Steps[s].Volume = 100;
        star.Steps[1].OnPos = 1;
        SaveStarFile(star, StarFolder + name + ".QvSta");
        platform::WriteFileAtomically(StarFolder + name + ".bmp",
                                      platform::BmpBytes(Picture::Filled(32, 32, rgb)));
    }

    // Clicks the picture of the item at that place of the grid (1-based, in list order from the top row).
    static void ClickItem(QWidget* grid, int index, Qt::MouseButton button = Qt::LeftButton) {
        const int inset = 2;
        const QPoint at(((index - 1) % 12) * 40 + 5 + 16 + inset, ((index - 1) / 12) * 40 + 5 + 16 + inset);
        QTest::mouseClick(grid, button, Qt::NoModifier, at);
    }

    // Steps that list the shown window's unnamed controls into `unnamed` and then cancel the window.
    template <typename Window>
    static std::function<void(Window*)> ListUnnamed(QString& unnamed) {
        return [&unnamed](Window* window) {
            unnamed = UnnamedControls(*window);
            window->CancelBtn_Click();
        };
    }

    // Switches the shown window to its advanced layout and back, then names the pixels of the picture
    // grid's outermost ring that its own painting leaves as they were (their count and the first): on
    // screen they keep whatever the window held there before, such as pictures from the wider layout.
    static QString UnpaintedGridEdgeAfterLayoutSwitch(LibraryFrm* window) {
        QTest::mouseClick(window->AdvBtn[1], Qt::LeftButton);
        QTest::mouseClick(window->AdvBtn[0], Qt::LeftButton);
        QWidget* grid = window->Grid->ShowAllPic;
        const QColor untouched(1, 2, 3);
        QImage image(grid->size(), QImage::Format_RGB32);
        image.fill(untouched);
        grid->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int count = 0;
        QString first;
        const int right = image.width() - 1, bottom = image.height() - 1;
        for (int y = 0; y <= bottom; ++y)
            for (int x = 0; x <= right; ++x)
                if ((x == 0 || y == 0 || x == right || y == bottom) && image.pixelColor(x, y) == untouched &&
                    count++ == 0)
                    first = QString("(%1,%2)").arg(x).arg(y);
        window->CancelBtn_Click();
        return count == 0 ? QString() : QString("%1 unpainted, the first at %2").arg(count).arg(first);
    }

    bool Played(const std::string& caption) const {
        for (const std::string& c : captions.Captions)
            if (c == caption) return true;
        return false;
    }
};
