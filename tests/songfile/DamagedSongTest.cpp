/*
 * Opens damaged variants of one valid song file and checks the messages shown and the state of the
 * song model afterwards. The fixture saves a reference song, and each case alters a copy of its
 * bytes: one integer of the body, a piece of header text, or the length. Check then loads the
 * result over an already open song. A refused file must leave no tracks behind, yet keep the title
 * that was there before.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ReferenceSong.h"
#include "ScriptedDialogs.h"
#include "SongFileBytes.h"
#include "TestFolder.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "songfile/OpenSaveClass.h"

namespace {

// The largest int32_t: adding even one to it in 32 bits overflows, so these cases also try the
// arithmetic done on a count before it is compared.
constexpr int32_t HUGE_COUNT = std::numeric_limits<int32_t>::max();

// Refused shows only the closing message, while NoData and Damaged each show a message of their
// own before it.
enum class Outcome { Opens, Refused, NoData, Damaged };

struct Case {
    std::string Label;
    std::string File;
    Outcome Expected;
    // The description of a damaged body when it is not the reader's own.
    std::string Message = "Subscript out of range";
};

// Holds the bytes of a freshly saved reference song and the places of its counts. Cases are made
// from copies, so the reference stays unchanged through a test.
class DamagedSong : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSongModel();
        InitPaths();
        InitLibraryFolders();
        MakeReferenceSong();
        OpenSaveClass().Save_Song(folder.File("reference.QvSng"));
        reference = folder.Read("reference.QvSng");
        // The layout gives indexes into the body's integers, not byte offsets into the file, which
        // is how WithInteger expects them.
        layout = LayoutOf(BodyOf(reference));
    }
    void TearDown() override {
        ResetSongModel();
        ResetStartup();
    }

    std::string WithInteger(size_t index, int32_t value) const {
        std::string file = reference;
        SetBodyInteger(file, index, value);
        return file;
    }
    // A damaged sound block is refused by the sound unpacker with a description of its own.
    Case DamagedSound(const std::string& label, size_t index, int32_t value, size_t block) const {
        const std::string file = WithInteger(index, value);
        // The body is read back after the change, so when the count itself is damaged the slice
        // below follows the damaged count.
        const std::vector<int32_t> body = BodyOf(file);
        const auto first = body.begin() + static_cast<long>(block);
        // A block is its count followed by that many integers, hence the + 1: a count of 3 hands
        // four integers to the unpacker. Nothing checks the slice against the end of the body, so
        // block must point to a count that fits; the huge and negative sound counts are therefore
        // written as plain cases.
        const std::string message = UnpackFailure(std::vector<int32_t>(first, first + body[block] + 1));
        // An empty message would mean that the change does no harm to the block, and the case
        // would prove nothing.
        EXPECT_NE(message, "") << label << ": the unpacker takes the block";
        return {label, file, Outcome::Damaged, message};
    }
    std::string Replaced(const std::string& from, const std::string& to) const {
        std::string file = reference;
        // Changes the first match only. The text must be present: a failed find gives npos, and
        // replace throws on it.
        file.replace(file.find(from), from.size(), to);
        return file;
    }

    // Opens the file over a song that was open before and checks the messages and what is left of it.
    void Check(const Case& c) {
        SCOPED_TRACE(c.Label);
        // An open song with a known title makes it visible what a failed load clears and what it
        // leaves alone.
        NewSong();
        CurrentSong.Title = "Before";
        folder.Write("case.QvSng", c.File);
        ScriptedDialogs dialogs;
        // The expected boxes are queued in the order they must appear, with the specific one
        // before the general "Failed Loading". A file that opens expects none.
        if (c.Expected == Outcome::NoData) dialogs.ExpectMsgBox("Filed to find Data", "Error Loading File");
        if (c.Expected == Outcome::Damaged) dialogs.ExpectMsgBox(c.Message, "Error Loading File");
        if (c.Expected != Outcome::Opens) dialogs.ExpectMsgBox("Failed Loading");
        const bool opened = OpenSaveClass().Load_Song(folder.File("case.QvSng"));
        EXPECT_EQ(opened, c.Expected == Outcome::Opens);
        if (opened) {
            EXPECT_EQ(CurrentSong.NumTracks, 3);
            return;
        }
        EXPECT_EQ(CurrentSong.NumTracks, 0);
        // One record remains because tracks are numbered from 1 and index 0 holds no track.
        EXPECT_EQ(CurrentSong.Tracks.size(), 1u) << "no stale track records";
        EXPECT_EQ(CurrentSong.Title, "Before");
        // The file's own cell count and tempo may be the damaged values, so neither may remain in
        // the model after a failure.
        EXPECT_EQ(CurrentSong.NumCells, 640);
        EXPECT_EQ(CurrentSong.Tempo, 320);
    }

    TestFolder folder;
    std::string reference;
    ReferenceLayout layout{};
};

TEST_F(DamagedSong, CountsOutsideTheBody) {
    // The body's first integer is N, the count the body claims for itself; the cases move it
    // around its true value. One more still opens, because the bytes after the body supply it,
    // while one fewer cuts off something the song needs.
    const int32_t n = BodyOf(reference)[0];
    const Case cases[] = {
        {"reference", reference, Outcome::Opens},
        {"N -1", WithInteger(0, -1), Outcome::Damaged},
        {"N 0", WithInteger(0, 0), Outcome::Damaged},
        {"N huge", WithInteger(0, HUGE_COUNT), Outcome::Damaged},
        {"N past the file", WithInteger(0, n + 3), Outcome::Damaged},
        {"N one short", WithInteger(0, n - 1), Outcome::Damaged},
        {"N into the trailer", WithInteger(0, n + 1), Outcome::Opens},
        {"tracks -1", WithInteger(1, -1), Outcome::Damaged},
        {"tracks 0", WithInteger(1, 0), Outcome::Damaged},
        {"tracks huge", WithInteger(1, HUGE_COUNT), Outcome::Damaged},
        {"tracks one more", WithInteger(1, 4), Outcome::Damaged},
        {"cells -1", WithInteger(2, -1), Outcome::Damaged},
        {"cells 0", WithInteger(2, 0), Outcome::Damaged},
        {"cells huge", WithInteger(2, HUGE_COUNT), Outcome::Damaged},
        {"tempo 0", WithInteger(3, 0), Outcome::Damaged},
        {"tempo -1", WithInteger(3, -1), Outcome::Damaged},
        {"title count -1", WithInteger(layout.Title, -1), Outcome::Damaged},
        {"title count 0", WithInteger(layout.Title, 0), Outcome::Damaged},
        {"title count huge", WithInteger(layout.Title, HUGE_COUNT), Outcome::Damaged},
        {"title longer than its room", WithInteger(layout.Title + 1, 13), Outcome::Damaged},
        {"title length huge", WithInteger(layout.Title + 1, HUGE_COUNT), Outcome::Damaged},
        {"title length negative", WithInteger(layout.Title + 1, -5), Outcome::Opens},
        {"author count huge", WithInteger(layout.Author, HUGE_COUNT), Outcome::Damaged},
        {"beat name count huge", WithInteger(layout.BeatName, HUGE_COUNT), Outcome::Damaged},
        {"beat sound count -1", WithInteger(layout.BeatSound, -1), Outcome::Damaged},
        {"beat sound count huge", WithInteger(layout.BeatSound, HUGE_COUNT), Outcome::Damaged},
        DamagedSound("beat sound count 3", layout.BeatSound, 3, layout.BeatSound),
        DamagedSound("beat sound length -1", layout.BeatSound + 4, -1, layout.BeatSound),
        DamagedSound("beat sound length huge", layout.BeatSound + 4, HUGE_COUNT, layout.BeatSound),
        DamagedSound("beat sound length past its block", layout.BeatSound + 4, 6, layout.BeatSound),
        DamagedSound("beat sound of 12 bits", layout.BeatSound + 1, 12, layout.BeatSound),
        DamagedSound("mono beat read as stereo", layout.BeatSound + 2, 2, layout.BeatSound),
        {"steps -1", WithInteger(layout.Steps, -1), Outcome::Damaged},
        {"steps 0", WithInteger(layout.Steps, 0), Outcome::Damaged},
        {"steps huge", WithInteger(layout.Steps, HUGE_COUNT), Outcome::Damaged},
        {"steps past the body", WithInteger(layout.Steps, 1000), Outcome::Damaged},
        {"recording count huge", WithInteger(layout.RecordedSound, HUGE_COUNT), Outcome::Damaged},
        DamagedSound("recording length huge", layout.RecordedSound + 4, HUGE_COUNT, layout.RecordedSound),
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(DamagedSong, VersionsAndLetterCase) {
    // "File Version=1.1" is 16 characters long, so the text ends right before its line end.
    const std::string noLineEnd = reference.substr(0, reference.find("File Version=1.1") + 16);
    // The version counts by value, so 1.10 passes as 1.1 while 1.2 is refused, and letter case in
    // the keys does not matter. The version line must follow another line and have a line end of
    // its own, but what the kind line says is not checked.
    const Case cases[] = {
        {"version 1.10", Replaced("File Version=1.1\r\n", "File Version=1.10\r\n"), Outcome::Opens},
        {"key in other case", Replaced("File Version=1.1", "FILE version=1.1"), Outcome::Opens},
        {"data in other case", Replaced("\r\nData=", "\r\ndATA="), Outcome::Opens},
        {"version 1.2", Replaced("File Version=1.1", "File Version=1.2"), Outcome::Refused},
        {"version 2", Replaced("File Version=1.1", "File Version=2"), Outcome::Refused},
        {"version text", Replaced("File Version=1.1", "File Version=one"), Outcome::Refused},
        {"no version line", Replaced("File Version=1.1", "Old Version=1.1"), Outcome::Refused},
        {"version on the first line", "File Version=1.1\r\n" + reference.substr(reference.find("Data=") - 2),
         Outcome::Refused},
        {"version without line end", noLineEnd, Outcome::Refused},
        {"no data line", Replaced("\r\nData=", "\r\nDada="), Outcome::NoData},
        {"wrong kind line", Replaced("QvSng\r\n", "Other\r\n"), Outcome::Opens},
        {"empty file", "", Outcome::Refused},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(DamagedSong, TruncatedAnywhere) {
    // 18 is the 16 characters of the version line plus its carriage return and line feed.
    const size_t versionEnd = reference.find("File Version=1.1\r\n") + 18;
    const size_t bodyStart = BodyStart(reference);
    // Body integers take 4 bytes each. What follows them is not needed to open the song, so a cut
    // exactly at bodyEnd still opens.
    const size_t bodyEnd = bodyStart + 4 * BodyOf(reference).size();
    // The first part missing decides the outcome: the version line, then the data line, then the
    // body. A cut exactly at bodyStart leaves an empty body, which counts as damaged and not as
    // missing data.
    const auto expected = [&](size_t length) {
        if (length < versionEnd) return Outcome::Refused;
        if (length < bodyStart) return Outcome::NoData;
        return length < bodyEnd ? Outcome::Damaged : Outcome::Opens;
    };
    // Both sides of each boundary are tried by hand, since the steps of 37 bytes would mostly miss
    // them.
    std::vector<size_t> lengths{versionEnd - 1, versionEnd, bodyStart - 1, bodyStart, bodyEnd - 1, bodyEnd};
    for (size_t length = 0; length < reference.size(); length += 37) lengths.push_back(length);
    for (const size_t length : lengths) {
        Check({"cut at " + std::to_string(length), reference.substr(0, length), expected(length)});
    }
}

// Check would write a file first, so this test repeats its steps without one. A missing file gives
// the closing message alone and leaves the model as a refused file does.
TEST_F(DamagedSong, MissingFileIsRefusedAlone) {
    NewSong();
    CurrentSong.Title = "Before";
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("Failed Loading");
    EXPECT_FALSE(OpenSaveClass().Load_Song(folder.File("none.QvSng")));
    EXPECT_EQ(CurrentSong.NumTracks, 0);
    EXPECT_EQ(CurrentSong.Tracks.size(), 1u);
    EXPECT_EQ(CurrentSong.Title, "Before");
}

}  // namespace
