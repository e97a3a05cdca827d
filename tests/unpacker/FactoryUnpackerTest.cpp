// The unpacker program itself, run as the start-up runs it: from inside the program folder it fills.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "LibraryFolders.h"
#include "PrivateMount.h"
#include "RecordingFlushes.h"
#include "RiffChunks.h"
#include "SoundFigures.h"
#include "StandIn.h"
#include "TestFolder.h"
#include "core/Helpers.h"
#include "core/LibraryPath.h"
#include "core/Startup.h"
#include "librarymodel/BeatLibrary.h"
#include "librarymodel/StarLibrary.h"
#include "platform/AtomicFile.h"
#include "platform/TextRuntime.h"
#include "qtdesktop/QtPictureReader.h"
#include "songfile/OpenSaveClass.h"
#include "sound/SongRender.h"
#include "sound/StarFile.h"
#include "sound/WaveFile.h"
#include "unpacker/FactoryBeats.h"
#include "unpacker/FactoryPictures.h"
#include "unpacker/FactoryStars.h"
#include "unpacker/FactoryUnpacker.h"

namespace fs = std::filesystem;

namespace {

struct UnpackerRun {
    int ExitCode = -1;
    std::string Errors;
};

// Copies the unpacker into the folder and runs it there; its own folder is where it writes.
UnpackerRun RunUnpacker(const TestFolder& folder) {
    const fs::path unpacker = fs::path(folder.Path()) / "Zubi.exe";
    if (!fs::exists(unpacker)) fs::copy_file(UNPACKER_PATH, unpacker);
    const std::string errors = folder.File("unpacker-errors.txt");
    const std::string command = "'" + unpacker.string() + "' 2>'" + errors + "'";
    const int status = std::system(command.c_str());
    UnpackerRun run;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Errors = folder.Read("unpacker-errors.txt");
    fs::remove(errors);
    return run;
}

struct FileState {
    std::string Bytes;
    fs::file_time_type Changed;
    bool operator==(const FileState&) const = default;
};

std::map<std::string, FileState> Snapshot(const std::string& folder) {
    std::map<std::string, FileState> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        files[entry.path().string()] = {*platform::ReadWholeFile(entry.path(), 1 << 24),
                                        entry.last_write_time()};
    }
    return files;
}

// Every file of the library by its path inside the program folder.
std::map<std::string, std::string> LibraryBytes(const std::string& programFolder) {
    std::map<std::string, std::string> files;
    for (const auto& [path, state] : Snapshot(programFolder + "/Zubi"))
        files[fs::relative(path, programFolder).string()] = state.Bytes;
    return files;
}

// What is wrong with a library an unpacker left after it failed: "" when it left no marker and every
// file it left is whole, as a complete run writes it.
std::string CheckFailedRun(const UnpackerRun& run, const TestFolder& place,
                           const std::map<std::string, std::string>& complete) {
    if (run.ExitCode != 1) return "exit status " + std::to_string(run.ExitCode) + "\n" + run.Errors;
    if (fs::exists(place.File("Zubi/Beats/Alarm.Wav"))) return "marker written";
    for (const auto& [name, bytes] : LibraryBytes(place.Path())) {
        const auto whole = complete.find(name);
        if (whole == complete.end()) return "unexpected file " + name;
        if (whole->second != bytes) return "partial file " + name;
    }
    return "";
}

class FactoryUnpacker : public ::testing::Test {
protected:
    void TearDown() override {
        ResetSongModel();
        ResetSongRender();
    }

    TestFolder folder;
    platform::QtPictureReader reader;
    StandIn<platform::PictureFileReader> readerInPlace{&reader, platform::PictureReader,
                                                       platform::SetPictureReader};
};

bool IsBlank(const Picture& picture) { return picture == BlankPicture(); }

