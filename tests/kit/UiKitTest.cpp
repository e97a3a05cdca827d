/*
 * Exercises the kit's widgets and helpers by driving them directly and reading back pixels, names,
 * sizes, signals and the pointer. Drawing tests size a PictureBox, clear it, draw, then sample it
 * with Point, so they depend on Cls having laid the ground colour first. Signal tests attach a
 * QSignalSpy or a lambda and let the Qt event loop run, since ticks arrive only through it. Tests
 * build their own widgets on the stack, so none relies on what another left behind. The exception
 * is the hourglass test, which works on the application's override cursor and must leave it
 * cleared.
 */
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <thread>

#include "NamedControls.h"
#include "kit/Accessible.h"
#include "kit/ClassicScrollBar.h"
#include "kit/FocusFrame.h"
#include "kit/ModalDialog.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/Pointers.h"
#include "kit/SkinLabel.h"
#include "kit/Timer.h"
#include "kit/UiUnits.h"

namespace {
// Colours are written 0xBBGGRR, blue in the high byte, so pure blue is 0xFF0000. Anything going to
// or from Qt must pass through ColorFromBgr or BgrFromColor, or red and blue change places.
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t GREY = 0xC0C0C0;
constexpr uint32_t BLUE = 0xFF0000;

// Makes a plain picture of one colour; Format_RGB32 carries no transparency, so painting it
// replaces what lies beneath.
QImage Filled(int width, int height, uint32_t bgr) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ui::ColorFromBgr(bgr));
    return image;
}
}  // namespace

namespace {

// Counts its Cancels; its OK ends the showing without one.
class CountingDialog : public ui::CancellableDialog {
public:
    int Cancels = 0;
    // Counts and then hides, so a test can tell both that a cancel happened and that the dialog
    // went away.
    void CancelBtn_Click() override {
        ++Cancels;
        HideWindow();
    }
    void Ok() { HideWindow(); }
};

}  // namespace

