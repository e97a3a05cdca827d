/*
 * Tests the functions that switch sound output on and off and play songs, recordings and waves,
 * and checks their effect on the shared play state, the window and the message boxes.
 * InitSoundDriver comes first and leaves its outcome in SoundDriver: 1 for buffered play, 2 for
 * the simple call, 0 for off and -1 when there is no output. A play then builds its image in
 * WaveMemo, and the checks read globals such as PlayStatus, the simulated sound system and a
 * recording view. Expected message boxes are queued before the call that raises them.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PlaybackFixture.h"
#include "core/SongModel.h"

namespace {

class PlayModTest : public PlaybackTest {
protected:
    PlayModTest() { SetPlayView(&view); }

    RecordingPlayView view;
};

// What the program says when it cannot open the sound driver.
const char* const DRIVER_FAILED =
    "There is an error initializing Sound Driver\n"
    "Check whether another application is using sound driver exclusively.\n"
    "If yes, put that off and then and then run this program again.\n\n"
    "Other wise, if this problem persists you may need to reinstall DirectX7 or Sound Card's "
    "Driver\r\n\r\n";

TEST_F(PlayModTest, StartedSoundShowsItsCaptionAndStartsTheTimer) {
    CurrentSong.Tempo = 250;
    // The plays are kept as functions so that the view and PlayPosBase can be cleared before each
    // one runs; otherwise a value left by the previous row could pass for this one's.
    const struct {
        const char* caption;
        std::function<void()> play;
        int32_t kind;
        int32_t trackNo;
    } cases[] = {
        {"Playing All", [] { PlaySong(Sound(441), -1, 7, false); }, 1, -1},
        {"Playing Track 12", [] { PlaySong(Sound(441), 12, 3, false); }, 1, 12},
        {"Playing", [] { PlayRecorded(Sound(441), 1, false); }, 1, 0},
        {"Playing Recorded", [] { PlayRecorded(Sound(441), 2, false); }, 2, 0},
        {"Playing Beat", [] { PlayWave(Sound(441), "Playing Beat", true); }, 0, 0},
        {"Playing Star", [] { PlayWaveDelayed(Sound(441), 0.5f, "Playing Star", false); }, 0, 0},
    };
    InitSoundDriver(true);
    ASSERT_EQ(SoundDriver, 1);
    for (const auto& c : cases) {
        view.Status = "";
        view.TimerOn = false;
        PlayPosBase = 0;
        c.play();
        EXPECT_EQ(view.Status, c.caption);
        EXPECT_TRUE(view.TimerOn) << c.caption;
        EXPECT_EQ(PlayKind, c.kind) << c.caption;
        EXPECT_EQ(PlayTrackNo, c.trackNo) << c.caption;
        EXPECT_EQ(PlayPosBase, 1) << c.caption;
    }
    EXPECT_EQ(PlayTempo, 250);
    EXPECT_EQ(PlayStartCell, 3);
}

TEST_F(PlayModTest, LoopArgumentDecidesHowTheSoundPlays) {
    InitSoundDriver(true);
    PlayWave(Sound(441), "Playing Beat", true);
    EXPECT_TRUE(LoopPlay);
    EXPECT_EQ(PlayStatus, 2);
    EXPECT_EQ(MemoLength, 441) << "a loop has no silent tail";
    PlaySong(Sound(441), -1, 1, false);
    EXPECT_FALSE(LoopPlay);
    EXPECT_EQ(PlayStatus, 1);
    EXPECT_EQ(MemoLength, 441 + 2205);
}

TEST_F(PlayModTest, SimpleCallPlaysWithoutCaptionOrTimer) {
    // Only the first open fails, so buffered output is given up while the simple call still finds
    // a device. That call leaves PlayStatus at 0 although a sound is playing.
    system.FailingOpens = 1;
    InitSoundDriver(true);
    ASSERT_EQ(SoundDriver, 2);
    PlaySong(Sound(441), -1, 1, false);
    EXPECT_EQ(system.Playing(), 1);
    EXPECT_EQ(PlayStatus, 0);
    EXPECT_EQ(view.Status, "Sound Status:");
    EXPECT_FALSE(view.TimerOn);
}

TEST_F(PlayModTest, SoundThatDoesNotStartChangesNothingOnScreen) {
    InitSoundDriver(true);
    PlayWave(EmptyWave(), "Playing Beat", false);
    // With each format refused the sound cannot start; this failure stays silent, unlike a lost
    // device, which raises a message box.
    system.Accepts = [](const services::PcmFormat&) { return false; };
    PlayWave(Sound(441), "Playing Beat", false);
    EXPECT_EQ(PlayStatus, 0);
    EXPECT_EQ(view.Status, "Sound Status:");
    EXPECT_FALSE(view.TimerOn);
    EXPECT_TRUE(dialogs.Asked().empty());
}

TEST_F(PlayModTest, ZeroLengthSoundStopsTheSoundPlaying) {
    InitSoundDriver(true);
    PlayWave(Sound(441), "Playing Beat", true);
    ASSERT_EQ(system.Playing(), 1);
    PlayWave(EmptyWave(), "Playing Beat", true);
    EXPECT_EQ(system.Playing(), 0);
    EXPECT_EQ(PlayStatus, 0);
}

TEST_F(PlayModTest, DelayPutsSilenceBeforeTheSound) {
    InitSoundDriver(true);
    const WaveBuffer sound = Sound(100, 1);
    PlayWave(sound, "Playing Beat", false);
    const std::vector<uint8_t> undelayed = WaveMemo;
    PlayWaveDelayed(sound, 0, "Playing Star", false);
    EXPECT_EQ(WaveMemo, undelayed) << "no delay, no change";
    // 0.75 s at 44100 Hz are 33075 frames of silence, ahead of the sound's 100 and the tail's
    // 2205.
    PlayWaveDelayed(sound, 0.75f, "Playing Star", false);
    EXPECT_EQ(MemoLength, 33075 + 100 + 2205);
    // Samples begin at index 45, after element 0 and 44 more bytes. The silence takes 2 bytes a
    // frame, so the sound starts at 45 + 66150 = 66195.
    const size_t lead = 1 + 44 + 2 * 33075;
    EXPECT_EQ(WaveMemo[lead - 1], 0);
    EXPECT_EQ(WaveMemo[lead], 1) << "the sound's first sample right after the silence";
    PlayWaveDelayed(sound, -1.0f, "Playing Star", false);
    EXPECT_EQ(WaveMemo, undelayed) << "a negative delay plays at once";
}

TEST_F(PlayModTest, DelayedSoundWithTooFewSamplesIsAnError) {
    InitSoundDriver(true);
    WaveBuffer broken = Sound(10);
    // Length now promises 20 frames while the arrays hold 10, so copying them behind the silence
    // would run past their end.
    broken.Length = 20;
    EXPECT_THROW(PlayWaveDelayed(broken, 0.1f, "Playing Star", false), RunTimeError);
}

TEST_F(PlayModTest, NothingPlaysOnceTheDriverIsOff) {
    InitSoundDriver(true);
    PlayWave(Sound(441), "Playing Beat", true);
    InitSoundDriver(false);
    EXPECT_EQ(SoundDriver, 0);
    EXPECT_EQ(PlayStatus, 0);
    EXPECT_EQ(system.Playing(), 0);
    const int made = system.BuffersCreated();
    view.Status = "";
    PlayWave(Sound(441), "Playing Beat", false);
    PlaySong(Sound(441), -1, 1, false);
    PlayRecorded(Sound(441), 2, false);
    PlayWaveDelayed(Sound(441), 1, "Playing Star", false);
    EXPECT_EQ(system.BuffersCreated(), made);
    EXPECT_EQ(view.Status, "");
}

// The simple call plays through the same output, so with no output at all it cannot stand in.
TEST_F(PlayModTest, NoOutputAtAllFailsTheDriverAndEveryPlaySaysWhy) {
    system.NoDevice = true;
    dialogs.ExpectMsgBox(DRIVER_FAILED);
    InitSoundDriver(true);
    EXPECT_EQ(SoundDriver, -1);
    const std::function<void()> plays[] = {
        [] { PlayWave(Sound(441), "Playing Beat", false); },
        [] { PlaySong(Sound(441), -1, 1, false); },
        [] { PlayRecorded(Sound(441), 2, false); },
        [] { PlayWaveDelayed(Sound(441), 1, "Playing Star", false); },
    };
    const std::string couldNotPlay =
        "Could not Play Sound\nDriver busy or not ready\nCheck whether sound driver is ON (in options "
        "window)";
    // Each play raises a box of its own, so one is queued per round; AllAnswered afterwards shows
    // that none was left over.
    for (const auto& play : plays) {
        dialogs.ExpectMsgBox(couldNotPlay, "Play Failed");
        play();
    }
    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_EQ(system.BuffersCreated(), 0);
    EXPECT_EQ(view.Status, "Sound Status:");
}

// A sound server that restarts takes the opened device with it for good: a play it cuts short says so, the
// next play opens the device again, and says that it cannot play while there is none.
TEST_F(PlayModTest, PlayAfterTheDeviceWentAwayOpensItAgain) {
    const struct {
        const char* Case;
        bool PlayingAtLoss;
        bool BackBeforeNextPlay;
    } cases[] = {
        {"lost while playing, back before the next play", true, true},
        {"lost while quiet, back before the next play", false, true},
        {"lost while playing, still away at the next play", true, false},
        {"lost while quiet, still away at the next play", false, false},
    };
    for (const auto& c : cases) {
        system.RestoreDevice();
        InitSoundDriver(true);
        ASSERT_EQ(SoundDriver, 1) << c.Case;
        // Only a sound that is cut short raises a box; in the quiet rows none is queued, and the
        // loss itself must ask nothing.
        if (c.PlayingAtLoss) {
            PlayWave(Sound(441), "Playing Beat", true);
            dialogs.ExpectMsgBox(COULD_NOT_PLAY, PLAY_FAILED_TITLE);
        }
        system.FailDevice();
        EXPECT_TRUE(dialogs.AllAnswered()) << c.Case;
        EXPECT_EQ(PlayStatus, 0) << c.Case;
        if (!c.BackBeforeNextPlay) {
            dialogs.ExpectMsgBox(COULD_NOT_PLAY, PLAY_FAILED_TITLE);
            PlaySong(Sound(441), -1, 1, false);
            EXPECT_TRUE(dialogs.AllAnswered()) << c.Case;
            EXPECT_EQ(system.Playing(), 0) << c.Case;
        }
        system.RestoreDevice();
        view.Status = "";
        PlaySong(Sound(441), -1, 1, false);
        EXPECT_EQ(system.Playing(), 1) << c.Case;
        EXPECT_EQ(PlayStatus, 1) << c.Case;
        EXPECT_EQ(view.Status, "Playing All") << c.Case;
        EXPECT_EQ(SoundDriver, 1) << c.Case;
        // A sound left playing could make the loss in a following quiet row raise a box that was
        // not queued.
        PlayDllCls->StopPlay();
    }
}

// Devices that come and go while the program runs: the output opens as soon as one appears and the sound
// line says whether sound can play, without waiting for a play; an output switched off stays off.
TEST_F(PlayModTest, OutputFollowsTheDevicesThatComeAndGo) {
    // Changes holds the comings and goings in order. Ready is empty where the view must not be
    // told at all, which differs from being told false. Driver stays 1 after a loss, as the output
    // is still switched on and only its device is gone.
    const struct {
        const char* Case;
        bool DeviceAtStart;
        bool SwitchedOff;
        std::vector<bool> Changes;
        int32_t Driver;
        std::optional<bool> Ready;
    } cases[] = {
        {"appears after a start without one", false, false, {true}, 1, true},
        {"goes after a start with one", true, false, {false}, 1, false},
        {"goes and comes back", true, false, {false, true}, 1, true},
        {"comes, goes and comes again after a start without one", false, false, {true, false, true}, 1, true},
        {"appears while the output is switched off", false, true, {true}, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        // SoundDriver and the view's last report would otherwise carry over from the previous row;
        // the view is registered again after the reset.
        ResetPlayMod();
        SetPlayView(&view);
        view.OutputReady.reset();
        system.SetDevicePresent(c.DeviceAtStart);
        if (!c.DeviceAtStart) dialogs.ExpectMsgBox(DRIVER_FAILED);
        InitSoundDriver(true);
        // Switching off after the failed start turns -1 into 0, and from then on a device that
        // appears must not open the output.
        if (c.SwitchedOff) InitSoundDriver(false);
        for (const bool present : c.Changes) system.SetDevicePresent(present);
        EXPECT_EQ(SoundDriver, c.Driver) << c.Case;
        EXPECT_EQ(view.OutputReady, c.Ready) << c.Case;
        EXPECT_TRUE(dialogs.AllAnswered()) << c.Case;
        // The comparison with true matters: a Ready that holds false would also pass a plain test
        // of the optional.
        if (c.Ready == true) {
            PlaySong(Sound(441), -1, 1, false);
            EXPECT_EQ(system.Playing(), 1) << c.Case;
            PlayDllCls->StopPlay();
        }
    }
}

TEST_F(PlayModTest, WindowWithoutHandleCannotOwnTheDevice) {
    view.Handle = 0;
    dialogs.ExpectMsgBox(DRIVER_FAILED);
    InitSoundDriver(true);
    // A missing window handle leaves the driver at 0, not at the -1 that a missing device gives,
    // though the message is the same.
    EXPECT_EQ(SoundDriver, 0);
    EXPECT_TRUE(dialogs.AllAnswered());
}

TEST_F(PlayModTest, ReleasedPlayerIsMadeAgainOnItsNextUse) {
    InitSoundDriver(true);
    PlayWave(Sound(441), "Playing Beat", true);
    InitSoundDriver(false);
    ReleasePlayDll();
    EXPECT_FALSE(PlayDllCls.Exists());
    // Exists looks without creating, while the arrow operator makes a new player when there is
    // none, so the order of these checks matters.
    PlayDllCls->StopPlay();
    EXPECT_TRUE(PlayDllCls.Exists());
    // The old image is gone along with the released player; WaveMemo without an image keeps just
    // element 0.
    EXPECT_EQ(WaveMemo.size(), 1u);
}

}  // namespace
