/*
 * Copies the samples in WaveMemo into a device buffer and lets that buffer's notifications drive
 * the shared play state. PutONDx7Ds has to succeed before PlayMe can make a buffer; pause,
 * continue, replay and position calls then act on that buffer. The end event compares LoopMode,
 * how the buffer was started, with the shared LoopPlay flag, so a change of that flag takes effect
 * when a pass ends. Progress and failures go out through MsgBoxOb.
 */
#include "playback/PlayDx7Class.h"

#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "playback/PlayMod.h"
#include "playback/WaveImage.h"

namespace {

constexpr double TICK_SECONDS = 0.04;
constexpr int OBJECT_NOT_SET = 91;
constexpr int INVALID_CALL = 5;

}  // namespace

PlayDx7Class::~PlayDx7Class() { ReleaseDx(); }

// Each event is tied to its own window object, whose callback leads back into this class. When a
// step throws, the earlier ones are undone and the result is false; the events go before Ds
// because ReleaseEvent destroys them through it.
bool PlayDx7Class::PutONDx7Ds(int32_t MFrmHwnd) {
    try {
        if (MFrmHwnd <= 0) throw RunTimeError(INVALID_CALL, "Invalid window handle");
        Ds = services::Sounds().DirectSoundCreate();
        DxEventFrm1 = services::Sounds().NewDxEventFrm();
        DxEventFrm1->DxEventForward = [this](int32_t eventid) { DxEventFrm1_DxEventForward(eventid); };
        EndEvent = Ds->CreateEvent(*DxEventFrm1);
        DxEventFrm2 = services::Sounds().NewDxEventFrm();
        DxEventFrm2->DxEventForward = [this](int32_t eventid) { DxEventFrm2_DxEventForward(eventid); };
        TickEvent = Ds->CreateEvent(*DxEventFrm2);
        return true;
    } catch (const std::exception&) {
        ReleaseEvent(EndEvent, DxEventFrm1);
        ReleaseEvent(TickEvent, DxEventFrm2);
        Ds.reset();
        return false;
    }
}

bool PlayDx7Class::PlayMe(bool LoopMe) {
    try {
        StopPlay();
        const int32_t bufferBytes = ToInt32(MemoBits / 8.0 * MemoChannels * MemoLength);
        const int32_t tickBytes = ToInt32(MemoBits / 8.0 * MemoChannels * MemoSampleRate * TICK_SECONDS);
        Format = {MemoChannels, MemoSampleRate, MemoBits};
        if (!Ds) throw RunTimeError(OBJECT_NOT_SET, "Object variable or With block variable not set");
        DsBuf = Ds->CreateSoundBuffer(Format, bufferBytes);
        PlayStatus = PLAY_STOPPED;
        // Element 0 and the header come before the samples: 100 frames of 16-bit stereo are 400
        // bytes and need 445 elements.
        if (WaveMemo.size() < static_cast<size_t>(1 + WAVE_HEADER_BYTES + bufferBytes)) {
            throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
        }
        DsBuf->WriteBuffer(&WaveMemo[1 + WAVE_HEADER_BYTES], static_cast<size_t>(bufferBytes));
        Notifications(bufferBytes, tickBytes);
        LoopMode = LoopMe;
        LoopCount = 0;
        StartBuffer(LoopMe);
        Status(LoopMe ? "Playing Loop 0" : "Playing");
        return true;
    } catch (const std::exception&) {
        Status("Play Failed");
        return false;
    }
}

// At 16-bit stereo and 44100 Hz a tick is 2 * 2 * 44100 * 0.04 = 7056 bytes, so a buffer of 176400
// bytes gets 25 ticks, at 0 up to 169344, and the end mark at 176399. A sound shorter than one
// tick gets the end mark alone.
void PlayDx7Class::Notifications(int32_t bufferBytes, int32_t tickBytes) {
    const int32_t ticks = tickBytes > 0 ? bufferBytes / tickBytes : 0;
    Notify.clear();
    for (int32_t i = 0; i < ticks; ++i) Notify.push_back({i * tickBytes, TickEvent});
    Notify.push_back({bufferBytes - 1, EndEvent});
    DsBuf->SetNotificationPositions(Notify);
}

void PlayDx7Class::StartBuffer(bool loop) {
    DsBuf->Play(loop);
    PlayStatus = loop ? PLAY_LOOPING : PLAY_PLAYING;
    IsPlaying = true;
}

