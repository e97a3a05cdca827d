#include <QAccessible>
#include <QCloseEvent>
#include <QMessageBox>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <map>
#include <thread>

#include "LibraryFolders.h"
#include "ModalWatch.h"
#include "PlayingWindow.h"
#include "RecordingHelp.h"
#include "RenderGuards.h"
#include "SongSetup.h"
#include "WidgetInput.h"
#include "core/BusyIndicator.h"
#include "core/Startup.h"
#include "editor/MainBusyIndicator.h"
#include "kit/Timer.h"
#include "library/EditStarFrm.h"
#include "qtdesktop/QtDialogs.h"
#include "sound/WaveFile.h"

namespace {

const std::string TOO_LONG = "This song is too long to play\r\nA song can last up to 20 minutes";
const std::string TOO_BIG =
    "This song needs more memory than this computer has\r\nUse fewer tracks or lower pitches";

// Gives the track a beat file and a star whose steps all sound a little lower, and paints it.
void GiveBeatAndStar(int track, int first, int last) {
    SaveWaveFile(Tone(44100), BeatFolder + "hum.wav");
    TrackInfo& t = CurrentSong.Tracks[track];
    t.Beat.Name = "hum";
    t.Star.Name = "low";
    t.Star.NumberOfSteps = 4;
    t.Star.Steps.assign(5, StarStep{});
    for (int step = 1; step <= 4; ++step) t.Star.Steps[step] = {1, -step, 100, 0, {}, false};
    Paint(track, first, last);
}

// Whether each control of the window is enabled.
std::map<const QWidget*, bool> EnabledControls(const QWidget& window) {
    std::map<const QWidget*, bool> enabled;
    for (const QWidget* control : window.findChildren<QWidget*>()) enabled[control] = control->isEnabled();
    return enabled;
}

// Counts the paints of controls that are disabled at the time.
class DisabledPaints : public QObject {
public:
    DisabledPaints() { qApp->installEventFilter(this); }
    ~DisabledPaints() override { qApp->removeEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Paint && !static_cast<QWidget*>(receiver)->isEnabled()) ++Count;
        return false;
    }
};

}  // namespace

// Long renders and what the window shows around them.
class MainFrmBusyTest : public QObject, PlayingWindow {
    Q_OBJECT

    // Runs check from inside the first pulse of the work that act starts; whether it ran then.
    bool DuringWork(const std::function<void()>& act, const std::function<void()>& check) {
        bool ran = false;
        QTimer::singleShot(0, window.get(), [this, &check, &ran] {
            QVERIFY2(window->ProgressPic->isVisible(), "the work was over before its first pulse");
            check();
            ran = true;
        });
        act();
        return ran;
    }

private slots:
    void init() {
        SetUp();
        // What a test does from inside a pulse then happens during the work, however fast it is done.
        MainBusyIndicator::SetPulseInterval(std::chrono::milliseconds(0));
    }
    void cleanup() {
        MainBusyIndicator::SetPulseInterval(std::nullopt);
        HelpFile.clear();
        TearDown();
    }

    void songsBeyondWhatARenderMakesGetAMessageInsteadOfPlaying() {
        struct Case {
            const char* what;
            int32_t tempo;
            int64_t budget;
            const std::string& message;
        };
        const Case cases[] = {{"longer than twenty minutes", 1, 0, TOO_LONG},
                              {"more memory than allowed", 320, 4096, TOO_BIG}};
        for (const Case& c : cases) {
            if (&c != &cases[0]) {
                TearDown();
                SetUp();
            }
            GiveRecording(2, 44100);
            Paint(2, 1, 1);
            Paint(2, 30, 30);
            CurrentSong.Tempo = c.tempo;
            const BudgetGuard budget(c.budget);
            Open();
            dialogs->ExpectMsgBox(c.message);
            window->PlayAllBtn_Click();
            QVERIFY2(dialogs->AllAnswered(), c.what);
            QCOMPARE(PlayStatus, 0);
            QVERIFY(!window->PlayPosTimer->Enabled());

            dialogs->ExpectMsgBox(c.message);
            window->HoverTrack = 2;
            window->PlayOneBtn_Click();
            QVERIFY2(dialogs->AllAnswered(), c.what);
            QCOMPARE(PlayStatus, 0);
            QVERIFY(window->ProgressPic->isHidden());
        }
    }

