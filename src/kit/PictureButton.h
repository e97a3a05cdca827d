#pragma once

#include <QAbstractButton>
#include <QCursor>
#include <QImage>
#include <cstdint>

#include "kit/Palette.h"

// A raised button in a back colour with a picture above its caption (or the picture alone, centred).
// It can also just hold a pointer for other controls to use.
class PictureButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PictureButton(const QString& caption = QString(), QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture; }
    void SetBackColor(uint32_t bgr);
    void SetForeColor(uint32_t bgr);
    void SetMouseIcon(const QCursor& cursor) { mouseIcon = cursor; }
    const QCursor& MouseIcon() const { return mouseIcon; }

signals:
    void MouseMove(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void PaintFrame(QPainter& painter, bool sunken) const;

    QImage picture;
    uint32_t backColor = ui::BUTTON_FACE;
    uint32_t foreColor = 0;
    QCursor mouseIcon;
};
