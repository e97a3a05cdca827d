#pragma once

#include <QImage>
#include <QWidget>

// A windowless picture over its parent's drawing: at the picture's own size, or stretched to the
// control's size. Mouse events come in the control's pixels.
class ImageBox : public QWidget {
    Q_OBJECT

public:
    explicit ImageBox(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture; }
    // A stretched image keeps its size when the picture changes; otherwise it takes the picture's size.
    void SetStretch(bool stretch);

signals:
    void Click();
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture;
    bool stretch = false;
};
