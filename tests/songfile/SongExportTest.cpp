/*
 * Exports the current song as a .wav file with scripted dialogs in place of real ones. A test
 * fills the song model, states which dialogs and messages it expects, and then runs
 * ExportSongAsWave, so the expectations have to be set before the export. The outcome is judged by
 * the files in the "out" folder, the saved setting and the exact message texts. The model and the
 * render state are global, so the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FileSizeLimit.h"
#include "LibraryFolders.h"
#include "ScriptedDialogs.h"
#include "TestFolder.h"
#include "WaveFileReading.h"
#include "core/Settings.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "songfile/SongExport.h"
#include "sound/SongRender.h"
#include "sound/WaveFile.h"

namespace {

constexpr const char* DIALOG_TITLE = "Please select a .wav file to save";
constexpr int32_t RECORDING_FRAMES = 3000;

// A song whose second track repeats a short rising recording along two painted runs.
void MakeSoundingSong() {
    NewSong();
    CurrentSong.Tempo = 1200;
    TrackInfo& track = CurrentSong.Tracks[2];
    track.Kind = TRACK_RECORDED;
    WaveBuffer recording = EmptyWave();
    recording.Length = RECORDING_FRAMES;
    // Samples count from 1, so the arrays have one entry more than there are frames.
    recording.LeftData.resize(RECORDING_FRAMES + 1);
    recording.RightData.resize(RECORDING_FRAMES + 1);
    for (int32_t i = 1; i <= RECORDING_FRAMES; ++i) {
        // Left and right get different values, so swapped channels would be noticed. The left side
        // climbs to 19999 at i = 2857 and starts again at 6; the right side falls to -9000.
        recording.LeftData[i] = static_cast<int16_t>(i * 7 % 20000);
        recording.RightData[i] = static_cast<int16_t>(-i * 3 % 20000);
    }
    track.Beat.Wave = recording;
    track.Beat.Loaded = true;
    for (int c = 3; c <= 6; ++c) track.Cells[c] = CELL_BRUSH;
    for (int c = 10; c <= 11; ++c) track.Cells[c] = CELL_BRUSH;
}

services::FileDialogResult Chosen(const std::string& path) {
    services::FileDialogResult result;
    // A result is made as cancelled unless this is cleared; the cancel test relies on that by
    // passing an untouched one.
    result.Cancelled = false;
    result.FileName = path;
    result.FileTitle = std::filesystem::path(path).filename().string();
    return result;
}

class SongExport : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSongModel();
        ResetSongRender();
        std::filesystem::create_directories(folder.File("out"));
    }
    void TearDown() override {
        ResetSongRender();
        ResetSongModel();
    }

    void ExportTo(const std::string& path, const std::string& shownName) {
        dialogs.ExpectFileDialog(DIALOG_TITLE, Chosen(path));
        // An empty shownName means that no success message is expected.
        if (!shownName.empty())
            dialogs.ExpectMsgBox("Good\r\nYour song is saved as audio (.wav) file\r\n" + shownName);
        ExportSongAsWave();
    }

    TestFolder folder;
    LibraryFolders folders;
    ScriptedDialogs dialogs;
};

TEST_F(SongExport, WritesTheSamplesOfTheSongRender) {
    MakeSoundingSong();
    RenderSong();
    // The copy is taken before the model's sound is thrown away, so it can be compared with what
    // the export renders by itself.
    const WaveBuffer expected = CurrentSong.SongWave;
    // A render longer than the recording shows that there is more to compare than one pass of it.
    ASSERT_GT(expected.Length, RECORDING_FRAMES);
    // The export renders the song again instead of trusting a stale sound.
    CurrentSong.SongWave = EmptyWave();
    CurrentSong.SongWaveValid = false;

    // The path has no extension; both the message and the file must show the added ".wav".
    ExportTo(folder.File("out/My Song"), "My Song.wav");
    const WaveBuffer written = ReadWaveFile(folder.File("out/My Song.wav"), false);
    EXPECT_EQ(written.Length, expected.Length);
    EXPECT_EQ(written.SampleRate, 44100);
    EXPECT_EQ(written.Channels, 2);
    EXPECT_EQ(written.Bits, 16);
    EXPECT_EQ(written.LeftData, expected.LeftData);
    EXPECT_EQ(written.RightData, expected.RightData);
}

TEST_F(SongExport, NamesGetTheWaveExtensionUnlessTheyEndInIt) {
    MakeSoundingSong();
    // An extension in capitals is accepted as it stands, while ".mp3" is kept as part of the name
    // and followed by ".wav".
    ExportTo(folder.File("out/LOUD.WAV"), "LOUD.WAV");
    ExportTo(folder.File("out/tune.mp3"), "tune.mp3.wav");
    EXPECT_TRUE(std::filesystem::exists(folder.File("out/LOUD.WAV")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("out/tune.mp3.wav")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("out/tune.mp3")));
}

TEST_F(SongExport, TheChosenFolderIsWhereTheNextDialogOpens) {
    MakeSoundingSong();
    EXPECT_EQ(ReadSetting("", "WavFileSelPath", "none"), "none");
    ExportTo(folder.File("out/a.wav"), "a.wav");
    // The folder is stored with its closing slash. The default is now empty, so a missing setting
    // cannot pass as the expected path.
    EXPECT_EQ(ReadSetting("", "WavFileSelPath", ""), folder.File("out/"));
}

TEST_F(SongExport, CancelWritesNothingAndSaysNothing) {
    MakeSoundingSong();
    dialogs.ExpectFileDialog(DIALOG_TITLE, services::FileDialogResult{});
    ExportSongAsWave();
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("out")));
}

TEST_F(SongExport, SilentSongIsRefusedAndAnOldFileStays) {
    NewSong();
    folder.Write("out/old.wav", "old wave");
    // ExportTo would expect the success message, so the dialogs are scripted by hand here. The
    // file is chosen and named before the silence is reported, yet its contents must stay.
    dialogs.ExpectFileDialog(DIALOG_TITLE, Chosen(folder.File("out/old.wav")));
    dialogs.ExpectMsgBox("Silent or Zero size wave found", "Writing wave error");
    ExportSongAsWave();
    EXPECT_EQ(folder.Read("out/old.wav"), "old wave");
}

TEST_F(SongExport, FailedWriteKeepsTheOldFileAndClaimsNoSuccess) {
    MakeSoundingSong();
    RenderSong();
    folder.Write("out/old.wav", "old wave");
    dialogs.ExpectFileDialog(DIALOG_TITLE, Chosen(folder.File("out/old.wav")));
    dialogs.ExpectMsgBox("Path/File access error", "Wav file Write error");
    {
        // The song has more than 3000 frames of 4 bytes, over 12000 bytes, so a limit of 1000 is
        // sure to stop the write. The old file is written before the limit begins, and the inner
        // block ends it before the file is read.
        FileSizeLimit full(1000);
        ExportSongAsWave();
    }
    EXPECT_EQ(folder.Read("out/old.wav"), "old wave");
}

}  // namespace
