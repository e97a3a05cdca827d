#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "PlayingWindow.h"
#include "SongSetup.h"

// What the keyboard, the wheel and the window's frame do to the main window.
class MainFrmInputTest : public QObject, PlayingWindow {
    Q_OBJECT

    void OpenActive() {
        Open();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void Wheel(QWidget* area, QPoint angle, Qt::KeyboardModifiers modifiers) {
        const QPointF inside(area->width() / 2.0, area->height() / 2.0);
        QWheelEvent wheel(inside, area->mapToGlobal(inside), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &wheel);
    }

    // The named controls of which the window shows less than the whole, each clipped by every widget
    // it sits in.
    QString CutOffControls() const {
        const std::pair<const char*, const QWidget*> controls[] = {
            {"close button", window->CloseImg},
            {"status line", window->StatusFramePic},
            {"sound status", window->SoundStatusLbl},
            {"Help", window->HelpBtn},
            {"About", window->AboutBtn},
        };
        QString cut;
        for (const auto& [name, control] : controls) {
            QRect shown = control->rect();
            for (const QWidget* inner = control; inner != window.get(); inner = inner->parentWidget())
                shown = shown.translated(inner->pos()).intersected(inner->parentWidget()->rect());
            if (!control->isVisible() || shown.size() != control->size()) cut += QString(" ") + name;
        }
        return cut;
    }

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    // With more tracks than the grid shows, the add buttons stand below its edge; a key pressed at once
    // must press no button at all.
    void startsWithTheFocusOnTheGridWhereKeysDoNothing() {
        SetSong(12, 640);
        OpenActive();
        QVERIFY(QApplication::focusWidget() == window->TrackPic);
        QVERIFY(window->TrackAddRecBtn->isHidden());
        QVERIFY(window->TrackAddBtn->isHidden());
        std::vector<std::unique_ptr<QSignalSpy>> pressed;
        for (PictureButton* button : window->findChildren<PictureButton*>())
            pressed.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::pressed));
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyPress(window.get(), key);
            for (const auto& spy : pressed) QVERIFY2(spy->isEmpty(), qPrintable(spy->signal()));
            QTest::keyRelease(window.get(), key);
        }
        // Scrolled down to the last track, the add buttons come into view again.
        window->TrackVScroll->SetValue(window->TrackVScroll->Max());
        QVERIFY(!window->TrackAddRecBtn->isHidden());
    }

    // A control that goes out of sight gives the focus back to the grid, not to the next button.
    void aControlGoneFromSightGivesTheFocusToTheGrid() {
        const std::pair<const char*, std::function<QWidget*(MainFrm&)>> cases[] = {
            {"track button hidden",
             [](MainFrm& w) -> QWidget* {
                 w.PlayOneBtn->show();
                 w.TrackButtonsShown = true;
                 w.PlayOneBtn->setFocus();
                 w.HideTrackButtons();
                 return w.PlayOneBtn;
             }},
            {"help panel closed",
             [](MainFrm& w) -> QWidget* {
                 w.HelpBtn_Click();
                 w.HelpSubBtn[3]->setFocus();
                 w.HelpFramClosImg_Click();
                 return w.HelpSubBtn[3];
             }},
            {"add button scrolled out of view",
             [](MainFrm& w) -> QWidget* {
                 w.TrackAddRecBtn->setFocus();
                 SetSong(12, 640);
                 w.DrawTracksAll();
                 return w.TrackAddRecBtn;
             }},
        };
        for (const auto& [name, hide] : cases) {
            SetSong(3, 640);
            OpenActive();
            QWidget* gone = hide(*window);
            QVERIFY2(!gone->isVisible(), name);
            QVERIFY2(QApplication::focusWidget() == window->TrackPic, name);
        }
        // The Tab key still walks the controls in sight, and only those.
        for (int step = 0; step < 12; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget()->isVisible());
        }
        QVERIFY(QApplication::focusWidget() != window->TrackPic);
    }

    // A control switched off while it has the focus gives the focus to the grid as well, and Tab then
    // passes it by.
    void aControlSwitchedOffGivesTheFocusToTheGrid() {
        SetSong(3, 640);
        OpenActive();
        QWidget* control = window->HelpBtn;
        control->setFocus();
        QCOMPARE(QApplication::focusWidget(), control);
        control->setEnabled(false);
        QCOMPARE(QApplication::focusWidget(), window->TrackPic);
        for (int step = 0; step < 12; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != control);
        }
    }

    // One notch of the wheel over the grid or the titles moves a bar by its small change, through the
    // bar's change handler, as an arrow click does.
    void theWheelMovesTheScrollBarsByTheirSmallChange() {
        struct Case {
            const char* Name;
            QPoint Angle;
            Qt::KeyboardModifiers Modifiers;
            int TopTrack;
            int LeftCell;
        };
        const Case cases[] = {
            {"one notch down", {0, -120}, Qt::NoModifier, 2, 1},
            {"two notches down", {0, -240}, Qt::NoModifier, 4, 1},
            {"half a notch", {0, -60}, Qt::NoModifier, 4, 1},
            {"the other half", {0, -60}, Qt::NoModifier, 5, 1},
            {"one notch up", {0, 120}, Qt::NoModifier, 4, 1},
            {"with Shift", {0, -120}, Qt::ShiftModifier, 4, 2},
            {"sideways", {-360, 0}, Qt::NoModifier, 4, 5},
            {"back left with Shift", {0, 120}, Qt::ShiftModifier, 4, 4},
        };
        SetSong(20, 640);
        Open();
        for (QWidget* area :
             {static_cast<QWidget*>(window->TrackPic), static_cast<QWidget*>(window->TrackTitlePic)}) {
            window->TrackVScroll->SetValue(1);
            window->TrackHScroll->SetValue(1);
            for (const Case& c : cases) {
                Wheel(area, c.Angle, c.Modifiers);
                const QString where = QString(c.Name) + " over " + area->accessibleName();
                QVERIFY2(window->TopTrack == c.TopTrack, qPrintable(where));
                QVERIFY2(window->TrackVScroll->Value() == c.TopTrack, qPrintable(where));
                QVERIFY2(window->LeftCell == c.LeftCell, qPrintable(where));
            }
        }
    }

    // However far the frame is dragged in, it keeps 8000 x 3000 twips, and more where the layout needs
    // it to show the close button, the status line, Help and About whole.
    void theWindowKeepsItsLeastSize() {
        Open();
        for (const QSize asked : {QSize(100, 50), QSize(520, 400), QSize(900, 150), QSize(660, 290)}) {
            window->resize(asked);
            const QSize outer = window->frameGeometry().size();
            const QString size = QString("%1 x %2").arg(outer.width()).arg(outer.height());
            QVERIFY2(outer.width() >= 533 && outer.height() >= 200, qPrintable(size));
            QCOMPARE(window->width(), std::max(window->minimumWidth(), asked.width()));
            QCOMPARE(window->height(), std::max(window->minimumHeight(), asked.height()));
            const QString cut = CutOffControls();
            QVERIFY2(cut.isEmpty(), qPrintable(size + " cuts off" + cut));
        }
        QCOMPARE(window->windowHandle()->minimumSize(), window->minimumSize());
    }
};

QTEST_MAIN(MainFrmInputTest)
#include "MainFrmInputTest.moc"
