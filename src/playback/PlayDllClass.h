#pragma once

#include <cstdint>
#include <memory>

#include "core/SoundMemory.h"
#include "playback/MsgBoxOb.h"
#include "playback/PlayApiClass.h"
#include "playback/PlayDx7Class.h"

// The one way to sound output: builds the wave image of a sound and has the buffered back-end play it,
// or the simple call when the buffered device cannot be opened.
// Which back-end plays: the streaming sound device, or the simple play call when no device opens.
enum PlayerKind : int32_t { PLAYER_NONE = 0, PLAYER_BUFFERED = 1, PLAYER_SIMPLE = 2 };

class PlayDllClass {
public:
    PlayDllClass();
    ~PlayDllClass();
    PlayDllClass(const PlayDllClass&) = delete;
    PlayDllClass& operator=(const PlayDllClass&) = delete;

    // MFrmHwnd: the owner window on entry (0 releases the back-end); on return 1 buffered, 2 simple call,
    // -1 failure, unchanged when it was not positive.
    void DxObj(int32_t& MFrmHwnd);
    // The buffered device went away under the last play or its start; DxObj opens it again.
    bool OutputLost() const;
    void StopPlay();
    void PlayContinue();
    void PlayReplay();
    void UpdatePlayPosition();
    void PlayPause();
    void WriteWaveMemo(int32_t FmtBits, int32_t FmtChannal, int32_t FmtFriq, int32_t WaveNos,
                       const Samples& WaveL, const Samples& WaveR, bool PlayIt, bool LoopIt);

    MsgBoxObHandler MsgBoxOb;

private:
    void ReleaseBackEnd();
    void OpenBackEnd(int32_t& MFrmHwnd);
    // Empty text when the request can be built, else the reason it is refused.
    static const char* Refusal(int32_t bits, int32_t channels, int32_t sampleRate, int32_t frames);
    void BuildAndPlay(int32_t bits, int32_t channels, int32_t sampleRate, int32_t frames, const Samples& left,
                      const Samples& right, bool play, bool loop);
    bool StartBackEnd(bool loop);
    void BackEndMessage(const std::string& Msg, const std::string& Ttl);
    static bool ImageEmpty();

    PlayerKind PlayerType = PLAYER_NONE;
    bool LoopRequested = false;
    std::unique_ptr<PlayDx7Class> PlayDx7Cls;
    std::unique_ptr<PlayApiClass> PlayApiCls;
};
