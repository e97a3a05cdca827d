#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>

// Mouse pointers: custom pointers drawn from 32x32 pictures, and the program-wide hourglass, which
// nests and gives back the pointer that was shown before it.
namespace ui {

QCursor CursorFromImage(const QImage& picture, const QPoint& hotSpot);

void BeginHourglass();
void EndHourglass();

class HourglassScope {
public:
    HourglassScope() { BeginHourglass(); }
    ~HourglassScope() { EndHourglass(); }
    HourglassScope(const HourglassScope&) = delete;
    HourglassScope& operator=(const HourglassScope&) = delete;
};

}  // namespace ui
