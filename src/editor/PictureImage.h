#pragma once

#include <QImage>

#include "platform/Picture.h"

// A song picture as the window system draws it.
inline QImage ImageOf(const Picture& picture) {
    QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
    for (int y = 0; y < picture.Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.Width; ++x) line[x] = 0xFF000000u | picture.At(x, y);
    }
    return image;
}
