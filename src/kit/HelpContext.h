#pragma once

#include <cstdint>
#include <functional>

class QWidget;

// Help context numbers of windows and controls, and the F1 key that shows them.
namespace ui {

void SetHelpContextID(QWidget* control, int32_t contextId);
// The control's own context, else the nearest parent's; 0 when none has one.
int32_t HelpContextOf(const QWidget* control);
// The window's focused control, or the window itself when nothing inside has the focus.
QWidget* FocusedControl(QWidget* window);
// F1 anywhere in the window shows the help of its focused control.
void BindHelpKey(QWidget* window, std::function<void(int32_t contextId)> show);

}  // namespace ui
