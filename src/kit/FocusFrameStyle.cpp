/*
 * Lets the base style paint the control completely first, then lays the frame over a focused push
 * button so nothing covers it.
 */
#include "kit/FocusFrameStyle.h"

#include <QStyleOption>

#include "kit/FocusFrame.h"

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus))
        ui::DrawFocusFrame(*painter, option->rect);
}
