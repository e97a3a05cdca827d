/*
 * Draws into an off-screen image and copies that image to the screen when Qt asks for a paint.
 * Drawing methods reach the image through Canvas, which first refits it to the inner size, then
 * change pixels and schedule a repaint with update. Size, border and mouse handling all go through
 * Inset, so callers work in inner coordinates whether or not there is a frame.
 */
#include "kit/PictureBox.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "kit/Bevel.h"
#include "kit/UiUnits.h"

namespace {

constexpr int DASH = 18;
constexpr int GAP = 6;

// And keeps the drawing where the picture is white and blackens it where the picture is black; Or
// leaves it unchanged where the picture is black.
QPainter::CompositionMode ModeOf(PictureBox::RasterOp op) {
    switch (op) {
        case PictureBox::RasterOp::And:
            return QPainter::RasterOp_SourceAndDestination;
        case PictureBox::RasterOp::Or:
            return QPainter::RasterOp_SourceOrDestination;
        case PictureBox::RasterOp::Copy:
            break;
    }
    return QPainter::CompositionMode_SourceOver;
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::SetSize(int w, int h) {
    resize(w, h);
    // A hidden widget hears of its new size only when shown; the layout code needs it now.
    if (!testAttribute(Qt::WA_PendingResizeEvent)) return;
    // Clearing the flag before sending the event keeps Qt from delivering the same resize again
    // when the box is shown. A visible box got its event inside resize and has already returned
    // above.
    setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent event(size(), QSize());
    QCoreApplication::sendEvent(this, &event);
}

void PictureBox::SetBorder(bool on) {
    // This changes Inset, so the drawing is refitted at the next Canvas call: a box 100 wide goes
    // from 100 to 96 inner pixels. No Resize is emitted, and children already placed do not move.
    bordered = on;
    update();
}

// The clamp matters for tiny bordered boxes: a width of 3 gives 0, not -1.
int PictureBox::ScaleWidth() const { return std::max(0, width() - 2 * Inset()); }
int PictureBox::ScaleHeight() const { return std::max(0, height() - 2 * Inset()); }

void PictureBox::PlaceChild(QWidget* child, int x, int y) const { child->move(x + Inset(), y + Inset()); }

void PictureBox::SetBackColor(uint32_t bgr) {
    backColor = bgr;
    update();
}

void PictureBox::SetPicture(const QImage& picture) {
    background = picture.convertToFormat(QImage::Format_RGB32);
    // Setting a picture therefore erases the drawing and resets the text position; a null picture
    // removes the background.
    Cls();
}

QImage PictureBox::Image() const { return Canvas().copy(); }

// Refits lazily, which is why canvas is mutable and const methods may call this. The old drawing
// goes on top of the back colour and background, anchored top left, so shrinking crops the right
// and bottom for good. If either inner dimension is 0 the result is a null image and the drawing
// is lost, so callers that open a painter check for null first.
QImage& PictureBox::Canvas() const {
    const QSize size(ScaleWidth(), ScaleHeight());
    if (canvas.size() != size) {
        // New area shows the back colour and the background picture, as after Cls.
        QImage grown(size, QImage::Format_RGB32);
        grown.fill(ui::ColorFromBgr(backColor));
        if (!grown.isNull()) {
            QPainter painter(&grown);
            if (!background.isNull()) painter.drawImage(0, 0, background);
            if (!canvas.isNull()) painter.drawImage(0, 0, canvas);
        }
        canvas = std::move(grown);
    }
    return canvas;
}

void PictureBox::Cls() {
    QImage& image = Canvas();
    image.fill(ui::ColorFromBgr(backColor));
    if (!background.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, background);
    }
    CurrentX = 0;
    CurrentY = 0;
    update();
}

void PictureBox::SetPixel(int x, int y, QRgb rgb) {
    // Clips against the canvas as it stands without refitting it, so the caller must have called
    // Canvas beforehand, as Line does.
    if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height()) return;
    reinterpret_cast<QRgb*>(canvas.scanLine(y))[x] = rgb;
}

// Steps from pixel to pixel with an integer error term, where dy is kept negative. From (0,0) to
// (4,2) the error starts at 2 and the pixels set are (0,0), (1,1), (2,1) and (3,2). Equal end
// points draw nothing.
void PictureBox::Line(double x1, double y1, double x2, double y2, uint32_t bgr) {
    Canvas();
    const QRgb rgb = ui::ColorFromBgr(bgr).rgb();
    int x = ui::RoundToPixel(x1), y = ui::RoundToPixel(y1);
    const int xEnd = ui::RoundToPixel(x2), yEnd = ui::RoundToPixel(y2);
    const int dx = std::abs(xEnd - x), dy = -std::abs(yEnd - y);
    const int sx = x < xEnd ? 1 : -1, sy = y < yEnd ? 1 : -1;
    int error = dx + dy;
    for (int drawn = 0; x != xEnd || y != yEnd; ++drawn) {
        // Steps 0 to 17 are drawn, 18 to 23 skipped, and 24 starts the next dash. Steps outside
        // the canvas count too, so clipping does not shift the pattern.
        if (drawStyle == DrawStyle::Solid || drawn % (DASH + GAP) < DASH) SetPixel(x, y, rgb);
        // Taken once, before either axis moves, because both tests must judge the same error; a
        // diagonal step passes both.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    update();
}

void PictureBox::LineBox(double x1, double y1, double x2, double y2, uint32_t bgr) {
    const int left = std::min(ui::RoundToPixel(x1), ui::RoundToPixel(x2)),
              right = std::max(ui::RoundToPixel(x1), ui::RoundToPixel(x2));
    const int top = std::min(ui::RoundToPixel(y1), ui::RoundToPixel(y2)),
              bottom = std::max(ui::RoundToPixel(y1), ui::RoundToPixel(y2));
    // Filled boxes one pixel thick are used because Line would leave out its end point. The draw
    // style has no effect here.
    FillBox(left, top, right, top, bgr);
    FillBox(left, bottom, right, bottom, bgr);
    FillBox(left, top, left, bottom, bgr);
    FillBox(right, top, right, bottom, bgr);
}

void PictureBox::FillBox(double x1, double y1, double x2, double y2, uint32_t bgr) {
    QImage& image = Canvas();
    const int left = std::max(0, std::min(ui::RoundToPixel(x1), ui::RoundToPixel(x2)));
    const int right = std::min(image.width() - 1, std::max(ui::RoundToPixel(x1), ui::RoundToPixel(x2)));
    const int top = std::max(0, std::min(ui::RoundToPixel(y1), ui::RoundToPixel(y2)));
    const int bottom = std::min(image.height() - 1, std::max(ui::RoundToPixel(y1), ui::RoundToPixel(y2)));
    // Clipping leaves the range reversed when the box lies wholly outside: on a canvas 100 wide, x
    // from 120 to 130 gives left 120 and right 99. A null canvas ends here too.
    if (left > right || top > bottom) return;
    const QRgb rgb = ui::ColorFromBgr(bgr).rgb();
    for (int y = top; y <= bottom; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + left, line + right + 1, rgb);
    }
    update();
}