TEST_F(FactoryUnpacker, FillsAFreshProgramFolderWithLibrariesTheProgramReads) {
    const UnpackerRun run = RunUnpacker(folder);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    LibraryFolders libraries;
    // The start-up looks for exactly this marker.
    EXPECT_TRUE(fs::is_regular_file(BeatFolder + "Alarm.Wav"));

    for (const FactoryBeat& made : MakeFactoryBeats()) {
        SCOPED_TRACE(made.FileName);
        BeatInfo beat;
        beat.Name = made.FileName;
        LoadBeat(beat);
        EXPECT_TRUE(beat.Wave == made.Wave);
        EXPECT_FALSE(IsBlank(beat.Picture));
        EXPECT_TRUE(beat.Picture == DrawBeatPicture(made));
    }
    for (const StarInfo& made : MakeFactoryStars()) {
        SCOPED_TRACE(made.Name);
        StarInfo star;
        star.Name = made.Name;
        LoadStar(star);
        EXPECT_EQ(star.CreatedBy, made.CreatedBy);
        ASSERT_EQ(star.NumberOfSteps, made.NumberOfSteps);
        for (int32_t s = 1; s <= star.NumberOfSteps; ++s) {
            EXPECT_EQ(star.Steps[s].OnPos, made.Steps[s].OnPos) << s;
            EXPECT_EQ(star.Steps[s].PitchShift, made.Steps[s].PitchShift) << s;
            EXPECT_EQ(star.Steps[s].Volume, made.Steps[s].Volume) << s;
            EXPECT_EQ(star.Steps[s].Side, made.Steps[s].Side) << s;
        }
        EXPECT_FALSE(IsBlank(star.Picture));
        EXPECT_TRUE(star.Picture == DrawStarPicture(made));
    }

    ASSERT_TRUE(OpenSaveClass().Load_Song(SongFolder + "Beautiful Song.QvSng"));
    EXPECT_EQ(CurrentSong.Title, "Beautiful Song");
    RenderSong();
    const WaveBuffer& song = CurrentSong.SongWave;
    const double seconds = static_cast<double>(song.Length) / song.SampleRate;
    EXPECT_GE(seconds, 20);
    EXPECT_LE(seconds, 40);
    // Loud enough to hear, yet where many tracks hit at once the mix leaves headroom rather than clip.
    std::printf("sample song: peak %.2f dBFS, loudest 400 ms %.1f LUFS\n", figures::PeakDb(song),
                figures::MaxMomentaryLoudness(song));
    EXPECT_GT(figures::PeakDb(song), -12);
    EXPECT_LE(figures::PeakDb(song), -1);
    EXPECT_FALSE(figures::ReachesFullScale(song));
}

// Programs that walk a wave file's chunks find every factory beat whole: an odd data chunk (the shaker's
// 5,513 bytes of 8-bit mono) ends in the pad byte RIFF asks for, and the program reads the sound back.
TEST_F(FactoryUnpacker, EveryBeatFileKeepsToRiffAndTheShakerIsWholeAndPadded) {
    ASSERT_EQ(RunUnpacker(folder).ExitCode, 0);
    LibraryFolders libraries;
    for (const auto& [path, state] : Snapshot(BeatFolder)) {
        if (EqualsNoCase(fs::path(path).extension().string(), ".wav")) {
            EXPECT_EQ(RiffLayoutFault(state.Bytes), "") << path;
        }
    }
    const std::vector<FactoryBeat> made = MakeFactoryBeats();
    const auto shaker = std::find_if(made.begin(), made.end(),
                                     [](const FactoryBeat& beat) { return beat.FileName == "shaker"; });
    ASSERT_NE(shaker, made.end());
    ASSERT_EQ(shaker->Wave.Length, 5513);
    const std::string bytes = folder.Read("Zubi/Beats/shaker.wav");
    ASSERT_EQ(bytes.size(), 44u + 5513u + 1u);
    EXPECT_EQ(bytes.back(), '\0');
    EXPECT_TRUE(LoadWaveStart(BeatFolder + "shaker.wav", 3) == shaker->Wave);
}

