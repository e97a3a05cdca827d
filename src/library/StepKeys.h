#pragma once

#include <QImage>
#include <array>
#include <cstdint>

// The one-octave keyboard of the star editor, C at the bottom and B at the top, 30 x 73 pixels.
namespace stepkeys {

inline constexpr int WIDTH = 30;
inline constexpr int HEIGHT = 73;
inline constexpr int KEYS = 12;

// Each key k (1 = C ... 12 = B) painted in the grey 20·k, every border pure red.
QImage KeyHitMap();
// The keys as the child sees them, drawn from the hit map so the two always agree.
QImage KeyPicture();
// The key (1..12) under a point of the keyboard, 0 for a border or a point outside.
int32_t KeyAt(const QImage& hitMap, int x, int y);

// Top-left corner of the 7 x 7 marker on key k; entry 0 is unused.
struct MarkerPlaces {
    std::array<int32_t, KEYS + 1> X{};
    std::array<int32_t, KEYS + 1> Y{};
};
MarkerPlaces InitKeyTables();

}  // namespace stepkeys
