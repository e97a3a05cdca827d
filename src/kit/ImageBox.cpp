/*
 * Paints one image and turns the widget's mouse events into signals. The stretch flag decides both
 * who sets the size, picture or owner, and how painting scales. Picture and flag changes each
 * schedule a repaint.
 */
#include "kit/ImageBox.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/UiUnits.h"

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void ImageBox::SetPicture(const QImage& image) {
    picture = image;
    if (!stretch && !picture.isNull()) resize(picture.size());
    update();
}

void ImageBox::SetStretch(bool on) {
    stretch = on;
    // Leaving stretch mode snaps the control back to the picture's size; with no picture the
    // current size stays.
    if (!stretch && !picture.isNull()) resize(picture.size());
    update();
}

void ImageBox::paintEvent(QPaintEvent*) {
    if (picture.isNull()) return;
    QPainter painter(this);
    if (stretch) {
        painter.drawImage(rect(), picture);
    } else {
        painter.drawImage(0, 0, picture);
    }
}

void ImageBox::mousePressEvent(QMouseEvent* event) {
    const ui::MouseArgs args = ui::MouseArgsOf(*event);
    emit MouseDown(args.Button, args.Shift, args.X, args.Y);
}

void ImageBox::mouseMoveEvent(QMouseEvent* event) {
    const ui::MouseArgs args = ui::MouseArgsOf(*event);
    emit MouseMove(args.Button, args.Shift, args.X, args.Y);
}

void ImageBox::mouseReleaseEvent(QMouseEvent* event) {
    const ui::MouseArgs args = ui::MouseArgsOf(*event);
    emit MouseUp(args.Button, args.Shift, args.X, args.Y);
    // Click follows MouseUp, and a release dragged outside the control gives MouseUp alone.
    if (rect().contains(event->position().toPoint())) emit Click();
}
