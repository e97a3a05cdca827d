#include "editor/MainBusyIndicator.h"

#include <QApplication>
#include <QWindow>

#include "editor/MainFrm.h"
#include "kit/Pointers.h"

namespace {
// Often enough for the window system to see a live window and for uncovered parts to be painted again.
constexpr std::chrono::milliseconds USUAL_PULSE_INTERVAL{100};
std::chrono::milliseconds pulseInterval = USUAL_PULSE_INTERVAL;

std::vector<QPointer<QWidget>> OpenWindows() {
    std::vector<QPointer<QWidget>> open;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) open.emplace_back(window);
    }
    return open;
}

bool OnScreen(const QWidget& window) {
    return window.windowHandle() != nullptr && window.windowHandle()->isExposed();
}
}  // namespace

void MainBusyIndicator::SetPulseInterval(std::optional<std::chrono::milliseconds> interval) {
    pulseInterval = interval.value_or(USUAL_PULSE_INTERVAL);
}

void MainBusyIndicator::Begin() {
    ui::BeginHourglass();
    if (depth++ > 0) return;
    lastPulse = std::chrono::steady_clock::now();
    timers.emplace();
    heldWindows = OpenWindows();
    gate.emplace(window.PlayStopBtn, heldWindows);
    qApp->installEventFilter(&*gate);
    window.ProgressPic->show();
    // The work runs on this thread, so the panel must reach the screen before it starts. The controls are
    // disabled after it is drawn, and drawn so at the first pulse: work that is over by then leaves them
    // without a flicker.
    const bool onScreen = OnScreen(window);
    if (onScreen) window.ProgressPic->repaint();
    held.emplace(heldWindows, window.PlayStopBtn);
    // A window shown just before needs the window system to be drawn at all.
    if (!onScreen) QCoreApplication::processEvents();
}

void MainBusyIndicator::End() {
    ui::EndHourglass();
    if (depth == 0 || --depth > 0) return;
    held.reset();
    qApp->removeEventFilter(&*gate);
    gate.reset();
    heldWindows.clear();
    timers.reset();
    window.ProgressPic->hide();
}

void MainBusyIndicator::Pulse() {
    const auto now = std::chrono::steady_clock::now();
    if (depth == 0 || now - lastPulse < pulseInterval) return;
    lastPulse = now;
    QCoreApplication::processEvents();
}
