#pragma once

#include <QTest>
#include <memory>

#include "DialogFixture.h"
#include "ManualCaptureSystem.h"
#include "ManualSoundSystem.h"
#include "ModalAnswer.h"
#include "RecordingShell.h"
#include "playback/PlayMod.h"
#include "recording/Recd_Frm.h"

inline constexpr int32_t BLOCK_FRAMES = 4410;

// The recorder over input devices driven by the test, with its questions answered from a script.
class RecorderFixture : protected DialogFixture {
protected:
    std::unique_ptr<ManualSoundSystem> output;
    std::unique_ptr<ManualCaptureSystem> input;
    std::unique_ptr<RecordingShell> shell;
    std::unique_ptr<Recd_Frm> recorder;

    void SetUp() {
        StartScript();
        output = std::make_unique<ManualSoundSystem>();
        input = std::make_unique<ManualCaptureSystem>();
        shell = std::make_unique<RecordingShell>();
        ResetPlayMod();
        RecordedWave = WaveBuffer{};
    }

    void TearDown() {
        ModalAnswers::End();
        recorder.reset();
        const int capturing = input->Capturing();
        const int waveInsOpen = services::WaveInDevicesOpen();
        ResetPlayMod();
        shell.reset();
        input.reset();
        output.reset();
        FinishScript();
        // The recorder let go of every input device it opened.
        QCOMPARE(capturing, 0);
        QCOMPARE(waveInsOpen, 0);
    }

    // A recorder whose capture runs on the path of the sound driver.
    bool Open(int32_t driver) {
        SoundDriver = driver;
        recorder = std::make_unique<Recd_Frm>();
        recorder->InitilizeForm();
        int32_t which = 0;
        return recorder->InitilizeDriver(which);
    }

    // Shows the recorder as the main window does and runs the script while it is shown.
    void RunShown(std::function<void(Recd_Frm*)> script) {
        bool ran = false;
        AnswerNextModal<Recd_Frm>([&](Recd_Frm* shown) {
            script(shown);
            ran = true;
            if (shown->isVisible()) shown->close();
        });
        recorder->CaptureStartRemote();
        QVERIFY(ran);
    }

    // The device hears frames and the recorder gets the time to take the blocks they complete; the
    // waveform-audio device fills a buffer given back to it with the next sound it hears, so a little
    // more is heard until the recording has grown by the blocks.
    void HearAndTake(int64_t frames, int64_t pieceFrames = 441) {
        const int32_t expected =
            recorder->RecordedFrames + static_cast<int32_t>(frames / BLOCK_FRAMES) * BLOCK_FRAMES;
        input->Deliver(frames, pieceFrames);
        for (int i = 0; i < 200 && recorder->RecordedFrames < expected && recorder->RecordState == 2; ++i) {
            QTest::qWait(15);
            if (recorder->CaptureKind == 2) input->Deliver(1);
        }
    }

    // Every recorded frame is the signal's frame at the same place: nothing lost, nothing twice.
    static bool RecordingFollowsTheSignal() {
        for (int32_t i = 1; i <= RecordedWave.Length; ++i) {
            const auto [left, right] = ManualCaptureSystem::Signal(i - 1);
            if (RecordedWave.LeftData[i] != left || RecordedWave.RightData[i] != right) return false;
        }
        return true;
    }
};
