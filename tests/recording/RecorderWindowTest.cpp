/*
 * Drives the recorder window with sound that the test itself delivers and compares what it
 * recorded, displayed and stored with the known signal. Most tests open a recorder on a capture
 * path, run a script while the window is shown modally, and check the recording and the released
 * devices afterwards. The fixture's input, output, recorder and dialogs are shared state, renewed
 * around each test function; loops inside a test release the recorder first and then replace the
 * input. One test skips the devices and hands blocks straight to the recorder.
 */
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "NamedControls.h"
#include "RecorderFixture.h"
#include "core/Settings.h"
#include "kit/ImageBox.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/SkinLabel.h"

namespace {

// The meters are red while recording and blue once it has ended; white is the empty part above the
// bar.
constexpr QRgb RED = qRgb(255, 0, 0);
constexpr QRgb BLUE = qRgb(0, 0, 255);
constexpr QRgb WHITE = qRgb(255, 255, 255);
// Second line of the message for each failure to open the waveform-audio input; the buffered
// path's messages don't have it.
constexpr const char* OPEN_LINE = "\r\n(Open audio device for recording - failed)";

// The SoundDriver values that select a capture path: 1 gives buffered capture, 2 waveform-audio
// input.
const int32_t DRIVERS[] = {1, 2};

const char* PathName(int32_t driver) { return driver == 1 ? "buffered" : "waveform-audio"; }

// The level a meter shows for the block of frames first..first+4409 of the signal.
int32_t Level(int64_t first, bool right) {
    // Frame n counts from 0, while recorded arrays count from 1, hence the -1 in the offsets
    // below. The result is int32_t so that std::max gets two arguments of one type.
    const auto sample = [right](int64_t n) {
        const auto [left, rightSample] = ManualCaptureSystem::Signal(n);
        return int32_t{right ? rightSample : left};
    };
    // Only two frames of the block count: the last with its sign, and the 1102nd by magnitude.
    // With -500 in the last and -300 in the 1102nd the level is 300, not 500.
    return std::max(sample(first + BLOCK_FRAMES - 1), std::abs(sample(first + 1102 - 1)));
}
int32_t LeftLevel(int64_t first) { return Level(first, false); }
int32_t RightLevel(int64_t first) { return Level(first, true); }

}  // namespace

// QObject has to be the first base for moc. RecorderFixture is no QObject, so its SetUp and
// TearDown run only because the slots init and cleanup call them.
class RecorderWindowTest : public QObject, RecorderFixture {
    Q_OBJECT

    // The top row of the bar on the meter, from its pixels.
    static int BarTop(PictureBox* meter, QRgb colour) {
        // Walks up the middle column from the bottom row while the pixel above has the colour. In
        // an image 100 rows high with a bar on rows 60 to 99 the result is 60; if the bottom pixel
        // has another colour there is no bar and the result is -1.
        const QImage image = meter->Image();
        const int x = image.width() / 2;
        int y = image.height() - 1;
        while (y > 0 && image.pixel(x, y - 1) == colour) --y;
        return image.pixel(x, image.height() - 1) == colour ? y : -1;
    }

    // -1 when the bar is too low to cover a pixel.
    int ExpectedTop(int32_t level) const {
        // A higher level gives a smaller row number, since rows count from the top. A level that
        // rounds to MeterHeight lies just below the last row, so nothing is painted and BarTop
        // reports -1 as well.
        const int top = static_cast<int>(std::lround(recorder->MeterHeight - recorder->MeterScale * level));
        return top < recorder->MeterHeight ? top : -1;
    }

private slots:
    // Qt Test calls init before and cleanup after each test function, not each pass of a loop
    // within one.
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void namesItsControlsAndHasATitle() {
        QVERIFY(Open(1));
        QVERIFY2(ui::UnnamedWidgets(*recorder).empty(), qPrintable(UnnamedControls(*recorder)));
    }

