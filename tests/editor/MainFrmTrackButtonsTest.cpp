/*
 * Moves a simulated pointer over the main window's title strip and checks which track buttons
 * appear, which preview sound starts and when it stops. The usual order is to fill the global
 * song, open the window, hover, call the timer handler by hand, then read the play state, the
 * status label and the timer's interval. That interval shows how the tick decided: 200 with
 * nothing to preview under the pointer, 1000 on a button with nothing to play, longer once a
 * preview has started. Song and play state are globals shared with the window, so init and cleanup
 * reset them around each test.
 */
#include <QSlider>
#include <QTest>
#include <functional>
#include <memory>
#include <set>

#include "NamedControls.h"
#include "PlayingWindow.h"
#include "PointerMoves.h"
#include "SongSetup.h"
#include "sound/StepSounds.h"

namespace {

// The second row of the grid, where every hover below points.
constexpr int ROW_TOP = 20 + 46;
// Red stands in the top byte of the three: the pixel read back from the beat button is 0xFFFF0000,
// this value with a full alpha byte in front.
constexpr uint32_t RED = 0xFF0000;

// A beat of the given length and a star whose first step sounds on it.
void GiveBeatAndStar(int track, int32_t beatFrames) {
    // Tracks count from 1 and index 0 holds no track, so a song of three tracks has four records.
    TrackInfo& t = CurrentSong.Tracks[track];
    t.Beat.Wave = Tone(beatFrames);
    // The wave alone is not enough to be heard: a beat that was never loaded gives a silent tick.
    t.Beat.Loaded = true;
    t.Star.Steps[1].OnPos = 1;
    t.Star.Steps[1].Volume = 100;
}

// A stroke on track 2 with the given tool, its star's preview rendered beforehand.
void PaintOverReadyStar(MainFrm& w, int32_t tool) {
    GiveBeatAndStar(2, 4410);
    // A tick during a stroke does not render a missing star preview, so without this line the
    // brush would have nothing to play.
    RenderStarPreview(CurrentSong.Tracks[2].Star, "");
    w.Painting = true;
    w.PaintTrack = 2;
    w.PaintTool = tool;
}

}  // namespace

// moc needs QObject to be the first base. Qt Test calls init before and cleanup after each test
// slot, so every test has to call Open itself, normally once its song is in place.
class MainFrmTrackButtonsTest : public QObject, PlayingWindow {
    Q_OBJECT

    // A point of the title strip, x and y below the second row's top.
    QPoint InStrip(int x, int yInRow) const {
        // The coordinates in the tests count from the picture inside the strip's border, while Qt
        // counts from the widget's corner, so the inset is added on both axes.
        const int inset = window->TrackTitlePic->Inset();
        return QPoint(x + inset, ROW_TOP + yInRow + inset);
    }

    // The pointer over the title strip at x and at y below the second row's top.
    void Hover(int x, int yInRow) { MovePointerOver(window->TrackTitlePic, InStrip(x, yInRow)); }

    std::set<std::string> ShownButtons() const {
        // isHidden reads each button's own state, whatever its parents' visibility. Returning
        // every button that is out, not just the expected one, makes a leftover button fail the
        // comparison too.
        const std::pair<const char*, const PictureButton*> buttons[] = {
            {"beat", window->SelBeatBtn},       {"star", window->SelStarBtn}, {"record", window->SelRecdBtn},
            {"delete", window->TrackDeleteBtn}, {"play", window->PlayOneBtn},
        };
        std::set<std::string> shown;
        for (const auto& [name, button] : buttons) {
            if (!button->isHidden()) shown.insert(name);
        }
        return shown;
    }

    // The pointer moving to a point of the control, as the window system reports it to the window.
    void PointTo(const QWidget* control, QPoint at) {
        // The move is sent to the native window, so Qt itself works out which control is entered
        // or left. That is what the leaving tests depend on; the control's point must be mapped to
        // window coordinates first.
        QTest::mouseMove(window->windowHandle(), control->mapTo(window.get(), at));
    }

