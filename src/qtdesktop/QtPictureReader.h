#pragma once

#include "platform/PictureFile.h"

namespace platform {

// Decodes bmp, jpg, gif and the other formats the toolkit's image plug-ins know.
class QtPictureReader : public PictureFileReader {
public:
    std::optional<Picture> Read(const std::string& path) override;
};

}  // namespace platform
