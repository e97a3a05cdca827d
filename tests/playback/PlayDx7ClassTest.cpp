/*
 * Tests a PlayDx7Class player against a simulated sound system whose clock the tests move by hand.
 * A sound is first written as an image through the shared PlayDllCls, then played by the test's
 * own player, which reports through its MsgBoxOb callback and through globals such as PlayStatus
 * and PlayPos. The image must exist and the device be open before PlayMe is called. LoopPlay is
 * read again when a lap ends, so tests change it in mid-play.
 */
#include <string>
#include <utility>
#include <vector>

#include "PlaybackFixture.h"
#include "playback/PlayDx7Class.h"

namespace {

class PlayDx7ClassTest : public PlaybackTest {
protected:
    PlayDx7ClassTest() {
        // Statuses and real messages arrive through one callback: the text "S2" marks a status
        // whose wording is in ttl, and anything else is kept as text and title.
        player.MsgBoxOb = [this](const std::string& msg, const std::string& ttl) {
            if (msg == "S2") {
                statuses.push_back(ttl);
            } else {
                messages.emplace_back(msg, ttl);
            }
        };
        PlayPosBase = 1;
    }

    // Builds the image of a sound without playing it; looping images carry no silent tail.
    static void Image(const WaveBuffer& sound, bool loop) {
        PlayDllCls->WriteWaveMemo(sound.Bits, sound.Channels, sound.SampleRate, sound.Length, sound.LeftData,
                                  sound.RightData, false, loop);
    }

    void Start(int32_t frames, bool loop) {
        Image(Sound(frames), loop);
        ASSERT_TRUE(player.PutONDx7Ds(4711));
        // PlayMe's argument decides how the play starts, but the end of a lap goes by LoopPlay, so
        // both get the same value here.
        LoopPlay = loop;
        ASSERT_TRUE(player.PlayMe(loop));
    }

    std::vector<int32_t> Offsets() const {
        std::vector<int32_t> offsets;
        for (const auto& notify : system.Latest()->Notifications()) offsets.push_back(notify.Offset);
        return offsets;
    }

    PlayDx7Class player;
    std::vector<std::string> statuses;
    std::vector<std::pair<std::string, std::string>> messages;
};

TEST_F(PlayDx7ClassTest, OneSecondGetsATickEvery40MillisecondsAndOneAtItsLastByte) {
    Start(44100, true);
    // 40 ms are 1764 frames, at 4 bytes each 7056 bytes; ticks 0 to 24 reach offset 169344, and
    // the end mark sits on byte 176399 of 176400.
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 25; ++i) expected.push_back(i * 7056);
    expected.push_back(176399);
    EXPECT_EQ(Offsets(), expected);
    EXPECT_EQ(system.Latest()->Size(), 176400);
}

TEST_F(PlayDx7ClassTest, SoundShorterThanOneTickGetsOnlyItsEnd) {
    Start(100, true);
    EXPECT_EQ(Offsets(), std::vector<int32_t>{399});
}

TEST_F(PlayDx7ClassTest, PositionIsRefreshedAsSoonAsSoundIsHeard) {
    Start(44100, false);
    PlayPos = 0;
    system.Advance(1);
    EXPECT_EQ(PlayPos, 45) << "44 frames heard, counted from 1";
    system.Advance(39);
    EXPECT_EQ(PlayPos, 45) << "no tick until the next 40 ms";
    // At 41 ms the tick at 40 ms has passed: 41 * 44.1 gives 1808 whole frames, plus the base of
    // 1.
    system.Advance(1);
    EXPECT_EQ(PlayPos, 1809);
}

TEST_F(PlayDx7ClassTest, PlainPlayEndsByItself) {
    Start(4410, false);
    EXPECT_EQ(PlayStatus, 1);
    system.Advance(149);
    EXPECT_EQ(PlayStatus, 1) << "100 ms of sound and 50 ms of silence";
    system.Advance(1);
    EXPECT_EQ(PlayStatus, 0);
    EXPECT_EQ(statuses, (std::vector<std::string>{"Stopped", "Playing", "Play Done"}));
}

TEST_F(PlayDx7ClassTest, LoopCountsLapsUntilLoopingIsSwitchedOff) {
    Start(4410, true);
    EXPECT_EQ(PlayStatus, 2);
    for (int lap = 0; lap < 3; ++lap) system.Advance(100);
    EXPECT_EQ(PlayStatus, 2);
    // Three laps have ended with looping on; the fourth lap's end finds it off and finishes the
    // play instead of counting on.
    LoopPlay = false;
    system.Advance(100);
    EXPECT_EQ(PlayStatus, 0);
    EXPECT_EQ(system.Playing(), 0);
    EXPECT_EQ(statuses, (std::vector<std::string>{"Stopped", "Playing Loop 0", "Playing Loop 1",
                                                  "Playing Loop 2", "Playing Loop 3", "Play Done"}));
}

