/*
 * Sorts Qt's value changes into Scroll during a thumb drag and Change otherwise, with one closing
 * Change on release.
 */
#include "kit/ClassicScrollBar.h"

#include <algorithm>

ClassicScrollBar::ClassicScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    // Without tracking, the value would stay put during a drag and Scroll would not fire.
    setTracking(true);
    connect(this, &QScrollBar::valueChanged, this, &ClassicScrollBar::ValueChanged);
    connect(this, &QScrollBar::sliderPressed, this, [this] { valueAtPress = value(); });
    connect(this, &QScrollBar::sliderReleased, this, &ClassicScrollBar::ThumbReleased);
}

void ClassicScrollBar::SetMin(int value) { setMinimum(std::min(value, MAX_VALUE)); }

void ClassicScrollBar::SetMax(int value) { setMaximum(std::min(value, MAX_VALUE)); }

void ClassicScrollBar::SetValue(int value) { setValue(value); }

void ClassicScrollBar::ValueChanged() {
    if (isSliderDown()) {
        emit Scroll();
    } else {
        emit Change();
    }
}

void ClassicScrollBar::ThumbReleased() {
    // A thumb dragged from 10 to 30 and back to 10 ends without a Change.
    if (value() != valueAtPress) emit Change();
}
