/*
 * Converts between the terms of the window designs and those of Qt: twips, points, blue-first
 * colours, pictures and mouse events. Placement goes through PixelsOfTwips and its rounding, and
 * fonts through PixelsOfPoints, so equal measures give equal pixels. MouseArgsOf builds its result
 * from the small button and shift mappers above it.
 */
#include "kit/UiUnits.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "kit/Palette.h"
#include "platform/Picture.h"
#include "platform/TextRuntime.h"

namespace ui {

int RoundToPixel(double value) { return static_cast<int>(RoundHalfEven(value)); }

// The division must be fractional for the rounding to work: 100 twips are 6.67 and become 7
// pixels, where an integer division would give 6.
int PixelsOfTwips(int twips) { return RoundToPixel(static_cast<double>(twips) / TWIPS_PER_PIXEL); }

int TwipsOfPixels(int pixels) { return pixels * TWIPS_PER_PIXEL; }

void PlaceTwips(QWidget* control, int left, int top, int width, int height) {
    // Position and size are rounded separately, so an edge can differ from the rounded sum: left 7
    // and width 7 both give 0, while 14 twips give 1.
    control->setGeometry(PixelsOfTwips(left), PixelsOfTwips(top), PixelsOfTwips(width),
                         PixelsOfTwips(height));
}

// The mask drops whatever stands above the 24 colour bits.
QColor ColorFromBgr(uint32_t bgr) { return QColor::fromRgb(RgbFromBgr(bgr & 0xFFFFFF)); }

Picture PictureOfImage(const QImage& image) {
    // In this format pixel() returns FF in the top byte, which the mask below removes.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Picture picture = Picture::Filled(rgb.width(), rgb.height(), 0);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) picture.Set(x, y, rgb.pixel(x, y) & 0xFFFFFFu);
    }
    return picture;
}

uint32_t BgrFromColor(const QColor& color) {
    // Red goes into the lowest byte: red 255, green 128, blue 0 gives 0x0080FF. Alpha is lost.
    return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
           static_cast<uint32_t>(color.blue()) << 16;
}

QImage ImageOf(const Picture& picture) {
    QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
    for (int y = 0; y < picture.Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Format_RGB32 expects FF in the top byte of each pixel.
        for (int x = 0; x < picture.Width; ++x) line[x] = 0xFF000000u | picture.At(x, y);
    }
    return image;
}

QString SubstituteFamily(const QString& family) {
    if (family.compare(COMIC_FAMILY, Qt::CaseInsensitive) == 0) return "Comic Neue";
    return "DejaVu Sans";
}

int PixelsOfPoints(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

QFont KitFont(const QString& family, double points, bool bold, bool underline) {
    QFont font(SubstituteFamily(family));
    // A size in pixels does not change with the screen's resolution, and SkinLabel reads it back
    // with pixelSize() when it shrinks a caption.
    font.setPixelSize(PixelsOfPoints(points));
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

namespace {

int ClassicButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

// Held buttons add up: left and right together give 3.
int ClassicButtons(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int ClassicShift(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace

MouseArgs MouseArgsOf(const QMouseEvent& event, double originX, double originY) {
    // A move has no button of its own, so the held ones are read. On a release the button has
    // already left buttons(), so button() must be used there.
    const bool move = event.type() == QEvent::MouseMove;
    return MouseArgs{move ? ClassicButtons(event.buttons()) : ClassicButton(event.button()),
                     ClassicShift(event.modifiers()), static_cast<float>(event.position().x() - originX),
                     static_cast<float>(event.position().y() - originY)};
}

QSize ScreenSizeTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the size is taken as 1024x768, which gives 15360x11520 twips.
    const QSize pixels = screen != nullptr ? screen->size() : QSize(1024, 768);
    return pixels * TWIPS_PER_PIXEL;
}

}  // namespace ui