TEST_F(PlayDx7ClassTest, LoopingAskedForDuringAPlainPlayStartsAtItsEnd) {
    Start(4410, false);
    // The image was built for a plain play, so its end comes at 150 ms, silent tail included.
    LoopPlay = true;
    system.Advance(150);
    EXPECT_EQ(PlayStatus, 2);
    EXPECT_EQ(statuses.back(), "Playing Loop 1");
    EXPECT_EQ(system.Playing(), 1);
}

TEST_F(PlayDx7ClassTest, NewPlayStopsTheOldBufferFirst) {
    Start(44100, false);
    ASSERT_TRUE(player.PlayMe(false));
    EXPECT_EQ(system.BuffersCreated(), 2);
    EXPECT_EQ(system.Playing(), 1);
}

TEST_F(PlayDx7ClassTest, EndOfTheReplacedBufferDoesNotEndTheNewPlay) {
    Start(4410, false);
    // Move advances the clock but holds back the old buffer's end event, which then arrives while
    // the new play is running.
    system.Move(150);
    ASSERT_TRUE(player.PlayMe(false));
    system.DeliverEvents();
    EXPECT_EQ(PlayStatus, 1);
    system.Advance(150);
    EXPECT_EQ(PlayStatus, 0);
}

TEST_F(PlayDx7ClassTest, PauseKeepsThePlaceAndContinueGoesOnFromIt) {
    Start(44100, false);
    system.Advance(100);
    player.PlayPause();
    EXPECT_EQ(PlayStatus, 3);
    // Paused time must not count: the position stays at the 4410 frames heard in 100 ms, plus 1.
    system.Advance(500);
    player.UpdatePlayPosition();
    EXPECT_EQ(PlayPos, 4411);
    player.PlayContinue();
    EXPECT_EQ(PlayStatus, 1);
    system.Advance(100);
    player.UpdatePlayPosition();
    EXPECT_EQ(PlayPos, 8821);
    player.PlayReplay();
    player.UpdatePlayPosition();
    EXPECT_EQ(PlayPos, 1);
}

// The child hears the song stop, so the player says why: its one message that is not a status.
TEST_F(PlayDx7ClassTest, DeviceLostWhileLoopingStopsThePlayAndSaysSo) {
    Start(4410, true);
    system.Advance(30);
    EXPECT_TRUE(messages.empty());
    system.FailDevice();
    EXPECT_EQ(PlayStatus, 0);
    EXPECT_EQ(statuses.back(), "Play Failed");
    const std::vector<std::pair<std::string, std::string>> told{{COULD_NOT_PLAY, PLAY_FAILED_TITLE}};
    EXPECT_EQ(messages, told);
    EXPECT_FALSE(player.PlayMe(true)) << "no device to make a buffer on";
    EXPECT_EQ(PlayStatus, 0);
}

TEST_F(PlayDx7ClassTest, OpeningFailsWithoutDeviceOrWindow) {
    EXPECT_FALSE(player.PutONDx7Ds(0));
    system.NoDevice = true;
    EXPECT_FALSE(player.PutONDx7Ds(4711));
    EXPECT_FALSE(player.PlayMe(false));
    EXPECT_EQ(statuses.back(), "Play Failed");
}

TEST_F(PlayDx7ClassTest, CallsThatNeedABufferFailBeforeTheFirstPlay) {
    ASSERT_TRUE(player.PutONDx7Ds(4711));
    EXPECT_THROW(player.PlayContinue(), RunTimeError);
    EXPECT_THROW(player.UpdatePlayPosition(), RunTimeError);
    // Replaying and stopping accept that there is no buffer yet, unlike the two calls above.
    EXPECT_NO_THROW(player.PlayReplay());
    EXPECT_TRUE(player.StopPlay());
}

TEST_F(PlayDx7ClassTest, EndingTheObjectReleasesTheDevice) {
    {
        PlayDx7Class other;
        ASSERT_TRUE(other.PutONDx7Ds(4711));
        Image(Sound(4410), true);
        LoopPlay = true;
        ASSERT_TRUE(other.PlayMe(true));
    }
    EXPECT_EQ(PlayStatus, 0);
    EXPECT_EQ(system.Playing(), 0);
    // Time runs on after the object is gone, to show that no leftover event still calls into it.
    system.Advance(1000);
}

}  // namespace
