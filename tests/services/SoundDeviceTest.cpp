/*
 * Checks sound output on a test system whose clock moves only as the tests ask, so cursor
 * positions and notifications can be predicted to the byte. The buffer tests share a fixture that
 * records the events it receives in order. The later tests build wave images in memory, parse them
 * and play them through PlaySound, and the last asks for the DirectX version with and without an
 * output device.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ManualSoundSystem.h"
#include "platform/RunTimeError.h"
#include "services/DirectSound.h"
#include "services/SimpleSound.h"

using services::PcmFormat;
using services::PositionNotify;

namespace {

// 1000 frames of 16-bit mono at 1000 Hz: one frame is 1 ms and 2 bytes, so offsets read as times.
const PcmFormat MS_FORMAT{1, 1000, 16};

// Gives each test a device and a window whose handler appends the event numbers to fired. Tests
// start a buffer, advance the clock and compare fired with what the cursor has passed.
class SoundBufferTest : public ::testing::Test {
protected:
    SoundBufferTest() : device(system.DirectSoundCreate()), window(system.NewDxEventFrm()) {
        window->DxEventForward = [this](int32_t eventid) { fired.push_back(eventid); };
        tick = device->CreateEvent(*window);
        end = device->CreateEvent(*window);
    }

    std::unique_ptr<services::SoundBuffer> MakeBuffer(int32_t bytes, std::vector<PositionNotify> positions) {
        auto buffer = device->CreateSoundBuffer(MS_FORMAT, bytes);
        buffer->SetNotificationPositions(std::move(positions));
        return buffer;
    }

    // Declared first because device and window are initialised from it, and members are built in
    // the order of their declaration and destroyed in reverse.
    ManualSoundSystem system;
    std::unique_ptr<services::DirectSound> device;
    std::unique_ptr<services::DxEventFrm> window;
    int32_t tick = 0;
    int32_t end = 0;
    std::vector<int32_t> fired;
};

// An offset counts as passed when the cursor is beyond it, not on it. At 50 ms the cursor stands
// on 100 and nothing new fires; at 51 ms it is at 102 and the second tick comes.
TEST_F(SoundBufferTest, NotificationFiresOnceTheCursorHasMovedPastItsOffset) {
    auto buffer = MakeBuffer(200, {{0, tick}, {100, tick}, {199, end}});
    buffer->Play(false);
    EXPECT_TRUE(fired.empty()) << "nothing is heard before the clock moves";
    system.Advance(1);
    EXPECT_EQ(fired, std::vector<int32_t>{tick});
    system.Advance(49);
    EXPECT_EQ(fired.size(), 1u) << "offset 100 is the byte heard at 50 ms";
    system.Advance(1);
    EXPECT_EQ(fired, (std::vector<int32_t>{tick, tick}));
    EXPECT_EQ(buffer->GetCurrentPosition(), 102);
}

// At 99 ms the cursor is at 198, just before the notification at 199. The next step overshoots the
// 100 ms of sound by far, yet gives one end event, and the later step adds none because the buffer
// has stopped.
TEST_F(SoundBufferTest, PlainBufferStopsAtItsEndWithTheCursorBackAtZero) {
    auto buffer = MakeBuffer(200, {{199, end}});
    buffer->Play(false);
    system.Advance(99);
    EXPECT_TRUE(fired.empty());
    system.Advance(500);
    EXPECT_EQ(fired, std::vector<int32_t>{end});
    EXPECT_FALSE(buffer->Playing());
    EXPECT_EQ(buffer->GetCurrentPosition(), 0);
    system.Advance(500);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(SoundBufferTest, LoopingBufferSignalsItsEndEveryLap) {
    auto buffer = MakeBuffer(200, {{199, end}});
    buffer->Play(true);
    // 200 bytes last 100 ms, so each step is exactly one lap; the 30 ms after them leave the
    // cursor at 60.
    for (int lap = 0; lap < 3; ++lap) system.Advance(100);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_TRUE(buffer->Playing());
    system.Advance(30);
    EXPECT_EQ(buffer->GetCurrentPosition(), 60);
}

// The buffer is one frame, or 1 ms, long, so a single step covers 1000 laps. The events are not
// repeated for each lap, and still come in the order of their offsets.
TEST_F(SoundBufferTest, LoopShorterThanOneClockStepSignalsEachEventOncePerStep) {
    auto buffer = MakeBuffer(2, {{0, tick}, {1, end}});
    buffer->Play(true);
    system.Advance(1000);
    EXPECT_EQ(fired, (std::vector<int32_t>{tick, end}));
}

// 40 ms bring the cursor to 80, and time spent stopped does not move it. Another 35 ms reach 150
// exactly, which is not yet past the notification; one more makes it 152.
TEST_F(SoundBufferTest, StopKeepsTheCursorAndPlayResumesThere) {
    auto buffer = MakeBuffer(200, {{150, tick}});
    buffer->Play(false);
    system.Advance(40);
    buffer->Stop();
    system.Advance(1000);
    EXPECT_EQ(buffer->GetCurrentPosition(), 80);
    buffer->Play(false);
    system.Advance(35);
    EXPECT_TRUE(fired.empty());
    system.Advance(1);
    EXPECT_EQ(fired, std::vector<int32_t>{tick});
}

TEST_F(SoundBufferTest, SetCurrentPositionMovesAPlayingCursor) {
    auto buffer = MakeBuffer(200, {{10, tick}});
    buffer->Play(false);
    system.Advance(50);
    // The first 50 ms already passed offset 10, so that tick is dropped to let the second pass be
    // seen alone.
    fired.clear();
    buffer->SetCurrentPosition(0);
    system.Advance(5);
    EXPECT_TRUE(fired.empty());
    system.Advance(1);
    EXPECT_EQ(fired, std::vector<int32_t>{tick});
    EXPECT_EQ(buffer->GetCurrentPosition(), 12);
}

TEST_F(SoundBufferTest, MalformedRequestsAreRefused) {
    EXPECT_THROW(device->CreateSoundBuffer(MS_FORMAT, 0), RunTimeError);
    EXPECT_THROW(device->CreateSoundBuffer(MS_FORMAT, 3), RunTimeError) << "half a frame";
    // 600 bytes are 100 whole frames of three 16-bit channels, so the size is not what is refused.
    EXPECT_THROW(device->CreateSoundBuffer({3, 44100, 16}, 600), RunTimeError);
    auto buffer = MakeBuffer(200, {});
    // Valid offsets run from 0 to 199 in a buffer of 200 bytes; one equal to the size is already
    // outside.
    EXPECT_THROW(buffer->SetNotificationPositions({{200, tick}}), RunTimeError);
    EXPECT_THROW(buffer->SetCurrentPosition(-1), RunTimeError);
    const std::vector<uint8_t> tooMuch(201, 1);
    EXPECT_THROW(buffer->WriteBuffer(tooMuch.data(), tooMuch.size()), RunTimeError);
}

// The tick event has two positions but is signalled once, since the failure goes by event and not
// by position. The clock never moves here, so the signals come from the failure alone.
TEST_F(SoundBufferTest, LostDeviceStopsTheBufferAndSignalsEachEventOnce) {
    auto buffer = MakeBuffer(200, {{0, tick}, {100, tick}, {199, end}});
    buffer->Play(true);
    system.FailDevice();
    EXPECT_EQ(fired, (std::vector<int32_t>{tick, end}));
    EXPECT_TRUE(buffer->Lost());
    EXPECT_FALSE(buffer->Playing());
    EXPECT_THROW(buffer->Play(false), RunTimeError);
}

// The buffer keeps its notification at 199 and plays past it, but the destroyed event no longer
// reaches the window.
TEST_F(SoundBufferTest, DestroyedEventIsNoLongerSignalled) {
    auto buffer = MakeBuffer(200, {{0, tick}, {199, end}});
    device->DestroyEvent(end);
    buffer->Play(false);
    system.Advance(200);
    EXPECT_EQ(fired, std::vector<int32_t>{tick});
}

// Builds a wave image with a 44-byte header: 12 bytes of RIFF header, 24 of format chunk and 8 of
// data chunk header. The declared and the actual data size are separate, so an image can promise
// more samples than it has, and fmtTag can be misspelt to hide the format chunk.
std::vector<uint8_t> Image(const std::string& fmtTag, uint16_t formatTag, uint16_t channels, uint32_t rate,
                           uint16_t bits, uint32_t declaredData, size_t actualData) {
    std::vector<uint8_t> image;
    auto put = [&](uint32_t value, int bytes) {
        // Lowest byte first, as RIFF stores its numbers.
        for (int i = 0; i < bytes; ++i) image.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i) image.push_back(static_cast<uint8_t>(text[i]));
    };
    tag("RIFF");
    put(36 + declaredData, 4);
    tag("WAVE");
    tag(fmtTag.c_str());
    put(16, 4);
    put(formatTag, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    tag("data");
    put(declaredData, 4);
    image.resize(image.size() + actualData, 0);
    return image;
}

TEST(WaveImageParsing, ReadsFormatAndSamplesOfPcmImages) {
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        bool playable;
        size_t dataSize;
    };
    // The image cut short declares 4000 bytes but holds 400, and is still playable with the size
    // that is there. An image with no samples counts as unplayable even though its header is
    // sound.
    const std::vector<Case> cases = {
        {"stereo 16-bit", Image("fmt ", 1, 2, 44100, 16, 400, 400), true, 400},
        {"mono 8-bit", Image("fmt ", 1, 1, 11025, 8, 3, 3), true, 3},
        {"data cut short", Image("fmt ", 1, 2, 44100, 16, 4000, 400), true, 400},
        {"no samples", Image("fmt ", 1, 2, 44100, 16, 0, 0), false, 0},
        {"compressed", Image("fmt ", 2, 2, 44100, 16, 400, 400), false, 0},
        {"24-bit", Image("fmt ", 1, 2, 44100, 24, 600, 600), false, 0},
        {"no format chunk", Image("fmx ", 1, 2, 44100, 16, 400, 400), false, 0},
    };
    for (const Case& c : cases) {
        const auto info = services::ParseWaveImage(c.image.data(), c.image.size());
        EXPECT_EQ(info.has_value(), c.playable) << c.name;
        if (info && c.playable) {
            EXPECT_EQ(info->DataOffset, 44u) << c.name;
            EXPECT_EQ(info->DataSize, c.dataSize) << c.name;
        }
    }
    const auto mono = services::ParseWaveImage(cases[1].image.data(), cases[1].image.size());
    EXPECT_EQ(mono->Format, (PcmFormat{1, 11025, 8}));
    const std::string notRiff = "RIFX\x10\0\0\0WAVE";
    EXPECT_FALSE(services::ParseWaveImage(reinterpret_cast<const uint8_t*>(notRiff.data()), notRiff.size()));
}

TEST(SimpleSound, PlaysACopyOfTheImageLoopingOnRequestAndStops) {
    ManualSoundSystem system;
    std::vector<uint8_t> image = Image("fmt ", 1, 1, 1000, 16, 4, 4);
    // The header takes bytes 0 to 43, so 44 is the first byte of sound.
    image[44] = 7;
    const int flags = services::SND_ASYNC | services::SND_MEMORY;
    ASSERT_TRUE(services::PlaySound(image.data(), image.size(), flags | services::SND_LOOP));
    image[44] = 9;
    ASSERT_NE(system.Latest(), nullptr);
    EXPECT_EQ(system.Latest()->Data()[0], 7) << "the caller may rewrite its image at once";
    EXPECT_TRUE(system.Latest()->Looping());
    // The four bytes last 2 ms, so still playing after 10 ms shows that the sound loops.
    system.Advance(10);
    EXPECT_EQ(system.Playing(), 1);
    // A null image stops the current sound and reports success.
    EXPECT_TRUE(services::PlaySound(nullptr, 0, services::SND_SYNC));
    EXPECT_EQ(system.Playing(), 0);
    EXPECT_TRUE(services::PlaySound(nullptr, 0, services::SND_SYNC)) << "stopping silence is fine";
}

TEST(SimpleSound, RefusesWhatItCannotPlay) {
    ManualSoundSystem system;
    const std::vector<uint8_t> image = Image("fmt ", 1, 1, 1000, 16, 4, 4);
    EXPECT_FALSE(services::PlaySound(image.data(), image.size(), services::SND_ASYNC)) << "not from memory";
    const std::vector<uint8_t> empty = Image("fmt ", 1, 1, 1000, 16, 0, 0);
    EXPECT_FALSE(services::PlaySound(empty.data(), empty.size(), services::SND_ASYNC | services::SND_MEMORY));
    system.NoDevice = true;
    EXPECT_FALSE(services::PlaySound(image.data(), image.size(), services::SND_ASYNC | services::SND_MEMORY));
    // Each refusal comes before a buffer is made, including the one for the missing device.
    EXPECT_EQ(system.BuffersCreated(), 0);
}

TEST(DirectXSetupGetVersion, ReportsVersionSevenOnlyWithAnOutputDevice) {
    ManualSoundSystem system;
    // Starting from -1 shows that the call writes both values.
    int32_t version = -1;
    int32_t revision = -1;
    EXPECT_NE(services::DirectXSetupGetVersion(version, revision), 0);
    // The mask drops one bit, so the check holds whether or not that bit is set.
    EXPECT_EQ(version & ~0x40000, 7);
    EXPECT_EQ(revision, 0);
    system.NoDevice = true;
    EXPECT_EQ(services::DirectXSetupGetVersion(version, revision), 0);
    EXPECT_EQ(version, 0);
    EXPECT_EQ(revision, 0);
}

}  // namespace
