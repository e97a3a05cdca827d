/*
 * Keeps a twelve-key keyboard picture and its hit test in step by deriving both from one map, in
 * which each key's area is filled with a grey of 20 times its number. KeyPicture colours that map
 * for display, and KeyAt turns a pixel's grey back into the key number.
 */
#include "library/StepKeys.h"

#include <QColor>
#include <string>
#include <vector>

#include "platform/TextRuntime.h"

namespace stepkeys {
namespace {

constexpr int GREY_STEP = 20;
// Read as a key this red gives 255 / 20 = 12.75, rounded to 13, which is past the last key, so
// KeyAt reports 0 for the border.
constexpr QRgb BORDER = 0xFFFF0000u;

struct Area {
    int Key, Top, Bottom, Left, Right;
};

// Black keys reach over the left part only; white keys are widest where no black key cuts in.
constexpr Area AREAS[] = {
    {12, 1, 5, 1, 28},    {12, 6, 8, 20, 28},  {11, 7, 12, 1, 18},  {10, 10, 13, 20, 28}, {10, 14, 17, 1, 28},
    {10, 18, 20, 20, 28}, {9, 19, 24, 1, 18},  {8, 22, 25, 20, 28}, {8, 26, 29, 1, 28},   {8, 30, 32, 20, 28},
    {7, 31, 36, 1, 18},   {6, 34, 37, 20, 28}, {6, 38, 41, 1, 28},  {5, 43, 47, 1, 28},   {5, 48, 50, 20, 28},
    {4, 49, 54, 1, 18},   {3, 52, 55, 20, 28}, {3, 56, 59, 1, 28},  {3, 60, 62, 20, 28},  {2, 61, 66, 1, 18},
    {1, 64, 67, 20, 28},  {1, 68, 71, 1, 28},
};

bool IsBlackKey(int key) { return key == 2 || key == 4 || key == 7 || key == 9 || key == 11; }

std::array<int32_t, KEYS + 1> TableOf(const std::string& list) {
    std::array<int32_t, KEYS + 1> table{};
    const std::vector<std::string> entries = Split(list, ",");
    // A short list leaves the remaining entries 0, and surplus entries are ignored.
    for (size_t k = 0; k < table.size() && k < entries.size(); ++k) {
        table[k] = static_cast<int32_t>(Val(entries[k]));
    }
    return table;
}

}  // namespace

QImage KeyHitMap() {
    QImage map(WIDTH, HEIGHT, QImage::Format_RGB32);
    map.fill(BORDER);
    for (const Area& area : AREAS) {
        const int grey = GREY_STEP * area.Key;
        for (int y = area.Top; y <= area.Bottom; ++y) {
            for (int x = area.Left; x <= area.Right; ++x) map.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    return map;
}

QImage KeyPicture() {
    const QImage map = KeyHitMap();
    QImage keys(WIDTH, HEIGHT, QImage::Format_RGB32);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const int key = KeyAt(map, x, y);
            const QRgb colour = key == 0          ? qRgb(64, 64, 64)
                                : IsBlackKey(key) ? qRgb(16, 16, 16)
                                                  : qRgb(255, 255, 255);
            keys.setPixel(x, y, colour);
        }
    }
    return keys;
}

int32_t KeyAt(const QImage& hitMap, int x, int y) {
    if (!hitMap.valid(x, y)) return 0;
    const int red = qRed(hitMap.pixel(x, y));
    // Key 7 is stored as grey 140, and 140 / 20 gives 7 back.
    const auto key = static_cast<int32_t>(RoundHalfEven(red / static_cast<double>(GREY_STEP)));
    return key >= 1 && key <= KEYS ? key : 0;
}

// Entry 0 is a filler, so the key number is the index. In the first table black keys get 9 and
// white keys 21, which lie in the columns 1 to 18 and 20 to 28 of AREAS.
MarkerPlaces InitKeyTables() {
    return {TableOf("00,21,09,21,09,21,21,09,21,09,21,09,21"),
            TableOf("00,64,60,54,48,43,34,30,24,18,12,06,01")};
}

}  // namespace stepkeys
