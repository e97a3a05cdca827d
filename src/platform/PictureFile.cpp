/*
 * Keeps one plain pointer to the reader, null until set, never deleted here.
 */
#include "platform/PictureFile.h"

namespace platform {
namespace {
PictureFileReader* current = nullptr;
}

PictureFileReader* PictureReader() { return current; }

void SetPictureReader(PictureFileReader* reader) { current = reader; }

}  // namespace platform
