#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

// Runs `answer` on the next modal window of type W once the code under test has shown it with exec(),
// from inside that window's own event loop. A window that never appears ends the test program instead of
// leaving it waiting for ever.
template <typename W>
void AnswerNextModal(std::function<void(W*)> answer, int pollsLeft = 500) {
    QTimer::singleShot(10, [answer = std::move(answer), pollsLeft]() mutable {
        if (auto* window = dynamic_cast<W*>(QApplication::activeModalWidget())) {
            answer(window);
            return;
        }
        if (pollsLeft == 0) qFatal("AnswerNextModal: the expected modal window never appeared");
        AnswerNextModal<W>(std::move(answer), pollsLeft - 1);
    });
}
