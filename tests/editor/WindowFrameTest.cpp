#include <QApplication>
#include <QSet>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

#include "EveryWindow.h"
#include "ModalAnswer.h"
#include "core/Startup.h"
#include "editor/AboutFrm.h"
#include "kit/GuardedApplication.h"
#include "library/BeatSelFrm.h"
#include "library/EditStarFrm.h"
#include "library/StarSelFrm.h"
#include "recording/RecdEditFrm.h"
#include "recording/Recd_Frm.h"
#include "songs/EnterTitleFrm.h"
#include "songs/SongSelFrm.h"
#include "uninstaller/FeedBackFrm.h"

// What the window manager is asked to put around each window, and what the keyboard focus shows in it.

namespace {

// Hands the window to the check while it is shown; the window is closed again afterwards.
using Check = std::function<void(QWidget& shown)>;

struct Dialog {
    const char* Name;
    // Whether the window is a dialog of the main window (directly or through another of its dialogs).
    bool Owned;
    std::function<void(MainFrm& main, const Check& check)> Open;
};

template <typename W>
void Shown(MainFrm& main, const Check& check) {
    W window(&main);
    window.show();
    check(window);
}

// The windows that open modally and close through their Cancel button.
template <typename W>
void ShownModally(const std::function<void()>& open, const Check& check) {
    AnswerNextModal<W>([&](W* shown) {
        check(*shown);
        shown->CancelBtn_Click();
    });
    open();
}

std::vector<Dialog> Dialogs() {
    return {
        {"song library", true,
         [](MainFrm& main, const Check& check) {
             SongSelFrm window(&main);
             window.InitilizeThisWindow(SongSelFrm::MODE_OPEN);
             window.show();
             check(window);
         }},
        {"Enter Title", true, Shown<EnterTitleFrm>},
        {"About", true, Shown<AboutFrm>},
        {"recorder", true, Shown<Recd_Frm>},
        {"recording editor", true, Shown<RecdEditFrm>},
        {"beat window", true,
         [](MainFrm&, const Check& check) { ShownModally<BeatSelFrm>([] { OpenBeatSelector(1); }, check); }},
        {"star window", true,
         [](MainFrm&, const Check& check) { ShownModally<StarSelFrm>([] { OpenStarSelector(1); }, check); }},
        {"star editor", true,
         [](MainFrm&, const Check& check) {
             // Opened from the star window, as the program opens it.
             ShownModally<StarSelFrm>([&] { OpenStarSelector(1); },
                                      [&](QWidget&) {
                                          ShownModally<EditStarFrm>(
                                              [] {
                                                  std::string name = "hop";
                                                  bool isNew = true;
                                                  EditStar(StarInfo{}, name, "", isNew);
                                              },
                                              check);
                                      });
         }},
        {"feedback", false,
         [](MainFrm&, const Check& check) {
             FeedBackFrm window;
             window.show();
             check(window);
         }},
    };
}

// The windows the window is a dialog of, nearest first.
std::vector<const QWindow*> Owners(const QWidget& shown) {
    std::vector<const QWindow*> owners;
    for (const QWindow* owner = shown.windowHandle()->transientParent(); owner != nullptr;
         owner = owner->transientParent()) {
        owners.push_back(owner);
    }
    return owners;
}

// Whether the control looks the same in both pictures of its window.
bool LooksTheSame(const QImage& before, const QImage& after, const QWidget& control, const QWidget& shown) {
    const QRect place(control.mapTo(&shown, QPoint(0, 0)), control.size());
    return before.copy(place) == after.copy(place);
}

}  // namespace

class WindowFrameTest : public QObject, EveryWindow {
    Q_OBJECT

    // Tabs once round the window: the control that takes the focus and the one that gives it up must
    // each look different afterwards. Controls that Tab never reaches rest the keys and show nothing.
    static QStringList FocusFaults(QWidget& shown) {
        shown.activateWindow();
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &shown; }))
            return {"never became active"};
        QStringList faults;
        QSet<const QWidget*> visited;
        for (QWidget* lost = QApplication::focusWidget(); lost != nullptr && !visited.contains(lost);) {
            visited.insert(lost);
            const QImage before = shown.grab().toImage();
            QTest::keyClick(lost, Qt::Key_Tab);
            QWidget* gained = QApplication::focusWidget();
            if (gained == lost) break;
            const QImage after = shown.grab().toImage();
            for (const QWidget* control : {lost, gained}) {
                if (!shown.isAncestorOf(control) || !(control->focusPolicy() & Qt::TabFocus)) continue;
                if (!LooksTheSame(before, after, *control, shown)) continue;
                faults << QString("%1 \"%2\" looks the same when it %3 the focus")
                              .arg(control->metaObject()->className(), control->accessibleName(),
                                   control == gained ? "takes" : "gives up");
            }
            lost = gained;
        }
        if (visited.size() < 2) faults << "the Tab key reaches no control";
        return faults;
    }

    void ForEachDialog(const std::function<void(const Dialog&, QWidget&)>& check) {
        for (const Dialog& dialog : Dialogs()) {
            // Each is opened by a click in the main window, which is then the active one.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            dialog.Open(*window, [&](QWidget& shown) { check(dialog, shown); });
        }
    }

private slots:
    void init() {
        OpenWithLibrary();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() { CloseWithLibrary(); }

    // A dialog with a title and a close box only: the window manager offers no minimise or maximise
    // button, and keeps the dialog with the window it belongs to.
    void everyDialogHasATitleAndACloseBoxOnly() {
        QStringList faults;
        const Qt::WindowFlags wanted =
            Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        const Qt::WindowFlags unwanted = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
        ForEachDialog([&](const Dialog& dialog, QWidget& shown) {
            const Qt::WindowFlags flags = shown.windowFlags();
            if (shown.windowType() != Qt::Dialog) faults << QString(dialog.Name) + " is not a dialog";
            if ((flags & wanted) != wanted || (flags & unwanted))
                faults << QString("%1 has the window flags %2").arg(dialog.Name).arg(flags.toInt(), 0, 16);
            const std::vector<const QWindow*> owners = Owners(shown);
            const bool owned = !owners.empty() && owners.back() == window->windowHandle();
            if (owned != dialog.Owned)
                faults
                    << QString("%1 is %2 a dialog of the main window").arg(dialog.Name, owned ? "" : "not");
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    void theFocusShowsWhereverItMoves() {
        QStringList faults;
        for (const QString& fault : FocusFaults(*window)) faults << "main window: " + fault;
        ForEachDialog([&](const Dialog& dialog, QWidget& shown) {
            for (const QString& fault : FocusFaults(shown)) faults << QString(dialog.Name) + ": " + fault;
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }
};

// The programs' own application object, which gives every window its style.
int main(int argc, char* argv[]) {
    GuardedApplication application(argc, argv);
    WindowFrameTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "WindowFrameTest.moc"
