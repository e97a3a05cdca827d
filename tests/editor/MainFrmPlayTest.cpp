/*
 * Checks playing, the position markers and the tempo slider of the main window against a sound
 * device whose clock the tests move by hand. Sound runs on when the device advances, but the
 * window learns of it in PlayPosTimer_Timer, so tests advance the device first and then call the
 * tick themselves. The marker tests skip the device and write the global play state directly,
 * which makes one tick enough to place a marker. PlayPosImg[0] is the marker of the whole song and
 * PlayPosImg[1] that of a single track. The slider tests cover both directions: from the slider to
 * the song's tempo and from the tempo to the slider.
 */
#include <QSlider>
#include <QTest>
#include <climits>
#include <memory>

#include "PlayingWindow.h"
#include "SongSetup.h"

namespace {

// The three messages are in the order of the checks: a track lacking both beat and star is told of
// the beat, and painting is mentioned once both are chosen. A recording needs neither and can get
// the last one alone.
const std::string BEAT_MESSAGE = "Please select a beat\r\nUse the first button on the left";
const std::string STAR_MESSAGE = "Please select a star\r\nUse the second button from left";
const std::string PAINT_MESSAGE = "Please paint on the track\r\nUse the paint button and draw on the track";

}  // namespace

class MainFrmPlayTest : public QObject, PlayingWindow {
    Q_OBJECT

    // The marker is shown and lies at least partly on the grid picture.
    bool OnGrid(int marker) const {
        // Being visible is not enough, as a marker may be shown at a place beyond the picture's
        // edges.
        const ImageBox* image = window->PlayPosImg[marker];
        return image->isVisible() && image->geometry().intersects(window->TrackPic->rect());
    }

    // The play state of a song or track sound, set by hand so one tick places the marker.
    static void Playing(int32_t trackNo, int32_t pos, int32_t rate, int32_t tempo, int32_t startCell) {
        // A trackNo of -1 stands for the whole song. The device is not started, so PlayPos stays
        // where it is put until the tick reads it.
        PlayStatus = 1;
        PlayKind = 1;
        PlayTrackNo = trackNo;
        PlayPos = pos;
        MemoSampleRate = rate;
        PlayTempo = tempo;
        PlayStartCell = startCell;
    }

    // Plays to the end and lets the timer notice it.
    void PlayOut() {
        // A minute outlasts what is played here: the spans painted are about ten cells, some two
        // seconds at 320 cells a minute. PlayStatus falls to 0 by the device alone; the label,
        // marker and timer wait for the tick.
        device->Advance(60000);
        QCOMPARE(PlayStatus, 0);
        window->PlayPosTimer_Timer();
    }

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void playAllRunsTheSongMarkerUntilDone() {
        GiveRecording(2, 44100);
        Paint(2, 10, 20);
        Open();
        QVERIFY(!window->PlayPosTimer->Enabled());
        QTest::mouseClick(window->PlayAllBtn, Qt::LeftButton);
        QCOMPARE(Status(), QString("Playing All"));
        QCOMPARE(PlayTrackNo, -1);
        // Playing starts at the first painted cell and not at cell 1, so the marker has to add
        // this offset to the time played.
        QCOMPARE(PlayStartCell, 10);
        QVERIFY(window->PlayPosTimer->Enabled());
        // One second at 320 cells a minute is 5.33 cells past the first painted one.
        device->Advance(1000);
        window->PlayPosTimer_Timer();
        QVERIFY(window->PlayPosImg[0]->isVisible());
        QVERIFY(window->PlayPosImg[1]->isHidden());
        // 10 + 5.33 = 15.33 rounds to cell 15. Cells are 3 pixels wide and cell 1 stands at x 0,
        // which gives 3 * 14 = 42.
        QCOMPARE(window->PlayPosImg[0]->pos(), QPoint(3 * (15 - 1), 0));
        QCOMPARE(window->PlayPosImg[0]->height(), window->TrackPic->height());
        PlayOut();
        QVERIFY(!window->PlayPosTimer->Enabled());
        // Back to 0, which is neither a track nor the -1 of the whole song.
        QCOMPARE(PlayTrackNo, 0);
        QVERIFY(window->PlayPosImg[0]->isHidden());
        QCOMPARE(Status(), QString("Done"));
    }

