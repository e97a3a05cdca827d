#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/WaveBuffer.h"
#include "playback/AutoNew.h"
#include "playback/PlayDllClass.h"
#include "playback/PlayView.h"

// The play state shared by every window, the current wave image, and the play commands.

extern int32_t SoundDriver;  // 0 none, 1 buffered device, 2 simple call, -1 failed
extern int32_t PlayStatus;   // 0 stopped, 1 playing, 2 looping, 3 paused
extern int32_t PlayKind;     // 0 plain sound, 1 song or track, 2 recording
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

// The main window while it exists; nullptr drops it (captions are then not shown).
void SetPlayView(PlayView* view);

void InitSoundDriver(bool on);
void ReleasePlayDll();

// Each play command does nothing while the output is off; after the output failed to open it says so.
void PlayWave(const WaveBuffer& sound, const std::string& caption, bool loop);
void PlayRecorded(const WaveBuffer& sound, int32_t kind, bool loop);
void PlaySong(const WaveBuffer& sound, int32_t trackNo, int32_t startCell, bool loop);
void PlayWaveDelayed(const WaveBuffer& sound, float delay, const std::string& caption, bool loop);

// Puts every global above back to its start-up value and drops the player.
void ResetPlayMod();
