#include "editor/MainBusyIndicator.h"

#include <QApplication>
#include <QEvent>

#include "editor/MainFrm.h"
#include "kit/Pointers.h"
#include "kit/Timer.h"

namespace {
// Often enough for the window system to see a live window and for uncovered parts to be painted again.
constexpr std::chrono::milliseconds PULSE_INTERVAL{100};

// A window closed in the middle of the work would take the song away from under it: the close is
// refused, and the child can close the window once the work is done.
class CloseRefusal : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        event->ignore();
        return true;
    }
};
}  // namespace

void MainBusyIndicator::Begin() {
    ui::BeginHourglass();
    if (depth++ > 0) return;
    lastPulse = std::chrono::steady_clock::now();
    window.ProgressPic->show();
    // The work runs on this thread, so the panel, and a window shown just before, must reach the screen
    // before it starts.
    PaintMeanwhile();
}

void MainBusyIndicator::End() {
    ui::EndHourglass();
    if (depth == 0 || --depth > 0) return;
    window.ProgressPic->hide();
}

void MainBusyIndicator::Pulse() {
    const auto now = std::chrono::steady_clock::now();
    if (depth == 0 || now - lastPulse < PULSE_INTERVAL) return;
    lastPulse = now;
    PaintMeanwhile();
}

void MainBusyIndicator::PaintMeanwhile() {
    // Paints and window-system requests only: input waits for the work to end and no handler runs
    // in the middle of it.
    const Timer::Hold timers;
    CloseRefusal closes;
    qApp->installEventFilter(&closes);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    qApp->removeEventFilter(&closes);
}
