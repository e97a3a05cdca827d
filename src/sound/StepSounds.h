#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/SongModel.h"
#include "core/WaveBuffer.h"

// The beat a render plays, fetched from its wave file only when a step sound has to be made, and then
// only once: copies share the one fetch, so tracks naming one file hold its sound once. A beat read from
// a file is claimed from the render's memory before it is read, for as long as a copy lives.
class LazyBeat {
public:
    // The beat read from a wave file for rendering, cut to three seconds.
    explicit LazyBeat(std::string wavePath);
    // A beat already at hand.
    explicit LazyBeat(WaveBuffer wave);

    const WaveBuffer& Get();
    // The same for every copy of one beat, and different for any other beat.
    const void* Identity() const { return fetch.get(); }

private:
    struct Fetch;
    std::shared_ptr<Fetch> fetch;
};

// A beat's wave file read for rendering: sounds longer than three seconds are cut to their start.
WaveBuffer ReadBeatForRender(const std::string& wavePath);

// The pitch a step is played at: star files keep it within -64..64, song files may carry anything.
int32_t StepPitch(const StarStep& step);
// The part of a step sound that depends on the pitch alone: the beat in the working bit depth and rate,
// shifted.
WaveBuffer PitchedBeat(const WaveBuffer& beat, int32_t pitch);
// The step's side and volume applied to its pitched beat.
WaveBuffer ShapeStepWave(const StarStep& step, const WaveBuffer& pitched);

// Throws RunTimeError unless the star has at least one step and holds every step it claims; song files
// may carry a step count that does not match their steps.
void RequireSteps(const StarInfo& star);

// Renders one cycle of the star, one step per cell at the song's tempo, into its preview. The beat path
// names a beat's wave file; "" or a missing file plays the default beat. A failure leaves an empty
// preview, which stays until an edit clears it.
void RenderStarPreview(StarInfo& star, const std::string& beatPath);
