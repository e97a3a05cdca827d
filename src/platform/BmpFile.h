#pragma once

#include <string>

#include "platform/Picture.h"

namespace platform {

// The picture as the bytes of an uncompressed 24-bit Windows bitmap file.
std::string BmpBytes(const Picture& picture);

}  // namespace platform
