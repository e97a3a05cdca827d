/*
 * Opens song files with Load_Song and checks what lands in the global CurrentSong. Files come from
 * two sources: the program's own writer saving the current model, and integer bodies assembled by
 * hand, among them bodies marked as version 1.0. Most tests fill a beat and star library on disk,
 * open a song that names its items, and compare the tracks with the copies kept in the fixture.
 * Failing opens go through scripted dialogs, which must be set up before the open because the
 * messages appear during the call. Tracks, cells, steps and sound frames are counted from 1, so
 * slot 0 of their arrays is left out of the comparisons or expected to be 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "ReferenceSong.h"
#include "RenderGuards.h"
#include "ScriptedDialogs.h"
#include "SongFileBytes.h"
#include "StandIn.h"
#include "TestFolder.h"
#include "core/Helpers.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "platform/PictureFile.h"
#include "songfile/OpenSaveClass.h"
#include "sound/StarFile.h"
#include "sound/WaveFile.h"

namespace {

// Fixture that gives each test a fresh song model and empty library folders. The tests work on
// program-wide globals (CurrentSong, SaveBeatsFlag, BeatFolder, StarFolder), so whatever one test
// changes has to be reset before the next runs.
class SongReader : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSongModel();
        InitPaths();
        InitLibraryFolders();
        // The folder names are used only after the Init calls above. The extra "sub" folder lets
        // NamesWithPathsStayInsideTheLibraries put a beat where the name "sub/x" would lead.
        std::filesystem::create_directories(BeatFolder + "sub");
        std::filesystem::create_directories(StarFolder);
    }
    void TearDown() override {
        ResetSongModel();
        ResetStartup();
    }

    // Writes CurrentSong as it stands at the call. SaveBeatsFlag decides whether beats and stars
    // go in with their content or by name only, so a test sets the flag first.
    std::string SaveCurrent() {
        const std::string path = folder.File("song.QvSng");
        OpenSaveClass().Save_Song(path);
        return path;
    }
    bool Open(const std::string& path) { return OpenSaveClass().Load_Song(path); }
    // Puts hand-made bytes on disk and returns the path for Open. The file name is fixed, so a
    // second call replaces the first song.
    std::string WriteSong(const std::string& bytes) {
        folder.Write("hand.QvSng", bytes);
        return folder.File("hand.QvSng");
    }

    // The library beat "drum" (2 seconds) and star "hop" (8 steps).
    void FillLibraries() {
        // 22050 frames at 11025 a second make the 2 seconds. The data has 22051 entries because
        // frames start at index 1; slot 0 is set to 0 below.
        libraryBeat = WaveBuffer{16, 1, 11025, Samples(22051, 7), {0}, 22050};
        libraryBeat.LeftData[0] = 0;
        SaveWaveFile(libraryBeat, BeatFolder + "drum.wav");
        libraryStar = StarInfo{};
        libraryStar.CreatedBy = "Library";
        libraryStar.NumberOfSteps = 8;
        // Nine entries for eight steps, since step s is kept in Steps[s]. Step 2 alone gets values
        // of its own, so steps loaded in the wrong place would show up.
        libraryStar.Steps.assign(9, StarStep{});
        libraryStar.Steps[2] = MakeStep(1, 5, 60, -2);
        SaveStarFile(libraryStar, StarFolder + "hop.QvSta");
    }
    // The message a star missing from the library gives when a song names it.
    std::string MissingStarMessage() {
        // Gets the text by making LoadStar fail, so the tests follow the wording of the library
        // without repeating it. They expect the same text for other names such as "gone", which
        // holds only while the message does not contain the name of the star.
        StarInfo star;
        star.Name = "never there";
        try {
            LoadStar(star);
        } catch (const std::exception& error) {
            return error.what();
        }
        // ADD_FAILURE records the failure and goes on. The ASSERT macros return without a value
        // and cannot be used in a function that returns a string.
        ADD_FAILURE() << "a missing star loaded";
        return "";
    }

    TestFolder folder;
    // What FillLibraries wrote to disk, kept in memory as the expected side of the comparisons.
    WaveBuffer libraryBeat;
    StarInfo libraryStar;
};

// Compares the format and then the frames from index 1 on; slot 0 is no sound and may differ. Both
// buffers must therefore have at least that slot.
void ExpectSameSound(const WaveBuffer& loaded, const WaveBuffer& expected) {
    EXPECT_EQ(std::tie(loaded.Bits, loaded.Channels, loaded.SampleRate, loaded.Length),
              std::tie(expected.Bits, expected.Channels, expected.SampleRate, expected.Length));
    // Must stop here on a difference: std::equal below reads as many expected values as there are
    // loaded ones. A failed ASSERT leaves only this helper, and the calling test continues.
    ASSERT_EQ(loaded.LeftData.size(), expected.LeftData.size());
    EXPECT_TRUE(
        std::equal(loaded.LeftData.begin() + 1, loaded.LeftData.end(), expected.LeftData.begin() + 1));
}

// Compares steps 1 to NumberOfSteps by value. The size check comes first because the loop indexes
// Steps up to NumberOfSteps, which needs one entry more than there are steps.
void ExpectStepsEqual(const StarInfo& loaded, const StarInfo& expected) {
    ASSERT_EQ(loaded.NumberOfSteps, expected.NumberOfSteps);
    ASSERT_EQ(loaded.Steps.size(), static_cast<size_t>(expected.NumberOfSteps) + 1);
    for (int32_t s = 1; s <= expected.NumberOfSteps; ++s) {
        const StarStep& a = loaded.Steps[s];
        const StarStep& b = expected.Steps[s];
        EXPECT_EQ(std::tie(a.OnPos, a.PitchShift, a.Volume, a.Side),
                  std::tie(b.OnPos, b.PitchShift, b.Volume, b.Side))
            << "step " << s;
        // The rendered sound of a step is not part of a song or star file, so a freshly loaded
        // step must still ask for rendering.
        EXPECT_FALSE(a.WaveReady);
    }
}

// The libraries stay unfilled here, so the sounds, pictures and steps found after the open can
// only have come out of the song file.
TEST_F(SongReader, EmbeddedContentOpensWithoutTheLibraries) {
    MakeReferenceSong();
    // These flags and FirstCell describe the state of the running program. They are set to values
    // other than those expected after the open, so a state that leaked through the file would be
    // noticed.
    CurrentSong.SongWaveValid = true;
    CurrentSong.Tracks[1].FirstCell = 2;
    CurrentSong.Tracks[1].RenderedValid = true;
    CurrentSong.Tracks[1].Star.PreviewValid = true;
    CurrentSong.Tracks[1].Star.Steps[1].WaveReady = true;
    const SongInfo saved = CurrentSong;
    const std::string path = SaveCurrent();
    // Replaces the saved song in memory, so a load that did nothing could not pass the checks
    // below.
    NewSong();

    ASSERT_TRUE(Open(path));
    EXPECT_EQ(CurrentSong.Title, "Fixture");
    EXPECT_EQ(CurrentSong.CreatedBy, "Tester");
    EXPECT_EQ(std::tie(CurrentSong.NumTracks, CurrentSong.NumCells, CurrentSong.Tempo),
              std::make_tuple(3, 8, 250));
    EXPECT_FALSE(CurrentSong.SongWaveValid);
    for (int32_t t = 1; t <= 3; ++t) {
        const TrackInfo& track = CurrentSong.Tracks[t];
        EXPECT_EQ(track.Kind, saved.Tracks[t].Kind);
        EXPECT_EQ(track.Cells, saved.Tracks[t].Cells);
        EXPECT_EQ(track.FirstCell, 0);
        EXPECT_FALSE(track.RenderedValid);
        EXPECT_FALSE(track.Star.PreviewValid);
    }
    const BeatInfo& beat = CurrentSong.Tracks[1].Beat;
    EXPECT_EQ(std::tie(beat.Name, beat.DateTime),
              std::tie(saved.Tracks[1].Beat.Name, saved.Tracks[1].Beat.DateTime));
    EXPECT_EQ(beat.Wave, saved.Tracks[1].Beat.Wave);
    EXPECT_EQ(beat.Picture, saved.Tracks[1].Beat.Picture);
    EXPECT_TRUE(beat.Loaded) << "an embedded beat is written again on the next save";

    const StarInfo& star = CurrentSong.Tracks[1].Star;
    EXPECT_EQ(std::tie(star.Name, star.DateTime, star.CreatedBy),
              std::make_tuple("hop", "02/03/2024,04:05:06", "Quorvel"));
    // The beat picture must come back exactly as saved, while the star picture is expected as it
    // looks once placed on a 32 by 32 surface with the background 0xFFFFFF.
    EXPECT_EQ(star.Picture, PlaceOnSurface(saved.Tracks[1].Star.Picture, 32, 32, 0xFFFFFF));
    ExpectStepsEqual(star, saved.Tracks[1].Star);

    EXPECT_EQ(CurrentSong.Tracks[2].Beat.Wave, saved.Tracks[2].Beat.Wave);
    EXPECT_TRUE(CurrentSong.Tracks[2].Beat.Loaded);
    const TrackInfo& other = CurrentSong.Tracks[3];
    EXPECT_TRUE(other.Beat.Name.empty() && other.Star.Name.empty() && !other.Beat.Loaded);
    // A track without a beat still has a wave that can be asked for its length; it is empty, not
    // null.
    EXPECT_EQ(other.Beat.Wave->Length, 0);
}

// The two tracks of a new song are written with both flags 0. Opening gives them an empty beat
// that counts as loaded and a star of 16 steps, and the last step, Steps[16], has volume 100.
TEST_F(SongReader, TracksWithoutBeatOrStarGetTheEmptyBeatAndDefaultStar) {
    NewSong();
    const std::string path = SaveCurrent();
    ASSERT_TRUE(Open(path));
    for (int32_t t = 1; t <= 2; ++t) {
        const TrackInfo& track = CurrentSong.Tracks[t];
        EXPECT_TRUE(track.Beat.Loaded);
        EXPECT_EQ(track.Beat.Wave->Length, 0);
        EXPECT_EQ(track.Star.NumberOfSteps, 16);
        EXPECT_EQ(track.Star.Steps[16].Volume, 100);
    }
}

TEST_F(SongReader, NamesOnlyAreLoadedFromTheLibraries) {
    FillLibraries();
    MakeReferenceSong();
    // With the flag off the file holds only names, so the open has to fetch the content from the
    // libraries.
    SaveBeatsFlag = false;
    const std::string path = SaveCurrent();
    ASSERT_TRUE(Open(path));
    const TrackInfo& music = CurrentSong.Tracks[1];
    ExpectSameSound(music.Beat.Wave, libraryBeat);
    EXPECT_TRUE(music.Beat.Loaded);
    // The star in the reference song was made by "Quorvel" and the library star by "Library",
    // which shows which of the two was taken.
    EXPECT_EQ(music.Star.CreatedBy, "Library");
    ExpectStepsEqual(music.Star, libraryStar);
}

// A beat that cannot be found is tolerated: the track keeps its name and gets silence and the
// blank picture. A star that cannot be found makes the whole open fail, as the next test shows.
TEST_F(SongReader, BeatMissingFromTheLibraryIsEmptyButLoaded) {
    FillLibraries();
    MakeReferenceSong();
    SaveBeatsFlag = false;
    CurrentSong.Tracks[1].Beat.Name = "gone";
    ASSERT_TRUE(Open(SaveCurrent()));
    const BeatInfo& beat = CurrentSong.Tracks[1].Beat;
    EXPECT_EQ(beat.Name, "gone");
    EXPECT_EQ(beat.Wave->Length, 0);
    EXPECT_EQ(beat.Picture, BlankPicture());
    EXPECT_TRUE(beat.Loaded);
}

TEST_F(SongReader, StarMissingFromTheLibraryFailsTheOpen) {
    FillLibraries();
    MakeReferenceSong();
    SaveBeatsFlag = false;
    CurrentSong.Tracks[1].Star.Name = "gone";
    const std::string path = SaveCurrent();
    // Changed after the save, so the file still holds the old title. Finding "Before" after the
    // failed open proves that the title of the file was not taken over, although the tracks are
    // gone.
    CurrentSong.Title = "Before";
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(MissingStarMessage(), "Error Loading File");
    dialogs.ExpectMsgBox("Failed Loading");
    EXPECT_FALSE(Open(path));
    EXPECT_EQ(CurrentSong.NumTracks, 0);
    EXPECT_EQ(CurrentSong.Title, "Before");
}

// Names from a file that lead out of the library folders are names the library does not have, even
// when a file of that name exists where the path would lead.
TEST_F(SongReader, NamesWithPathsStayInsideTheLibraries) {
    FillLibraries();
    std::filesystem::create_directories(StarFolder + "sub");
    // On a file system where only "/" separates folders, several of these are plain file names.
    // For example ".." plus ".wav" gives the file "...wav" inside the beat folder, and the open
    // must still not find it.
    const std::string names[] = {"../x", "sub/x", "sub\\x", "..", "C:x", "x\x01", "x\t"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A beat and a star wait wherever the name would lead if it were taken as a path.
        ASSERT_TRUE(SaveWaveFile(libraryBeat, BeatFolder + name + ".wav"));
        SaveStarFile(libraryStar, StarFolder + name + ".QvSta");

        MakeReferenceSong();
        SaveBeatsFlag = false;
        CurrentSong.Tracks[1].Beat.Name = name;
        ASSERT_TRUE(Open(SaveCurrent()));
        EXPECT_EQ(CurrentSong.Tracks[1].Beat.Name, name);
        EXPECT_EQ(CurrentSong.Tracks[1].Beat.Wave->Length, 0);
        EXPECT_TRUE(CurrentSong.Tracks[1].Beat.Loaded);

        // The open above replaced the song in memory. Building it again restores the beat name, so
        // only the star name is out of order in this half.
        MakeReferenceSong();
        SaveBeatsFlag = false;
        CurrentSong.Tracks[1].Star.Name = name;
        const std::string path = SaveCurrent();
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(MissingStarMessage(), "Error Loading File");
        dialogs.ExpectMsgBox("Failed Loading");
        EXPECT_FALSE(Open(path));
    }
}

// Builds the integers of a version 1.0 body: 4 tracks, 2 cells, tempo 320, title and author, then
// the tracks. A track is its kind, its two cells and what its kind needs. The recordedFrames
// argument sets the frame count that the third track claims, without changing the sound data
// behind it.
std::vector<int32_t> Version10Body(const std::string& starName, int32_t recordedFrames) {
    std::vector<int32_t> body{0, 4, 2, 320};
    for (const char* text : {"Old", "Someone"}) {
        for (int32_t v : TextInts(text)) body.push_back(v);
    }
    body.insert(body.end(), {TRACK_MUSIC, 1, 0});
    for (const std::string& name : {std::string("drum"), starName}) {
        for (int32_t v : TextInts(name)) body.push_back(v);
    }
    // The 4 counts the integers after it: 16 bits, 1 channel, 44100 a second and 0 frames. This is
    // a recording without sound.
    body.insert(body.end(), {TRACK_RECORDED, 0, 1, 4, 16, 1, 44100, 0});
    // Here 6 integers follow, the last two being sound. Each holds two samples with the earlier
    // one in the low half: 0x00020001 is 1 then 2, and the 3 comes next.
    body.insert(body.end(), {TRACK_RECORDED, 1, 1, 6, 16, 1, 44100, recordedFrames, 0x00020001, 3});
    // A track of kind 2 ends after its cells, here 0 and 1.
    body.insert(body.end(), {2, 0, 1});
    return body;
}

TEST_F(SongReader, Version10TakesBeatsAndStarsFromTheLibraries) {
    FillLibraries();
    ASSERT_TRUE(Open(WriteSong(SongFile(Version10Body("hop", 3), "1.0"))));
    ASSERT_EQ(CurrentSong.NumTracks, 4);
    EXPECT_EQ(CurrentSong.Title, "Old");
    const TrackInfo& music = CurrentSong.Tracks[1];
    EXPECT_EQ(music.Cells, (std::vector<int32_t>{0, 1, 0}));
    ExpectSameSound(music.Beat.Wave, libraryBeat);
    ExpectStepsEqual(music.Star, libraryStar);
    // An empty recording stays not loaded, unlike a music track without a beat, which gets an
    // empty beat marked as loaded.
    EXPECT_FALSE(CurrentSong.Tracks[2].Beat.Loaded) << "an empty recording";
    EXPECT_TRUE(CurrentSong.Tracks[3].Beat.Loaded);
    // The packed samples 1, 2, 3 land at index 1 and up, after the 0 in slot 0.
    EXPECT_EQ(CurrentSong.Tracks[3].Beat.Wave->LeftData, (Samples{0, 1, 2, 3}));
    EXPECT_EQ(CurrentSong.Tracks[4].Kind, 2);
    EXPECT_EQ(CurrentSong.Tracks[4].Cells, (std::vector<int32_t>{0, 0, 1}));
}

TEST_F(SongReader, Version10WithAStarMissingFromTheLibraryFails) {
    FillLibraries();
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(MissingStarMessage(), "Error Loading File");
    dialogs.ExpectMsgBox("Failed Loading");
    EXPECT_FALSE(Open(WriteSong(SongFile(Version10Body("gone", 3), "1.0"))));
}

// The body differs from the one that opens only in claiming 4 frames instead of 3 over the same
// two sound integers. The libraries are not filled here, yet the message expected is the one for
// the damaged block and not the one for the star "hop".
TEST_F(SongReader, Version10RecordingLongerThanItsBlockIsDamage) {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(UnpackFailure({6, 16, 1, 44100, 4, 0x00020001, 3}), "Error Loading File");
    dialogs.ExpectMsgBox("Failed Loading");
    EXPECT_FALSE(Open(WriteSong(SongFile(Version10Body("hop", 4), "1.0"))));
}

// Stands in for the toolkit's picture reader and counts the files it decodes.
class CountingPictures : public platform::PictureFileReader {
public:
    // Answers with the same picture whatever the path, so the files the tests put on disk need not
    // be real pictures.
    std::optional<Picture> Read(const std::string&) override {
        ++Reads;
        return Picture::Filled(32, 32, 0x123456);
    }
    int Reads = 0;

private:
    // Puts this object in the place of the platform's picture reader, so it has to be created
    // before the open whose reads are to be counted.
    StandIn<platform::PictureFileReader> standIn{this, platform::PictureReader, platform::SetPictureReader};
};

TEST_F(SongReader, ABeatOrStarNamedByManyTracksIsReadOnceAndItsBeatShared) {
    FillLibraries();
    // The content is never decoded; the files only have to exist beside the wave and star files.
    // Each temporary stream closes at the end of its statement, so the text is on disk before the
    // open.
    for (const std::string& picture : {BeatFolder + "drum.bmp", StarFolder + "hop.bmp"})
        std::ofstream(picture) << "a picture";
    CountingPictures pictures;
    ASSERT_TRUE(Open(WriteSong(SongFile(NamedTracksBody(6, "drum", "hop")))));
    ASSERT_EQ(CurrentSong.NumTracks, 6);
    for (int32_t t = 1; t <= 6; ++t) {
        SCOPED_TRACE(t);
        const TrackInfo& track = CurrentSong.Tracks[t];
        ExpectSameSound(track.Beat.Wave, libraryBeat);
        EXPECT_EQ(track.Beat.Picture, Picture::Filled(32, 32, 0x123456));
        EXPECT_EQ(track.Star.Picture, Picture::Filled(32, 32, 0x123456));
        ExpectStepsEqual(track.Star, libraryStar);
        // Equal content is not enough: the tracks must hold the same storage, or a song of many
        // tracks would keep a copy of the beat for each.
        EXPECT_TRUE(track.Beat.Wave.SharesWith(CurrentSong.Tracks[1].Beat.Wave));
        EXPECT_TRUE(track.Beat.Picture.SharesWith(CurrentSong.Tracks[1].Beat.Picture));
    }
    // Six tracks name two pictures each, which would be 12 reads if every track loaded its own.
    EXPECT_EQ(pictures.Reads, 2) << "one beat picture and one star picture";
}

// However a song spells the library's items, each is read once; a star the library lacks fails the open
// wherever it comes, also after tracks with the default star or with stars of the library.
TEST_F(SongReader, ItemsSpelledAnyWayAreReadOnceAndAMissingStarAlwaysFails) {
    FillLibraries();
    // Only the star gets a picture file, so the single read counted below belongs to the star.
    std::ofstream(StarFolder + "hop.bmp") << "a picture";
    CountingPictures pictures;
    const std::string spellings[] = {"hop", "HOP", "Hop", "hOp"};
    const auto beatOf = [](int32_t t) { return std::string(t % 2 == 0 ? "DRUM" : "drum"); };
    // Tracks 1 to 4 name no star and get the default one; tracks 5 to 8 take spellings[0] to
    // spellings[3], so track 8 asks for "hOp".
    const auto starOf = [&spellings](int32_t t) { return t > 4 ? spellings[t - 5] : std::string(); };
    ASSERT_TRUE(Open(WriteSong(SongFile(NamedTracksBody(8, beatOf, starOf)))));
    EXPECT_EQ(pictures.Reads, 1) << "one star picture";
    for (int32_t t = 1; t <= 8; ++t) {
        SCOPED_TRACE(t);
        const TrackInfo& track = CurrentSong.Tracks[t];
        // The track keeps the spelling of the song file, although all spellings lead to one
        // library item.
        EXPECT_EQ(track.Beat.Name, beatOf(t));
        ExpectSameSound(track.Beat.Wave, libraryBeat);
        EXPECT_EQ(track.Star.Name, starOf(t));
        EXPECT_EQ(track.Star.NumberOfSteps, t > 4 ? 8 : 16);
    }
    // Puts the star that does not exist in the middle, after two spellings of a star that does,
    // and after a default and a library star, so neither kind of earlier success may hide the
    // failure.
    const std::vector<std::string> stars[] = {{"", "gone", ""}, {"hop", "HOP", "gone"}, {"", "hop", "Gone"}};
    for (const std::vector<std::string>& names : stars) {
        SCOPED_TRACE(names[1] + " " + names[2]);
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(MissingStarMessage(), "Error Loading File");
        dialogs.ExpectMsgBox("Failed Loading");
        const auto named = [&names](int32_t t) { return names[static_cast<size_t>(t - 1)]; };
        EXPECT_FALSE(Open(WriteSong(SongFile(NamedTracksBody(
            3, [](int32_t) { return std::string(); }, named)))));
    }
}

// What the tracks of a file cost is weighed before they are made: their records, and once each library
// beat they name, however many tracks name it. A song of more than the machine can give is refused.
TEST_F(SongReader, TracksCostingMoreThanTheMachineCanGiveAreRefused) {
    FillLibraries();
    // The budget is 1048576. At two bytes a frame the library beat takes 44100 bytes, so 60
    // separate copies would come to 2646000. The case of 60 tracks can open only because the beat
    // is counted once.
    const BudgetGuard budget(1 << 20);
    struct Case {
        const char* what;
        int32_t tracks;
        const char* beat;
        bool opens;
    };
    for (const Case& c : {Case{"a few empty tracks", 10, "", true}, Case{"many empty tracks", 200, "", false},
                          Case{"a few tracks naming one beat", 10, "drum", true},
                          Case{"many tracks naming one beat", 60, "drum", true},
                          Case{"too many tracks naming one beat", 200, "drum", false}}) {
        SCOPED_TRACE(c.what);
        // Starts each case from a song of two tracks, so the 0 expected after a refusal shows that
        // the open itself emptied the song.
        NewSong();
        ScriptedDialogs dialogs;
        if (!c.opens) {
            dialogs.ExpectMsgBox("Out of memory", "Error Loading File");
            dialogs.ExpectMsgBox("Failed Loading");
        }
        EXPECT_EQ(Open(WriteSong(SongFile(NamedTracksBody(c.tracks, c.beat, "")))), c.opens);
        EXPECT_EQ(CurrentSong.NumTracks, c.opens ? c.tracks : 0);
    }
}

}  // namespace
