/*
 * Builds a wave image from samples and plays it through one of two back ends, the buffered player
 * or the simple one. DxObj chooses the back end, and PlayerType records the choice that the other
 * methods test before they touch either pointer. WriteWaveMemo checks the format, stores the image
 * in the shared WaveMemo and starts the play; replaying uses that stored image again. Failures are
 * reported through MsgBoxOb or swallowed, depending on the method.
 */
#include "playback/PlayDllClass.h"

#include "platform/RunTimeError.h"
#include "playback/PlayMod.h"
#include "playback/WaveImage.h"
#include "services/Dialogs.h"
#include "services/DirectSound.h"

namespace {
// Error number for a machine with no sound output device.
constexpr int NO_OUTPUT = 5;
}

// The first byte is not part of the image, which starts at index 1. This single byte therefore
// stands for "no image".
PlayDllClass::PlayDllClass() { WaveMemo.assign(1, 0); }

PlayDllClass::~PlayDllClass() {
    // A handle of zero makes DxObj release the back end without opening another.
    int32_t release = 0;
    DxObj(release);
}

// MFrmHwnd goes in as the window handle and comes out as the code of the driver that was opened,
// or SOUND_DRIVER_FAILED. With zero or a negative handle it only releases, and the argument stays
// as it was.
void PlayDllClass::DxObj(int32_t& MFrmHwnd) {
    try {
        ReleaseBackEnd();
        PlayerType = PLAYER_NONE;
        PlayStatus = PLAY_STOPPED;
        if (MFrmHwnd > 0) OpenBackEnd(MFrmHwnd);
    } catch (const std::exception&) {
        // OpenBackEnd may have failed with a player already made, so that is dropped as well.
        ReleaseBackEnd();
        PlayerType = PLAYER_NONE;
        MFrmHwnd = SOUND_DRIVER_FAILED;
    }
}

// The type is tested first because PlayDx7Cls is null unless the buffered player is in use.
bool PlayDllClass::OutputLost() const { return PlayerType == PLAYER_BUFFERED && PlayDx7Cls->DeviceLost(); }

void PlayDllClass::ReleaseBackEnd() {
    PlayDx7Cls.reset();
    PlayApiCls.reset();
}

void PlayDllClass::OpenBackEnd(int32_t& MFrmHwnd) {
    PlayDx7Cls = std::make_unique<PlayDx7Class>();
    // Capturing this requires that the back end does not outlive this object, which owns it.
    PlayDx7Cls->MsgBoxOb = [this](const std::string& msg, const std::string& ttl) {
        BackEndMessage(msg, ttl);
    };
    if (PlayDx7Cls->PutONDx7Ds(MFrmHwnd)) {
        PlayerType = PLAYER_BUFFERED;
        MFrmHwnd = SOUND_DRIVER_BUFFERED;
        return;
    }
    // The buffered player is destroyed before the simple one is tried.
    PlayDx7Cls.reset();
    // The simple call plays through the same output: with none at all nothing could ever play.
    if (!services::Sounds().HasOutputDevice()) throw RunTimeError(NO_OUTPUT, "No sound output device");
    PlayerType = PLAYER_SIMPLE;
    PlayApiCls = std::make_unique<PlayApiClass>();
    PlayApiCls->MsgBoxOb = [this](const std::string& msg, const std::string& ttl) {
        BackEndMessage(msg, ttl);
    };
    MFrmHwnd = SOUND_DRIVER_SIMPLE;
}

void PlayDllClass::BackEndMessage(const std::string& Msg, const std::string& Ttl) {
    // Status texts are not worth a message box; other messages from a back end are shown in one.
    if (Msg == "S2") return;
    services::MsgBox(Msg, services::MsgButtons::Ok, services::MsgTitle::Known(Ttl));
}

// A playable image needs the unused first byte, a full header and at least one byte of sound.
bool PlayDllClass::ImageEmpty() { return WaveMemo.size() < 1 + WAVE_HEADER_BYTES + 1; }

void PlayDllClass::StopPlay() {
    try {
        if (PlayerType == PLAYER_BUFFERED) PlayDx7Cls->StopPlay();
        if (PlayerType == PLAYER_SIMPLE) PlayApiCls->StopPlay();
    } catch (const std::exception&) {
        RaiseMsgBoxOb(MsgBoxOb, "Stop Play error", "Stop Play error");
    }
}

// Resuming, replaying, pausing and reading the position are conveniences whose failures nobody could act
// on, so they pass silently.
void PlayDllClass::PlayContinue() {
    try {
        if (!ImageEmpty() && PlayerType == PLAYER_BUFFERED) PlayDx7Cls->PlayContinue();
    } catch (const std::exception&) {
    }
}

