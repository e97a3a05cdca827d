#pragma once

#include <QProxyStyle>

// The desktop's own style, with the kit's focus frame on every push button that has the focus: the
// style alone draws a focused button just as it draws the default one, and shows no focus at all until
// a key has been pressed, while Space or Enter would already press that button.
class FocusFrameStyle : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
