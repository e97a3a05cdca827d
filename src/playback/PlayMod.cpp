#include "playback/PlayMod.h"

#include <algorithm>

#include "core/SongModel.h"
#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "services/Dialogs.h"
#include "services/DirectSound.h"

int32_t SoundDriver = 0;
int32_t PlayStatus = 0;
int32_t PlayKind = 0;
int32_t PlayPos = 0;
int32_t PlayPosBase = 0;
int32_t PlayTrackNo = 0;
int32_t PlayStartCell = 0;
int32_t PlayTempo = 0;
bool LoopPlay = false;

std::vector<uint8_t> WaveMemo(1, 0);
int32_t MemoLength = 0;
int32_t MemoBits = 0;
int32_t MemoChannels = 0;
int32_t MemoSampleRate = 0;

AutoNew<PlayDllClass> PlayDllCls;

namespace {

PlayView* playView = nullptr;

// A program without a main window (a tool or a benchmark) still has sound.
constexpr int32_t WINDOWLESS_HANDLE = 1;

void ShowDriverFailure(const std::string& description) { services::MsgBox(DRIVER_FAILURE + description); }

void ShowCouldNotPlay() {
    services::MsgBox(COULD_NOT_PLAY, services::MsgButtons::Ok, services::FixedTitle::PlayFailed);
}

// The handle the output is opened for: the main window's, or a stand-in for a program without one.
int32_t OwnerHandle() { return playView != nullptr ? playView->WindowHandle() : WINDOWLESS_HANDLE; }

void StartAndShow(const WaveBuffer& sound, int32_t frames, const Samples& left, const Samples& right,
                  const std::string& caption) {
    auto start = [&] {
        PlayDllCls->WriteWaveMemo(sound.Bits, sound.Channels, sound.SampleRate, frames, left, right, true,
                                  LoopPlay);
    };
    start();
    if (PlayDllCls->OutputLost()) {
        // The device went away since it was opened: once more on a device opened again.
        ReopenSoundOutput();
        if (SoundDriver >= SOUND_DRIVER_BUFFERED) start();
        if (SoundDriver < SOUND_DRIVER_BUFFERED || PlayDllCls->OutputLost()) {
            ShowCouldNotPlay();
            return;
        }
    }
    if (PlayStatus == PLAY_STOPPED || playView == nullptr) return;
    playView->SetSoundStatus(caption);
    playView->EnablePlayPosTimer();
}

void StartAndShow(const WaveBuffer& sound, const std::string& caption) {
    StartAndShow(sound, sound.Length, sound.LeftData, sound.RightData, caption);
}

// An output that failed to open is tried again, and the child is told when nothing can play; an output
// switched off stays quiet.
bool OutputReady() {
    if (SoundDriver == SOUND_DRIVER_FAILED) ReopenSoundOutput();
    if (SoundDriver >= SOUND_DRIVER_BUFFERED) return true;
    if (SoundDriver == SOUND_DRIVER_FAILED) ShowCouldNotPlay();
    return false;
}

// An output switched off, or not yet on, stays as it is. One left without a device keeps its driver: the
// next play finds the device gone, says that it cannot play and opens it again.
void OutputDevicesChanged() {
    if (SoundDriver == SOUND_DRIVER_NONE) return;
    if (SoundDriver == SOUND_DRIVER_FAILED) ReopenSoundOutput();
    if (playView == nullptr) return;
    playView->ShowOutputReady(SoundDriver >= SOUND_DRIVER_BUFFERED && services::Sounds().HasOutputDevice());
}

void PlainSound(bool loop) {
    PlayKind = PLAY_PLAIN_SOUND;
    PlayTrackNo = 0;
    PlayPosBase = 1;
    LoopPlay = loop;
}

}  // namespace

void SetPlayView(PlayView* view) { playView = view; }

void InitSoundDriver(bool on) {
    try {
        int32_t handle = on ? OwnerHandle() : 0;
        services::Sounds().WatchOutput(on ? OutputDevicesChanged : std::function<void()>());
        PlayDllCls->DxObj(handle);
        SoundDriver = on ? handle : SOUND_DRIVER_NONE;
        if (on && handle < SOUND_DRIVER_BUFFERED) ShowDriverFailure("");
    } catch (const std::exception& error) {
        SoundDriver = SOUND_DRIVER_NONE;
        ShowDriverFailure(DescribeError(error));
    }
}

void ReleasePlayDll() { PlayDllCls.Release(); }

void ReopenSoundOutput() {
    int32_t handle = OwnerHandle();
    PlayDllCls->DxObj(handle);
    SoundDriver = handle;
}

void PlayWave(const WaveBuffer& sound, const std::string& caption, bool loop) {
    if (!OutputReady()) return;
    PlainSound(loop);
    StartAndShow(sound, caption);
}

void PlayRecorded(const WaveBuffer& sound, int32_t kind, bool loop) {
    if (!OutputReady()) return;
    PlayKind = kind;
    PlayPosBase = 1;
    PlayTrackNo = 0;
    LoopPlay = loop;
    StartAndShow(sound, kind == PLAY_RECORDING ? "Playing Recorded" : "Playing");
}

void PlaySong(const WaveBuffer& sound, int32_t trackNo, int32_t startCell, bool loop) {
    if (!OutputReady()) return;
    PlayKind = PLAY_SONG;
    PlayStartCell = startCell;
    PlayPosBase = 1;
    PlayTrackNo = trackNo;
    PlayTempo = CurrentSong.Tempo;
    LoopPlay = loop;
    StartAndShow(sound, trackNo == -1 ? "Playing All" : "Playing Track " + std::to_string(trackNo));
}

void PlayWaveDelayed(const WaveBuffer& sound, float delay, const std::string& caption, bool loop) {
    if (!OutputReady()) return;
    PlainSound(loop);
    // A negative delay has no silence to give; it plays the sound at once.
    const int32_t lead = std::max(0, ToInt32(static_cast<double>(delay) * sound.SampleRate));
    const bool stereo = sound.Channels == 2;
    if (sound.LeftData.size() <= static_cast<size_t>(sound.Length) ||
        (stereo && sound.RightData.size() <= static_cast<size_t>(sound.Length))) {
        throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
    }
    const int32_t frames = lead + sound.Length;
    Samples left(static_cast<size_t>(frames) + 1, 0);
    Samples right(stereo ? left.size() : 0, 0);
    for (int32_t i = 1; i <= sound.Length; ++i) {
        left[lead + i] = sound.LeftData[i];
        if (stereo) right[lead + i] = sound.RightData[i];
    }
    StartAndShow(sound, frames, left, right, caption);
}

void ResetPlayMod() {
    services::Sounds().WatchOutput({});
    PlayDllCls.Release();
    playView = nullptr;
    SoundDriver = PlayStatus = PlayKind = PlayPos = PlayPosBase = PlayTrackNo = PlayStartCell = PlayTempo = 0;
    LoopPlay = false;
    WaveMemo.assign(1, 0);
    MemoLength = MemoBits = MemoChannels = MemoSampleRate = 0;
}
