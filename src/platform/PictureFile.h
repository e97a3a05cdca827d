#pragma once

#include <optional>
#include <string>

#include "platform/Picture.h"

// Reading picture files (bmp, jpg, gif) is the window toolkit's job; the windows install its reader.
namespace platform {

class PictureFileReader {
public:
    virtual ~PictureFileReader() = default;
    // nullopt when the file cannot be decoded.
    virtual std::optional<Picture> Read(const std::string& path) = 0;
};

// Without an installed reader no file decodes, so item pictures fall back to the blank picture.
PictureFileReader* PictureReader();
void SetPictureReader(PictureFileReader* reader);

}  // namespace platform