    // The pointer leaves the window in one jump: the window system tells the window nothing but that.
    void LeaveWindow() {
        // The event goes to the window handle and not to a button, so the hiding has to follow
        // from Qt passing the leave on.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(window->windowHandle(), &leave);
    }

    // The inverse of InStrip for the vertical axis: it takes the inset off again, so the result
    // compares directly with values such as ROW_TOP + 4 = 70.
    int TopInStrip(const QWidget* button) const { return button->y() - window->TrackTitlePic->Inset(); }

    // Runs the handler directly instead of waiting for real time; the interval found on the timer
    // afterwards is the wait until the next tick.
    void Tick() { window->TrackTitlePlayTimer_Timer(); }

private slots:
    void init() {
        SetUp();
        DefaultBeatWave = Tone(4410);
    }

    void cleanup() { TearDown(); }

    void everyControlIsNamedAndTrackButtonsNameTheirTrack() {
        SetSong(3, 640);
        Open();
        const struct {
            int x, y;
            const QWidget* button;
            const char* name;
        } cases[] = {
            {20, 20, window->SelBeatBtn, "Beat of track 2"},
            {60, 20, window->SelStarBtn, "Star of track 2"},
            {94, 25, window->TrackDeleteBtn, "Delete track 2"},
            {120, 20, window->PlayOneBtn, "Play track 2"},
        };
        // One set of buttons serves all rows, so the name has to take the track number at the
        // moment of the hover.
        for (const auto& c : cases) {
            Hover(c.x, c.y);
            QVERIFY2(!c.button->isHidden(), c.name);
            QCOMPARE(c.button->accessibleName(), QString(c.name));
        }
        // A recorded track shows the record button where a music track has beat and star, so the
        // kind must change before that button can appear.
        CurrentSong.Tracks[2].Kind = TRACK_RECORDED;
        Hover(20, 20);
        QCOMPARE(window->SelRecdBtn->accessibleName(), QString("Recording of track 2"));
        const std::pair<const QWidget*, const char*> toolBar[] = {{window->NewBtn, "New song"},
                                                                  {window->OpenBtn, "Open song"},
                                                                  {window->SaveBtn, "Save song"},
                                                                  {window->PlayAllBtn, "Play All"},
                                                                  {window->TempoSlider, "Tempo"}};
        for (const auto& [button, name] : toolBar) QCOMPARE(button->accessibleName(), QString(name));
        // Called before the scan so that any controls it adds to the window are searched for
        // missing names as well.
        window->HelpBtn_Click();
        QVERIFY2(ui::UnnamedWidgets(*window).empty(), qPrintable(UnnamedControls(*window)));
    }