TEST_F(FactoryUnpacker, FactoryItemsAreListedAndProtected) {
    ASSERT_EQ(RunUnpacker(folder).ExitCode, 0);
    LibraryFolders libraries;
    BeatLibrary beats;
    beats.LoadBeatFiles("");
    const std::vector<FactoryBeat> made = MakeFactoryBeats();
    ASSERT_EQ(beats.ItemCount, static_cast<int32_t>(made.size()));
    for (int32_t i = 1; i <= beats.ItemCount; ++i) {
        EXPECT_TRUE(beats.IsFactoryItem(i)) << beats.ItemName(i);
        // Listed in the order the unpacker gave, the drum kit first.
        EXPECT_TRUE(EqualsNoCase(beats.ItemName(i), made[i - 1].FileName)) << i;
    }
    StarLibrary stars;
    stars.LoadStarFiles("");
    ASSERT_EQ(stars.ItemCount, static_cast<int32_t>(MakeFactoryStars().size()));
    for (int32_t i = 1; i <= stars.ItemCount; ++i) EXPECT_TRUE(stars.IsFactoryItem(i)) << stars.ItemName(i);
}

TEST_F(FactoryUnpacker, SecondRunChangesNothing) {
    ASSERT_EQ(RunUnpacker(folder).ExitCode, 0);
    const auto before = Snapshot(folder.File("Zubi"));
    const UnpackerRun again = RunUnpacker(folder);
    EXPECT_EQ(again.ExitCode, 0) << again.Errors;
    EXPECT_TRUE(Snapshot(folder.File("Zubi")) == before);
}

TEST_F(FactoryUnpacker, WritesTheSameBytesInEveryFolder) {
    TestFolder other;
    ASSERT_EQ(RunUnpacker(folder).ExitCode, 0);
    ASSERT_EQ(RunUnpacker(other).ExitCode, 0);
    const auto first = Snapshot(folder.File("Zubi"));
    const auto second = Snapshot(other.File("Zubi"));
    ASSERT_EQ(first.size(), second.size());
    for (auto a = first.begin(), b = second.begin(); a != first.end(); ++a, ++b) {
        EXPECT_EQ(fs::path(a->first).filename(), fs::path(b->first).filename());
        EXPECT_TRUE(a->second.Bytes == b->second.Bytes) << a->first;
    }
}

TEST_F(FactoryUnpacker, KeepsTheChildsOwnFilesAndChangesAndPutsBackWhatIsMissing) {
    ASSERT_EQ(RunUnpacker(folder).ExitCode, 0);
    const std::string beats = folder.File("Zubi/Beats/");
    const std::string changedKick = "a child's own kick";
    folder.Write("Zubi/Beats/kick.wav", changedKick);
    fs::remove(beats + "snare.bmp");
    fs::remove(beats + "cat.wav");
    // A file of the same name in other letters counts as the same file.
    folder.Write("Zubi/Beats/CAT.WAV", "a child's cat");
    folder.Write("Zubi/Songs/Beautiful Song.QvSng", "a child's song");

    ASSERT_EQ(RunUnpacker(folder).ExitCode, 0);
    EXPECT_EQ(folder.Read("Zubi/Beats/kick.wav"), changedKick);
    EXPECT_EQ(folder.Read("Zubi/Beats/CAT.WAV"), "a child's cat");
    EXPECT_FALSE(fs::exists(beats + "cat.wav"));
    EXPECT_EQ(folder.Read("Zubi/Songs/Beautiful Song.QvSng"), "a child's song");
    ASSERT_TRUE(fs::is_regular_file(beats + "snare.bmp"));
    EXPECT_FALSE(platform::ReadWholeFile(beats + "snare.bmp", 1 << 20)->empty());
}

