#pragma once

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// The answers still waiting for their window and the windows answers left open, kept until the test's
// clean-up ends them, so a test that fails half-way leaves nothing to act on the next one.
class ModalAnswers {
public:
    // Stops every answer still waiting and closes every window an answer left open. Call it from the
    // test's clean-up, which runs after a failed check too.
    static void End() {
        for (const QPointer<QTimer>& timer : Waiting()) delete timer.data();
        Waiting().clear();
        for (const QPointer<QWidget>& window : LeftOpen()) {
            if (window && window->isVisible()) window->close();
        }
        LeftOpen().clear();
    }

    static QTimer* Wait() {
        auto* timer = new QTimer;
        timer->setInterval(10);
        Waiting().emplace_back(timer);
        return timer;
    }

    static void Done(QTimer* timer) {
        std::vector<QPointer<QTimer>>& waiting = Waiting();
        waiting.erase(std::remove(waiting.begin(), waiting.end(), timer), waiting.end());
        timer->stop();
        timer->deleteLater();
    }

    // Runs answer on window and keeps whatever it leaves open for End. A failed check inside the answer
    // would leave the window's own loop running for ever, so that window is closed at once.
    template <typename W>
    static void Answer(W* window, const std::function<void(W*)>& answer) {
        const QWidgetList before = QApplication::topLevelWidgets();
        answer(window);
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown->isVisible() && !before.contains(shown)) LeftOpen().emplace_back(shown);
        }
        if (!window->isVisible()) return;
        if (QTest::currentTestFailed())
            window->close();
        else
            LeftOpen().emplace_back(window);
    }

private:
    static std::vector<QPointer<QTimer>>& Waiting() {
        static std::vector<QPointer<QTimer>> waiting;
        return waiting;
    }
    static std::vector<QPointer<QWidget>>& LeftOpen() {
        static std::vector<QPointer<QWidget>> leftOpen;
        return leftOpen;
    }
};

// Runs `answer` on the next modal window of type W once the code under test has shown it with exec(),
// from inside that window's own event loop. A window that never appears ends the test program instead of
// leaving it waiting for ever; ModalAnswers::End stops the wait when the test ends first.
template <typename W>
void AnswerNextModal(std::function<void(W*)> answer, int pollsLeft = 500) {
    QTimer* timer = ModalAnswers::Wait();
    QObject::connect(timer, &QTimer::timeout, [timer, answer = std::move(answer), pollsLeft]() mutable {
        if (auto* window = dynamic_cast<W*>(QApplication::activeModalWidget())) {
            const std::function<void(W*)> run = std::move(answer);
            ModalAnswers::Done(timer);
            ModalAnswers::Answer(window, run);
            return;
        }
        if (pollsLeft-- == 0) qFatal("AnswerNextModal: the expected modal window never appeared");
    });
    timer->start();
}
