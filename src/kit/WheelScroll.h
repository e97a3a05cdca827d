#pragma once

#include <QObject>

class ClassicScrollBar;
class QWidget;

// The mouse wheel over the watched areas moves their scroll bars a small change per notch, exactly as
// the bars' arrows do: the vertical bar, or the horizontal one with Shift held or for a sideways wheel.
class WheelScroll : public QObject {
    Q_OBJECT

public:
    WheelScroll(ClassicScrollBar* vertical, ClassicScrollBar* horizontal, QObject* parent);

    void Watch(QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClassicScrollBar* vertical;
    ClassicScrollBar* horizontal;
    // Fine wheels and touch pads report parts of a notch; they add up until a whole one is reached.
    int pendingAngle = 0;
};