TEST_F(FactoryUnpacker, WhatCannotBeWrittenGivesFailureAndNoMarker) {
    // Something else in the way of a folder or a file stops the write whoever runs the test.
    struct Blocked {
        std::string Path;
        bool Folder;  // a folder where a file belongs, else a file where a folder belongs
    };
    const std::vector<Blocked> cases = {
        {"Zubi", false},
        {"Zubi/Beats", false},
        {"Zubi/Stars", false},
        {"Zubi/Songs", false},
        {"Zubi/Stars/arpeggio.QvSta", true},
        {"Zubi/Songs/Beautiful Song.QvSng", true},
        {"Zubi/Beats/Alarm.Wav", true},
    };
    for (const Blocked& blocked : cases) {
        SCOPED_TRACE(blocked.Path);
        TestFolder place;
        if (blocked.Folder) {
            fs::create_directories(place.File(blocked.Path));
        } else {
            fs::create_directories(fs::path(place.File(blocked.Path)).parent_path());
            place.Write(blocked.Path, "in the way");
        }
        const UnpackerRun run = RunUnpacker(place);
        EXPECT_NE(run.ExitCode, 0);
        EXPECT_NE(run.Errors.find("could not write"), std::string::npos) << run.Errors;
        // Without the marker the next start runs the unpacker again.
        EXPECT_FALSE(fs::is_regular_file(place.File("Zubi/Beats/Alarm.Wav")));
    }
}

// A disk that fills up while the unpacker writes, under the library or under the temporary folder where
// the star and order files are put together.
TEST_F(FactoryUnpacker, NearlyFullDiskGivesFailureNoMarkerAndNoPartialFile) {
    struct Case {
        const char* Folder;  // where the small file system is mounted
        const char* Size;
    };
    const Case cases[] = {{"tmp", "4k"}, {"Zubi", "256k"}};
    ASSERT_EQ(RunUnpacker(folder).ExitCode, 0);
    const std::map<std::string, std::string> complete = LibraryBytes(folder.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Folder);
        TestFolder place;
        fs::create_directory(place.File(c.Folder));
        // The mount, and so the library on it, goes with the child: the child looks at the library.
        const int result = private_mount::RunWithSmallFileSystem(place.File(c.Folder), c.Size, [&] {
            setenv("TMPDIR", place.File("tmp").c_str(), 1);
            place.Write("verdict.txt", CheckFailedRun(RunUnpacker(place), place, complete));
            return 0;
        });
        if (result == private_mount::NO_PRIVATE_MOUNT) GTEST_SKIP() << "no private mount allowed here";
        ASSERT_EQ(result, 0);
        EXPECT_EQ(place.Read("verdict.txt"), "");
    }
}

TEST_F(FactoryUnpacker, LibraryIsFlushedOnceAndOnlyThenTheMarkerIsWritten) {
    RecordingFlushes flushes;
    bool markerAtLibraryFlush = true;
    flushes.Watch = [&](const RecordingFlushes::Call& call) {
        if (call.What == RecordingFlushes::Kind::FileSystem)
            markerAtLibraryFlush = fs::exists(folder.File("Zubi/Beats/Alarm.Wav"));
    };
    std::ostringstream errors;
    ASSERT_TRUE(UnpackFactoryLibrary(MakeFactoryLibrary(), folder.Path(), errors)) << errors.str();
    ASSERT_EQ(flushes.Of(RecordingFlushes::Kind::FileSystem).size(), 1u);
    EXPECT_EQ(flushes.Calls.front().What, RecordingFlushes::Kind::FileSystem) << "nothing flushed before";
    EXPECT_EQ(flushes.Calls.front().Path, folder.File("Zubi"));
    EXPECT_FALSE(markerAtLibraryFlush);
    EXPECT_EQ(flushes.Of(RecordingFlushes::Kind::File).size(), 2u) << "the marker beat's picture and sound";
    EXPECT_TRUE(fs::is_regular_file(folder.File("Zubi/Beats/Alarm.Wav")));
}

}  // namespace
