#pragma once

#include <QAbstractSlider>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

// While alive, every control of the given windows is disabled but the one kept working and the controls
// that hold it: a disabled control takes no click, key, shortcut or press from an assistive tool. An
// assistive tool can still set a disabled slider's or scroll bar's value: such a value tells no one and
// goes back when the controls are given back. Then each control is given back as it was: only the
// controls disabled here are enabled again, and each window's focus returns to the control that had it,
// so the Tab order goes on from there.
class HeldControls {
public:
    HeldControls(const std::vector<QPointer<QWidget>>& windows, const QWidget* kept);
    ~HeldControls();
    HeldControls(const HeldControls&) = delete;
    HeldControls& operator=(const HeldControls&) = delete;

private:
    void Hold(QWidget& parent, const QWidget* kept);
    void HoldSliders(QWidget& control);

    std::vector<QPointer<QWidget>> disabled;
    // Each slider held here, with its value and whether its signals were blocked then.
    struct HeldSlider {
        QPointer<QAbstractSlider> Slider;
        int Value;
        bool WasBlocked;
    };
    std::vector<HeldSlider> sliders;
    // Each window with the control that had its focus.
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> focus;
};
