#pragma once

#include "art/ArtCatalog.h"

namespace art {

// The strips behind the rows of the track grid and the pictures that cover painted runs.
ArtEntries GridArtEntries();

}  // namespace art
