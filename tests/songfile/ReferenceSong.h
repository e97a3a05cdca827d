#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/SongModel.h"

// A star step with its four stored values.
StarStep MakeStep(int32_t onPos, int32_t pitchShift, int32_t volume, int32_t side);

// A small song that uses every part of the file format: a music track with an embedded beat and star,
// a recorded track and a track of another kind.
void MakeReferenceSong();

// Body indexes of the reference song's fields, found by walking its counts.
struct ReferenceLayout {
    size_t Title, Author, MusicKind, BeatFlag, BeatName, BeatContent, BeatDate, BeatSound, BeatPicture;
    size_t StarFlag, StarName, StarContent, StarDate, StarAuthor, StarPicture, Steps;
    size_t RecordedKind, RecordedSound, OtherKind;
};
ReferenceLayout LayoutOf(const std::vector<int32_t>& body);
