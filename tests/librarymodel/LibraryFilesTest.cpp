/*
 * Checks that renaming a beat, importing a beat and storing a star treat the two files of an item
 * as one: both change, or the old state stays. The tests fill a library folder, often with plain
 * text in place of sounds and pictures, call one of these operations and compare the folder's
 * listing and contents. A failed write is provoked by a directory that occupies the file's name,
 * and is reported as RunTimeError.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "LibraryFolders.h"
#include "ScriptedDialogs.h"
#include "TestFolder.h"
#include "WaveTestData.h"
#include "core/Startup.h"
#include "librarymodel/BeatLibrary.h"
#include "librarymodel/LibraryFiles.h"
#include "platform/LittleEndian.h"
#include "platform/RunTimeError.h"
#include "sound/StarFile.h"
#include "sound/WaveFile.h"

namespace {

// Step values are a comma-separated list with one entry per step, hence two for NumberOfSteps=2.
const std::string STAR_BODY = "[General]\r\nCreatedBy=Ann\r\n[StepCycle]\r\nNumberOfSteps=2\r\nOnPos=1,0\r\n";
constexpr uint32_t GREEN = 0x00FF00;

// A new fixture object is built for each test. Paths come in two forms that must mean the same
// place: "Zubi/Beats/" relative to the test folder, and the BeatFolder and StarFolder globals.
class LibraryFilesTest : public ::testing::Test {
protected:
    // Every file of the folder, hidden ones included, sorted by name.
    static std::vector<std::string> FilesIn(const std::string& libraryFolder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(libraryFolder))
            names.push_back(entry.path().filename().string());
        // directory_iterator promises no order. The sort goes by character code, so capitals come
        // first: hop.QvSta before hop.bmp, and JUMP.BMP before Jump.QvSta.
        std::sort(names.begin(), names.end());
        return names;
    }
    void AddBeat(const std::string& name, const std::string& sound) const {
        folder.Write("Zubi/Beats/" + name + ".wav", sound);
        // The text names its beat, so a test can tell whose picture ended up under a name.
        folder.Write("Zubi/Beats/" + name + ".bmp", "picture of " + name);
    }
    void AddStar(const std::string& name) const {
        folder.Write("Zubi/Stars/" + name + ".QvSta", STAR_BODY);
        folder.Write("Zubi/Stars/" + name + ".bmp", "picture of " + name);
    }
    // A directory where a file should go makes writing that file fail.
    static void BlockFile(const std::string& path) { std::filesystem::create_directory(path); }

    std::string SourceWave() const {
        const std::string path = folder.File("Drum.wav");
        // Import gets a real wave file, kept outside the beat folder so that it does not show up
        // in listings.
        SaveWaveFile(MakeWave(16, 22050, {1, 2, 3, 4}), path);
        return path;
    }
    static StarInfo Star(const std::string& name) {
        StarInfo star;
        star.Name = name;
        star.CreatedBy = "Ann";
        star.NumberOfSteps = 2;
        // Entry 0 is unused, so two steps need three entries.
        star.Steps.resize(3);
        star.Steps[1].OnPos = 1;
        star.Steps[1].PitchShift = 7;
        star.Picture = Picture::Filled(32, 32, GREEN);
        return star;
    }

    TestFolder folder;
    LibraryFolders libraryFolders;
    ScriptedDialogs dialogs;
};

// "Snare" is refused because snare exists and case does not count, but "Drum" for drum is allowed
// since it is the same beat. When kick.bmp is occupied, the sound must not stay behind as
// kick.wav: the listing holds drum's pair and the blocking directory.
TEST_F(LibraryFilesTest, RenamedBeatTakesBothFilesOrNone) {
    const struct {
        const char* Case;
        std::string NewName;
        bool Blocked;  // a folder squats on the new picture name
        int Error;
        std::vector<std::string> After;
    } cases[] = {
        {"free name", "kick", false, 0, {"kick.bmp", "kick.wav", "snare.bmp", "snare.wav"}},
        {"name of another beat in other case",
         "Snare",
         false,
         58,
         {"drum.bmp", "drum.wav", "snare.bmp", "snare.wav"}},
        {"only the case changes", "Drum", false, 0, {"Drum.bmp", "Drum.wav", "snare.bmp", "snare.wav"}},
        {"picture cannot follow",
         "kick",
         true,
         58,
         {"drum.bmp", "drum.wav", "kick.bmp", "snare.bmp", "snare.wav"}},
    };
    for (const auto& c : cases) {
        // Removes the renamed files and the blocking directory of the case before.
        std::filesystem::remove_all(BeatFolder);
        std::filesystem::create_directories(BeatFolder);
        AddBeat("drum", "drum sound");
        AddBeat("snare", "snare sound");
        if (c.Blocked) BlockFile(BeatFolder + c.NewName + ".bmp");
        int error = 0;
        try {
            RenameBeatFiles("drum", c.NewName);
        } catch (const RunTimeError& e) {
            error = e.Number;
        }
        EXPECT_EQ(error, c.Error) << c.Case;
        EXPECT_EQ(FilesIn(BeatFolder), c.After) << c.Case;
        EXPECT_EQ(folder.Read("Zubi/Beats/snare.wav"), "snare sound") << c.Case;
        // The contents are compared as well as the names, so a rename that mixed up two beats
        // would be noticed.
        const std::string kept = error == 0 ? c.NewName : "drum";
        EXPECT_EQ(folder.Read("Zubi/Beats/" + kept + ".wav"), "drum sound") << c.Case;
        EXPECT_EQ(folder.Read("Zubi/Beats/" + kept + ".bmp"), "picture of drum") << c.Case;
    }
}

// drum already occupies "Drum", so the import becomes New1Drum, and the next one, finding that
// taken too, New2Drum. WantedName still gives the name asked for, and the old drum.wav keeps its
// contents.
TEST_F(LibraryFilesTest, ImportedBeatGetsAFreeNameWithoutRegardToCase) {
    AddBeat("drum", "old drum");
    const std::string source = SourceWave();
    const Picture picture = Picture::Filled(32, 32, GREEN);
    const ImportedBeat first = ImportBeatFiles(source, "Drum.wav", picture);
    EXPECT_EQ(first.Name, "New1Drum");
    EXPECT_EQ(first.WantedName, "Drum");
    EXPECT_EQ(ImportBeatFiles(source, "Drum.wav", picture).Name, "New2Drum");
    EXPECT_EQ(folder.Read("Zubi/Beats/drum.wav"), "old drum");
    EXPECT_EQ(folder.Read("Zubi/Beats/New1Drum.wav"), folder.Read("Drum.wav"));
    BeatLibrary beats;
    beats.LoadBeatFiles("");
    ASSERT_EQ(beats.ItemCount, 3);
    // Items count from 1 and are sorted: drum, new1drum, new2drum.
    EXPECT_EQ(beats.BeatItems[3].Name, "new2drum");
}

TEST_F(LibraryFilesTest, ImportedBeatIsStoredAsWaveAndBitmapUnderAValidName) {
    // Only a final .wav in either case is cut off, so "boing.wave" stays whole and "snare.v2.wav"
    // keeps its inner dot. A leading dot, a colon and a question mark become underscores, and a
    // title with nothing left is stored as Beat.
    const struct {
        std::string Title;
        std::string Stored;
    } cases[] = {
        {"kick.WAV", "kick"},
        {"beep", "beep"},
        {"boing.wave", "boing.wave"},
        {"snare.v2.wav", "snare.v2"},
        {".hidden.wav", "_hidden"},
        {"a:b?.wav", "a_b_"},
        {" .wav", "Beat"},
    };
    const std::string source = SourceWave();
    for (const auto& c : cases) {
        const ImportedBeat beat = ImportBeatFiles(source, c.Title, Picture::Filled(32, 32, GREEN));
        EXPECT_EQ(beat.Name, c.Stored) << c.Title;
        EXPECT_EQ(folder.Read("Zubi/Beats/" + c.Stored + ".wav"), folder.Read("Drum.wav")) << c.Title;
        const std::string bitmap = folder.Read("Zubi/Beats/" + c.Stored + ".bmp");
        // 54 header bytes and 32 rows of 96 bytes make 3126. A row of 96 bytes is a multiple of
        // four and needs no padding. ASSERT stops here on a short file, before the reads below go
        // past its end.
        ASSERT_EQ(bitmap.size(), 54u + 32 * 32 * 3) << c.Title;
        EXPECT_EQ(bitmap.substr(0, 2), "BM");
        // The width is stored at offset 18 of a bitmap file, low byte first.
        EXPECT_EQ(platform::LoadUint32(bitmap.data() + 18), 32u);
        // Blue, green, red of the first pixel.
        EXPECT_EQ(bitmap.substr(54, 3), std::string("\0\xFF\0", 3)) << c.Title;
    }
    BeatLibrary beats;
    beats.LoadBeatFiles("");
    // All seven titles must appear, among them _hidden, which would not be listed with its leading
    // dot.
    EXPECT_EQ(beats.ItemCount, static_cast<int32_t>(std::size(cases)));
}

// A picture without a sound does not reserve its name, so the beat is stored as kick and not
// New1kick. The old kick.BMP has to go, or a case-sensitive file system would hold two pictures
// for one beat.
TEST_F(LibraryFilesTest, ImportReplacesEveryOldSpellingOfAnUnpairedPicture) {
    folder.Write("Zubi/Beats/kick.BMP", "stale picture");
    ImportBeatFiles(SourceWave(), "kick.wav", Picture::Filled(32, 32, GREEN));
    EXPECT_EQ(FilesIn(BeatFolder), (std::vector<std::string>{"kick.bmp", "kick.wav"}));
}

// Only the blocking directory may remain; a kick.wav left without its picture would be half a
// beat.
TEST_F(LibraryFilesTest, ImportThatCannotWriteThePictureLeavesNoSound) {
    BlockFile(BeatFolder + "kick.bmp");
    EXPECT_THROW(ImportBeatFiles(SourceWave(), "kick.wav", Picture::Filled(32, 32, GREEN)), RunTimeError);
    EXPECT_EQ(FilesIn(BeatFolder), (std::vector<std::string>{"kick.bmp"}));
}

TEST_F(LibraryFilesTest, StoredStarReplacesItsOldPairOnlyWhenBothFilesAreWritten) {
    const struct {
        const char* Case;
        std::string Blocked;  // a folder squatting on one of the new names
        bool Stored;
    } cases[] = {
        {"both written", "", true},
        {"picture cannot be written", "hop.bmp", false},
        {"star file cannot be written", "hop.QvSta", false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(StarFolder);
        std::filesystem::create_directories(StarFolder);
        AddStar("jump");
        if (!c.Blocked.empty()) BlockFile(StarFolder + c.Blocked);
        // The star was called jump and is now stored as hop, so success has to remove jump's pair
        // and failure has to keep it.
        StarFilesChange change{"jump", true, true, true};
        bool stored = true;
        try {
            StoreStarFiles(Star("hop"), change);
        } catch (const RunTimeError&) {
            stored = false;
        }
        EXPECT_EQ(stored, c.Stored) << c.Case;
        std::vector<std::string> expected = {"jump.QvSta", "jump.bmp"};
        if (c.Stored) expected = {"hop.QvSta", "hop.bmp"};
        // The blocking directory is an entry of the folder too, so the listing contains it.
        if (!c.Blocked.empty()) expected.push_back(c.Blocked);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesIn(StarFolder), expected) << c.Case;
        if (!c.Stored) {
            EXPECT_EQ(folder.Read("Zubi/Stars/jump.QvSta"), STAR_BODY) << c.Case;
            EXPECT_EQ(folder.Read("Zubi/Stars/jump.bmp"), "picture of jump") << c.Case;
        }
    }
    StarInfo loaded;
    loaded.Name = "hop";
    std::filesystem::remove_all(StarFolder);
    std::filesystem::create_directories(StarFolder);
    // The empty old name means that there is no pair to replace. The folder was emptied first, so
    // what LoadStar reads can only come from this call.
    StoreStarFiles(Star("hop"), {"", true, true, false});
    LoadStar(loaded);
    EXPECT_EQ(loaded.NumberOfSteps, 2);
    EXPECT_EQ(loaded.Steps[1].PitchShift, 7);
    EXPECT_EQ(loaded.Picture.Width, 32);
}

// An unchanged name is matched to the existing files whatever their case, and these are rewritten
// instead of a second pair being added. The star file is updated in place, so a key the program
// does not set, such as Extra, survives.
TEST_F(LibraryFilesTest, EditedStarKeepsItsFileNameAndPictureSpelling) {
    folder.Write("Zubi/Stars/Jump.QvSta", STAR_BODY + "Extra=kept\r\n");
    folder.Write("Zubi/Stars/JUMP.BMP", "old picture");
    StoreStarFiles(Star("jump"), {"jump", true, true, false});
    EXPECT_EQ(FilesIn(StarFolder), (std::vector<std::string>{"JUMP.BMP", "Jump.QvSta"}));
    EXPECT_NE(folder.Read("Zubi/Stars/Jump.QvSta").find("Extra=kept"), std::string::npos);
    // The 7 of step 1 and the 0 of step 2; the unused entry 0 is not written.
    EXPECT_NE(folder.Read("Zubi/Stars/Jump.QvSta").find("PitchShift=7,0"), std::string::npos);
    EXPECT_EQ(folder.Read("Zubi/Stars/JUMP.BMP").substr(0, 2), "BM");
}

}  // namespace
