#pragma once

#include "art/ArtCatalog.h"

namespace art {

// The tool-bar decorations and the pictures scattered behind the track grid.
ArtEntries DecorationArtEntries();

}  // namespace art
