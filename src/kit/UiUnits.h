#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

#include "platform/Picture.h"

class QMouseEvent;
class QWidget;

// Units, colours and fonts of the skinned windows: positions are whole pixels, window placement is in
// twips at a fixed 15 per pixel, colours are given blue byte first as the window designs write them.
namespace ui {

inline constexpr int TWIPS_PER_PIXEL = 15;

// Fractional positions round half to even, the same way everywhere.
int RoundToPixel(double value);
// Twips as whole pixels, rounded as RoundToPixel does; and back.
int PixelsOfTwips(int twips);
int TwipsOfPixels(int pixels);
// Places a control at a position and size the window design gives in twips.
void PlaceTwips(QWidget* control, int left, int top, int width, int height);

QColor ColorFromBgr(uint32_t bgr);
// The engine's picture as an opaque image for drawing.
QImage ImageOf(const Picture& picture);
// A drawn image as the engine's picture; transparency is dropped.
Picture PictureOfImage(const QImage& image);
uint32_t BgrFromColor(const QColor& color);

// The families the designs name are not installed here; each maps to the closest installed one.
QString SubstituteFamily(const QString& family);
// Points at 96 dots per inch, as whole pixels: 8.25 pt is 11 px, 9.75 pt is 13 px, 18 pt is 24 px.
int PixelsOfPoints(double points);
QFont KitFont(const QString& family, double points, bool bold = false, bool underline = false);

// A mouse event as the classic handlers take it: button 1 left, 2 right, 4 middle (for a move, the
// buttons held); shift 1 Shift, 2 Ctrl, 4 Alt; x and y in pixels from the given origin.
struct MouseArgs {
    int Button = 0;
    int Shift = 0;
    float X = 0;
    float Y = 0;
};
MouseArgs MouseArgsOf(const QMouseEvent& event, double originX = 0, double originY = 0);

// The primary screen in twips, the unit the window placement settings are kept in.
QSize ScreenSizeTwips();

}  // namespace ui
