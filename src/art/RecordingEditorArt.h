#pragma once

#include "art/ArtCatalog.h"

namespace art {

// The recording editor's scissors, volume arrows, play picture and decorations.
ArtEntries RecordingEditorArtEntries();

}  // namespace art
