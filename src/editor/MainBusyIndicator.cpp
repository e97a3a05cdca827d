#include "editor/MainBusyIndicator.h"

#include <QApplication>
#include <QEvent>

#include "editor/MainFrm.h"
#include "kit/Pointers.h"
#include "kit/Timer.h"

namespace {
// Often enough for the window system to see a live window and for uncovered parts to be painted again.
constexpr std::chrono::milliseconds PULSE_INTERVAL{100};

// Shortcuts are not input events themselves, but they press buttons all the same.
bool IsInput(const QEvent& event) { return event.isInputEvent() || event.type() == QEvent::Shortcut; }

// No handler may run in the middle of the work but the one that stops it: input for any other control is
// dropped, as a busy program does. A window closed meanwhile would take the song away from under the
// work: the close is refused, and the child can close the window once the work is done.
class InputGate : public QObject {
public:
    explicit InputGate(const QObject* stop) : stop(stop) {}

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        // The window passes input on to the control under the pointer or with the focus.
        if (!IsInput(*event) || !receiver->isWidgetType()) return false;
        return receiver != stop;
    }

private:
    const QObject* stop;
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
    const Timer::Hold timers;
    InputGate gate(window.PlayStopBtn);
    qApp->installEventFilter(&gate);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&gate);
}