void PlayDllClass::PlayReplay() {
    try {
        if (ImageEmpty()) return;
        if (PlayerType == PLAYER_BUFFERED) PlayDx7Cls->PlayReplay();
        // The loop switch is read again at each replay, so a change since the image was written
        // counts.
        if (PlayerType == PLAYER_SIMPLE) PlayApiCls->PlayMe(LoopRequested && LoopPlay);
    } catch (const std::exception&) {
    }
}

void PlayDllClass::UpdatePlayPosition() {
    try {
        if (PlayerType == PLAYER_BUFFERED) PlayDx7Cls->UpdatePlayPosition();
    } catch (const std::exception&) {
    }
}

void PlayDllClass::PlayPause() {
    try {
        if (PlayerType == PLAYER_BUFFERED) PlayDx7Cls->PlayPause();
    } catch (const std::exception&) {
    }
}

// Gives the reason a sound is turned down, or an empty text when it is accepted. Stereo at 16 bits
// and 44100 passes; the same at 48000 does not.
const char* PlayDllClass::Refusal(int32_t bits, int32_t channels, int32_t sampleRate, int32_t frames) {
    // A negative count is as empty as zero and must not reach the image size.
    if (frames <= 0) return "Zero size wave found";
    const bool known = (channels == 1 || channels == 2) && (bits == 8 || bits == 16) &&
                       (sampleRate == 11025 || sampleRate == 22050 || sampleRate == 44100);
    return known ? "" : "Format not Known to write wave file";
}

void PlayDllClass::WriteWaveMemo(int32_t FmtBits, int32_t FmtChannal, int32_t FmtFriq, int32_t WaveNos,
                                 const Samples& WaveL, const Samples& WaveR, bool PlayIt, bool LoopIt) {
    const std::string refusal = Refusal(FmtBits, FmtChannal, FmtFriq, WaveNos);
    if (!refusal.empty()) {
        RaiseMsgBoxOb(MsgBoxOb, refusal, "Play wave error");
        // The refused sound leaves the old image in place, but a request to play still silences
        // what is playing.
        if (PlayIt) StopPlay();
    } else {
        try {
            BuildAndPlay(FmtBits, FmtChannal, FmtFriq, WaveNos, WaveL, WaveR, PlayIt, LoopIt);
        } catch (const std::exception& error) {
            RaiseMsgBoxOb(MsgBoxOb, DescribeError(error), "Play Wave error");
        }
    }
    // Sent last whether the sound was refused, failed or was built, so that the listener sees the
    // request end.
    RaiseMsgBoxOb(MsgBoxOb, "S1", "");
}

// The image is built aside and takes the place of the old one only when whole, so a sound that cannot be
// built leaves the image and its format figures in step with each other.
void PlayDllClass::BuildAndPlay(int32_t bits, int32_t channels, int32_t sampleRate, int32_t frames,
                                const Samples& left, const Samples& right, bool play, bool loop) {
    const int32_t tail = TailFrames(sampleRate, loop, LOOP_GAP_MS);
    // The simple player plays asynchronously from a pointer into WaveMemo. It must stop before the
    // swap, because the old buffer is freed when this method returns.
    if (PlayerType == PLAYER_SIMPLE) PlayApiCls->StopPlay();
    std::vector<uint8_t> image = BuildWaveImage(bits, channels, sampleRate, frames, left, right, tail);
    // From here to the last figure nothing can throw, which keeps the image and its format
    // together.
    WaveMemo.swap(image);
    LoopRequested = loop;
    MemoBits = bits;
    MemoChannels = channels;
    MemoSampleRate = sampleRate;
    // Counts the added tail too: 1000 frames with a tail of 200 give 1200.
    MemoLength = frames + tail;
    // A failed start keeps the new image, so PlayReplay can try it again later.
    if (play && !StartBackEnd(LoopRequested && LoopPlay)) {
        RaiseMsgBoxOb(MsgBoxOb, COULD_NOT_PLAY, PLAY_FAILED_TITLE);
    }
}

bool PlayDllClass::StartBackEnd(bool loop) {
    if (PlayerType == PLAYER_BUFFERED) return PlayDx7Cls->PlayMe(loop);
    if (PlayerType == PLAYER_SIMPLE) return PlayApiCls->PlayMe(loop);
    // Without a back end the start counts as failed, and BuildAndPlay reports it.
    return false;
}
