#pragma once

#include "art/ArtCatalog.h"

namespace art {

// The star editor's step buttons (on and off) and the marker of the playing key.
ArtEntries StepArtEntries();

}  // namespace art
