/*
 * Checks that an event given to DXCallback on one thread reaches DxEventForward later, on the UI
 * thread. Window makes a numbered window whose forward notes number, event and thread in
 * deliveries. The tests first see that nothing has arrived, then let the event loop run.
 */
#include <QTest>
#include <QThread>
#include <memory>
#include <thread>
#include <vector>

#include "soundserver/QtDxEventFrm.h"

class QtDxEventFrmTest : public QObject {
    Q_OBJECT

    struct Delivery {
        int32_t Window;
        int32_t EventId;
        QThread* Thread;
    };

    std::vector<Delivery> deliveries;

    std::unique_ptr<services::QtDxEventFrm> Window(int32_t number) {
        auto window = std::make_unique<services::QtDxEventFrm>();
        window->DxEventForward = [this, number](int32_t eventid) {
            deliveries.push_back({number, eventid, QThread::currentThread()});
        };
        return window;
    }

private slots:
    // Qt Test calls this before each test function; the list is a member and would otherwise carry
    // over.
    void init() { deliveries.clear(); }

    void eventFromAnotherThreadArrivesOnTheUiThreadFromItsOwnWindow() {
        auto end = Window(1);
        auto tick = Window(2);
        std::thread device([&] {
            // Posted in the opposite order to the making of the windows, so the deliveries must
            // follow the posts.
            tick->DXCallback(20);
            end->DXCallback(10);
        });
        // Once joined, the device thread can no longer touch deliveries, so an empty list proves
        // that the forward was not called directly.
        device.join();
        QVERIFY(deliveries.empty());
        QTRY_COMPARE(deliveries.size(), size_t{2});
        QCOMPARE(deliveries[0].Window, 2);
        QCOMPARE(deliveries[0].EventId, 20);
        QCOMPARE(deliveries[1].Window, 1);
        QCOMPARE(deliveries[1].EventId, 10);
        for (const Delivery& delivery : deliveries) QCOMPARE(delivery.Thread, QThread::currentThread());
    }

    void eventWaitsForTheLoopEvenOnTheUiThread() {
        auto window = Window(1);
        window->DXCallback(7);
        QVERIFY(deliveries.empty());
        QTRY_COMPARE(deliveries.size(), size_t{1});
    }

    void eventOfAWindowGoneBeforeDeliveryIsDropped() {
        auto window = Window(1);
        window->DXCallback(7);
        // The window goes while its event still waits; running the loop for 50 ms must not call
        // its forward.
        window.reset();
        QTest::qWait(50);
        QVERIFY(deliveries.empty());
    }
};

QTEST_GUILESS_MAIN(QtDxEventFrmTest)
#include "QtDxEventFrmTest.moc"
