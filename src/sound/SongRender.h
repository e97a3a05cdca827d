#pragma once

#include <cstdint>
#include <string>

// The cell whose start is frame 0 of the rendered song: the earliest first painted cell of the tracks
// that sound, -1 when none does.
extern int32_t SongStartCell;
// Why the last render of the song gave nothing, as a message for the child: the song lasts longer than a
// render may make or needs more memory than the machine allows. Empty after any other outcome.
extern std::string SongRenderRefusal;

// Renders every track of CurrentSong that can sound into CurrentSong.SongWave, unless it is still
// current. Music tracks place their step sounds straight into the one mix, clamped once at full scale;
// recorded tracks bring their own rendered sound. A failure leaves an empty song marked current; a render
// stopped with CancelRender leaves an empty song that is not current.
void RenderSong();

void ResetSongRender();