    void playAllOfSilentSongShowsNothing() {
        Open();
        window->PlayAllBtn_Click();
        // With nothing painted there is no first cell, which -1 records. Unlike the button for one
        // track, this one gives no message.
        QCOMPARE(SongStartCell, -1);
        QCOMPARE(PlayStatus, 0);
        QCOMPARE(Status(), QString("Sound Status:"));
        QVERIFY(!window->PlayPosTimer->Enabled());
        QVERIFY(dialogs->Asked().empty());
    }

    void stopIsNoticedOnTheNextTick() {
        GiveRecording(1, 44100);
        Paint(1, 1, 100);
        Open();
        window->PlayAllBtn_Click();
        device->Advance(400);
        window->PlayPosTimer_Timer();
        // Stop ends the sound at once but leaves the window as it was. The old label and marker
        // are checked before the tick to pin down that order.
        QTest::mouseClick(window->PlayStopBtn, Qt::LeftButton);
        QCOMPARE(PlayStatus, 0);
        QCOMPARE(Status(), QString("Playing All"));
        QVERIFY(window->PlayPosImg[0]->isVisible());
        window->PlayPosTimer_Timer();
        QCOMPARE(Status(), QString("Done"));
        QVERIFY(window->PlayPosImg[0]->isHidden());
        QVERIFY(!window->PlayPosTimer->Enabled());
    }

    void pausedSoundKeepsMarkerAndTimer() {
        GiveRecording(1, 44100);
        Paint(1, 1, 100);
        Open();
        window->PlayAllBtn_Click();
        device->Advance(1000);
        window->PlayPosTimer_Timer();
        const QPoint at = window->PlayPosImg[0]->pos();
        PlayDllCls->PlayPause();
        // Paused is a state of its own, apart from 0: the tick must not take it for the end of the
        // sound and clear up.
        QCOMPARE(PlayStatus, 3);
        // Moves the position on by hand while paused. A tick that still followed it would shift
        // the marker, so the unchanged place shows that it does not.
        PlayPos += 44100;
        window->PlayPosTimer_Timer();
        QCOMPARE(window->PlayPosImg[0]->pos(), at);
        QVERIFY(window->PlayPosImg[0]->isVisible());
        QVERIFY(window->PlayPosTimer->Enabled());
        QCOMPARE(Status(), QString("Playing All"));
    }

    void playOneTellsWhyATrackCannotPlay() {
        const struct {
            const char* name;
            std::function<void()> setUp;
            std::string message;
        } cases[] = {
            {"music, nothing chosen", [] { Paint(1, 5, 9); }, BEAT_MESSAGE},
            {"music, beat only",
             [] {
                 CurrentSong.Tracks[1].Beat.Name = "Drum";
                 Paint(1, 5, 9);
             },
             STAR_MESSAGE},
            {"music, star only", [] { CurrentSong.Tracks[1].Star.Name = "Twinkle"; }, BEAT_MESSAGE},
            {"music, unpainted",
             [] {
                 CurrentSong.Tracks[1].Beat.Name = "Drum";
                 CurrentSong.Tracks[1].Star.Name = "Twinkle";
             },
             PAINT_MESSAGE},
            {"music, erased only",
             [] {
                 // Cells 5 to 9 are filled, but with the eraser, which counts as not painted.
                 CurrentSong.Tracks[1].Beat.Name = "Drum";
                 CurrentSong.Tracks[1].Star.Name = "Twinkle";
                 Paint(1, 5, 9, CELL_ERASER);
             },
             PAINT_MESSAGE},
            {"recording, unpainted", [] { GiveRecording(1, 4410); }, PAINT_MESSAGE},
        };
        Open();
        // Set once for the whole loop, as NewSong replaces the song but leaves the hovered track
        // alone.
        window->HoverTrack = 1;
        for (const auto& c : cases) {
            NewSong();
            c.setUp();
            dialogs->ExpectMsgBox(c.message);
            window->PlayOneBtn_Click();
            QVERIFY2(dialogs->AllAnswered(), c.name);
            // The refusal comes before any rendering, so the track must not be marked as rendered.
            QVERIFY2(!CurrentSong.Tracks[1].RenderedValid, c.name);
            QCOMPARE(PlayStatus, 0);
        }
        QCOMPARE(dialogs->Asked().size(), std::size_t{6});
        QCOMPARE(Status(), QString("Sound Status:"));
    }

