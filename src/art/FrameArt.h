#pragma once

#include "art/ArtCatalog.h"

namespace art {

ArtEntries FrameArtEntries();

}  // namespace art