// Qt Test runs each private slot as a test of its own. Where a test walks a table of cases, the
// table is local to it.
class UiKitTest : public QObject {
    Q_OBJECT

private slots:
    void closeBoxAndEscapeAnswerAsCancelButOkDoesNot() {
        const struct {
            const char* Case;
            std::function<void(CountingDialog&)> End;
            int Cancels;
        } cases[] = {
            {"close box", [](CountingDialog& dialog) { dialog.close(); }, 1},
            {"Escape", [](CountingDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, 1},
            {"OK", [](CountingDialog& dialog) { dialog.Ok(); }, 0},
        };
        // A new dialog for each case starts the count at zero, so one way of closing cannot add to
        // the next.
        for (const auto& c : cases) {
            CountingDialog dialog;
            dialog.show();
            c.End(dialog);
            // The count must match exactly: a close that reached CancelBtn_Click twice would fail
            // here just as one that never reached it.
            QVERIFY2(dialog.Cancels == c.Cancels, c.Case);
            QVERIFY2(dialog.isHidden(), c.Case);
        }
    }

    void unnamedControlsAreFound() {
        // The window on the stack owns the controls created with new below, and deletes them when
        // the test ends.
        QWidget window;
        // A caption gives the control its name, so this one and the Tempo label stay off the list.
        // The button and label with empty captions have nothing to be named by and are reported.
        auto* captioned = new PictureButton("Play All", &window);
        auto* pictureOnly = new PictureButton(QString(), &window);
        auto* label = new SkinLabel("  Tempo:", &window);
        auto* emptyLabel = new SkinLabel(QString(), &window);
        auto* panel = new PictureBox(&window);
        auto* inner = new PictureBox(panel);
        auto* text = ui::Named(new QPlainTextEdit(&window), "Credits");
        auto* menu = new QMenu(&window);
        auto* choices = ui::Named(new QComboBox(&window), "Number of steps");
        choices->addItem("8 Steps");
        QVERIFY(choices->view() != nullptr);  // its popup list comes into being here
        QCOMPARE(captioned->accessibleName(), QString("Play All"));
        QCOMPARE(label->accessibleName(), QString("Tempo:"));
        // The text box's viewport and scroll bars and the drop-down's popup are the toolkit's, never
        // reported.
        const std::vector<const QWidget*> expected{&window, pictureOnly, emptyLabel, panel, inner, menu};
        // Vectors compare in order too: the window comes first, then its controls as they were
        // created, with the inner box straight after the panel that holds it.
        QCOMPARE(ui::UnnamedWidgets(window), expected);
        // The title alone takes the window off the list, for the loop below names only the
        // controls.
        window.setWindowTitle("Kit");
        for (QWidget* control : std::initializer_list<QWidget*>{pictureOnly, emptyLabel, panel, inner, menu})
            control->setAccessibleName("named");
        QVERIFY2(ui::UnnamedWidgets(window).empty(), qPrintable(UnnamedControls(window)));
        // A dialog is a window of its own but still a child here, so it must be reported even
        // though everything else is now named.
        auto* dialog = new QWidget(&window, Qt::Dialog);
        QCOMPARE(ui::UnnamedWidgets(window), std::vector<const QWidget*>{dialog});
        QVERIFY(text->accessibleName() == "Credits");
    }

    // What a screen reader speaks of a label follows its caption, unless it was named apart from it.
    void labelsNamedAfterTheirCaptionFollowIt() {
        QWidget window;
        auto* heading = new SkinLabel(" Select a song", &window);
        auto* unnamed = new SkinLabel(QString(), &window);
        auto* named = new SkinLabel("101%", &window);
        // This name differs from the caption "101%", which is what keeps it fixed when the caption
        // changes.
        named->setAccessibleName("Tempo");
        struct Step {
            SkinLabel* Label;
            const char* Caption;
            const char* Name;
        };
        // The steps run in order on shared labels. A blank caption keeps the last name, so the
        // heading stays "List of available songs" until "Back again" replaces it. Leading spaces
        // never reach the name.
        const Step steps[] = {
            {heading, " List of available songs", "List of available songs"},
            {heading, "  ", "List of available songs"},
            {heading, "Back again", "Back again"},
            {unnamed, "Ready", "Ready"},
            {unnamed, "Done", "Done"},
            {named, "99%", "Tempo"},
        };
        for (const Step& step : steps) {
            step.Label->SetCaption(step.Caption);
            QCOMPARE(step.Label->accessibleName(), QString(step.Name));
        }
    }

    // Fifteen twips make a pixel, and whole twips never land on an exact half, so the cases sit on
    // either side of it: 22 / 15 = 1.47 gives 1, 23 / 15 = 1.53 gives 2, and -8 / 15 = -0.53 gives
    // -1.
    void twipsRoundToNearestPixelHalvesToEven() {
        const std::pair<int, int> cases[] = {{0, 0}, {15, 1}, {22, 1}, {23, 2},  {7, 0},
                                             {8, 1}, {37, 2}, {38, 3}, {-8, -1}, {7290, 486}};
        for (const auto& [twips, pixels] : cases) QCOMPARE(ui::PixelsOfTwips(twips), pixels);
        QWidget control;
        ui::PlaceTwips(&control, 60, 1140, 7290, 3615);
        QCOMPARE(control.geometry(), QRect(4, 76, 486, 241));
        // Position and size are rounded separately. Width 38 gives 3; had the right edge been
        // rounded instead, 8 + 38 = 46 twips would give 3 and leave a width of 2.
        ui::PlaceTwips(&control, 8, 22, 38, 23);
        QCOMPARE(control.geometry(), QRect(1, 1, 3, 2));
        QCOMPARE(ui::TwipsOfPixels(7), 105);
    }

    // The border takes two pixels on each side, so 601 outside leaves 597 to draw on, and the
    // image has exactly that inner size. Without a border nothing is lost.
    void borderedBoxIsFourPixelsSmallerInside() {
        const struct {
            int outer;
            bool border;
            int inner;
        } cases[] = {{601, true, 597}, {241, true, 237}, {36, true, 32}, {36, false, 36}};
        for (const auto& c : cases) {
            PictureBox box;
            box.SetBorder(c.border);
            box.resize(c.outer, c.outer);
            QCOMPARE(box.ScaleWidth(), c.inner);
            QCOMPARE(box.ScaleHeight(), c.inner);
            QCOMPARE(box.Image().size(), QSize(c.inner, c.inner));
        }
    }

    // A line from x = 2 to x = 10 colours 2 to 9. The diagonal stops at (5, 5), where it covers
    // the black line because it was drawn later.
    void lineLeavesItsEndPointUndrawn() {
        PictureBox box;
        box.resize(20, 20);
        box.SetBackColor(GREY);
        box.Cls();
        box.Line(2, 5, 10, 5, BLACK);
        box.Line(3, 3, 6, 6, BLUE);
        // Point returns a signed 64-bit value so that -1 can mean outside the box; QCOMPARE needs
        // both sides of one type, hence the casts.
        QCOMPARE(box.Point(2, 5), int64_t{BLACK});
        QCOMPARE(box.Point(9, 5), int64_t{BLACK});
        QCOMPARE(box.Point(10, 5), int64_t{GREY});
        QCOMPARE(box.Point(5, 5), int64_t{BLUE});
        QCOMPARE(box.Point(6, 6), int64_t{GREY});
    }

    void dashedLineLeavesGapsUntilSetBackToSolid() {
        PictureBox box;
        box.resize(60, 10);
        box.SetBackColor(GREY);
        box.Cls();
        box.SetDrawStyle(PictureBox::DrawStyle::Dash);
        box.Line(0, 2, 50, 2, BLUE);
        box.SetDrawStyle(PictureBox::DrawStyle::Solid);
        box.Line(0, 6, 50, 6, BLUE);
        for (int x = 0; x < 50; ++x) {
            // The pattern is 18 pixels on and 6 off, starting at the line's first point: 0 to 17
            // blue, 18 to 23 ground, 24 to 41 blue again. The solid line below proves that the
            // style does not linger.
            const bool inDash = x % 24 < 18;
            QCOMPARE(box.Point(x, 2), int64_t{inDash ? BLUE : GREY});
            QCOMPARE(box.Point(x, 6), int64_t{BLUE});
        }
    }

    void boxesIncludeBothCorners() {
        PictureBox box;
        box.resize(20, 20);
        box.SetBackColor(GREY);
        box.Cls();
        // The corners are given in reverse, right before left and bottom before top, and must
        // still fill columns 2 to 8 and rows 3 to 6.
        box.FillBox(8, 6, 2, 3, WHITE);
        box.LineBox(12, 12, 15, 16, BLUE);
        QCOMPARE(box.Point(2, 3), int64_t{WHITE});
        QCOMPARE(box.Point(8, 6), int64_t{WHITE});
        QCOMPARE(box.Point(9, 6), int64_t{GREY});
        QCOMPARE(box.Point(15, 16), int64_t{BLUE});
        QCOMPARE(box.Point(12, 14), int64_t{BLUE});
        QCOMPARE(box.Point(13, 14), int64_t{GREY});
        // Boxes wholly outside must be clipped away, not pulled to the nearest edge. Pulling them
        // in would colour column 0 or column 19 in row 2, which are the points sampled below.
        box.FillBox(-30, 2, -6, 4, BLUE);
        box.FillBox(25, 2, 40, 4, BLUE);
        box.LineBox(-10, -10, -2, -2, BLUE);
        QCOMPARE(box.Point(0, 2), int64_t{GREY});
        QCOMPARE(box.Point(19, 2), int64_t{GREY});
        // Valid columns run from 0 to 19 in a box 20 wide, so -1 and 20 are the first ones outside
        // on either side.
        QCOMPARE(box.Point(-1, 0), int64_t{-1});
        QCOMPARE(box.Point(20, 0), int64_t{-1});
    }

    // The frame's own line rings what is inside it and nothing of it crosses in, so a caption kept there
    // is never struck through.
    void focusFrameRingsItsInside() {
        const QRect edge(0, 0, 137, 25);
        QImage image = Filled(edge.width(), edge.height(), GREY);
        QPainter painter(&image);
        ui::DrawFocusFrame(painter, edge);
        // Painting must be finished before the pixels are read from the image.
        painter.end();
        const QRect inside = ui::InsideFocusFrame(edge);
        // Growing the inside by one pixel each way gives the ring that the frame must fill without
        // gaps.
        const QRect ring = inside.adjusted(-1, -1, 1, 1);
        for (int y = 0; y < edge.height(); ++y) {
            for (int x = 0; x < edge.width(); ++x) {
                const uint32_t colour = ui::BgrFromColor(image.pixelColor(x, y));
                const QString at = QString("%1,%2").arg(x).arg(y);
                // Ring pixels may be black or white, as the frame may alternate the two.
                // Everything else, both within and beyond the ring, must still be the grey ground.
                if (ring.contains(x, y) && !inside.contains(x, y)) {
                    QVERIFY2(colour == BLACK || colour == WHITE, qPrintable("gap in the frame at " + at));
                } else {
                    QVERIFY2(colour == GREY, qPrintable("frame drawn at " + at));
                }
            }
        }
    }

    void clsRestoresBackPictureUnscaled() {
        PictureBox box;
        box.resize(10, 10);
        box.SetBackColor(GREY);
        // The picture is 4 by 3 in a box of 10 by 10. Unscaled, it covers columns 0 to 3 and rows
        // 0 to 2, so (3, 2) is its last pixel and (4, 2) is already ground.
        box.SetPicture(Filled(4, 3, BLUE));
        // This single white pixel lies away from the picture, so Cls must restore the ground there
        // as well.
        box.FillBox(8, 8, 8, 8, WHITE);
        box.CurrentX = 5;
        box.Cls();
        QCOMPARE(box.Point(3, 2), int64_t{BLUE});
        QCOMPARE(box.Point(4, 2), int64_t{GREY});
        QCOMPARE(box.Point(8, 8), int64_t{GREY});
        QCOMPARE(box.CurrentX, 0.0);
    }

    void paintPictureScalesSourceRectangle() {
        PictureBox box;
        box.resize(40, 10);
        box.Cls();
        QImage strip = Filled(8, 2, WHITE);
        for (int y = 0; y < 2; ++y) {
            // setPixel takes Qt's own colour order, so the constant is converted first. The strip
            // ends up white on the left half and blue on the right.
            for (int x = 4; x < 8; ++x) strip.setPixel(x, y, ui::ColorFromBgr(BLUE).rgb());
        }
        // The whole strip is doubled to 16 by 4, putting the change of colour between columns 7
        // and 8. Exact colours on both sides mean that scaling does not blend neighbours.
        box.PaintPicture(strip, 0, 0, 16, 4);
        // Only the white left half is taken here, at its own size, so it fills columns 20 to 23
        // and leaves 24 at the default grey.
        box.PaintPicture(strip, 20, 0, 4, 2, 0, 0, 4, 2);
        QCOMPARE(box.Point(7, 3), int64_t{WHITE});
        QCOMPARE(box.Point(8, 3), int64_t{BLUE});
        QCOMPARE(box.Point(15, 0), int64_t{BLUE});
        QCOMPARE(box.Point(23, 1), int64_t{WHITE});
        QCOMPARE(box.Point(24, 1), int64_t{GREY});
    }

    void emptyBoxTakesDrawingWithoutHarm() {
        PictureBox box;
        // With no area there is no image behind the box. Drawing must then do nothing, Point must
        // answer -1 even for (0, 0), and Image must be null.
        box.resize(0, 0);
        box.Cls();
        box.PaintPicture(Filled(4, 4, BLUE), 0, 0, 4, 4);
        box.Print("x");
        box.FillBox(0, 0, 3, 3, BLUE);
        box.Line(0, 0, 3, 3, BLUE);
        QCOMPARE(box.Point(0, 0), int64_t{-1});
        QVERIFY(box.Image().isNull());
    }

    void drawingSurvivesHidingAndGrowing() {
        PictureBox box;
        box.resize(10, 10);
        box.Cls();
        box.FillBox(9, 9, 9, 9, BLUE);
        const QImage snapshot = box.Image();
        // Drawn after the snapshot was taken: the copy must keep its grey corner, so it may not
        // share pixels with later drawing.
        box.FillBox(0, 0, 0, 0, BLUE);
        // Growing keeps the old drawing in place and gives the new area the ground colour.
        box.resize(30, 30);
        QCOMPARE(box.Point(9, 9), int64_t{BLUE});
        QCOMPARE(box.Point(25, 25), int64_t{GREY});
        QCOMPARE(ui::BgrFromColor(snapshot.pixelColor(0, 0)), GREY);
    }

    void printUsesForeColourAndMovesDown() {
        PictureBox box;
        box.resize(60, 60);
        box.SetBackColor(WHITE);
        box.setFont(ui::KitFont("Comic Sans MS", 8.25, true));
        box.SetForeColor(BLUE);
        box.Cls();
        box.CurrentX = 10;
        box.CurrentY = 5;
        // Print starts at the current point, then returns CurrentX to 0 and moves CurrentY down by
        // the text's height.
        box.Print("88");
        QCOMPARE(box.CurrentX, 0.0);
        QCOMPARE(box.CurrentY, 5.0 + box.TextHeight("88"));
        int blue = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 60; ++x) {
                const int64_t colour = box.Point(x, y);
                // Only the two pure colours may occur, so text has to be drawn without smoothed
                // edges.
                QVERIFY(colour == WHITE || colour == BLUE);
                if (colour == BLUE) {
                    QVERIFY(x >= 10 && y >= 5);
                    ++blue;
                }
            }
        }
        // Without this, a Print that drew nothing would pass the loop above.
        QVERIFY(blue > 10);
    }

    // Pixel sizes are points times 96 / 72, so 8.25 points give 11 and 14.25 give 19. Families
    // other than Comic Sans MS in the table go to DejaVu Sans.
    void fontsMapToInstalledFamiliesAtPixelSizes() {
        const struct {
            const char* family;
            double points;
            const char* installed;
            int pixels;
        } cases[] = {{"Comic Sans MS", 8.25, "Comic Neue", 11},  {"Comic Sans MS", 9.75, "Comic Neue", 13},
                     {"Arial", 11.25, "DejaVu Sans", 15},        {"MS Sans Serif", 12, "DejaVu Sans", 16},
                     {"Comic Sans MS", 14.25, "Comic Neue", 19}, {"Verdana", 18, "DejaVu Sans", 24}};
        for (const auto& c : cases) {
            const QFont font = ui::KitFont(c.family, c.points);
            QCOMPARE(font.family(), QString(c.installed));
            QCOMPARE(font.pixelSize(), c.pixels);
            // family() merely repeats what was asked for; QFontInfo tells which font was really
            // matched, so this fails where the family is not installed.
            QCOMPARE(QFontInfo(font).family(), QString(c.installed));
        }
    }

    void coloursAreBlueGreenRed() {
        QCOMPARE(ui::ColorFromBgr(0xFF0000), QColor(0, 0, 255));
        QCOMPARE(ui::ColorFromBgr(0x0000C0), QColor(192, 0, 0));
        QCOMPARE(ui::BgrFromColor(QColor(0xE7, 0xE7, 0xFA)), 0xFAE7E7u);
    }

    void scrollBarClampsAndReportsChanges() {
        ClassicScrollBar bar(Qt::Horizontal);
        bar.SetMin(1);
        bar.SetMax(100000);
        // The upper limit is capped at 32767, the largest signed 16-bit number.
        QCOMPARE(bar.Max(), 32767);
        // The spies are attached after the range is set, so whatever that emitted is not counted.
        QSignalSpy change(&bar, &ClassicScrollBar::Change);
        QSignalSpy scroll(&bar, &ClassicScrollBar::Scroll);
        bar.SetValue(500);
        QCOMPARE(change.count(), 1);
        // Lowering the limit pulls the value from 500 to 20, which counts as a change; raising it
        // to 30 leaves the value alone and reports nothing.
        bar.SetMax(20);
        QCOMPARE(bar.Value(), 20);
        QCOMPARE(change.count(), 2);
        bar.SetMax(30);
        QCOMPARE(change.count(), 2);
        // While the slider is held, moving it reports Scroll only. Letting go reports a single
        // Change with the final value.
        bar.setSliderDown(true);
        bar.setSliderPosition(25);
        QCOMPARE(scroll.count(), 1);
        QCOMPARE(change.count(), 2);
        bar.setSliderDown(false);
        QCOMPARE(change.count(), 3);
        QCOMPARE(bar.Value(), 25);
    }

    void timerTicksOnlyWhileEnabledWithInterval() {
        Timer timer;
        QSignalSpy ticks(&timer, &Timer::Tick);
        // Enabled but without an interval, the timer must stay silent.
        timer.SetEnabled(true);
        QTest::qWait(60);
        QCOMPARE(ticks.count(), 0);
        timer.SetInterval(10);
        QTRY_VERIFY(ticks.count() > 0);
        timer.SetEnabled(false);
        // Gives a tick already under way time to arrive before the count is cleared.
        QTest::qWait(20);
        ticks.clear();
        QTest::qWait(60);
        QCOMPARE(ticks.count(), 0);
    }

    void enablingRunningTimerDoesNotRestartIt() {
        Timer timer;
        QSignalSpy ticks(&timer, &Timer::Tick);
        // An interval of 300 ms against a call every 50 ms: twenty rounds last about a second,
        // ample for one tick if the calls leave the countdown alone.
        timer.SetInterval(300);
        timer.SetEnabled(true);
        // Were each call a restart, the timer would never reach its interval.
        for (int i = 0; i < 20 && ticks.isEmpty(); ++i) {
            timer.SetEnabled(true);
            QTest::qWait(50);
        }
        QVERIFY(!ticks.isEmpty());
    }

    void settingIntervalRestartsRunningTimer() {
        Timer timer;
        QSignalSpy ticks(&timer, &Timer::Tick);
        timer.SetInterval(1000);
        timer.SetEnabled(true);
        for (int i = 0; i < 12; ++i) {
            timer.SetInterval(1000);
            QTest::qWait(50);
        }
        QCOMPARE(ticks.count(), 0);
        // Setting the interval leaves the timer enabled.
        QVERIFY(timer.Enabled());
    }

    void timerCanBeEnabledFromAnotherThread() {
        Timer timer;
        timer.SetInterval(10);
        QSignalSpy ticks(&timer, &Timer::Tick);
        // The thread has no event loop of its own and ends at once; the ticks must come from the
        // loop of the test's thread, which QTRY_VERIFY keeps running.
        std::thread device([&timer] { timer.EnableFromAnyThread(); });
        device.join();
        QTRY_VERIFY(ticks.count() > 0);
        QVERIFY(timer.Enabled());
    }

    void tickDuringItsOwnHandlerIsDropped() {
        Timer timer;
        timer.SetInterval(5);
        int depth = 0, deepest = 0, handled = 0;
        connect(&timer, &Timer::Tick, [&] {
            ++depth;
            deepest = std::max(deepest, depth);
            ++handled;
            // About twelve 5 ms intervals pass during this wait. A tick let through would enter
            // the handler again and bring the depth to 2.
            if (handled == 1) QTest::qWait(60);  // a nested event loop, as a message box runs
            --depth;
        });
        timer.SetEnabled(true);
        // Later ticks must still come, so dropping the nested ones does not stop the timer.
        QTRY_VERIFY(handled >= 3);
        QCOMPARE(deepest, 1);
    }

    void hourglassNestsAndGivesBackThePointer() {
        QVERIFY(QApplication::overrideCursor() == nullptr);
        ui::BeginHourglass();
        {
            // The inner scope ends while the outer hourglass is still on, so the wait pointer has
            // to stay until EndHourglass.
            ui::HourglassScope inner;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        ui::EndHourglass();
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

// QTEST_MAIN supplies the main function and the application object that widgets need; the moc
// include follows because the Q_OBJECT class lives in a source file.
QTEST_MAIN(UiKitTest)
#include "UiKitTest.moc"
