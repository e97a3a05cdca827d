#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PeakMemory.h"
#include "RenderGuards.h"
#include "ScriptedDialogs.h"
#include "SongFileBytes.h"
#include "TestFolder.h"
#include "WaveTestData.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "platform/RunTimeError.h"
#include "songfile/OpenSaveClass.h"
#include "songfile/SongItems.h"
#include "sound/WaveFile.h"

namespace {

constexpr int64_t MIB = int64_t{1} << 20;
// Songs may cost a quarter of it.
// What a song may cost to open here.
constexpr int64_t BUDGET = 16 * MIB;

enum class Outcome { Opens, OutOfMemory, Damaged };

struct Case {
    std::string What;
    std::string File;
    Outcome Expected;
    // Bytes of a sparse end after the file's own bytes.
    uint64_t SparseTail = 0;
};

std::string Sparse(const TestFolder& folder, const Case& c) {
    folder.Write("case.QvSng", c.File);
    if (c.SparseTail > 0)
        std::filesystem::resize_file(folder.File("case.QvSng"), c.File.size() + c.SparseTail);
    return folder.File("case.QvSng");
}

// Messages of the outcome, as the child reports them.
std::string MessagesOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::Opens:
            return "";
        case Outcome::OutOfMemory:
            return "Out of memory|Failed Loading|";
        case Outcome::Damaged:
            return "Subscript out of range|Failed Loading|";
    }
    return "?";
}

// A song of one recorded track whose sound block holds frames frames of 16-bit mono sound.
std::vector<int32_t> RecordingBody(int32_t frames) {
    std::vector<int32_t> body{0, 1, 1, 320, 1, 0, 1, 0, TRACK_RECORDED, 1};
    const int32_t count = 4 + frames / 2 + 1;
    body.insert(body.end(), {count, 16, 1, 44100, frames});
    body.resize(body.size() + static_cast<size_t>(frames / 2 + 1), 0x00010001);
    return body;
}

// A song of one music track carrying a star of steps steps.
std::vector<int32_t> StepsBody(int32_t steps) {
    std::vector<int32_t> body{0, 1, 1, 320, 1, 0, 1, 0, TRACK_MUSIC, 1, 0, 1};
    for (const int32_t v : TextInts("hop")) body.push_back(v);
    body.push_back(1);
    for (int text = 0; text < 2; ++text) body.insert(body.end(), {1, 0});
    body.resize(body.size() + 1024, 0xFFFFFF);
    body.push_back(steps);
    body.resize(body.size() + static_cast<size_t>(steps) * 4, 1);
    return body;
}

std::string MissingBeat(int32_t track) { return "gone" + std::to_string(track); }
std::string NoStar(int32_t) { return ""; }
TrackNames LongName(size_t length) {
    return [length](int32_t) { return std::string(length, 'n'); };
}

// A song file whose body integer index claims value.
std::string Lying(std::vector<int32_t> body, size_t index, int32_t value) {
    std::string file = SongFile(std::move(body));
    SetBodyInteger(file, index, value);
    return file;
}

// A song followed by as many bytes as leave its file 4 MiB short of what a song may cost, less than its
// 700 tracks cost.
Case AlmostTooLarge() {
    const std::string file = SongFile(NamedTracksBody(700, "", ""));
    return {"a song followed by a little less than a song may be", file, Outcome::OutOfMemory,
            static_cast<uint64_t>(BUDGET - 4 * MIB) - file.size()};
}

