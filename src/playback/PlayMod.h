#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/WaveBuffer.h"
#include "playback/AutoNew.h"
#include "playback/PlayDllClass.h"
#include "playback/PlayView.h"

// The play state shared by every window, the current wave image, and the play commands.

// What SoundDriver, PlayStatus and PlayKind hold. The globals stay plain numbers so every window can
// keep and compare them as numbers; these names say what each number means.
enum SoundDriverValue : int32_t {
    SOUND_DRIVER_FAILED = -1,
    SOUND_DRIVER_NONE = 0,
    SOUND_DRIVER_BUFFERED = 1,  // a streaming sound device
    SOUND_DRIVER_SIMPLE = 2,    // the simple play call, which cannot tell when a sound ends
};
enum PlayStatusValue : int32_t { PLAY_STOPPED = 0, PLAY_PLAYING = 1, PLAY_LOOPING = 2, PLAY_PAUSED = 3 };
enum PlayKindValue : int32_t { PLAY_PLAIN_SOUND = 0, PLAY_SONG = 1, PLAY_RECORDING = 2 };

extern int32_t SoundDriver;  // a SoundDriverValue
extern int32_t PlayStatus;   // a PlayStatusValue
extern int32_t PlayKind;     // a PlayKindValue
extern int32_t PlayPos;      // frame being heard, counted from PlayPosBase
extern int32_t PlayPosBase;
extern int32_t PlayTrackNo;  // -1 whole song, a track number, 0 nothing of the grid
extern int32_t PlayStartCell;
extern int32_t PlayTempo;
extern bool LoopPlay;

// The wave image being played: bytes at 1..size-1, element 0 unused.
extern std::vector<uint8_t> WaveMemo;
extern int32_t MemoLength;  // frames, silent tail included
extern int32_t MemoBits;
extern int32_t MemoChannels;
extern int32_t MemoSampleRate;

// Milliseconds of silence after a looping sound; nothing changes it.
inline constexpr int32_t LOOP_GAP_MS = 0;

extern AutoNew<PlayDllClass> PlayDllCls;

// What the start-up says when no sound output opens; the reason follows it.
inline constexpr const char* DRIVER_FAILURE =
    "There is an error initializing Sound Driver\n"
    "Check whether another application is using sound driver exclusively.\n"
    "If yes, put that off and then and then run this program again.\n\n"
    "Other wise, if this problem persists you may need to reinstall DirectX7 or Sound Card's Driver\r\n\r\n";

// The main window while it exists; nullptr drops it (captions are then not shown).
void SetPlayView(PlayView* view);

// Switched on, the output also follows the sound system's devices: one that failed to open opens as soon
// as a device appears, and the main window says whether sound can play each time a device comes or goes.
void InitSoundDriver(bool on);
void ReleasePlayDll();
// Opens the sound output again, without the start-up's message, when it failed to open or its device
// went away (a sound server that restarted); SoundDriver tells how it went.
void ReopenSoundOutput();

// Each play command does nothing while the output is off. After the output failed to open, or when its
// device went away, a play opens it again, and says so when it still cannot play.
void PlayWave(const WaveBuffer& sound, const std::string& caption, bool loop);
void PlayRecorded(const WaveBuffer& sound, int32_t kind, bool loop);
void PlaySong(const WaveBuffer& sound, int32_t trackNo, int32_t startCell, bool loop);
void PlayWaveDelayed(const WaveBuffer& sound, float delay, const std::string& caption, bool loop);

// Puts every global above back to its start-up value and drops the player.
void ResetPlayMod();
