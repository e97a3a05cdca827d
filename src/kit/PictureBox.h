#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>
#include <cstdint>

#include "kit/Palette.h"

// A picture box that keeps what is drawn on it in an image of its inner size, so drawings survive
// repaints and can be made while the box is hidden. Coordinates are inner pixels; a bordered box has
// a 2-pixel sunken frame, so its inner size is its outer size less 4. Drawing is pixel-exact (no
// smoothing) so the pixels can be checked.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    enum class RasterOp { Copy, And, Or };
    // Lines are solid, or dashes of 18 pixels with gaps of 6.
    enum class DrawStyle { Solid, Dash };

    explicit PictureBox(QWidget* parent = nullptr);

    // Sizes the box and runs its Resize handling at once, also while the box is hidden.
    void SetSize(int width, int height);
    void SetBorder(bool bordered);
    int Inset() const { return bordered ? BORDER : 0; }
    int ScaleWidth() const;
    int ScaleHeight() const;
    // Places a child control in inner coordinates.
    void PlaceChild(QWidget* child, int x, int y) const;

    void SetBackColor(uint32_t bgr);
    void SetForeColor(uint32_t bgr) { foreColor = bgr; }
    void SetDrawStyle(DrawStyle style) { drawStyle = style; }
    // The background picture, drawn unscaled from the top-left corner by Cls.
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return background; }
    // A snapshot of the drawing, independent of later drawing.
    QImage Image() const;

    // Fills the back colour, draws the background picture and puts the text position back to the corner.
    void Cls();
    // A one-pixel line; the end point is not drawn.
    void Line(double x1, double y1, double x2, double y2, uint32_t bgr);
    // The outline of the box with both corners included.
    void LineBox(double x1, double y1, double x2, double y2, uint32_t bgr);
    // The filled box with both corners included.
    void FillBox(double x1, double y1, double x2, double y2, uint32_t bgr);
    // The colour of a pixel, -1 outside the box.
    int64_t Point(double x, double y);
    // The picture scaled into the box at (x, y, width, height); a source width or height of 0 or less
    // means the whole picture from the source corner.
    void PaintPicture(const QImage& picture, double x, double y, double width, double height, double srcX = 0,
                      double srcY = 0, double srcWidth = -1, double srcHeight = -1,
                      RasterOp op = RasterOp::Copy);
    // Prints one line at CurrentX, CurrentY in the box's font and fore colour, then moves down a line.
    void Print(const QString& text);
    int TextHeight(const QString& text) const;
    // Repaints the visible box now.
    void Refresh();
    void RefreshRows(int top, int height);

    double CurrentX = 0;
    double CurrentY = 0;

signals:
    // Button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x and y in inner pixels.
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    // After the second press of a double-click, at the same place.
    void DblClick(int button, int shift, float x, float y);
    // The pointer left the box and its children, however fast it went.
    void MouseLeave();
    void Resize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    static constexpr int BORDER = 2;

    // Grows or shrinks the drawing to the inner size, keeping what was drawn.
    QImage& Canvas() const;
    void SetPixel(int x, int y, QRgb rgb);
    void EmitMouse(QMouseEvent* event, void (PictureBox::*signal)(int, int, float, float));

    bool bordered = false;
    uint32_t backColor = ui::BUTTON_FACE;
    uint32_t foreColor = 0;
    DrawStyle drawStyle = DrawStyle::Solid;
    QImage background;
    mutable QImage canvas;
};
