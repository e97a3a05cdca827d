#pragma once

#include <cstdint>

// Renders one track of CurrentSong alone into its RenderedWave, starting at its first painted cell, unless
// that sound is still current. A failure leaves an empty sound marked current (with the track's
// RenderRefusal set when the machine cannot make it); a render stopped with CancelRender leaves an empty
// sound that is not current; a number that names no track does nothing.

// A music track: its star's step sounds on its painted cells, clamped at 85 % of full scale.
void RenderTrack(const int32_t& track);
// A recorded track: the recording from the start of every painted run, whole copies back to back and
// the rest cut to the run's length, clamped at 85 % of full scale.
void RenderRecordTrack(const int32_t& track);
