#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SongModel.h"

// How a track's painted cells turn into placements: only the brush value sounds, every painted run walks
// the star's steps from step 1, wrapping after the last.

// The first cell painted with the brush, 0 when there is none. Throws RunTimeError when the track holds
// fewer cells than the song has.
int32_t FirstPaintedCell(const TrackInfo& track, int32_t numCells);

// How many placements the step walk makes on the track's cells.
int64_t CountStepEvents(const TrackInfo& track, int32_t numCells);
// For each step s of the star (element s), the start frames of the painted cells it plays, counted
// from the origin cell.
std::vector<std::vector<int32_t>> StepPlaces(const TrackInfo& track, int32_t numCells, int32_t origin,
                                             double cellDuration);

// The full path of a library beat's wave file, "" when the name names no file in the beat folder.
std::string BeatWavePath(const std::string& beatName);