    // A second of sound heard at once, while the window had no time for it, still arrives whole and in
    // order; the finish button accepts it.
    void everyBlockArrivesOnceAndInOrderOnEachPath() {
        // Pieces of 441 frames fill a block in exactly ten steps. A piece of 13237 frames
        // completes three blocks at once and leaves 7 frames over, so block borders fall inside
        // later pieces.
        const int64_t pieces[] = {441, 3 * BLOCK_FRAMES + 7};
        for (int32_t driver : DRIVERS) {
            for (int64_t piece : pieces) {
                QVERIFY(Open(driver));
                // A failed QCOMPARE in the script returns from the lambda only. RunShown then
                // closes the window, so the modal call still ends and the checks below it still
                // run.
                RunShown([&](Recd_Frm* shown) {
                    QCOMPARE(shown->Rec_Stat_Lbl->text(), QString("Now Recording"));
                    HearAndTake(44100, piece);
                    QTest::mouseClick(shown->FinishBtn, Qt::LeftButton);
                });
                QVERIFY2(recorder->OKClicked, PathName(driver));
                // A second is ten blocks of 4410 frames. The length is a lower bound because
                // HearAndTake may deliver further sound on the waveform-audio path, but a partly
                // filled block must never be counted.
                QVERIFY2(RecordedWave.Length >= 44100 && RecordedWave.Length % BLOCK_FRAMES == 0,
                         PathName(driver));
                QCOMPARE(RecordedWave.Length, recorder->RecordedFrames);
                QVERIFY2(RecordingFollowsTheSignal(), PathName(driver));
                QCOMPARE(recorder->RecordState, 0);
                QCOMPARE(input->Capturing(), 0);
                // The recorder goes before the input it captures from is replaced. The next pass
                // needs a new input because RecordingFollowsTheSignal expects each recording to
                // begin at frame 0 of the signal.
                recorder.reset();
                input = std::make_unique<ManualCaptureSystem>();
            }
        }
    }

    void metersRiseWithTheBlockLevelInTheColourOfTheState() {
        QVERIFY(Open(1));
        RunShown([&](Recd_Frm* shown) {
            for (int block = 0; block < 3; ++block) {
                HearAndTake(BLOCK_FRAMES);
                const int32_t level = LeftLevel(int64_t{block} * BLOCK_FRAMES);
                QCOMPARE(BarTop(shown->RecShowLPic, RED), ExpectedTop(level));
                QCOMPARE(shown->RecShowLPic->Image().pixel(5, 0), WHITE);
                QCOMPARE(BarTop(shown->RecShowRPic, RED),
                         ExpectedTop(RightLevel(int64_t{block} * BLOCK_FRAMES)));
            }
            // From here blocks still move the meters but are no longer stored. The fourth block,
            // starting at frame 13230, is delivered directly: HearAndTake waits only while
            // RecordState is 2. QTRY_COMPARE gives the event loop time to take it.
            shown->EndRecording();
            input->Deliver(BLOCK_FRAMES);
            // The bar must be blue now, and the recording must keep the 13230 frames of the first
            // three blocks.
            QTRY_COMPARE(BarTop(shown->RecShowLPic, BLUE), ExpectedTop(LeftLevel(3 * BLOCK_FRAMES)));
            QCOMPARE(RecordedWave.Length, 3 * BLOCK_FRAMES);
        });
    }