    void playOneOfTrackThatCannotSoundIsSilent() {
        const struct {
            const char* name;
            int hover;
            std::function<void()> setUp;
        } cases[] = {
            {"no track hovered", 0, [] {}},
            {"past the last track", 3, [] {}},
            {"negative track", -1, [] {}},
            // The library lacks the beat, so the track renders to silence.
            {"beat missing from the library", 1,
             [] {
                 CurrentSong.Tracks[1].Beat.Name = "Gone";
                 CurrentSong.Tracks[1].Star.Name = "Twinkle";
                 Paint(1, 5, 9);
             }},
            {"cells fewer than the song's", 1,
             [] {
                 GiveRecording(1, 4410);
                 // Eleven elements make index 10 the last, and that is the cell painted below.
                 // Code that went by the song's own number of cells would read past the end.
                 CurrentSong.Tracks[1].Cells.resize(11);
                 Paint(1, 10, 10);
             }},
        };
        Open();
        for (const auto& c : cases) {
            NewSong();
            c.setUp();
            // Set after the song is made, so that 0, -1 and 3 reach the handler as they are; it
            // has to check the range before using them as an index.
            window->HoverTrack = c.hover;
            window->PlayOneBtn_Click();
            QVERIFY2(PlayStatus == 0, c.name);
        }
        QVERIFY(dialogs->Asked().empty());
        QCOMPARE(Status(), QString("Sound Status:"));
        QVERIFY(!window->PlayPosTimer->Enabled());
    }

    void playOnePlaysTheHoveredRecording() {
        SetSong(3, 640);
        GiveRecording(3, 44100);
        Paint(3, 30, 40);
        Open();
        window->HoverTrack = 3;
        // The button normally appears under the pointer. Shown by hand, with the flag that goes
        // with it, it gives the handler something to hide.
        window->PlayOneBtn->show();
        window->TrackButtonsShown = true;
        window->PlayOneBtn_Click();
        QVERIFY(window->PlayOneBtn->isHidden());
        QVERIFY(CurrentSong.Tracks[3].RenderedValid);
        QCOMPARE(Status(), QString("Playing Track 3"));
        QCOMPARE(PlayStartCell, 30);
        device->Advance(1000);
        window->PlayPosTimer_Timer();
        QVERIFY(window->PlayPosImg[0]->isHidden());
        QVERIFY(window->PlayPosImg[1]->isVisible());
        // 30 + 5.33 rounds to cell 35, so x is 3 * 34 = 102. Track 3 is two rows below the top
        // one, so y is 20 for the header, 92 for the rows and 7 within the row, 119 in all.
        QCOMPARE(window->PlayPosImg[1]->pos(), QPoint(3 * (35 - 1), 20 + 46 * 2 + 7));
        QCOMPARE(window->PlayPosImg[1]->size(), QSize(3, 32));
        PlayOut();
        QCOMPARE(Status(), QString("Done"));
        QVERIFY(window->PlayPosImg[1]->isHidden());
    }

