#pragma once

#include <QObject>
#include <QTimer>

// A timer with the classic window-timer rules: it ticks only while enabled and its interval is above
// zero; enabling a running timer does not restart it; setting the interval restarts a running one.
// Ticks arrive on the UI thread one at a time: a tick that comes while the last one is still being
// handled (a message box inside the handler) is dropped.
class Timer : public QObject {
    Q_OBJECT

public:
    explicit Timer(QObject* parent = nullptr);

    void SetInterval(int ms);
    int Interval() const { return interval; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled; }
    // Safe from a device thread: the timer is enabled on the UI thread soon after.
    void EnableFromAnyThread();

    // While one lives, no timer ticks: long work that lets the window repaint must not have handlers run
    // in the middle of it.
    class Hold {
    public:
        Hold() { ++held; }
        ~Hold() { --held; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

signals:
    void Tick();

private:
    void Apply();
    void Fire();

    QTimer timer;
    int interval = 0;
    bool enabled = false;
    bool ticking = false;
    static inline int held = 0;
};
