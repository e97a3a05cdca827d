#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture held by value: width, height and 0xRRGGBB pixels row by row from the top-left.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;

    bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    void Set(int x, int y, uint32_t rgb) { Pixels[static_cast<std::size_t>(y) * Width + x] = rgb; }
    bool operator==(const Picture&) const = default;

    static Picture Filled(int width, int height, uint32_t rgb) {
        return Picture{width, height, std::vector<uint32_t>(static_cast<std::size_t>(width) * height, rgb)};
    }
};

// Colours of the program are given blue byte first (&HFF0000 is blue); pictures hold red first.
constexpr uint32_t RgbFromBgr(uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// The picture drawn unscaled from the top-left corner of a width x height surface of the back colour:
// a larger picture is cut, a smaller one leaves the rest in the back colour.
Picture PlaceOnSurface(const Picture& picture, int width, int height, uint32_t backRgb);