bool PlayDx7Class::StopPlay() {
    const bool stopped = StopBuffer();
    Status("Stopped");
    return stopped;
}

// The state becomes stopped even when Stop throws; only the result tells of the failure. It sends
// no status, so each caller reports its own.
bool PlayDx7Class::StopBuffer() {
    bool stopped = true;
    try {
        if (IsPlaying && DsBuf) DsBuf->Stop();
    } catch (const std::exception&) {
        stopped = false;
    }
    PlayStatus = PLAY_STOPPED;
    IsPlaying = false;
    return stopped;
}

void PlayDx7Class::PlayPause() {
    if (IsPlaying) Buffer().Stop();
    PlayStatus = PLAY_PAUSED;
}

// Sets no position, so the sound resumes where the pause left it; PlayReplay rewinds to 0 first.
// Buffer() throws when nothing was loaded, which PlayReplay swallows and this method passes on.
void PlayDx7Class::PlayContinue() {
    Buffer().Play(LoopPlay);
    PlayStatus = LoopPlay ? PLAY_LOOPING : PLAY_PLAYING;
    IsPlaying = true;
}

void PlayDx7Class::PlayReplay() {
    try {
        Buffer().SetCurrentPosition(0);
        PlayContinue();
    } catch (const std::exception&) {
    }
}

// The cursor counts bytes: at 7056 with 4-byte frames and a PlayPosBase of 1, PlayPos becomes 1764
// + 1 = 1765.
void PlayDx7Class::UpdatePlayPosition() {
    const int32_t cursor = Buffer().GetCurrentPosition();
    PlayPos = ToInt32(static_cast<double>(cursor) / Format.BlockAlign() + PlayPosBase);
}

// The buffer's last byte was heard.
void PlayDx7Class::DxEventFrm1_DxEventForward(int32_t) {
    if (DsBuf && DsBuf->Lost()) {
        // The device went away: without this the status would wait for an end that never comes, and the
        // child would be left wondering why the song stopped.
        StopBuffer();
        Status("Play Failed");
        RaiseMsgBoxOb(MsgBoxOb, COULD_NOT_PLAY, PLAY_FAILED_TITLE);
    } else if (LoopMode && LoopPlay) {
        ++LoopCount;
        Status("Playing Loop " + std::to_string(LoopCount));
    } else if (LoopMode) {
        // Looping was switched off during the play: the buffer would repeat by itself, so it is
        // stopped at the end of this pass.
        StopBuffer();
        Status("Play Done");
    } else if (DsBuf && DsBuf->Playing()) {
        // Signalled by the buffer this play replaced just before it went: this one has not ended yet.
    } else if (!LoopPlay) {
        PlayStatus = PLAY_STOPPED;
        IsPlaying = false;
        Status("Play Done");
    } else {
        // Looping was switched on during a single play: the ended buffer starts again as a looping
        // one, and this second pass counts as loop 1.
        LoopMode = true;
        StartBuffer(true);
        LoopCount = 1;
        Status("Playing Loop 1");
    }
}

void PlayDx7Class::DxEventFrm2_DxEventForward(int32_t) { UpdatePlayPosition(); }

services::SoundBuffer& PlayDx7Class::Buffer() {
    if (!DsBuf) throw RunTimeError(OBJECT_NOT_SET, "Object variable or With block variable not set");
    return *DsBuf;
}

void PlayDx7Class::Status(const std::string& text) { RaiseMsgBoxOb(MsgBoxOb, "S2", text); }

// The buffer and events go while Ds still exists, since ReleaseEvent skips DestroyEvent once Ds is
// gone.
void PlayDx7Class::ReleaseDx() {
    StopBuffer();
    DsBuf.reset();
    PlayStatus = PLAY_STOPPED;
    IsPlaying = false;
    ReleaseEvent(EndEvent, DxEventFrm1);
    ReleaseEvent(TickEvent, DxEventFrm2);
    Ds.reset();
}

// An id of 0 means no event; resetting it makes a second call harmless.
void PlayDx7Class::ReleaseEvent(int32_t& event, std::unique_ptr<services::DxEventFrm>& window) {
    if (event != 0 && Ds) Ds->DestroyEvent(event);
    event = 0;
    window.reset();
}