    void hoverShowsTheButtonUnderThePointer() {
        // The points sit on and just beyond the edges. The delete button, for one, answers at (88,
        // 21) and (100, 34) but not at y 20, y 35 or x 101. On a music track x 42 and x 80 fall
        // beside the star button, while on a recorded track one button reaches across to x 80 and
        // ends before 81.
        const struct {
            int32_t kind;
            int x, y;
            std::set<std::string> shown;
        } cases[] = {
            {TRACK_MUSIC, 5, 20, {"beat"}},
            {TRACK_MUSIC, 39, 1, {"beat"}},
            {TRACK_MUSIC, 42, 20, {}},
            {TRACK_MUSIC, 45, 45, {"star"}},
            {TRACK_MUSIC, 79, 20, {"star"}},
            {TRACK_MUSIC, 80, 20, {}},
            {TRACK_MUSIC, 88, 21, {"delete"}},
            {TRACK_MUSIC, 100, 34, {"delete"}},
            {TRACK_MUSIC, 94, 20, {}},
            {TRACK_MUSIC, 94, 35, {}},
            {TRACK_MUSIC, 101, 25, {}},
            {TRACK_MUSIC, 110, 5, {"play"}},
            {TRACK_MUSIC, 144, 40, {"play"}},
            {TRACK_MUSIC, 145, 20, {}},
            {TRACK_RECORDED, 5, 20, {"record"}},
            {TRACK_RECORDED, 60, 20, {"record"}},
            {TRACK_RECORDED, 80, 20, {"record"}},
            {TRACK_RECORDED, 81, 20, {}},
            {TRACK_RECORDED, 94, 25, {"delete"}},
            {TRACK_RECORDED, 120, 20, {"play"}},
        };
        SetSong(3, 640);
        // Gives the track's beat a picture of one colour, so the last check can tell that the
        // button shows this track's picture.
        CurrentSong.Tracks[2].Beat.Picture = Picture::Filled(32, 32, RED);
        Open();
        for (const auto& c : cases) {
            CurrentSong.Tracks[2].Kind = c.kind;
            // Starts each case with no button out; otherwise one left by the previous case could
            // pass for the result of this hover.
            window->HideTrackButtons();
            // The old text proves that the hover clears the hint, even where no button appears.
            window->StatusLbl->setText("old hint");
            Hover(c.x, c.y);
            QCOMPARE(ShownButtons(), c.shown);
            // The track is noted for every point in its row, including the gaps where no button
            // shows.
            QCOMPARE(window->HoverTrack, 2);
            QCOMPARE(window->TrackButtonsShown, !c.shown.empty());
            QCOMPARE(Hint(), QString());
        }
        // Tops are counted from the strip's picture: with the row at 66, the large buttons stand
        // at 70 and the smaller delete button at 84.
        const struct {
            int x, y;
            const QWidget* button;
            int top;
        } places[] = {
            {20, 20, window->SelBeatBtn, ROW_TOP + 4},
            {60, 20, window->SelStarBtn, ROW_TOP + 4},
            {94, 25, window->TrackDeleteBtn, ROW_TOP + 18},
            {120, 20, window->PlayOneBtn, ROW_TOP + 4},
        };
        CurrentSong.Tracks[2].Kind = TRACK_MUSIC;
        for (const auto& p : places) {
            Hover(p.x, p.y);
            QCOMPARE(TopInStrip(p.button), p.top);
        }
        // The last place hovered was the play button, so the beat button has to be brought back
        // before its picture is read.
        Hover(20, 20);
        QCOMPARE(window->SelBeatBtn->Picture().pixel(16, 16), 0xFFFF0000u);
    }

    void leavingTheRowsHidesTheButtonsAndKeepsTheTrack() {
        // Hover adds ROW_TOP = 66 to these values. The header case lands at 10, inside the 20
        // pixels above the first row; the one below lands at 168, ten pixels past the end of three
        // rows at 20 + 3 * 46 = 158; the last lands at -5.
        const struct {
            const char* name;
            int y;
        } cases[] = {{"header", -ROW_TOP + 10},
                     {"below the last track", 46 * 2 + 10},
                     {"above the strip", -ROW_TOP - 5}};
        SetSong(3, 640);
        Open();
        for (const auto& c : cases) {
            // Brings a button out first, since hiding can only be seen when something was showing.
            Hover(120, 20);
            QVERIFY2(!window->PlayOneBtn->isHidden(), c.name);
            Hover(120, c.y);
            QVERIFY2(ShownButtons().empty(), c.name);
            QVERIFY2(!window->TrackButtonsShown, c.name);
            // Only the buttons go; the track number stays at the last row hovered.
            QVERIFY2(window->HoverTrack == 2, c.name);
        }
        // A count beyond the records the song holds shows nothing for the missing track.
        CurrentSong.NumTracks = 4;
        // This is y 168 again, now inside the fourth row by the count, while the records still end
        // at index 3. Looking up the track by the count alone would read past them.
        Hover(120, 46 * 2 + 10);
        QVERIFY(ShownButtons().empty());
    }

