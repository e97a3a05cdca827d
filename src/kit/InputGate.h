#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

// Long work on the window's thread lets the windows paint now and then, and no handler may run in the
// middle of it but the one that stops it. While installed on the application, the gate drops the input,
// shortcuts and close requests meant for the windows that were open when the work began, except for the
// stop control. A window opened meanwhile (a message) gets its input as usual, so it can be answered.
class InputGate : public QObject {
public:
    InputGate(const QWidget* stop, const std::vector<QPointer<QWidget>>& heldWindows);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool Held(const QObject* receiver) const;

    const QWidget* stop;
    const std::vector<QPointer<QWidget>>& heldWindows;
};
