#pragma once

#include "art/ArtCatalog.h"

namespace art {

// The recorder's pictures: its window icon, the recording-source and finish buttons and the two frames of
// the flapping bird.
ArtEntries RecorderArtEntries();

}  // namespace art