    // However large the blocks, the recording stops at exactly one minute and later blocks only move the
    // meters.
    void recordingStopsAtSixtySecondsWhateverTheBlockSize() {
        // One minute is 2646000 frames. Blocks of 4410 and 3000 reach it exactly, after 600 and
        // 882 blocks. Blocks of 308700 do not: eight bring 2469600, so only the first 176400
        // frames of the ninth may be kept.
        const int32_t sizes[] = {BLOCK_FRAMES, 3000, 7 * 44100};
        for (int32_t size : sizes) {
            recorder = std::make_unique<Recd_Frm>();
            recorder->InitilizeForm();
            // No driver is opened here; the loop fills CurrentBlock and calls ProcessCapturedBlock
            // itself, so the block size can be chosen freely.
            recorder->StartRecording();
            int32_t fed = 0;
            // Feeds about two minutes, so that roughly half of the blocks come after the limit.
            // For the largest size this is 19 blocks.
            for (int block = 0; block < 2 * 2646000 / size + 2; ++block) {
                recorder->CurrentBlock.Length = size;
                // Samples sit at 1 to Length and index 0 is unused, hence one element more than
                // the block has frames.
                recorder->CurrentBlock.LeftData.assign(static_cast<size_t>(size) + 1, 0);
                recorder->CurrentBlock.RightData.assign(static_cast<size_t>(size) + 1, 0);
                for (int32_t i = 1; i <= size; ++i) {
                    recorder->CurrentBlock.LeftData[i] = ManualCaptureSystem::Signal(fed + i - 1).first;
                    recorder->CurrentBlock.RightData[i] = ManualCaptureSystem::Signal(fed + i - 1).second;
                }
                fed += size;
                recorder->ProcessCapturedBlock();
            }
            QCOMPARE(RecordedWave.Length, 2646000);
            // The buffer must end up at exactly a minute plus the unused element 0, with no room
            // left over from the blocks that came later.
            QCOMPARE(static_cast<int32_t>(RecordedWave.LeftData.size()), 2646001);
            // State 1 means the recording is over but blocks are still accepted; finishing or
            // losing the device leads to 0 instead.
            QCOMPARE(recorder->RecordState, 1);
            QCOMPARE(recorder->Rec_Stat_Lbl->text(), QString("Recording Done"));
            QCOMPARE(recorder->FinishBtn->text(), QString("OK"));
            QCOMPARE(recorder->Dur_Lbl[0]->text(), QString("01:00"));
            QVERIFY(RecordingFollowsTheSignal());
            const QImage progress = recorder->RecProgressPic->Image();
            // A pixel in the last column is blue only if the progress bar fills its whole width.
            QCOMPARE(progress.pixel(progress.width() - 1, progress.height() / 2), BLUE);
            recorder.reset();
        }
    }

    // Losing the device ends the recording with what whole blocks brought, and nothing keeps running.
    void lostDeviceEndsTheRecordingCleanly() {
        // Each moment adds sound after the first three blocks and the device fails without a wait
        // in between. Blocks that are complete but perhaps not yet taken by the window must
        // therefore still reach the recording.
        const struct {
            const char* name;
            std::function<void(ManualCaptureSystem&)> beforeLoss;
        } moments[] = {
            {"in the middle of a block", [](ManualCaptureSystem& s) { s.Deliver(BLOCK_FRAMES / 2); }},
            // Both waveform-audio buffers are back with the window and none is left with the device.
            {"with every buffer taken", [](ManualCaptureSystem& s) { s.Deliver(2 * BLOCK_FRAMES); }},
        };
        for (int32_t driver : DRIVERS) {
            for (const auto& moment : moments) {
                QVERIFY(Open(driver));
                int32_t before = 0;
                RunShown([&](Recd_Frm* shown) {
                    HearAndTake(3 * BLOCK_FRAMES);
                    moment.beforeLoss(*input);
                    // Read before the failure, as the measure of what the device had heard up to
                    // then.
                    before = static_cast<int32_t>(input->FramesHeard());
                    input->FailDevice();
                    // The window learns of the loss through its event loop, so the state is
                    // polled; the checks that follow rely on it being 0.
                    QTRY_COMPARE(shown->RecordState, 0);
                    QCOMPARE(shown->Rec_Stat_Lbl->text(), QString("Recording Done"));
                    QCOMPARE(shown->FinishBtn->text(), QString("OK"));
                    QCOMPARE(input->Capturing(), 0);
                    QCOMPARE(services::WaveInDevicesOpen(), 0);
                    QTest::mouseClick(shown->FinishBtn, Qt::LeftButton);
                });
                QVERIFY2(recorder->OKClicked, moment.name);
                // The integer division drops the unfinished block: 15435 frames heard give 3
                // blocks, 13230 frames, while 22050 give all 5.
                QCOMPARE(RecordedWave.Length, before / BLOCK_FRAMES * BLOCK_FRAMES);
                QVERIFY(RecordingFollowsTheSignal());
                recorder.reset();
                input = std::make_unique<ManualCaptureSystem>();
            }
        }
    }