    void restingOnAButtonShowsItsHintAndArmsThePreview() {
        // A hover of 9 names a track the song of three does not have: the button still gives its
        // hint, but the timer must stay off.
        const struct {
            int x;
            int32_t kind;
            int hover;
            const char* hint;
            bool armed;
        } cases[] = {
            {20, TRACK_MUSIC, 2, "Beat button, Click to choose a beat, keep mouse over it to play", true},
            {60, TRACK_MUSIC, 2, "Star button, Click to choose a star, keep mouse over it to play", true},
            {60, TRACK_MUSIC, 9, "Star button, Click to choose a star, keep mouse over it to play", false},
            {20, TRACK_RECORDED, 2, "Recorded button, Click to edit your recording on this track", true},
        };
        SetSong(3, 640);
        Open();
        for (const auto& c : cases) {
            CurrentSong.Tracks[2].Kind = c.kind;
            Hover(c.x, 20);
            // Has to follow the hover, which sets the track to 2 itself.
            window->HoverTrack = c.hover;
            // Switched off so that finding it enabled later can only come from the pointer
            // reaching the button.
            window->TrackTitlePlayTimer->SetEnabled(false);
            // Asking the strip which child lies at the point also checks that the button really
            // covers the place that brought it out.
            QWidget* button = window->TrackTitlePic->childAt(window->TrackTitlePic->Inset() + c.x,
                                                             window->TrackTitlePic->Inset() + ROW_TOP + 20);
            QVERIFY(button != nullptr);
            MovePointerOver(button, QPoint(5, 5));
            QCOMPARE(Hint(), QString(c.hint));
            QCOMPARE(window->TrackTitlePlayTimer->Enabled(), c.armed);
            QVERIFY(!button->isHidden());
        }
    }

    void eachTickPreviewsWhatThePointerRestsOn() {
        // The wait is the sound's length plus one second. A beat of 4410 frames at 44100 a second
        // lasts 100 ms, giving 1100. Sixteen steps at tempo 320 last 16 * 60 / 320 = 3 s, giving
        // 4000, and five steps at 300 last 1 s, giving 2000. The brush repeats without the extra
        // second, so the same star of 3 s gives 3000.
        const struct {
            const char* name;
            int restX;  // where the pointer rests on the second row; -1: off the strip
            std::function<void(MainFrm&)> setUp;
            const char* status;  // nullptr: nothing plays
            int interval;
        } cases[] = {
            {"beat of a tenth of a second", 20, [](MainFrm&) { GiveBeatAndStar(2, 4410); }, "Playing Beat",
             1100},
            {"beat never loaded", 20, [](MainFrm&) {}, nullptr, 1000},
            {"recording of two seconds", 20, [](MainFrm&) { GiveRecording(2, 88200); }, "Playing Beat", 3000},
            {"star of 16 steps at 320", 60, [](MainFrm&) { GiveBeatAndStar(2, 4410); }, "Playing Star", 4000},
            {"star of 5 steps at 300", 60,
             [](MainFrm&) {
                 GiveBeatAndStar(2, 4410);
                 CurrentSong.Tempo = 300;
                 CurrentSong.Tracks[2].Star.NumberOfSteps = 5;
             },
             "Playing Star", 2000},
            {"brush on a rendered star", -1, [](MainFrm& w) { PaintOverReadyStar(w, CELL_BRUSH); },
             "Playing Star", 3000},
            {"eraser", -1, [](MainFrm& w) { PaintOverReadyStar(w, CELL_ERASER); }, nullptr, 200},
            {"nothing", -1, [](MainFrm&) {}, nullptr, 200},
        };
        SetSong(3, 640);
        Open();
        for (const auto& c : cases) {
            // Each case gets a new song, which has two tracks, so the second row that the cases
            // use exists.
            NewSong();
            // The brush and eraser cases set these members directly, so they are put back before
            // the next case.
            window->Painting = false;
            window->PaintTool = CELL_BRUSH;
            window->HideTrackButtons();
            c.setUp(*window);
            if (c.restX >= 0) Hover(c.restX, 20);
            // A marker text: if it is still there after the tick, no preview announced itself.
            window->SoundStatusLbl->SetCaption("quiet");
            Tick();
            QVERIFY2(Status() == (c.status ? QString(c.status) : QString("quiet")), c.name);
            QVERIFY2((PlayStatus == 1) == (c.status != nullptr), c.name);
            QVERIFY2(window->TrackTitlePlayTimer->Interval() == c.interval, c.name);
            QVERIFY2(window->TrackTitlePlayTimer->Enabled(), c.name);
            // The flag blocks further ticks while it is set, so a tick that left it on would
            // silence every later preview.
            QVERIFY2(!window->PreviewBusy, c.name);
            // Ends the sound and lets the device's clock run on, so the next case starts from
            // silence.
            PlayDllCls->StopPlay();
            device->Advance(10);
        }
    }