    // During long work the window paints and answers the window system, but no handler runs in the
    // middle of it: timer ticks and closing wait until the work is done.
    void pulsesDuringWorkPaintButRunNoHandlers() {
        Open();
        int ticks = 0;
        Timer timer;
        QObject::connect(&timer, &Timer::Tick, [&ticks] { ++ticks; });
        timer.SetInterval(1);
        timer.SetEnabled(true);
        bool delivered = false;
        QMetaObject::invokeMethod(
            window.get(), [&delivered] { delivered = true; }, Qt::QueuedConnection);
        {
            BusyScope busy;
            QVERIFY(window->ProgressPic->isVisible());
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            QCoreApplication::postEvent(window.get(), new QCloseEvent);
            BusyPulse();
            QVERIFY(delivered);
            QCOMPARE(ticks, 0);
            QVERIFY(window->isVisible());
        }
        QVERIFY(window->ProgressPic->isHidden());
        QTRY_VERIFY(ticks > 0);
    }

    // Stop Play is the one control that answers during a render: the song is then not played, and the
    // next Play All renders and plays it.
    void stopPlayClickedDuringTheRenderPlaysNothing() {
        GiveRecording(2, 44100);
        Paint(2, 1, 30);
        Open();
        bool clicked = false;
        QTimer::singleShot(0, window.get(), [this, &clicked] {
            QVERIFY(window->ProgressPic->isVisible());
            // A second Play All meanwhile is dropped, not run in the middle of the render.
            QTest::mouseClick(window->PlayAllBtn, Qt::LeftButton);
            QTest::mouseClick(window->PlayStopBtn, Qt::LeftButton);
            clicked = true;
        });
        QTest::mouseClick(window->PlayAllBtn, Qt::LeftButton);
        QVERIFY(clicked);
        QCOMPARE(device->BuffersCreated(), 0);
        QCOMPARE(PlayStatus, 0);
        QCOMPARE(Status(), QString("Done"));
        QVERIFY(!window->PlayPosTimer->Enabled());
        QVERIFY(window->ProgressPic->isHidden());

        QTest::mouseClick(window->PlayAllBtn, Qt::LeftButton);
        QCOMPARE(device->BuffersCreated(), 1);
        QCOMPARE(PlayStatus, 1);
        QCOMPARE(Status(), QString("Playing All"));
        QVERIFY(CurrentSong.SongWaveValid);
        QVERIFY(CurrentSong.SongWave.Length > 0);
    }

    // A press from an assistive tool during the render is refused, not kept for later: nothing opens and
    // no track is added, then or once the song plays.
    void assistivePressesDuringTheRenderDoNothing() {
        GiveRecording(2, 44100);
        Paint(2, 1, 30);
        Open();
        bool pressed = false;
        const bool opened = ShowsModal<QDialog>([&] {
            pressed = DuringWork([this] { QTest::mouseClick(window->PlayAllBtn, Qt::LeftButton); },
                                 [this] {
                                     PressAsAssistiveTool(window->AboutBtn);
                                     PressAsAssistiveTool(window->TrackAddBtn);
                                 });
            // A press lands as a click a moment after it is made.
            QTest::qWait(300);
        });
        QVERIFY(pressed);
        QVERIFY(!opened);
        QCOMPARE(CurrentSong.NumTracks, 2);
        QCOMPARE(Status(), QString("Playing All"));
        QVERIFY(CurrentSong.SongWaveValid);
        // The same presses once the work is done are taken.
        PressAsAssistiveTool(window->TrackAddBtn);
        QTRY_COMPARE(CurrentSong.NumTracks, 3);
    }

    // A press made just before Play All lands as a click during the render: it waits for the render's end.
    void assistivePressJustBeforeTheRenderWaitsForItsEnd() {
        GiveRecording(2, 44100);
        Paint(2, 1, 30);
        Open();
        bool duringWork = true;
        const bool opened = ShowsModal<QDialog>(
            [this] {
                PressAsAssistiveTool(window->AboutBtn);
                QVERIFY(DuringWork([this] { QTest::mouseClick(window->PlayAllBtn, Qt::LeftButton); },
                                   [] { QTest::qWait(300); }));
                QTest::qWait(300);
            },
            [this, &duringWork](QDialog*) { duringWork = window->ProgressPic->isVisible(); });
        QVERIFY(opened);
        QVERIFY(!duringWork);
        QCOMPARE(Status(), QString("Playing All"));
    }