    // The close box ends the recording without accepting it and lets the device go at once; cancel
    // leaves the capture to the caller's unload.
    void closeBoxAndCancelAcceptNothing() {
        for (int32_t driver : DRIVERS) {
            for (bool closeBox : {true, false}) {
                QVERIFY(Open(driver));
                RunShown([&](Recd_Frm* shown) {
                    HearAndTake(2 * BLOCK_FRAMES);
                    if (closeBox) {
                        shown->close();
                        QCOMPARE(input->Capturing(), 0);
                        QCOMPARE(services::WaveInDevicesOpen(), 0);
                    } else {
                        QTest::mouseClick(shown->Cancel_Btn, Qt::LeftButton);
                        // After cancel the capture is still running; it ends when the recorder is
                        // destroyed below, which the checks after the reset confirm.
                        QCOMPARE(input->Capturing(), 1);
                    }
                });
                QVERIFY(!recorder->OKClicked);
                recorder.reset();
                QCOMPARE(input->Capturing(), 0);
                QCOMPARE(services::WaveInDevicesOpen(), 0);
            }
        }
    }

    void birdFlapsInACycleOfFiveBlocks() {
        QVERIFY(Open(1));
        RunShown([&](Recd_Frm* shown) {
            QString frames;
            for (int block = 0; block < 10; ++block) {
                HearAndTake(BLOCK_FRAMES);
                // Notes 0 while the first picture is visible and 1 while the second is; the next
                // check makes sure that exactly one of them is shown.
                frames += shown->AnimImg[0]->isVisible() ? "0" : "1";
                QCOMPARE(shown->AnimImg[0]->isVisible(), !shown->AnimImg[1]->isVisible());
            }
            // The first picture stays for four blocks at the start. Then the cycle shows: three
            // blocks of the second picture, two of the first, and the second again.
            QCOMPARE(frames, QString("0000111001"));
            QCOMPARE(shown->AnimImg[1]->pos(), shown->AnimImg[0]->pos());
            // Ten blocks are one second, and below a minute the label has seconds only; a full
            // minute reads 01:00.
            QCOMPARE(shown->Dur_Lbl[0]->text(), QString("01"));
        });
    }

    // The output failed at the last play (a sound server that was away): the recorder opens it again
    // before it picks its capture path. Recording needs only an input: without an output it records
    // through waveform-audio input, and it refuses only when there is no input either.
    void recordingAfterTheOutputFailedOpensItAgain() {
        // Opening the output again fails too, so SoundDriver stays at SOUND_DRIVER_FAILED and
        // capture falls back to kind 2.
        output->NoDevice = true;
        QVERIFY(Open(SOUND_DRIVER_FAILED));
        QCOMPARE(SoundDriver, SOUND_DRIVER_FAILED);
        QCOMPARE(recorder->CaptureKind, 2);
        RunShown([&](Recd_Frm* shown) {
            HearAndTake(BLOCK_FRAMES);
            QTest::mouseClick(shown->FinishBtn, Qt::LeftButton);
        });
        QVERIFY(recorder->OKClicked);
        QCOMPARE(RecordedWave.Length, BLOCK_FRAMES);
        recorder.reset();
        // With the output still failing and no input left, neither path remains. The message has
        // to be announced before Open, which shows it.
        input->Devices.clear();
        dialogs->ExpectMsgBox("Could not initilize Dx7 or Api device");
        QVERIFY(!Open(SOUND_DRIVER_FAILED));
        // With the output back, the same failed state now leads to driver 1 and buffered capture.
        output->NoDevice = false;
        input = std::make_unique<ManualCaptureSystem>();
        QVERIFY(Open(SOUND_DRIVER_FAILED));
        QCOMPARE(SoundDriver, 1);
        QCOMPARE(recorder->CaptureKind, 1);
    }

