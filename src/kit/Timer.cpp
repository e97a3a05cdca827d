/*
 * Runs a QTimer while the timer is enabled and has an interval above zero. Changing either setting
 * stops it and lets Apply decide on a fresh start; timeouts pass through Fire, which drops or
 * emits them.
 */
#include "kit/Timer.h"

#include "platform/ScopeReset.h"

Timer::Timer(QObject* parent) : QObject(parent) {
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &Timer::Fire);
}

void Timer::SetInterval(int ms) {
    interval = ms;
    timer.stop();
    Apply();
}

void Timer::SetEnabled(bool on) {
    if (on == enabled) return;
    enabled = on;
    timer.stop();
    Apply();
}

void Timer::EnableFromAnyThread() {
    // A queued call is run by the event loop of the thread this object lives in, so the QTimer is
    // not touched from the caller's thread.
    QMetaObject::invokeMethod(
        this, [this] { SetEnabled(true); }, Qt::QueuedConnection);
}

void Timer::Apply() {
    if (enabled && interval > 0) timer.start(interval);
}

void Timer::Fire() {
    if (ticking || held > 0) return;
    const ScopeReset busy(ticking);
    emit Tick();
}
