/*
 * Paints a push button by hand and reports pointer moves over it as a signal. The setters store a
 * picture or colour and ask for a repaint; paintEvent then lays down back colour, frame, picture,
 * caption and focus frame in that order, so later parts cover earlier ones. The pressed look
 * follows isDown() from QAbstractButton, which also handles the clicking.
 */
#include "kit/PictureButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/Bevel.h"
#include "kit/FocusFrame.h"
#include "kit/UiUnits.h"

namespace {
constexpr int PICTURE_TOP = 4;
}

PictureButton::PictureButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption);
    if (!caption.isEmpty()) setAccessibleName(caption);
    // Without tracking, Qt reports moves only while a button is held, and MouseMove would stay
    // silent for a hovering pointer.
    setMouseTracking(true);
    // Tab reaches the button, but a click does not take the focus from another control.
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::SetPicture(const QImage& image) {
    picture = image;
    update();
}

void PictureButton::SetBackColor(uint32_t bgr) {
    backColor = bgr;
    update();
}

void PictureButton::SetForeColor(uint32_t bgr) {
    foreColor = bgr;
    update();
}

void PictureButton::PaintFrame(QPainter& painter, bool sunken) const {
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    // Swapping the light and dark sides turns the raised frame into a pressed one.
    const QColor light = sunken ? Qt::black : Qt::white;
    const QColor dark = sunken ? Qt::white : Qt::black;
    const QColor innerLight = sunken ? QColor(128, 128, 128) : QColor(223, 223, 223);
    const QColor innerDark = sunken ? QColor(223, 223, 223) : QColor(128, 128, 128);
    ui::DrawBevelRing(painter, outer, light, dark);
    ui::DrawBevelRing(painter, inner, innerLight, innerDark);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ui::ColorFromBgr(backColor));
    const bool sunken = isDown();
    PaintFrame(painter, sunken);
    const int shift = sunken ? 1 : 0;
    const int textHeight = text().isEmpty() ? 0 : fontMetrics().height();
    if (!picture.isNull()) {
        const int x = (width() - picture.width()) / 2 + shift;
        // With no caption a 32 pixel picture in a 50 pixel high button starts at y = 9, or 10
        // while pressed; with a caption it starts at 4 or 5.
        const int y = textHeight == 0 ? (height() - picture.height()) / 2 + shift : PICTURE_TOP + shift;
        painter.drawImage(x, y, isEnabled() ? picture : picture.convertToFormat(QImage::Format_Grayscale8));
    }
    if (textHeight != 0) {
        painter.setPen(isEnabled() ? ui::ColorFromBgr(foreColor) : QColor(128, 128, 128));
        // The caption is centred in what the picture leaves: under a 32 pixel picture in a 60
        // pixel high button that is 24 pixels from y = 36.
        const int top = picture.isNull() ? 0 : PICTURE_TOP + picture.height();
        painter.drawText(QRect(shift, top + shift, width(), height() - top),
                         Qt::AlignHCenter | Qt::AlignVCenter, text());
    }
    if (hasFocus()) ui::DrawFocusFrame(painter, rect());
}

// A button keeps the pointer's moves to itself: the control it stands on must not see them too.
void PictureButton::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    const ui::MouseArgs args = ui::MouseArgsOf(*event);
    emit MouseMove(args.Button, args.Shift, args.X, args.Y);
    // This must follow the base handler, which marks a move without a press as ignored and so
    // would pass it to the parent.
    event->accept();
}