    // Each row prepares the input, names the driver to open and gives the exact message and status
    // label expected. Open results 4 and 6 have a status of their own; 1, 2, 7 and 32 share the
    // general one.
    void devicesThatCannotRecordSayWhy() {
        const struct {
            const char* name;
            int32_t driver;
            std::function<void(ManualCaptureSystem&)> setUp;
            std::string message;
            QString status;
        } cases[] = {
            {"no driver and no input", 0, [](ManualCaptureSystem& s) { s.Devices.clear(); },
             "Could not initilize Dx7 or Api device", "Ready"},
            {"no buffered device", 1, [](ManualCaptureSystem& s) { s.Devices.clear(); },
             "Failed to create capture buffer\r\nSubscript out of range", "Ready"},
            {"no format at all", 1, [](ManualCaptureSystem& s) { s.Formats = 0; },
             "Format not supported for recording\r\n\r\n[Did not find any format]", "Ready"},
            {"mono and 8-bit only", 1,
             [](ManualCaptureSystem& s) {
                 // Three formats are offered but the message lists two: the 8-bit stereo one gets
                 // no line.
                 s.Formats =
                     services::WAVE_FORMAT_1M16 | services::WAVE_FORMAT_4M16 | services::WAVE_FORMAT_4S08;
             },
             "Format not supported for recording\r\n\r\nSupported formats:\r\n11.025 kHz, mono, "
             "16-bit\r\n44.1 kHz, "
             "mono, 16-bit",
             "Ready"},
            {"no input device", 2, [](ManualCaptureSystem& s) { s.Devices.clear(); },
             std::string("No audio device found") + OPEN_LINE, "Audio Device not found"},
            {"bad device", 2, [](ManualCaptureSystem& s) { s.OpenResult = 2; },
             std::string("Specified device identifier is out of range.") + OPEN_LINE,
             "Failed to open device"},
            {"in use", 2, [](ManualCaptureSystem& s) { s.OpenResult = 4; },
             std::string("Device already in use.") + OPEN_LINE, "Device already in use"},
            {"no driver present", 2, [](ManualCaptureSystem& s) { s.OpenResult = 6; },
             std::string("No device driver is present.") + OPEN_LINE, "No device driver is present"},
            {"no memory", 2, [](ManualCaptureSystem& s) { s.OpenResult = 7; },
             std::string("Unable to allocate or lock memory.") + OPEN_LINE, "Failed to open device"},
            {"bad format", 2, [](ManualCaptureSystem& s) { s.OpenResult = 32; },
             std::string("Attempted to open with an unsupported waveform-audio format.") + OPEN_LINE,
             "Failed to open device"},
            {"other", 2, [](ManualCaptureSystem& s) { s.OpenResult = 1; },
             std::string("Unable to open audio device.") + OPEN_LINE, "Failed to open device"},
        };
        for (const auto& c : cases) {
            input = std::make_unique<ManualCaptureSystem>();
            c.setUp(*input);
            dialogs->ExpectMsgBox(c.message);
            QVERIFY2(!Open(c.driver), c.name);
            // Shows that the message box really appeared, which a false result from Open alone
            // would not prove.
            QVERIFY2(dialogs->AllAnswered(), c.name);
            QCOMPARE(recorder->Rec_Stat_Lbl->text(), c.status);
            QCOMPARE(input->Capturing(), 0);
            recorder.reset();
            QCOMPARE(services::WaveInDevicesOpen(), 0);
        }
    }