    void markerStandsOnTheCellBeingHeard() {
        // The cell is startCell + pos / rate * tempo / 60, rounded with halves going to the even
        // number, and x is 3 * (cell - leftCell). In the last case 88200 / 22050 is 4 seconds, or
        // 42.67 cells at 640 a minute; 642.67 rounds to 643, and 643 - 400 = 243. That the song
        // has 640 cells does not hold the marker back.
        const struct {
            int32_t pos, rate, tempo, startCell;
            int32_t leftCell;
            int expectedX;
        } cases[] = {
            {44100, 44100, 320, 10, 1, 3 * 14},                                      // 5.33 cells later
            {0, 44100, 320, 10, 1, 3 * 9},          {750, 8000, 320, 10, 1, 3 * 9},  // 10.5 rounds to 10
            {2250, 8000, 320, 10, 1, 3 * 11},                                        // 11.5 rounds to 12
            {44100, 44100, 160, 1, 3, 3 * 1},                                        // 3.67 cells later
            {88200, 22050, 640, 600, 400, 3 * 243},
        };
        SetSong(1, 640);
        Open();
        for (const auto& c : cases) {
            // Written directly and not through the scroll bar, since the tick needs no more than
            // this value.
            window->LeftCell = c.leftCell;
            Playing(-1, c.pos, c.rate, c.tempo, c.startCell);
            window->PlayPosTimer_Timer();
            QVERIFY(window->PlayPosImg[0]->isVisible());
            QCOMPARE(window->PlayPosImg[0]->x(), c.expectedX);
        }
    }

    void markerWithoutTimeLineOrOutOfViewIsNotOnTheGrid() {
        // The first two cases miss the view by plain arithmetic: cell 50 is left of 100, and a
        // minute at 320 leads to cell 420, or x 960. The INT_MAX cases give cell numbers far too
        // large for a picture, the second one too large for 32 bits. The last three have no usable
        // time line, as a division by the rate or a tempo of zero or less makes no sense.
        const struct {
            const char* name;
            int32_t pos, rate, tempo, startCell;
        } cases[] = {
            {"left of the view", 0, 44100, 320, 50},
            {"right of the view", 44100 * 60, 44100, 320, 100},
            {"past the song's end", INT_MAX, 44100, 640, 640},
            {"tempo beyond any slider", INT_MAX, 8000, INT_MAX, 1},
            {"no tempo", 44100, 44100, 0, 1},
            {"negative tempo", 44100, 44100, -320, 1},
            {"no sample rate", 44100, 0, 320, 1},
        };
        Open();
        window->TrackHScroll->SetValue(100);
        QCOMPARE(window->LeftCell, 100);
        for (const auto& c : cases) {
            Playing(-1, c.pos, c.rate, c.tempo, c.startCell);
            window->PlayPosTimer_Timer();
            // Hidden and shown outside the picture both pass, because the user sees no marker
            // either way.
            QVERIFY2(!OnGrid(0), c.name);
            QVERIFY2(window->PlayPosImg[1]->isHidden(), c.name);
        }
    }

    void trackMarkerFollowsItsRow() {
        // The row is trackNo - topTrack, counted from 0. Track 12 with 4 on top gives row 8, the
        // ninth, which still gets its marker although VisibleRows is 8; with 3 on top it would be
        // row 9 and gets none. Track 13 with 5 on top also gives row 8, but a song of 12 tracks
        // has no such track.
        const struct {
            int32_t trackNo;
            int topTrack;
            int row;  // -1: not shown
        } cases[] = {
            {5, 1, 4},          {5, 5, 0},   {5, 6, -1},
            {12, 4, 8},         {12, 3, -1}, {13, 5, -1},  // a track deleted while it played
            {INT32_MAX, 1, -1},                            // nothing the grid could hold
            {0, 1, -1},         {-2, 1, -1},
        };
        SetSong(12, 640);
        Open();
        QCOMPARE(window->VisibleRows, 8);
        for (const auto& c : cases) {
            // Goes through the bar, so that TopTrack follows by way of its change handler; the
            // next check makes sure it did.
            window->TrackVScroll->SetValue(c.topTrack);
            QCOMPARE(window->TopTrack, c.topTrack);
            Playing(c.trackNo, 44100, 44100, 320, 1);
            window->PlayPosTimer_Timer();
            QVERIFY(window->PlayPosImg[0]->isHidden());
            QCOMPARE(window->PlayPosImg[1]->isVisible(), c.row >= 0);
            // One second from cell 1 leads to 6.33, rounded to 6, so x is 3 * 5 in each case and y
            // alone varies.
            if (c.row >= 0) QCOMPARE(window->PlayPosImg[1]->pos(), QPoint(3 * 5, 20 + 46 * c.row + 7));
        }
    }

