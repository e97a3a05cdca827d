#pragma once

#include "art/ArtCatalog.h"

namespace art {

ArtEntries DecorationArtEntries();

}  // namespace art
