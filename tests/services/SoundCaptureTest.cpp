/*
 * Checks sound capture against a test device whose signal is known frame by frame, so a captured
 * sample can be traced back to the frame it came from. The first tests read a capture buffer when
 * its position notifications fire; the later ones queue headers through the waveIn calls and
 * gather them again in a callback. Sound arrives when a test calls Deliver with a number of
 * frames, and FailDevice stands for the device going away.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "ManualCaptureSystem.h"
#include "platform/RunTimeError.h"
#include "services/SoundCapture.h"
#include "services/WaveIn.h"

using namespace services;

namespace {

// Two channels of 16 bits make a frame of 4 bytes, which the byte sizes and offsets below rely on.
const PcmFormat STEREO{2, 44100, 16};

// The left sample of the n-th frame, as the test device hears it.
int16_t Left(int64_t n) { return ManualCaptureSystem::Signal(n).first; }

}  // namespace

// Each half of a looping buffer is complete, and nothing later is in it yet, when its notification fires.
TEST(CaptureBuffer, NotificationsFindTheirHalfCompleteWhateverThePieceSize) {
    for (int64_t piece : {1, 441, 1000, 4410, 30000}) {
        ManualCaptureSystem system;
        auto device = system.DirectSoundCaptureCreate("manual-mic");
        // 200 frames, so each half is 100 frames, or 400 bytes.
        auto buffer = device->CreateCaptureBuffer(STEREO, 4 * 200);
        auto window = system.NewDxEventFrm();
        std::vector<int64_t> firstFrames;
        const int32_t end = device->CreateEvent(*window);
        const int32_t middle = device->CreateEvent(*window);
        window->DxEventForward = [&](int32_t eventid) {
            std::vector<int16_t> half(200);
            // The event placed at 400 fires once the first half is full, so that half is read from
            // 0; the one placed at 0 fires on the wrap and reads the second half from 400.
            buffer->ReadBuffer(eventid == middle ? 0 : 400, 400, half.data());
            firstFrames.push_back(half[0]);
            // Left samples sit at even indexes and rise by one per frame, so a gap or an
            // overwritten frame breaks the run. ASSERT_EQ leaves only this lambda, not the test.
            for (int i = 0; i < 100; ++i) ASSERT_EQ(half[2 * i], half[0] + i) << "piece " << piece;
        };
        buffer->SetNotificationPositions({{0, end}, {400, middle}});
        buffer->Start(DSCBSTART_LOOPING);
        system.Deliver(1000, piece);
        // 1000 frames fill ten halves of 100, even when one piece is longer than the whole
        // 200-frame buffer.
        EXPECT_EQ(firstFrames, (std::vector<int64_t>{Left(0), Left(100), Left(200), Left(300), Left(400),
                                                     Left(500), Left(600), Left(700), Left(800), Left(900)}))
            << "piece " << piece;
    }
}

// The buffer holds 100 frames and 250 are delivered without looping, so its end is reached once
// and the rest is not captured. The second signal comes from the device failing, with no sound
// delivered after the restart.
TEST(CaptureBuffer, PlainCaptureStopsAtTheEndAndALostDeviceSignalsOnce) {
    ManualCaptureSystem system;
    auto device = system.DirectSoundCaptureCreate("manual-mic");
    auto buffer = device->CreateCaptureBuffer(STEREO, 400);
    auto window = system.NewDxEventFrm();
    int fired = 0;
    window->DxEventForward = [&](int32_t) { ++fired; };
    // Offset 0 is reached again only when the buffer is full, so here it marks the end.
    buffer->SetNotificationPositions({{0, device->CreateEvent(*window)}});
    buffer->Start(0);
    system.Deliver(250);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(buffer->Capturing());
    buffer->Start(DSCBSTART_LOOPING);
    system.FailDevice();
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(buffer->Lost());
    EXPECT_THROW(buffer->Start(DSCBSTART_LOOPING), RunTimeError);
    EXPECT_THROW(device->CreateCaptureBuffer({2, 44100, 16}, 3), RunTimeError);
    // Leaves only 44.1 kHz 16-bit mono on offer, which a stereo buffer does not match.
    system.Formats = WAVE_FORMAT_4M16;
    EXPECT_THROW(device->CreateCaptureBuffer(STEREO, 400), RunTimeError);
}

namespace {

struct Returned {
    std::vector<WAVEHDR*> Headers;
};

// The instance value given to waveInOpen carries the address of the Returned to fill. Messages
// other than WIM_DATA carry no header and are passed over.
void Collect(HWAVEIN, uint32_t uMsg, uintptr_t dwInstance, uintptr_t dwParam1, uintptr_t) {
    if (uMsg == WIM_DATA)
        reinterpret_cast<Returned*>(dwInstance)->Headers.push_back(reinterpret_cast<WAVEHDR*>(dwParam1));
}

class WaveInTest : public ::testing::Test {
protected:
    WaveInTest() {
        const WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
        EXPECT_EQ(
            waveInOpen(handle, 0, format, Collect, reinterpret_cast<uintptr_t>(&returned), CALLBACK_FUNCTION),
            MMSYSERR_NOERROR);
        for (size_t i = 0; i < headers.size(); ++i) {
            // 100 samples are 200 bytes, so each header holds 50 stereo frames.
            data[i].assign(100, 0);
            headers[i].lpData = reinterpret_cast<char*>(data[i].data());
            headers[i].dwBufferLength = 200;
            EXPECT_EQ(waveInPrepareHeader(handle, headers[i]), MMSYSERR_NOERROR);
        }
    }
    ~WaveInTest() override {
        // Reset hands back whatever is still queued; without it the close would answer
        // WAVERR_STILLPLAYING. Its callbacks write to returned, which is still alive while this
        // body runs.
        waveInReset(handle);
        EXPECT_EQ(waveInClose(handle), MMSYSERR_NOERROR);
        EXPECT_EQ(WaveInDevicesOpen(), 0);
    }

    ManualCaptureSystem system;
    HWAVEIN handle = 0;
    Returned returned;
    std::array<WAVEHDR, 2> headers{};
    std::array<std::vector<int16_t>, 2> data;
};

}  // namespace

// Sound heard while every buffer is with the caller waits for the next buffer instead of being lost, and
// fills it as soon as it is queued, without waiting for more sound.
TEST_F(WaveInTest, BuffersComeBackInOrderAndSoundWaitsForTheNextBuffer) {
    for (WAVEHDR& header : headers) ASSERT_EQ(waveInAddBuffer(handle, header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(handle), MMSYSERR_NOERROR);
    // Two headers take 100 of the 150 frames and the last 50 wait. Pieces of 7 do not divide 50,
    // so one piece is split between the headers.
    system.Deliver(150, 7);
    ASSERT_EQ(returned.Headers, (std::vector<WAVEHDR*>{&headers[0], &headers[1]}));
    EXPECT_EQ(data[0][0], Left(0));
    EXPECT_EQ(data[1][0], Left(50));
    EXPECT_EQ(waveInAddBuffer(handle, headers[0]), MMSYSERR_NOERROR);
    ASSERT_EQ(returned.Headers.size(), 3u);
    EXPECT_EQ(data[0][0], Left(100));
    // Index 98 is the left sample of the header's frame 49, and 100 + 49 gives 149.
    EXPECT_EQ(data[0][98], Left(149));
}

// Stop gives back only the header being filled, with 20 frames of 4 bytes recorded, and leaves the
// untouched one queued. Reset then returns that one with nothing recorded.
TEST_F(WaveInTest, StopReturnsThePartBufferAndCloseWaitsForTheQueue) {
    for (WAVEHDR& header : headers) ASSERT_EQ(waveInAddBuffer(handle, header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInUnprepareHeader(handle, headers[0]), WAVERR_STILLPLAYING);
    ASSERT_EQ(waveInStart(handle), MMSYSERR_NOERROR);
    system.Deliver(20);
    EXPECT_EQ(waveInClose(handle), WAVERR_STILLPLAYING);
    waveInStop(handle);
    ASSERT_EQ(returned.Headers, std::vector<WAVEHDR*>{&headers[0]});
    EXPECT_EQ(headers[0].dwBytesRecorded, 80u);
    EXPECT_EQ(system.Capturing(), 0);
    waveInReset(handle);
    EXPECT_EQ(returned.Headers.size(), 2u);
    EXPECT_EQ(headers[1].dwBytesRecorded, 0u);
}

TEST_F(WaveInTest, LostDeviceGivesBackItsBuffersAndTakesNoMore) {
    for (WAVEHDR& header : headers) ASSERT_EQ(waveInAddBuffer(handle, header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(handle), MMSYSERR_NOERROR);
    system.Deliver(60);
    system.FailDevice();
    ASSERT_EQ(returned.Headers.size(), 2u);
    // The first header took 50 of the 60 frames, leaving 10 frames, or 40 bytes, in the second.
    EXPECT_EQ(headers[1].dwBytesRecorded, 40u);
    EXPECT_EQ(waveInAddBuffer(handle, headers[0]), MMSYSERR_NODRIVER);
}
