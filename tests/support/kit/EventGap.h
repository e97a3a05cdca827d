#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

// The longest time this thread's event loop went without running a timer: for how long a window stopped
// painting and answering. A short timer notes every turn of the loop it gets.
class EventGap {
public:
    EventGap() {
        ticks.setInterval(TICK_MS);
        QObject::connect(&ticks, &QTimer::timeout, [this] { Note(); });
        clock.start();
        ticks.start();
    }

    // Forgets the gaps so far.
    void Restart() {
        longest = 0;
        clock.restart();
    }

    // The longest gap, the one that has just ended with this call included.
    qint64 LongestMs() {
        Note();
        return longest;
    }

private:
    static constexpr int TICK_MS = 10;

    void Note() { longest = std::max(longest, clock.restart()); }

    QTimer ticks;
    QElapsedTimer clock;
    qint64 longest = 0;
};