    // The pointer rests on a button, then leaves the window in one jump: the window system tells the
    // window nothing but the leaving (no move over the grid or the tool bar), and the preview ends with it.
    void leavingTheWindowFromAButtonEndsItsPreview() {
        SetSong(3, 640);
        GiveBeatAndStar(2, 4410);
        Open();
        // The three points rest on the beat, star and play buttons.
        for (const int x : {20, 60, 120}) {
            const int inset = window->TrackTitlePic->Inset();
            const QPoint rest =
                window->TrackTitlePic->mapTo(window.get(), QPoint(x, ROW_TOP + 20) + QPoint(inset, inset));
            // Two moves are needed: the button is not there until the first has been handled, and
            // only the second can arrive on it.
            QTest::mouseMove(window->windowHandle(), rest);
            QTest::mouseMove(window->windowHandle(), rest + QPoint(1, 1));
            QVERIFY(!ShownButtons().empty());
            LeaveWindow();
            QVERIFY(ShownButtons().empty());
            QVERIFY(!window->TrackButtonsShown);
            // Set after the leaving, so a label change can only come from the tick that follows.
            window->SoundStatusLbl->SetCaption("quiet");
            Tick();
            QCOMPARE(Status(), QString("quiet"));
            QCOMPARE(PlayStatus, 0);
            // The short wait shows that the tick found no button at all; a button with nothing to
            // play would have left 1000.
            QCOMPARE(window->TrackTitlePlayTimer->Interval(), 200);
        }
    }

    // A recording plays for up to a minute: whichever way the pointer leaves its button, the preview
    // stops at once and does not come back, while a song started meanwhile plays on.
    void recordingPreviewStopsWhenThePointerLeaves() {
        // The strip point (90, 10) lies above the delete button, which begins at y 21, so the
        // pointer rests on the bare strip there.
        const struct {
            const char* name;
            std::function<void()> leave;
            bool songStarted;
        } cases[] = {
            {"onto the grid", [this] { PointTo(window->TrackPic, QPoint(60, ROW_TOP + 20)); }, false},
            {"onto the strip beside it", [this] { PointTo(window->TrackTitlePic, InStrip(90, 10)); }, false},
            {"onto the tool bar", [this] { PointTo(window->PlayAllBtn, QPoint(5, 5)); }, false},
            {"out of the window", [this] { LeaveWindow(); }, false},
            {"onto the grid, a song started meanwhile",
             [this] {
                 // The song takes the place of the preview before the pointer moves. Leaving must
                 // therefore stop only a preview, not whatever happens to be playing.
                 PlaySong(Tone(441000), -1, 1, false);
                 PointTo(window->TrackPic, QPoint(60, ROW_TOP + 20));
             },
             true},
        };
        SetSong(3, 640);
        Open();
        for (const auto& c : cases) {
            // Ten seconds of sound, so it cannot have run out by itself when the test looks for
            // the stop.
            GiveRecording(2, 441000);
            window->DrawTracksAll();
            // The first move shows the button under the pointer, the next one lands on it.
            PointTo(window->TrackTitlePic, InStrip(20, 20));
            PointTo(window->TrackTitlePic, InStrip(21, 21));
            QVERIFY2(!window->SelRecdBtn->isHidden(), c.name);
            Tick();
            device->Advance(1000);
            QVERIFY2(Status() == "Playing Beat", c.name);
            QVERIFY2(PlayStatus == PLAY_PLAYING && device->Playing() == 1, c.name);
            c.leave();
            // The sound is stopped through the device, so its clock has to move on before the
            // state is read.
            device->Advance(10);
            QVERIFY2(window->SelRecdBtn->isHidden(), c.name);
            QVERIFY2(PlayStatus == (c.songStarted ? PLAY_PLAYING : PLAY_STOPPED), c.name);
            QVERIFY2(device->Playing() == (c.songStarted ? 1 : 0), c.name);
            // Ends the song of the last case too, so the closing check is the same for all: a tick
            // with the pointer elsewhere must not bring the recording back.
            PlayDllCls->StopPlay();
            device->Advance(10);
            Tick();
            device->Advance(3000);
            QVERIFY2(PlayStatus == PLAY_STOPPED && device->Playing() == 0, c.name);
        }
    }

