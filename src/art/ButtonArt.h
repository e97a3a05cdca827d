#pragma once

#include "art/ArtCatalog.h"

namespace art {

// Button pictures, the paint tools and their pointers, and the small pictures of a track row.
ArtEntries ButtonArtEntries();

}  // namespace art