    void helpKeyDuringTheRenderShowsNoHelp() {
        RecordingHelp help;
        HelpFile = "help/";
        GiveRecording(2, 44100);
        Paint(2, 1, 30);
        Open();
        // F1 goes to the active window.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(DuringWork([this] { QTest::mouseClick(window->PlayAllBtn, Qt::LeftButton); },
                           [this] { QTest::keyClick(window.get(), Qt::Key_F1); }));
        QCOMPARE(Status(), QString("Playing All"));
        QTest::qWait(200);
        QVERIFY(help.Topics.empty());
        QTest::keyClick(window.get(), Qt::Key_F1);
        QCOMPARE(help.Topics, std::vector<int32_t>{200});
    }

    // A message that a queued call shows during the render (a sound device that failed) takes its keys
    // and closes; the render goes on and the song plays.
    void messageShownDuringTheRenderIsAnsweredByItsKeys() {
        GiveRecording(2, 44100);
        Paint(2, 1, 30);
        Open();
        bool answered = false;
        QVERIFY(DuringWork([this] { QTest::mouseClick(window->PlayAllBtn, Qt::LeftButton); },
                           [this, &answered] {
                               AnswerNextModal<QMessageBox>([&answered](QMessageBox* box) {
                                   QTest::keyClick(box, Qt::Key_Return);
                                   answered = !box->isVisible();
                                   // Never left waiting for an answer that cannot come.
                                   if (!answered) box->hide();
                               });
                               QMetaObject::invokeMethod(
                                   window.get(),
                                   [] {
                                       services::QtDialogs().MsgBox(
                                           "Sound device lost", services::MsgButtons::Ok,
                                           services::MsgIcon::None, services::MsgTitle(),
                                           services::MsgDefault::Button1);
                                   },
                                   Qt::QueuedConnection);
                           }));
        QVERIFY(answered);
        QCOMPARE(Status(), QString("Playing All"));
        QCOMPARE(device->BuffersCreated(), 1);
        QVERIFY(CurrentSong.SongWaveValid);
    }

    // Stop Play during the render of one track, of either kind, plays nothing, as for the song; the next
    // press renders and plays the track.
    void stopPlayDuringATrackRenderPlaysNothing() {
        struct Case {
            const char* what;
            bool recorded;
        };
        const Case cases[] = {{"recorded track", true}, {"music track", false}};
        for (const Case& c : cases) {
            if (&c != &cases[0]) {
                TearDown();
                SetUp();
            }
            LibraryFolders folders;
            if (c.recorded) {
                GiveRecording(2, 44100);
                Paint(2, 1, 30);
            } else {
                GiveBeatAndStar(2, 1, 30);
            }
            Open();
            window->HoverTrack = 2;
            QVERIFY2(DuringWork([this] { window->PlayOneBtn_Click(); },
                                [this] { QTest::mouseClick(window->PlayStopBtn, Qt::LeftButton); }),
                     c.what);
            QVERIFY2(device->BuffersCreated() == 0, c.what);
            QVERIFY2(PlayStatus == 0, c.what);
            QVERIFY2(Status() == "Done", c.what);
            QVERIFY2(!window->PlayPosTimer->Enabled(), c.what);
            QVERIFY2(window->ProgressPic->isHidden(), c.what);
            QVERIFY2(!CurrentSong.Tracks[2].RenderedValid, c.what);

            window->PlayOneBtn_Click();
            QVERIFY2(device->BuffersCreated() == 1, c.what);
            QVERIFY2(Status() == "Playing Track 2", c.what);
        }
    }

    // During the render only Stop Play and what holds it are enabled; afterwards every control is as it
    // was, one disabled for a reason of its own included, and the focus is back where it was.
    void controlsComeBackAsTheyWereWithTheFocus() {
        GiveRecording(2, 44100);
        Paint(2, 1, 30);
        Open();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->SaveBtn->setEnabled(false);
        window->TempoSlider->setFocus(Qt::TabFocusReason);
        const std::map<const QWidget*, bool> before = EnabledControls(*window);
        QVERIFY(DuringWork([this] { QTest::mouseClick(window->PlayAllBtn, Qt::LeftButton); },
                           [this] {
                               for (const QWidget* control : window->findChildren<QWidget*>()) {
                                   const bool kept = control == window->PlayStopBtn ||
                                                     control->isAncestorOf(window->PlayStopBtn);
                                   QVERIFY2(control->isEnabled() == kept,
                                            qPrintable(control->accessibleName()));
                               }
                           }));
        QCOMPARE(Status(), QString("Playing All"));
        QVERIFY(EnabledControls(*window) == before);
        QVERIFY(!window->SaveBtn->isEnabled());
        QCOMPARE(QApplication::focusWidget(), window->TempoSlider);
    }

    // Work that is over before the first pulse leaves the controls as they look; longer work shows them
    // disabled.
    void quickWorkDoesNotFlickerTheControls() {
        MainBusyIndicator::SetPulseInterval(std::nullopt);
        Open();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        DisabledPaints paints;
        { const BusyScope busy; }
        QTest::qWait(50);
        QCOMPARE(paints.Count, 0);
        {
            const BusyScope busy;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            BusyPulse();
        }
        QVERIFY(paints.Count > 0);
    }

    // An assistive tool that sets the value of a slider or scroll bar during the render changes no tempo
    // and moves no view: the values go back when the render ends. That holds however deep the control
    // lies: the star editor's scroll bar stands inside its tune frame. The editor is shown beside the
    // main window here, not over it, so that Play All can be clicked.
    void valuesSetByAnAssistiveToolDuringTheRenderAreRefused() {
        GiveRecording(2, 44100);
        Paint(2, 1, 30);
        Open();
        window->UpdateTempoSliderValue();
        EditedStar.NumberOfSteps = 32;
        EditedStar.Steps.assign(33, StarStep{});
        EditStarFrm editor(window.get());
        editor.setWindowModality(Qt::NonModal);
        editor.UpdateThisStar();
        editor.show();
        const int stepOrigin = editor.StepOriginX;
        const std::vector<QAbstractSlider*> sliders{window->TempoSlider, window->TrackHScroll,
                                                    window->TrackVScroll, editor.TunFramHScroll};
        std::vector<int> before;
        for (QAbstractSlider* slider : sliders) before.push_back(slider->value());
        const int leftCell = window->LeftCell;
        const int topTrack = window->TopTrack;
        QVERIFY(DuringWork(
            [this] { QTest::mouseClick(window->PlayAllBtn, Qt::LeftButton); },
            [&sliders] {
                for (QAbstractSlider* slider : sliders) {
                    QAccessible::queryAccessibleInterface(slider)->valueInterface()->setCurrentValue(
                        slider->value() == slider->minimum() ? slider->maximum() : slider->minimum());
                }
            }));
        QCOMPARE(CurrentSong.Tempo, 320);
        for (size_t i = 0; i < sliders.size(); ++i) QCOMPARE(sliders[i]->value(), before[i]);
        QCOMPARE(window->LeftCell, leftCell);
        QCOMPARE(window->TopTrack, topTrack);
        QCOMPARE(editor.StepOriginX, stepOrigin);
        QVERIFY(CurrentSong.SongWaveValid);
        QCOMPARE(Status(), QString("Playing All"));
    }

    void songTitleAndAuthorShowOneLineWithinTheirFrame() {
        struct Case {
            const char* what;
            std::string text;
        };
        const Case cases[] = {{"line breaks", "First line\r\nSecond line\nthird"},
                              {"a megabyte", std::string(1 << 20, 'W')},
                              {"short", "Hi"}};
        Open();
        const int frameRight = window->Label3->geometry().right();
        for (const Case& c : cases) {
            CurrentSong.Title = c.text;
            CurrentSong.CreatedBy = c.text;
            window->UpdateSongTitle();
            for (SkinLabel* label : {window->SngTitleLbl, window->SngCreateLbl}) {
                QVERIFY2(!label->text().contains('\n') && !label->text().contains('\r'),
                         qPrintable(QString(c.what) + ": " + label->text().left(60)));
                QVERIFY2(label->geometry().right() <= frameRight, c.what);
                QVERIFY2(label->height() < 2 * label->fontMetrics().height(), c.what);
            }
        }
        QCOMPARE(window->SngTitleLbl->text(), QString("Hi"));
    }
};

QTEST_MAIN(MainFrmBusyTest)
#include "MainFrmBusyTest.moc"
