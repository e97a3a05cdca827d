#pragma once

#include <QWidget>
#include <cstdint>

// A rectangle outline drawn above its parent's drawing; the pointer passes through it.
class ShapeBox : public QWidget {
    Q_OBJECT

public:
    explicit ShapeBox(QWidget* parent = nullptr);
    void SetBorder(uint32_t bgr, int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t borderColor = 0;
    int borderWidth = 1;
};
