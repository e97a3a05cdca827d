#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `act`; a modal window of type W that it shows meanwhile is handed to `answer` (when one is given)
// and closed if still open, so a test that expects none cannot hang. Whether one was shown.
template <typename W>
bool ShowsModal(const std::function<void()>& act, const std::function<void(W*)>& answer = nullptr) {
    bool shown = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* window = dynamic_cast<W*>(QApplication::activeModalWidget());
        if (window == nullptr) return;
        watch.stop();
        shown = true;
        if (answer) answer(window);
        if (window->isVisible()) window->close();
    });
    watch.start();
    act();
    return shown;
}
