#pragma once

#include "art/ArtCatalog.h"

namespace art {

ArtEntries ButtonArtEntries();

}  // namespace art
