/*
 * Drives PlayDllCls against the fixture's sound system and checks its status, the stored image and
 * the messages it reports. Most tests call Open to choose a back end and then Write, which builds
 * the image in WaveMemo, records its format in the Memo variables and starts it if asked. Messages
 * land in events in the order they are raised.
 */
#include <string>
#include <utility>
#include <vector>

#include "PlaybackFixture.h"

namespace {

using Event = std::pair<std::string, std::string>;

class PlayDllClassTest : public PlaybackTest {
protected:
    PlayDllClassTest() {
        PlayDllCls->MsgBoxOb = [this](const std::string& msg, const std::string& ttl) {
            events.emplace_back(msg, ttl);
        };
    }

    // The handle goes in and out: any value but 0 asks to open, and the result replaces it. 4711
    // is none of the expected results, so a call that leaves it untouched shows up.
    int32_t Open() {
        int32_t handle = 4711;
        PlayDllCls->DxObj(handle);
        return handle;
    }

    void Write(const WaveBuffer& sound, bool play, bool loop = false) {
        PlayDllCls->WriteWaveMemo(sound.Bits, sound.Channels, sound.SampleRate, sound.Length, sound.LeftData,
                                  sound.RightData, play, loop);
    }

    std::vector<Event> events;
};

// 1 stands for the full back end and 2 for the simple call, reached here because one open is made
// to fail. Opening also resets the status from 3 to 0, and passing 0 releases and stays 0.
TEST_F(PlayDllClassTest, DxObjReportsTheBackEndItOpened) {
    EXPECT_EQ(Open(), 1);
    system.FailingOpens = 1;
    PlayStatus = 3;
    EXPECT_EQ(Open(), 2) << "falls back to the simple call";
    EXPECT_EQ(PlayStatus, 0);
    int32_t release = 0;
    PlayDllCls->DxObj(release);
    EXPECT_EQ(release, 0);
}

TEST_F(PlayDllClassTest, RefusedSoundKeepsThePreviousImageAndStopsWhatPlays) {
    Open();
    const WaveBuffer good = Sound(10);
    // Looped, so that it is still playing when the refused sounds arrive.
    Write(good, true, true);
    const std::vector<uint8_t> image = WaveMemo;
    ASSERT_EQ(system.Playing(), 1);
    const struct {
        const char* name;
        WaveBuffer sound;
        const char* message;
    } cases[] = {
        {"no frames", Sound(0), "Zero size wave found"},
        {"negative frames",
         [] {
             WaveBuffer w = Sound(0);
             w.Length = -3;
             return w;
         }(),
         "Zero size wave found"},
        {"32000 Hz", Sound(10, 2, 16, 32000), "Format not Known to write wave file"},
        {"three channels", Sound(10, 3), "Format not Known to write wave file"},
        {"24 bits", Sound(10, 2, 24), "Format not Known to write wave file"},
    };
    for (const auto& c : cases) {
        // Each refusal raises exactly two events, so those of the row before have to go first.
        events.clear();
        Write(c.sound, false);
        EXPECT_EQ(events, (std::vector<Event>{{c.message, "Play wave error"}, {"S1", ""}})) << c.name;
        EXPECT_EQ(WaveMemo, image) << c.name;
        // A looped sound keeps its 10 frames; one played once is stored with 2205 more.
        EXPECT_EQ(MemoLength, 10) << c.name;
    }
    EXPECT_EQ(system.Playing(), 1) << "not asked to play, so nothing stops";
    Write(Sound(0), true);
    EXPECT_EQ(system.Playing(), 0);
}

TEST_F(PlayDllClassTest, SampleThatCannotBeWrittenLeavesImageAndFormatInStep) {
    Open();
    Write(Sound(10), false);
    const std::vector<uint8_t> image = WaveMemo;
    events.clear();
    WaveBuffer loud = Sound(5, 1, 8, 11025);
    // 300 does not fit an 8-bit sample. The format differs from the first sound's too, so MemoBits
    // would show 8 if it were changed before the image was complete.
    loud.LeftData[3] = 300;
    Write(loud, true);
    EXPECT_EQ(events.front(), (Event{"Overflow", "Play Wave error"}));
    EXPECT_EQ(WaveMemo, image);
    EXPECT_EQ(MemoBits, 16);
    EXPECT_EQ(MemoLength, 10 + 2205);
    EXPECT_EQ(system.BuffersCreated(), 0);
}

TEST_F(PlayDllClassTest, StartThatTheDeviceRefusesIsReportedAndLeavesStatusStopped) {
    Open();
    system.Accepts = [](const services::PcmFormat& format) { return format.SampleRate != 22050; };
    Write(Sound(10, 1, 16, 22050), true);
    const Event failed{
        "Could not Play Sound\nDriver busy or not ready\nCheck whether sound driver is ON (in options "
        "window)",
        "Play Failed"};
    EXPECT_EQ(events, (std::vector<Event>{failed, {"S1", ""}}));
    EXPECT_EQ(PlayStatus, 0);
    EXPECT_EQ(MemoSampleRate, 22050) << "the new image stays even though it did not play";
}

TEST_F(PlayDllClassTest, WithoutBackEndTheImageIsBuiltButNothingPlays) {
    // Open is left out on purpose: the image is built before playing is tried, so its length is 10
    // + 2205 = 2215 all the same.
    Write(Sound(10), true);
    EXPECT_EQ(events.front().second, "Play Failed");
    EXPECT_EQ(MemoLength, 10 + 2205);
    EXPECT_EQ(system.BuffersCreated(), 0);
}

TEST_F(PlayDllClassTest, ResumingReplayingAndPausingWithoutSoundDoNothing) {
    Open();
    PlayDllCls->PlayContinue();
    PlayDllCls->PlayReplay();
    PlayDllCls->UpdatePlayPosition();
    EXPECT_EQ(PlayStatus, 0);
    EXPECT_EQ(system.BuffersCreated(), 0);
    // Comes last because it changes the status that was expected to stay 0.
    PlayDllCls->PlayPause();
    EXPECT_EQ(PlayStatus, 3) << "pausing while stopped still says paused";
}

TEST_F(PlayDllClassTest, SimpleCallReplaysTheImageFromItsStart) {
    system.FailingOpens = 1;
    ASSERT_EQ(Open(), 2);
    Write(Sound(10), true);
    EXPECT_EQ(PlayStatus, 0) << "the simple call cannot tell when it ends";
    EXPECT_EQ(system.Playing(), 1);
    PlayDllCls->StopPlay();
    EXPECT_EQ(system.Playing(), 0);
    // Stopping keeps the image, so replaying needs no new Write; it makes a second buffer from
    // WaveMemo, hence the count of 2.
    PlayDllCls->PlayReplay();
    EXPECT_EQ(system.Playing(), 1);
    EXPECT_EQ(system.BuffersCreated(), 2);
}

}  // namespace
