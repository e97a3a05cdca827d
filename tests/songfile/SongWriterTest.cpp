/*
 * Saves songs through Save_Song and checks the bytes that reach the disk: the header text, the
 * body of 32-bit integers and the trailer. The tests change the global CurrentSong, save it, and
 * read the body back at positions worked out from the known size of a new song. A second group
 * looks at the file system instead: replacing an existing file, running out of room, and a folder
 * that does not exist. Failures are expected as RunTimeError exceptions, not as dialogs.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <regex>

#include "ReferenceSong.h"
#include "SongFileBytes.h"
#include "TestFolder.h"
#include "core/Helpers.h"
#include "core/SongModel.h"
#include "platform/RunTimeError.h"
#include "songfile/OpenSaveClass.h"
#include "songfile/SongBlocks.h"

namespace {

// Each test starts from a new song of 2 tracks and 640 cells. The fixed positions in the tests
// depend on that size and on the default title and author.
class SongWriter : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSongModel();
        NewSong();
    }
    void TearDown() override { ResetSongModel(); }

    // Saves the current song over the same file name every time and returns the raw bytes, so a
    // test can change the model and save again.
    std::string Save() {
        OpenSaveClass().Save_Song(folder.File("song.QvSng"));
        return folder.Read("song.QvSng");
    }
    // Body integers after the cells of track t (tracks before it have no beat and no star).
    static std::vector<int32_t> AfterCells(const std::vector<int32_t>& body, size_t trackStart) {
        // Skips the kind and the cells. For the second track of a new song that is 659 + 1 + 640,
        // so the result starts at integer 1300.
        return {body.begin() + static_cast<long>(trackStart) + 1 + CurrentSong.NumCells, body.end()};
    }

    TestFolder folder;
};

TEST_F(SongWriter, NewSongBodyHasTheKnownLayout) {
    const std::vector<int32_t> body = BodyOf(Save());
    // 1 count, 3 numbers, 5 for the title, 7 for the author and 2 tracks of 643 make 1302. The
    // first integer counts those after it and is therefore 1301.
    ASSERT_EQ(body.size(), 1302u);
    EXPECT_EQ(body[0], 1301);
    EXPECT_EQ(std::vector<int32_t>(body.begin() + 1, body.begin() + 4), (std::vector<int32_t>{2, 640, 320}));
    EXPECT_EQ(std::vector<int32_t>(body.begin() + 4, body.begin() + 9), TextInts("New song"));
    const std::vector<int32_t> author(body.begin() + 9, body.begin() + 16);
    // Like the body, a text starts with the count of the integers that follow: 6 here, in the 7
    // places from 9 to 15.
    EXPECT_EQ(author[0], 6);
    EXPECT_EQ(author[1], 14);
    // A track without beat and star takes 643 integers: its kind, 640 cells and two flags. The
    // second one therefore starts at 16 + 643 = 659.
    for (size_t track : {16u, 16u + 643u}) {
        EXPECT_EQ(body[track], TRACK_MUSIC);
        EXPECT_EQ(std::count(body.begin() + track + 1, body.begin() + track + 641, 0), 640);
        EXPECT_EQ(body[track + 641], 0) << "beat flag";
        EXPECT_EQ(body[track + 642], 0) << "star flag";
    }
}

TEST_F(SongWriter, HeaderLinesAndTrailer) {
    const std::string file = Save();
    const std::regex header(
        "QvSng\r\nFile Description=Quorvel Zubi Song File\r\nSaved By=Quorvel Zubi Composer\r\n"
        "Version=Rel1\r\nWeb Site=[^\r\n]+\r\nFile Version=1\\.1\r\n"
        "Time=[0-3][0-9]-(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)-[0-9]{4}/"
        "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\r\nData=");
    const size_t start = BodyStart(file);
    EXPECT_TRUE(std::regex_match(file.substr(0, start), header)) << file.substr(0, start);
    // Each of the 1302 integers takes 4 bytes; the last 9 bytes are four zeros, a line end and the
    // letters EOF.
    EXPECT_EQ(file.size(), start + 4 * 1302 + 9);
    // The length 9 has to be given: the literal begins with a zero byte, and without the length
    // the string would end there and be empty.
    EXPECT_EQ(file.substr(file.size() - 9), std::string("\0\0\0\0\r\nEOF", 9));
}

TEST_F(SongWriter, GivenSavingTimeIsWrittenInsteadOfTheClock) {
    std::tm savedAt{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March.
    savedAt.tm_year = 2031 - 1900;
    savedAt.tm_mon = 2;
    savedAt.tm_mday = 7;
    savedAt.tm_hour = 18;
    savedAt.tm_min = 5;
    savedAt.tm_sec = 9;
    OpenSaveClass().Save_Song(folder.File("song.QvSng"), savedAt);
    const std::string file = folder.Read("song.QvSng");
    EXPECT_NE(file.find("\r\nTime=07-Mar-2031/18:05:09\r\nData="), std::string::npos) << file.substr(0, 200);
}

TEST_F(SongWriter, EmptyTitleAndAuthorAreOneZero) {
    CurrentSong.Title = "";
    CurrentSong.CreatedBy = "";
    const std::vector<int32_t> body = BodyOf(Save());
    // An empty text is a count of 1 followed by a single 0, so title and author together take four
    // integers.
    EXPECT_EQ(std::vector<int32_t>(body.begin() + 4, body.begin() + 8), (std::vector<int32_t>{1, 0, 1, 0}));
}

TEST_F(SongWriter, TrackRecordsByKindAndFlags) {
    const size_t track1 = 16 + 643;  // the second track follows a track without beat and star
    TrackInfo& track = CurrentSong.Tracks[2];
    track.Beat.Name = "drum";
    track.Beat.Loaded = true;
    track.Star.Name = "hop";
    // Built in file order: beat flag 1, beat name, content flag 0, star flag 1, star name, content
    // flag 0.
    std::vector<int32_t> expected{1};
    for (int32_t v : TextInts("drum")) expected.push_back(v);
    expected.insert(expected.end(), {0, 1});
    for (int32_t v : TextInts("hop")) expected.push_back(v);
    expected.push_back(0);
    SaveBeatsFlag = false;
    EXPECT_EQ(AfterCells(BodyOf(Save()), track1), expected) << "names only";

    track.Beat.Loaded = false;
    // Takes out the beat part, which is its flag, the four integers of "drum" and the content
    // flag, and puts a single 0 there. The star part behind it must stay unchanged.
    expected.erase(expected.begin(), expected.begin() + 1 + 4 + 1);
    expected.insert(expected.begin(), 0);
    EXPECT_EQ(AfterCells(BodyOf(Save()), track1), expected) << "a beat not loaded is not written";

    track.Kind = 2;
    EXPECT_TRUE(AfterCells(BodyOf(Save()), track1).empty()) << "other kinds stop after the cells";
}

TEST_F(SongWriter, RecordedTrackSoundFollowsItsCells) {
    TrackInfo& track = CurrentSong.Tracks[2];
    track.Kind = TRACK_RECORDED;
    track.Beat.Wave = WaveBuffer{16, 1, 44100, {0, 1, -1, 2}, {0}, 3};
    // The samples 1, -1, 2 are written without slot 0, two to an integer with the earlier one in
    // the low half. 1 and -1 give 0xFFFF0001, which is -65535, and 2 stands alone. The leading 6
    // counts the integers after it.
    EXPECT_EQ(AfterCells(BodyOf(Save()), 16 + 643), (std::vector<int32_t>{6, 16, 1, 44100, 3, -65535, 2}));
}

TEST_F(SongWriter, EmbeddedBeatAndStarCarryTheirContent) {
    SaveBeatsFlag = true;
    TrackInfo& track = CurrentSong.Tracks[2];
    track.Beat =
        BeatInfo{"drum", "01/02/2024,03:04:05", EmptyWave(), Picture::Filled(32, 32, 0x123456), true};
    track.Star.Name = "hop";
    track.Star.DateTime = "d";
    track.Star.CreatedBy = "me";
    track.Star.NumberOfSteps = 1;
    track.Star.Steps.assign(2, StarStep{});
    track.Star.Steps[1] = MakeStep(1, 100, 7, -3);
    const std::vector<int32_t> rest = AfterCells(BodyOf(Save()), 16 + 643);
    // Walks through the record with an index, since the parts before a value have different
    // lengths. Each skip steps over the flag just checked and the texts or picture behind it.
    size_t i = 0;
    const auto skip = [&](size_t count) { i += count; };
    EXPECT_EQ(rest[i], 1);
    skip(1 + TextInts("drum").size());
    EXPECT_EQ(rest[i], 1) << "beat content flag";
    skip(1 + TextInts("01/02/2024,03:04:05").size());
    // The empty wave still writes its format: 4 integers follow, for 16 bits, 2 channels, 44100 a
    // second and 0 frames.
    EXPECT_EQ(std::vector<int32_t>(rest.begin() + i, rest.begin() + i + 5),
              (std::vector<int32_t>{4, 16, 2, 44100, 0}));
    skip(5);
    EXPECT_EQ(rest[i], 0x563412) << "red in the low byte";
    // A picture is 32 x 32 = 1024 integers, one for each pixel.
    skip(1024);
    EXPECT_EQ(rest[i], 1);
    skip(1 + TextInts("hop").size());
    EXPECT_EQ(rest[i], 1) << "star content flag";
    skip(1 + TextInts("d").size() + TextInts("me").size() + 1024);
    // One step, then its four values. The file has the last two in the opposite order to the
    // arguments of MakeStep: -3 comes before 7.
    EXPECT_EQ(std::vector<int32_t>(rest.begin() + i, rest.end()), (std::vector<int32_t>{1, 1, 100, -3, 7}));
}

TEST_F(SongWriter, SavingOverAnExistingSongReplacesItWhole) {
    // Far longer than the new song, so writing over the start without cutting the file would leave
    // a tail of x behind.
    folder.Write("song.QvSng", std::string(100000, 'x'));
    const std::string file = Save();
    EXPECT_EQ(file.size(), BodyStart(file) + 4 * 1302 + 9);
    EXPECT_EQ(file.find("xxxx"), std::string::npos);
}

// A write that runs out of room must leave the old song as it was: the file size limit makes the
// write of the new file fail half way.
TEST_F(SongWriter, FailedWriteKeepsTheOldFile) {
    const std::string old = "old song file";
    folder.Write("song.QvSng", old);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default the signal sent when the limit is passed ends the process. Ignored, it lets the
    // write return an error that Save_Song can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The body alone is 5208 bytes, so the write has to fail. Only the soft limit is lowered,
    // which allows the process to raise it again afterwards.
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    // EXPECT and not ASSERT: the test has to reach the next line, or the small limit would stay in
    // force for the tests after it.
    EXPECT_THROW(OpenSaveClass().Save_Song(folder.File("song.QvSng")), RunTimeError);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(folder.Read("song.QvSng"), old);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++files;
    EXPECT_EQ(files, 1u) << "no half-written file is left behind";
}

// Saving does not create folders on the way; a path through a folder that is not there must raise
// the error.
TEST_F(SongWriter, UnwritableFolderIsAnError) {
    EXPECT_THROW(OpenSaveClass().Save_Song(folder.File("missing/song.QvSng")), RunTimeError);
}

}  // namespace