    // A preview repeats a second after it ends. Once it is cut, a rest on a button must not wait for the
    // end of what nobody hears any more: the next tick comes within the timer's first second.
    void aCutPreviewLeavesTheNextRestWithinASecond() {
        // The waits before the cut follow from the lengths: 21 s gives 22000, 2 s gives 3000, the
        // star's 3 s gives 4000, and the brush, which adds no second, 3000.
        const struct {
            const char* name;
            int restX;  // where the pointer rests on the second row; -1: a brush stroke instead
            std::function<void(MainFrm&)> setUp;
            int wait;  // after the preview has started
            std::function<void()> cut;
        } cases[] = {
            {"recording of 21 seconds, out of the window", 20, [](MainFrm&) { GiveRecording(2, 21 * 44100); },
             22000, [this] { LeaveWindow(); }},
            {"beat of 2 seconds, onto the strip beside it", 20, [](MainFrm&) { GiveBeatAndStar(2, 88200); },
             3000, [this] { PointTo(window->TrackTitlePic, InStrip(42, 20)); }},
            {"star, onto the grid", 60, [](MainFrm&) { GiveBeatAndStar(2, 4410); }, 4000,
             [this] { PointTo(window->TrackPic, QPoint(60, ROW_TOP + 20)); }},
            {"recording, onto the next track's button", 20,
             [](MainFrm&) {
                 GiveRecording(2, 21 * 44100);
                 // The third track is recorded as well, so the pointer goes straight from one
                 // preview button to another of the same kind.
                 GiveRecording(3, 21 * 44100);
             },
             22000, [this] { PointTo(window->TrackTitlePic, InStrip(20, 46 + 20)); }},
            {"brush stroke, released", -1, [](MainFrm& w) { PaintOverReadyStar(w, CELL_BRUSH); }, 3000,
             [this] { window->TrackPic_MouseUp(1, 0, 60, ROW_TOP + 20); }},
        };
        SetSong(3, 640);
        Open();
        for (const auto& c : cases) {
            window->HideTrackButtons();
            SetSong(3, 640);
            c.setUp(*window);
            window->DrawTracksAll();
            if (c.restX >= 0) {
                // The first move shows the button under the pointer, the next one lands on it.
                PointTo(window->TrackTitlePic, InStrip(c.restX, 20));
                PointTo(window->TrackTitlePic, InStrip(c.restX + 1, 21));
            }
            Tick();
            QVERIFY2(PlayStatus == PLAY_PLAYING, c.name);
            QVERIFY2(window->TrackTitlePlayTimer->Interval() == c.wait, c.name);
            c.cut();
            // Nothing ticks between the cut and this check, so leaving the button or releasing the
            // brush must itself shorten the wait.
            QVERIFY2(window->TrackTitlePlayTimer->Interval() == 1000, c.name);
            QVERIFY2(window->TrackTitlePlayTimer->Enabled(), c.name);
            PlayDllCls->StopPlay();
            device->Advance(10);
        }
    }

