#pragma once

#include "art/ArtCatalog.h"

namespace art {

ArtEntries GridArtEntries();

}  // namespace art