class BoundedSong : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSongModel();
        InitPaths();
        InitLibraryFolders();
        // A library folder as full as the factory's.
        for (int b = 0; b < 60; ++b) folder.Write("Zubi/Beats/Factory" + std::to_string(b) + ".wav", "RIFF");
    }
    void TearDown() override {
        ResetSongModel();
        ResetStartup();
    }

    // Opens the song in a child process, so that its peak memory is the open's own, and checks the
    // outcome, the messages and that the open grew the process by less than a song may cost.
    void Check(const Case& c) {
        SCOPED_TRACE(c.What);
        const std::string path = Sparse(folder, c);
        const BudgetGuard budget(BUDGET);
        const int64_t songBudget = SongItems::Budget();
        const std::string expected = MessagesOf(c.Expected);
        EXPECT_EXIT(
            {
                ScriptedDialogs dialogs;
                const long before = PeakResidentBytes();
                const bool opened = OpenSaveClass().Load_Song(path);
                const long growth = PeakResidentBytes() - before;
                std::string messages;
                for (const ScriptedDialogs::Question& q : dialogs.Asked()) messages += q.Text + "|";
                const bool small = !PEAK_MEMORY_IS_THE_CODES || growth < songBudget;
                std::fprintf(stderr, "opened %d, messages \"%s\", grew %ld MiB\n", opened, messages.c_str(),
                             growth >> 20);
                _exit(opened == (c.Expected == Outcome::Opens) && messages == expected && small ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }

    TestFolder folder;
};

// Crafted songs whose counts ask for more than a song may cost are refused before the memory is taken,
// from the counts and the file's size; those within it open. Either way the open grows the process by
// less than a song may cost.
TEST_F(BoundedSong, CraftedSongsOpenOrAreRefusedWithinTheBudget) {
    const Case cases[] = {
        {"empty tracks within the budget", SongFile(NamedTracksBody(1000, "", "")), Outcome::Opens},
        {"more empty tracks than the budget holds", SongFile(NamedTracksBody(3000, "", "")),
         Outcome::OutOfMemory},
        {"each track naming a beat of its own that the library lacks",
         SongFile(NamedTracksBody(1800, MissingBeat, NoStar)), Outcome::Opens},
        {"more tracks naming missing beats than the budget holds",
         SongFile(NamedTracksBody(20000, MissingBeat, NoStar)), Outcome::OutOfMemory},
        {"a file far larger than a song may be, nothing in it", "", Outcome::OutOfMemory,
         uint64_t{256} << 20},
        {"a song followed by far more than a song may be", SongFile(NamedTracksBody(2, "", "")),
         Outcome::OutOfMemory, uint64_t{256} << 20},
        AlmostTooLarge(),
        {"more tracks than the body holds", Lying(NamedTracksBody(2, "", ""), 1, 100000), Outcome::Damaged},
        {"more cells than the body holds", Lying(NamedTracksBody(2, "", ""), 2, 1 << 30), Outcome::Damaged},
        {"a recording the budget holds", SongFile(RecordingBody(1500000)), Outcome::Opens},
        {"a recording of more than the budget holds", SongFile(RecordingBody(6 << 20)), Outcome::OutOfMemory},
        {"a star of as many steps as its file holds", SongFile(StepsBody(200000)), Outcome::OutOfMemory},
        {"a beat name as long as a typed text may be", SongFile(NamedTracksBody(1, LongName(32767), NoStar)),
         Outcome::Opens},
        {"a beat name longer than any the program writes",
         SongFile(NamedTracksBody(1, LongName(70000), NoStar)), Outcome::Damaged},
    };
    for (const Case& c : cases) Check(c);
}

// A song is saved only where it opens again within what a song may cost, so that what the program saved it
// also opens: the recording that would make the song too big is refused at the save with a message for the
// child, and the file saved before it stays as it was.
TEST_F(BoundedSong, WhatIsSavedOpensAgainAndASongTooBigToOpenIsNotSaved) {
    const BudgetGuard budget(BUDGET);
    const std::string path = folder.File("song.QvSng");
    NewSong();
    // Ten seconds of stereo: 1.7 MiB in memory and as much in the file.
    Samples samples(441001, 1000);
    const WaveBuffer recording = MakeWave(16, 44100, samples, samples);
    int32_t saved = 0;
    std::string refusal;
    while (refusal.empty() && saved < 10) {
        const int32_t t = ++CurrentSong.NumTracks;
        CurrentSong.Tracks.resize(static_cast<size_t>(t) + 1);
        InitTrack(t);
        CurrentSong.Tracks[t].Kind = TRACK_RECORDED;
        CurrentSong.Tracks[t].Beat.Wave = recording;
        try {
            OpenSaveClass().Save_Song(path);
            saved = t;
        } catch (const RunTimeError& error) {
            refusal = error.what();
        }
    }
    EXPECT_EQ(
        refusal,
        "This song is too big to open again on this computer\r\nDelete a recording or some tracks first");
    EXPECT_GE(saved, 2) << "songs well within what a song may cost are saved";
    ScriptedDialogs dialogs;
    EXPECT_TRUE(OpenSaveClass().Load_Song(path));
    EXPECT_EQ(CurrentSong.NumTracks, saved);
}

}  // namespace
