/*
 * Walks a track's cells and turns the painted ones into step placements. Counting and placing
 * share WalkSteps, so a count made for a memory claim matches the placements made later from the
 * same track. Cells are numbered from 1, and the cell array's size is checked before a walk
 * indexes it.
 */
#include "sound/TrackWalk.h"

#include "core/LibraryPath.h"
#include "core/Startup.h"
#include "platform/RunTimeError.h"
#include "sound/RenderTiming.h"
#include "sound/StepSounds.h"

namespace {
void RequireCells(const TrackInfo& track, int32_t numCells) {
    // Element 0 is not a cell, so 16 cells need an array of at least 17.
    if (numCells > 0 && track.Cells.size() <= static_cast<size_t>(numCells)) {
        throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
    }
}

// Calls place(cell, step) for every painted cell whose step sounds.
template <typename Place>
void WalkSteps(const TrackInfo& track, int32_t numCells, Place place) {
    RequireCells(track, numCells);
    RequireSteps(track.Star);
    const int32_t steps = track.Star.NumberOfSteps;
    int32_t k = 0;
    for (int32_t c = 1; c <= numCells; ++c) {
        if (track.Cells[c] != CELL_BRUSH) {
            k = 0;
            continue;
        }
        // With 3 steps, a run of 5 cells takes steps 1, 2, 3, 1, 2; a silent step still uses up
        // its cell.
        k = k == steps ? 1 : k + 1;
        if (track.Star.Steps[k].OnPos == 1) place(c, k);
    }
}
}  // namespace

int32_t FirstPaintedCell(const TrackInfo& track, int32_t numCells) {
    RequireCells(track, numCells);
    for (int32_t c = 1; c <= numCells; ++c) {
        if (track.Cells[c] == CELL_BRUSH) return c;
    }
    return 0;
}

int64_t CountStepEvents(const TrackInfo& track, int32_t numCells) {
    int64_t count = 0;
    WalkSteps(track, numCells, [&count](int32_t, int32_t) { ++count; });
    return count;
}

std::vector<std::vector<int32_t>> StepPlaces(const TrackInfo& track, int32_t numCells, int32_t origin,
                                             double cellDuration) {
    std::vector<std::vector<int32_t>> places;
    WalkSteps(track, numCells, [&](int32_t cell, int32_t step) {
        if (places.empty()) places.resize(static_cast<size_t>(track.Star.NumberOfSteps) + 1);
        places[static_cast<size_t>(step)].push_back(CellStartFrame(int64_t{cell} - origin, cellDuration));
    });
    // Gives the full size to a walk that placed nothing; otherwise the size is already right.
    places.resize(static_cast<size_t>(track.Star.NumberOfSteps) + 1);
    return places;
}

std::string BeatWavePath(const std::string& beatName) {
    return ResolveLibraryPath(BeatFolder, beatName, BEAT_SOUND);
}