    void previewLeavesMarkersAndEndsWithDone() {
        SetSong(1, 640);
        Open();
        // Places the song marker first, so that the preview has one it could wrongly move or hide.
        Playing(-1, 44100, 44100, 320, 1);
        window->PlayPosTimer_Timer();
        const QPoint at = window->PlayPosImg[0]->pos();
        WaveBuffer beat = EmptyWave();
        beat.Length = 4410;
        // One element more than Length, as in the other sound buffers of these tests.
        beat.LeftData.assign(4411, 500);
        beat.RightData = beat.LeftData;
        PlayWave(beat, "Playing Beat", false);
        QCOMPARE(Status(), QString("Playing Beat"));
        device->Advance(40);
        window->PlayPosTimer_Timer();
        // The preview has its own play position but no place in the song, so a tick during it must
        // leave the marker as it stands.
        QCOMPARE(window->PlayPosImg[0]->pos(), at);
        QVERIFY(window->PlayPosImg[0]->isVisible());
        PlayOut();
        QCOMPARE(Status(), QString("Done"));
        QVERIFY(!window->PlayPosTimer->Enabled());
    }

    void sliderSetsTempoAndForgetsEverySound() {
        // The tempo is 320 * value / 100, rounded: 101 gives 323.2 and so 323. The ends of the
        // slider, 50 and 200, give 160 and 640.
        const std::pair<int, int32_t> cases[] = {{100, 320}, {101, 323}, {50, 160}, {200, 640}, {75, 240}};
        SetSong(2, 640);
        Open();
        for (const auto& [value, tempo] : cases) {
            SongModified = false;
            // Marks the song, the tracks, the star previews and the steps as ready, so that each
            // flag is seen to fall. A sound left marked would be played at the old tempo.
            CurrentSong.SongWaveValid = true;
            for (int t = 1; t <= 2; ++t) {
                TrackInfo& track = CurrentSong.Tracks[t];
                track.RenderedValid = true;
                track.Star.PreviewValid = true;
                track.Star.NumberOfSteps = 2;
                track.Star.Steps.assign(3, StarStep{});
                // Element 0 is set along with the others, but the steps in use are 1 and 2, and
                // the check below looks at those.
                for (StarStep& step : track.Star.Steps) step.WaveReady = true;
            }
            window->TempoSlider->setValue(value);
            QCOMPARE(CurrentSong.Tempo, tempo);
            QCOMPARE(window->TempoLbl->text(), QString::number(value) + "%");
            QVERIFY(SongModified);
            QVERIFY(!CurrentSong.SongWaveValid);
            for (int t = 1; t <= 2; ++t) {
                const TrackInfo& track = CurrentSong.Tracks[t];
                QVERIFY(!track.RenderedValid);
                QVERIFY(!track.Star.PreviewValid);
                for (int s = 1; s <= 2; ++s) QVERIFY(!track.Star.Steps[s].WaveReady);
            }
        }
    }