int64_t PictureBox::Point(double x, double y) {
    const QImage& image = Canvas();
    const int px = ui::RoundToPixel(x), py = ui::RoundToPixel(y);
    // The 64-bit result keeps -1 distinct from every 32-bit colour.
    if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) return -1;
    return ui::BgrFromColor(QColor(image.pixel(px, py)));
}

void PictureBox::PaintPicture(const QImage& picture, double x, double y, double width, double height,
                              double srcX, double srcY, double srcWidth, double srcHeight, RasterOp op) {
    if (picture.isNull() || Canvas().isNull()) return;
    // With a picture 40 wide and srcX 10, the default takes the remaining 30 columns.
    if (srcWidth <= 0) srcWidth = picture.width() - srcX;
    if (srcHeight <= 0) srcHeight = picture.height() - srcY;
    QPainter painter(&Canvas());
    painter.setCompositionMode(ModeOf(op));
    painter.drawImage(
        QRectF(ui::RoundToPixel(x), ui::RoundToPixel(y), ui::RoundToPixel(width), ui::RoundToPixel(height)),
        picture, QRectF(srcX, srcY, srcWidth, srcHeight));
    update();
}

void PictureBox::Print(const QString& text) {
    if (Canvas().isNull()) return;
    QFont printed = font();
    // Smoothing would blend edge pixels into colours that are neither the fore colour nor the
    // background.
    printed.setStyleStrategy(QFont::NoAntialias);
    QPainter painter(&Canvas());
    painter.setFont(printed);
    painter.setPen(ui::ColorFromBgr(foreColor));
    const QFontMetrics metrics(printed);
    // drawText places the baseline, while CurrentY is the top of the line, hence the added ascent.
    painter.drawText(QPointF(ui::RoundToPixel(CurrentX), ui::RoundToPixel(CurrentY) + metrics.ascent()),
                     text);
    CurrentX = 0;
    CurrentY += metrics.height();
    update();
}

int PictureBox::TextHeight(const QString& text) const {
    // An empty text still counts as one line, and a trailing newline adds another.
    return QFontMetrics(font()).height() * static_cast<int>(text.count('\n') + 1);
}

void PictureBox::Refresh() { repaint(); }

// The top is an inner row, but the strip spans the full outer width, so the side frame is
// repainted with it.
void PictureBox::RefreshRows(int top, int height) { repaint(0, top + Inset(), width(), height); }

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(Inset(), Inset(), Canvas());
    if (!bordered) return;
    // The classic sunken frame: dark grey and black outside-in on top and left, white and light grey
    // on the bottom and right. The frame takes the box's outermost pixels, around the inset drawing, so
    // that every pixel is painted: the box is opaque, and a pixel left out would keep whatever the window
    // showed there before.
    const QRect outer = rect();
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    ui::DrawBevelRing(painter, outer, QColor(128, 128, 128), Qt::white);
    ui::DrawBevelRing(painter, inner, Qt::black, QColor(192, 192, 192));
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Refitted before the signal, so Resize handlers find a canvas of the new size.
    Canvas();
    emit Resize();
}

void PictureBox::EmitMouse(QMouseEvent* event, void (PictureBox::*signal)(int, int, float, float)) {
    const ui::MouseArgs args = ui::MouseArgsOf(*event, Inset(), Inset());
    emit(this->*signal)(args.Button, args.Shift, args.X, args.Y);
}

void PictureBox::mousePressEvent(QMouseEvent* event) { EmitMouse(event, &PictureBox::MouseDown); }
void PictureBox::mouseMoveEvent(QMouseEvent* event) { EmitMouse(event, &PictureBox::MouseMove); }
void PictureBox::mouseReleaseEvent(QMouseEvent* event) { EmitMouse(event, &PictureBox::MouseUp); }

// The second press counts as a press too: quick clicks while painting must each paint.
void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click thus arrives as MouseDown, MouseUp, MouseDown, DblClick, MouseUp.
    EmitMouse(event, &PictureBox::MouseDown);
    EmitMouse(event, &PictureBox::DblClick);
}

void PictureBox::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit MouseLeave();
}
