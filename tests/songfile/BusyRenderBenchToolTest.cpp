#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LibraryFolders.h"
#include "RecordedSignal.h"
#include "TestFolder.h"
#include "core/SongModel.h"
#include "core/Startup.h"
#include "librarymodel/StarLibrary.h"
#include "platform/Process.h"
#include "songfile/OpenSaveClass.h"
#include "sound/SongRender.h"
#include "sound/WaveFile.h"

namespace {

// Generous: the bench renders the song in a second or two; only a hang takes this long.
constexpr int TOOL_LIMIT_SECONDS = 120;
constexpr int32_t LONGEST_RENDER_SECONDS = 3600;

bool RunsToSuccess(const std::vector<std::string>& arguments) {
    platform::ChildProcess tool;
    if (!tool.Start(BUSY_RENDER_BENCH, arguments)) return false;
    platform::ChildProcess::WaitResult ended = platform::ChildProcess::WaitResult::TimedOut;
    for (int waits = 0; waits < TOOL_LIMIT_SECONDS && ended == platform::ChildProcess::WaitResult::TimedOut;
         ++waits) {
        ended = tool.Wait(1000);
    }
    return ended == platform::ChildProcess::WaitResult::Ended && tool.Status().Code == 0 &&
           tool.Status().Signal == 0;
}

std::vector<std::string> ListedStars() {
    StarLibrary stars;
    stars.LoadStarFiles("");
    std::vector<std::string> names;
    for (int32_t i = 1; i <= stars.ItemCount; ++i) names.push_back(stars.ItemName(i));
    return names;
}

// The deep song the bench saves into a program folder opens there as the program and render_song open it,
// with its beat and its star, which the star library lists, and sounds as the bench's own render of it.
TEST(BusyRenderBenchTool, SavedSongOpensWithItsBeatAndStarAndSoundsAsTheBenchRenderedIt) {
    TestFolder folder;
    LibraryFolders library;
    ResetSongModel();
    ASSERT_TRUE(SaveWaveFile(Noise(2205, 1), BeatFolder + "tick.wav"));
    ASSERT_TRUE(RunsToSuccess({"--save", folder.Path(), "tick", "24", folder.File("bench.wav")}));
    const WaveBuffer benchRender = LoadWaveStart(folder.File("bench.wav"), LONGEST_RENDER_SECONDS);
    ASSERT_GT(benchRender.Length, 0);

    ASSERT_TRUE(OpenSaveClass().Load_Song(SongFolder + "Deep.QvSng"));
    const TrackInfo& track = CurrentSong.Tracks[1];
    EXPECT_EQ(track.Beat.Name, "tick");
    EXPECT_TRUE(track.Beat.Loaded);
    EXPECT_EQ(track.Star.Name, "deep");
    const std::vector<std::string> stars = ListedStars();
    EXPECT_TRUE(std::ranges::find(stars, "deep") != stars.end()) << ::testing::PrintToString(stars);

    RenderSong();
    const WaveBuffer& opened = CurrentSong.SongWave;
    EXPECT_EQ(opened.Length, benchRender.Length);
    EXPECT_EQ(opened.Channels, benchRender.Channels);
    // Whole channels compared at once: a mismatch would print hundreds of thousands of samples.
    EXPECT_TRUE(opened.LeftData == benchRender.LeftData);
    EXPECT_TRUE(opened.RightData == benchRender.RightData);
    ResetSongModel();
}

}  // namespace