    void userMoveShowsTheNewDuration() {
        Open();
        // Brings the slider to the song's tempo before the first key, since the expected values
        // build on 100.
        window->UpdateTempoSliderValue();
        QCOMPARE(window->TempoSlider->value(), 100);
        // The moves follow on from each other: Right adds 5 and PageUp 30, so 100 becomes 105 and
        // then 135. The duration is 640 cells * 60 / tempo: at 432 that is 88.9, shown as 89.
        const struct {
            Qt::Key key;
            int value;
            const char* duration;
        } moves[] = {
            {Qt::Key_Right, 105, "114 sec"},  // tempo 336
            {Qt::Key_PageUp, 135, "89 sec"},  // tempo 432
            {Qt::Key_End, 200, "60 sec"},
            {Qt::Key_Home, 50, "240 sec"},
        };
        for (const auto& m : moves) {
            QTest::keyClick(window->TempoSlider, m.key);
            QCOMPARE(window->TempoSlider->value(), m.value);
            QCOMPARE(window->TempoLbl->text(), QString::number(m.value) + "%");
            QCOMPARE(window->SngDurLbl->text(), QString(m.duration));
        }
        // Imitates a drag with the mouse button held. The tempo and duration are checked before
        // the release, so they have to follow during the drag.
        window->TempoSlider->setSliderDown(true);
        window->TempoSlider->setSliderPosition(150);
        QCOMPARE(CurrentSong.Tempo, 480);
        QCOMPARE(window->SngDurLbl->text(), QString("80 sec"));
        window->TempoSlider->setSliderDown(false);
    }

    void songTempoGoesOntoTheSliderUnchanged() {
        // The slider gets tempo * 100 / 320, rounded and kept within 50 and 200, while the
        // duration comes from the true tempo: 100 would be 31, shows as 50, and still lasts 384
        // seconds. A tempo of zero or less has no duration. Each value differs from the one before
        // it, because a slider that does not move leaves the labels alone.
        const struct {
            int32_t tempo;
            int value;
            const char* duration;  // nullptr: the label keeps its text
        } cases[] = {
            {320, 100, "120 sec"}, {100, 50, "384 sec"},  {400, 125, "96 sec"},
            {5000, 200, "8 sec"},  {0, 50, nullptr},      {330, 103, "116 sec"},
            {-7, 50, nullptr},     {336, 105, "114 sec"}, {INT32_MAX, 200, "0 sec"},
        };
        SetSong(1, 640);
        Open();
        for (const auto& c : cases) {
            CurrentSong.Tempo = c.tempo;
            CurrentSong.SongWaveValid = true;
            CurrentSong.Tracks[1].RenderedValid = true;
            SongModified = false;
            const QString before = window->SngDurLbl->text();
            window->UpdateTempoSliderValue();
            QCOMPARE(window->TempoSlider->value(), c.value);
            QCOMPARE(window->TempoLbl->text(), QString::number(c.value) + "%");
            QCOMPARE(window->SngDurLbl->text(), c.duration ? QString(c.duration) : before);
            QVERIFY(!window->TempoUpdating);
            // Taken for a move by the user, the slider's new place would write its own tempo back:
            // a tempo of 100 would return from slider value 50 as 160. The flags below would fall
            // for the same reason.
            QCOMPARE(CurrentSong.Tempo, c.tempo);
            QVERIFY(!SongModified);
            QVERIFY(CurrentSong.SongWaveValid);
            QVERIFY(CurrentSong.Tracks[1].RenderedValid);
        }
    }

    void sliderAlreadyThereChangesNoLabel() {
        Open();
        window->UpdateTempoSliderValue();
        window->TempoLbl->SetCaption("kept");
        window->SngDurLbl->SetCaption("kept");
        // 321 is 100.3 percent and rounds to the 100 where the slider already stands, so nothing
        // moves and the captions set above stay.
        CurrentSong.Tempo = 321;
        window->UpdateTempoSliderValue();
        QCOMPARE(window->TempoLbl->text(), QString("kept"));
        QCOMPARE(window->SngDurLbl->text(), QString("kept"));
    }

    void tempoChangeOfShortSongTouchesOnlyItsTracks() {
        SetSong(2, 640);
        Open();
        CurrentSong.NumTracks = 5;  // more than the song holds
        // 120 percent of 320 is 384. Forgetting the rendered sounds has to stop at the tracks the
        // song really holds; a walk up to NumTracks would run past them.
        window->TempoSlider->setValue(120);
        QCOMPARE(CurrentSong.Tempo, 384);
        QVERIFY(!CurrentSong.Tracks[2].RenderedValid);
    }
};

// As the test class is defined in this .cpp file, its moc output is included after it.
QTEST_MAIN(MainFrmPlayTest)
#include "MainFrmPlayTest.moc"
