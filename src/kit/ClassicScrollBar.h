#pragma once

#include <QScrollBar>

// A scroll bar with the classic properties and events: Change when the value changes (by the user at
// the end of a move, or by code, also when a lower maximum pulls the value down), Scroll while the
// thumb is dragged. The maximum is a 16-bit value and is clamped to 32767.
class ClassicScrollBar : public QScrollBar {
    Q_OBJECT

public:
    static constexpr int MAX_VALUE = 32767;

    explicit ClassicScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    void SetMin(int value);
    void SetMax(int value);
    void SetValue(int value);
    void SetSmallChange(int value) { setSingleStep(value); }
    void SetLargeChange(int value) { setPageStep(value); }
    int Max() const { return maximum(); }
    int Value() const { return value(); }

signals:
    void Change();
    void Scroll();

private:
    void ValueChanged();
    void ThumbReleased();

    int valueAtPress = 0;
};
