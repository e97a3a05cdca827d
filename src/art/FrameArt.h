#pragma once

#include "art/ArtCatalog.h"

namespace art {

// The window frame: program icon, title, close boxes, tool-bar ground, busy tile, plain pictures, markers.
ArtEntries FrameArtEntries();

}  // namespace art
