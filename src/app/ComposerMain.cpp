#include "app/ComposerMain.h"

#include <QTimer>
#include <iostream>

#include "app/InstallInfo.h"
#include "app/StartHeadroom.h"
#include "app/SupportFiles.h"
#include "core/Helpers.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "core/WaveBuffer.h"
#include "editor/MainFrm.h"
#include "platform/Profile.h"
#include "platform/RunTimeError.h"
#include "playback/PlayMod.h"
#include "services/Dialogs.h"
#include "services/DirectSound.h"
#include "songfile/OpenSaveClass.h"
#include "sound/SampleOps.h"
#include "sound/WaveView.h"

namespace {

constexpr const char* SAMPLE_SONG = "Beautiful Song";

constexpr int OUTPUT_POLL_MS = 50;

void ShowSong(MainFrm& window) {
    window.DrawTracksAll();
    window.UpdateTempoSliderValue();
    window.UpdateSongTitle();
}

void OpenSoundOutput(MainFrm& window) {
    RecordDirectXVersion();
    SetPlayView(&window);
    InitSoundDriver(true);
    window.ShowOutputReady(SoundDriver >= SOUND_DRIVER_BUFFERED);
}

// A sound server may be slow to answer, or frozen: the window is up and answers the child meanwhile, and
// the output opens (and the diagnostics name it) once the sound system knows whether there is one, at the
// latest when the server's time is up.
void OpenSoundOutputWhenKnown(MainFrm& window) {
    if (services::Sounds().OutputKnown()) {
        OpenSoundOutput(window);
        return;
    }
    auto* poll = new QTimer(&window);
    poll->setInterval(OUTPUT_POLL_MS);
    QObject::connect(poll, &QTimer::timeout, &window, [poll, &window] {
        if (!services::Sounds().OutputKnown()) return;
        poll->stop();
        poll->deleteLater();
        OpenSoundOutput(window);
    });
    poll->start();
}

bool ReadSongFile(const std::string& path) { return OpenSaveClass().Load_Song(path); }

// Without memory or a thread to spare, a box would end the program or wait for ever; the terminal has the
// message either way when the start ends.
void ShowIfRoom(const std::string& message) noexcept {
    if (!RoomForMessageBox()) return;
    try {
        services::MsgBox(message);
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
    }
}

// Whatever the error took, telling it takes nothing that could fail in turn.
void TellStartError(const std::exception& error, bool startEnds) noexcept {
    try {
        const std::string message = DescribeError(error);
        if (startEnds) {
            EndStart(message);
        } else {
            ShowIfRoom(message);
        }
    } catch (const std::exception&) {
        std::cerr << error.what() << std::endl;
    }
}

}  // namespace

void EndStart(const std::string& message) noexcept {
    std::cerr << message << std::endl;
    ShowIfRoom(message);
}

std::unique_ptr<MainFrm> Main() {
    ErrorTrap = true;
    std::unique_ptr<MainFrm> window;
    // Until the libraries are in place a failure ends the program, even with the window on the screen.
    bool librariesReady = false;
    try {
        InitPaths();
        // Settings and libraries live in the program folder; without writing there nothing would keep.
        if (!ProgramFolderWritable()) {
            EndStart("The program folder cannot be written to:\r\n" + AppPath +
                     "\r\nPlease install the program in a folder you can write to.");
            return nullptr;
        }
        {
            // The start's figures go into the settings file together, however large it has grown.
            const platform::ProfileWriteBatch figures;
            RecordInstallInfo();
            RecordMemoryInfo();
        }
        InitLibraryFolders();
        WaveSampleRate = 44100;
        WaveBits = 16;
        WaveChannels = 2;
        // The tone a star previews with when its track has no beat.
        DefaultBeatWave = GenerateSine();
        NewSong();
        window = std::make_unique<MainFrm>();
        SongFileName = "";
        ReadWaveColors();
        BindHelpFile();
        window->show();
        ShowSong(*window);
        // On the first start the window is up, with its busy panel, while the libraries are unpacked.
        UnpackSupportFiles();
        CreateLibraryFolders();
        librariesReady = true;
        OpenSoundOutputWhenKnown(*window);
        ReadSaveBeatsFlag();
        LoadSampleSong(*window, ReadSongFile);
    } catch (const std::exception& error) {
        // Once everything is in place the window stays for the child to use.
        TellStartError(error, !librariesReady);
        if (!librariesReady) return nullptr;
    }
    return window;
}

void LoadSampleSong(MainFrm& window, const SongLoader& loadSong) {
    try {
        const std::string path = SongFolder + SAMPLE_SONG + ".QvSng";
        if (!FileExists(path)) return;
        if (!loadSong(path)) {
            // Keep the new song and no file name, so a later save asks for a name instead of
            // replacing the sample with an empty song.
            NewSong();
            SongFileName = "";
        } else {
            CurrentSong.Title = SAMPLE_SONG;
            SongFileName = SAMPLE_SONG;
        }
        ShowSong(window);
    } catch (const std::exception& error) {
        services::MsgBox("Error Opening sample song file\r\n" + DescribeError(error));
    }
}