    // Device 1 is the desktop's default input, wherever the system lists it; a device number outside the
    // devices means device 1, which is then remembered.
    void deviceNumbersComeFromTheSettings() {
        // With no default marked, device 1 is manual-mic and 2 is manual-line, the system's order.
        // With the default at index 1 they swap. Text that is no number and numbers below 1 or
        // above 2 become 1, while 1.6 rounds to 2.
        const struct {
            const char* stored;
            int32_t driver;
            int defaultAt;  // index in the system's list of the default input, -1 for none
            std::string opened;
            const char* kept;
        } cases[] = {
            {"2", 1, -1, "manual-line", "2"}, {"abc", 1, -1, "manual-mic", "1"},
            {"-4", 1, -1, "manual-mic", "1"}, {"1.6", 2, -1, "manual-line", "2"},
            {"3", 2, -1, "manual-mic", "1"},  {"", 2, -1, "manual-mic", "1"},
            {"1", 1, 1, "manual-line", "1"},  {"2", 1, 1, "manual-mic", "2"},
            {"0", 1, 1, "manual-line", "1"},  {"1", 2, 1, "manual-line", "1"},
            {"2", 2, 1, "manual-mic", "2"},   {"", 2, 1, "manual-line", "1"},
            {"1", 1, 0, "manual-mic", "1"},   {"1", 2, 0, "manual-mic", "1"},
        };
        for (const auto& c : cases) {
            const char* key = c.driver == 1 ? "Dx7Div" : "ApiDiv";
            WriteSetting("Record", key, c.stored);
            input = std::make_unique<ManualCaptureSystem>();
            if (c.defaultAt >= 0) input->Devices[static_cast<size_t>(c.defaultAt)].Default = true;
            QVERIFY(Open(c.driver));
            // The buffered path reports the opened device by its id, the waveform-audio path by
            // its index in the system's list, which is turned into an id here so that both can be
            // compared.
            const std::string opened = c.driver == 1
                                           ? input->LastOpenedId
                                           : input->Devices[static_cast<size_t>(input->LastWaveInIndex)].Id;
            QCOMPARE(opened, c.opened);
            recorder.reset();
            // The fallback "none" matches no expected value, so a setting that was not stored
            // would fail the comparison.
            QCOMPARE(ReadSetting("Record", key, "none"), std::string(c.kept));
        }
    }

    void recordingControlStartsTheSoundSettingsOrSaysWhereToChooseTheMicrophone() {
        const std::string bin = folder->File("bin");
        const std::string empty = folder->File("empty");
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(empty);
        std::ofstream(bin + "/pavucontrol") << "#!/bin/sh\n";
        std::filesystem::permissions(bin + "/pavucontrol", std::filesystem::perms::owner_all);
        // Copied into a string because the pointer from getenv may become invalid once setenv
        // changes the variable.
        const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        QVERIFY(Open(1));
        // Neither folder holds the program, and the second does not exist, so the search has to
        // get past both and end in the message.
        setenv("PATH", (empty + ":" + folder->File("missing")).c_str(), 1);
        dialogs->ExpectMsgBox(
            "The sound settings program pavucontrol is not installed.\r\nTo choose the microphone, open the "
            "sound settings of your desktop, select \"Microphone\" as the input and increase its volume.");
        QTest::mouseClick(recorder->RecSrcBtn[2], Qt::LeftButton);
        QVERIFY(shell->Opened.empty());
        // The program is in the second folder now, so the search must go on after the empty one.
        setenv("PATH", (empty + ":" + bin).c_str(), 1);
        QTest::mouseClick(recorder->RecSrcBtn[2], Qt::LeftButton);
        // PATH is put back before the last comparison, since a failing QCOMPARE leaves the
        // function at once.
        setenv("PATH", oldPath.c_str(), 1);
        QCOMPARE(shell->Opened, std::vector<std::string>{bin + "/pavucontrol --tab=4"});
    }
};

// QTEST_MAIN creates the application object that widgets need before it runs the tests. The moc
// output is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(RecorderWindowTest)
#include "RecorderWindowTest.moc"
