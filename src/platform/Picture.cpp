/*
 * Fills the whole surface first, then copies only the overlap: a 5x2 picture on a 3x4 surface
 * gives 3x2 pixels, two rows staying filled.
 */
#include "platform/Picture.h"

#include <algorithm>

Picture PlaceOnSurface(const Picture& picture, int width, int height, uint32_t backRgb) {
    Picture surface = Picture::Filled(width, height, backRgb);
    const int copyWidth = std::min(width, picture.Width);
    const int copyHeight = std::min(height, picture.Height);
    for (int y = 0; y < copyHeight; ++y) {
        for (int x = 0; x < copyWidth; ++x) surface.Set(x, y, picture.At(x, y));
    }
    return surface;
}
