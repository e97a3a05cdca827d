#pragma once

#include <cstdint>

// The time line of every render: a cell lasts 60 / Tempo seconds, and a sound placed some cells after
// the origin starts at cells x cell duration x WaveSampleRate, multiplied in that order.

// The longest sound a render may make: values read from files (tempo, cell count) could otherwise ask
// for more memory than the machine has. Twenty minutes is five times the longest song the tempo
// slider can make.
constexpr int64_t MAX_RENDER_SECONDS = 20 * 60;

// Seconds per cell; a tempo of 0 or below gives NaN, with which no frame can be placed.
double CellDuration(int32_t tempo);
// Start frame of the cell that lies `cells` cells after the origin; throws RunTimeError when the frame
// is not a place a render can reach, RenderRefused when it lies beyond the longest sound a render makes.
int32_t CellStartFrame(int64_t cells, double cellDuration);
// Throws RenderRefused when a sound of that many frames is beyond what a render may make.
void CheckRenderFrames(int64_t frames);