    void starButtonRendersTheMissingPreviewButPaintingStops() {
        SetSong(3, 640);
        GiveBeatAndStar(2, 4410);
        Open();
        // A ten second sound that is still going at the tick, so silence afterwards means that the
        // tick stopped it.
        PlayWave(Tone(441000), "Playing", false);
        window->Painting = true;
        window->PaintTrack = 2;
        Tick();
        // The stop shows in PlayStatus only after the device's clock has moved.
        device->Advance(10);
        QCOMPARE(PlayStatus, 0);
        // The tick during the stroke must stay quick, so it leaves the preview unrendered; the
        // hover tick below, on the same star, renders and plays it.
        QVERIFY(!CurrentSong.Tracks[2].Star.PreviewValid);
        window->Painting = false;
        Hover(60, 20);
        Tick();
        QVERIFY(CurrentSong.Tracks[2].Star.PreviewValid);
        QCOMPARE(Status(), QString("Playing Star"));
    }

    void noPreviewWhileTheGridPlaysOrATickIsAtWork() {
        // PlayTrackNo is -1 for the whole song, a track's number for a single track and 0 for
        // neither.
        const std::pair<const char*, std::function<void(MainFrm&)>> cases[] = {
            {"song playing", [](MainFrm&) { PlayTrackNo = -1; }},
            {"track playing", [](MainFrm&) { PlayTrackNo = 3; }},
            {"tick at work", [](MainFrm& w) { w.PreviewBusy = true; }},
        };
        SetSong(3, 640);
        GiveBeatAndStar(2, 4410);
        Open();
        for (const auto& [name, setUp] : cases) {
            Hover(20, 20);
            // An interval no tick would choose by itself here, so finding it unchanged shows the
            // handler returned before deciding anything.
            window->TrackTitlePlayTimer->SetInterval(1234);
            window->SoundStatusLbl->SetCaption("quiet");
            // Comes after the hover, so the button is already out and only the tick can be what
            // holds the preview back.
            setUp(*window);
            Tick();
            QVERIFY2(Status() == QString("quiet"), name);
            QVERIFY2(window->TrackTitlePlayTimer->Interval() == 1234, name);
            QVERIFY2(PlayStatus == 0, name);
            PlayTrackNo = 0;
            window->PreviewBusy = false;
        }
    }

    void deleteButtonDeletesTheTrackItStandsOn() {
        SetSong(3, 640);
        // Marks the first cell of the track to be deleted, so the cells left over show which track
        // went.
        Paint(2, 1, 1);
        Open();
        Hover(94, 25);
        // The answer must be in the script before the click, because the question is asked during
        // it. With yes and no offered, the second button makes no the default.
        dialogs->ExpectMsgBox("Are you sure to delete this track?\r\nTrack No: 2", "", services::ANSWER_YES,
                              services::MsgDefault::Button2);
        QTest::mouseClick(window->TrackDeleteBtn, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(CurrentSong.NumTracks, 2);
        // Only the painted track was the second one.
        for (int t = 1; t <= 2; ++t) QCOMPARE(CurrentSong.Tracks[t].Cells[1], int32_t{CELL_EMPTY});
        QVERIFY(ShownButtons().empty());
    }

    void staleHoverPlaysNothing() {
        SetSong(3, 640);
        GiveBeatAndStar(2, 4410);
        Open();
        // None of these is a track of a song of three. The pointer is still on the beat button,
        // which is why the wait becomes 1000 and not the 200 of an empty place.
        for (const int hover : {0, 4, -1}) {
            Hover(20, 20);
            window->HoverTrack = hover;
            Tick();
            QCOMPARE(PlayStatus, 0);
            QCOMPARE(window->TrackTitlePlayTimer->Interval(), 1000);
        }
    }
};

// Creates the application object the widgets need and runs the test slots. The generated moc file
// is included below it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MainFrmTrackButtonsTest)
#include "MainFrmTrackButtonsTest.moc"
