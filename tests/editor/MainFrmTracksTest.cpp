/*
 * Adds and deletes tracks through the main window and checks what becomes of the records, the
 * cached sounds, the scrolled view and a track that is playing. Tests usually mark all sounds
 * valid and the song unmodified with Settle, perform one action, and read from the flags what that
 * action invalidated. Deleting goes by the window's HoverTrack, and its question is answered from
 * a script that must be filled beforehand. The song is a global, so many cases rebuild it while
 * the window stays open.
 */
#include <QTest>
#include <functional>
#include <memory>

#include "PlayingWindow.h"
#include "SongSetup.h"

namespace {

std::string DeleteQuestion(int track) {
    return "Are you sure to delete this track?\r\nTrack No: " + std::to_string(track);
}

// A recorded track whose recording is painted from cell 10 to 20.
void GivePaintedRecording(int track, int32_t frames) {
    GiveRecording(track, frames);
    Paint(track, 10, 20);
}

// Every track carries its number in its first cell, so moved tracks can be told apart.
void NumberTracks() {
    for (int t = 1; t <= CurrentSong.NumTracks; ++t) CurrentSong.Tracks[t].Cells[1] = 100 + t;
}

// Undoes the offset of 100, so a song of three that lost its second track, with 101 and 103 in the
// cells, reads as {1, 3}.
std::vector<int> TrackNumbers() {
    std::vector<int> numbers;
    for (int t = 1; t <= CurrentSong.NumTracks; ++t) numbers.push_back(CurrentSong.Tracks[t].Cells[1] - 100);
    return numbers;
}

}  // namespace

class MainFrmTracksTest : public QObject, PlayingWindow {
    Q_OBJECT

    // Where the add buttons stand: below the last track's row.
    int AddButtonTop() const { return window->TrackAddBtn->y() - window->TrackTitlePic->Inset(); }
    // The header takes 20 pixels, each row 46, and the button stands 4 below. Three tracks seen
    // from the first give 20 + 46 * 3 + 4 = 162; rows scrolled off the top do not count.
    static int RowAfterLast(int topTrack) { return 20 + 46 * (CurrentSong.NumTracks - topTrack + 1) + 4; }

    // A song whose sound and tracks' sounds are all current and saved.
    static void Settle() {
        // Only sets the flags and renders nothing, so a flag found false later was cleared by the
        // action under test.
        for (int t = 1; t <= CurrentSong.NumTracks; ++t) CurrentSong.Tracks[t].RenderedValid = true;
        CurrentSong.SongWaveValid = true;
        SongModified = false;
    }

    void DeleteTrack(int track) {
        // Set directly and not by a hover, so that numbers no pointer could produce, such as -1,
        // can be tried too.
        window->HoverTrack = track;
        window->TrackDeleteBtn_Click();
    }

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void addAppendsAnEmptyMusicTrack() {
        const struct {
            const char* name;
            std::function<void()> setUp;
            int tracksBefore;
        } cases[] = {
            {"new song", [] {}, 2},
            {"after a recorded track", [] { GivePaintedRecording(2, 4410); }, 2},
            // A failed open leaves the old records behind a count of 0.
            {"after a failed open",
             [] {
                 SetSong(3, 640);
                 for (int t = 1; t <= 3; ++t) GivePaintedRecording(t, 4410);
                 // Four records remain while the count says none. The new track has to become
                 // number 1 and be clean, instead of taking over the old recording stored there.
                 CurrentSong.NumTracks = 0;
             },
             0},
        };
        Open();
        for (const auto& c : cases) {
            NewSong();
            c.setUp();
            NumberTracks();
            Settle();
            window->StatusLbl->setText("old hint");
            QTest::mouseClick(window->TrackAddBtn, Qt::LeftButton);
            const int n = c.tracksBefore + 1;
            QCOMPARE(CurrentSong.NumTracks, n);
            // One more than the count, for the unused index 0; after the failed open this also
            // means the old records were dropped.
            QCOMPARE(CurrentSong.Tracks.size(), std::size_t(n + 1));
            const TrackInfo& added = CurrentSong.Tracks[n];
            QVERIFY2(added.Kind == TRACK_MUSIC, c.name);
            QVERIFY2(!added.Beat.Loaded && added.Beat.Wave->Length == 0, c.name);
            // 640 cells plus the unused index 0.
            QVERIFY2(added.Cells == std::vector<int32_t>(641, CELL_EMPTY), c.name);
            QCOMPARE(added.Star.NumberOfSteps, 16);
            QVERIFY2(!added.RenderedValid && added.RenderedWave.Length == 0, c.name);
            // With no tracks before, track 1 is the new one and has no sound yet; otherwise it is
            // an old one and must keep its sound.
            QVERIFY2(CurrentSong.Tracks[1].RenderedValid == (c.tracksBefore >= 1), c.name);
            QVERIFY2(SongModified, c.name);
            // An empty track adds nothing to hear, so the song's sound stays valid although the
            // song counts as changed.
            QVERIFY2(CurrentSong.SongWaveValid, c.name);
            QCOMPARE(Hint(), QString());
            QCOMPARE(AddButtonTop(), RowAfterLast(window->TopTrack));
        }
        QVERIFY(dialogs->Asked().empty());
    }

    void addStopsWhereTheScrollBarEnds() {
        // The count may reach 32767 and no further; at that limit the click leaves both the song
        // and its modified flag alone.
        const struct { int32_t before, after; } cases[] = {{32766, 32767}, {32767, 32767}};
        Open();
        for (const auto& c : cases) {
            CurrentSong.NumTracks = c.before;
            CurrentSong.Tracks.assign(static_cast<std::size_t>(c.before) + 1, TrackInfo{});
            SongModified = false;
            window->TrackAddBtn_Click();
            QCOMPARE(CurrentSong.NumTracks, c.after);
            // Both cases end at 32768 records: 32766 + 1 + 1 for the first, 32767 + 1 + 0 for the
            // second.
            QCOMPARE(CurrentSong.Tracks.size(), std::size_t(c.before + 1 + (c.after - c.before)));
            QCOMPARE(SongModified, c.after != c.before);
        }
        window->TrackVScroll->SetValue(window->TrackVScroll->maximum());
        // The scroll bar must still reach the last track at the largest count, with the top track
        // at 32762.
        QCOMPARE(window->TopTrack + 5, CurrentSong.NumTracks);
    }

    void deleteAsksFirstAndShiftsTheLaterTracks() {
        const struct {
            const char* name;
            int tracks, hover, answer;
            std::vector<int> left;
        } cases[] = {
            {"yes, middle", 3, 2, services::ANSWER_YES, {1, 3}},
            {"yes, first", 3, 1, services::ANSWER_YES, {2, 3}},
            {"yes, last", 3, 3, services::ANSWER_YES, {1, 2}},
            {"yes, of two", 2, 2, services::ANSWER_YES, {1}},
            {"no", 3, 2, services::ANSWER_NO, {1, 2, 3}},
        };
        Open();
        for (const auto& c : cases) {
            SetSong(c.tracks, 640);
            NumberTracks();
            // Paints from cell 10 on, so the number in cell 1 survives.
            GivePaintedRecording(c.tracks, 4410);
            window->DrawTracksAll();
            // Comes after the painting and drawing so that nothing they do to the flags is left
            // when the deletion starts.
            Settle();
            window->StatusLbl->setText("old hint");
            dialogs->ExpectMsgBox(DeleteQuestion(c.hover), "", c.answer, services::MsgDefault::Button2);
            DeleteTrack(c.hover);
            QVERIFY2(dialogs->AllAnswered(), c.name);
            QVERIFY2(dialogs->Asked().back().Buttons == services::MsgButtons::YesNo, c.name);
            QVERIFY2(TrackNumbers() == c.left, c.name);
            QCOMPARE(CurrentSong.Tracks.size(), c.left.size() + 1);
            const bool deleted = c.answer == services::ANSWER_YES;
            QVERIFY2(SongModified == deleted, c.name);
            // The song's mix loses a track and must be made again, whereas the sounds of the
            // tracks that remain are still right.
            QVERIFY2(CurrentSong.SongWaveValid == !deleted, c.name);
            // Tracks keep their cached sounds wherever they move, the recording among them.
            for (int t = 1; t <= CurrentSong.NumTracks; ++t)
                QVERIFY2(CurrentSong.Tracks[t].RenderedValid, c.name);
            // The recording starts on the last track. Deleting any other track, or answering no,
            // leaves it last; deleting that very track leaves a music track at the end.
            const bool recordingKept = c.hover != c.tracks;
            QVERIFY2((CurrentSong.Tracks.back().Kind == TRACK_RECORDED) == recordingKept, c.name);
            QCOMPARE(AddButtonTop(), RowAfterLast(window->TopTrack));
            QCOMPARE(Hint(), QString());
        }
    }

    void deleteOfTheOnlyTrackEmptiesItWithoutAsking() {
        const std::pair<const char*, std::function<void()>> cases[] = {
            {"music", [] { Paint(1, 5, 9); }},
            {"recorded", [] { GivePaintedRecording(1, 4410); }},
        };
        Open();
        for (const auto& [name, setUp] : cases) {
            SetSong(1, 640);
            setUp();
            // Read before the deletion, because the emptied track must keep its kind: a recorded
            // one stays recorded, only without cells or sound.
            const int32_t kind = CurrentSong.Tracks[1].Kind;
            Settle();
            DeleteTrack(1);
            QCOMPARE(CurrentSong.NumTracks, 1);
            const TrackInfo& track = CurrentSong.Tracks[1];
            QVERIFY2(track.Kind == kind, name);
            QVERIFY2(track.Cells == std::vector<int32_t>(641, CELL_EMPTY), name);
            QVERIFY2(!track.Beat.Loaded && track.Beat.Wave->Length == 0, name);
            QVERIFY2(!track.RenderedValid, name);
            QVERIFY2(!CurrentSong.SongWaveValid && SongModified, name);
        }
        // A song keeps at least one track, so this deletion clears it in place and asks nothing;
        // no answer was scripted either.
        QVERIFY(dialogs->Asked().empty());
    }

    void deleteOfNoTrackChangesNothing() {
        const struct {
            const char* name;
            int hover;
            int32_t numTracks;
        } cases[] = {
            {"nothing hovered", 0, 3},          {"negative", -1, 3},           {"past the last track", 4, 3},
            {"count beyond the records", 4, 4}, {"song without tracks", 1, 0},
        };
        SetSong(3, 640);
        Open();
        for (const auto& c : cases) {
            // Settle runs up to the count, so it needs the real one here: with 0 it would mark no
            // track, with 4 it would index past the records.
            CurrentSong.NumTracks = 3;
            Settle();
            CurrentSong.NumTracks = c.numTracks;
            DeleteTrack(c.hover);
            QVERIFY2(CurrentSong.NumTracks == c.numTracks, c.name);
            // Three tracks and the unused index 0, whatever the count claims.
            QCOMPARE(CurrentSong.Tracks.size(), std::size_t{4});
            QVERIFY2(!SongModified && CurrentSong.SongWaveValid, c.name);
        }
        QVERIFY(dialogs->Asked().empty());
    }

    void deleteAtTheBottomOfAScrolledGridPullsTheViewUp() {
        SetSong(12, 640);
        Open();
        // The furthest position for twelve tracks, 12 - 5 = 7. With eleven the limit falls to 6,
        // so a view left at 7 would be out of range.
        window->TrackVScroll->SetValue(7);
        QCOMPARE(window->TopTrack, 7);
        dialogs->ExpectMsgBox(DeleteQuestion(12), "", services::ANSWER_YES, services::MsgDefault::Button2);
        DeleteTrack(12);
        QCOMPARE(CurrentSong.NumTracks, 11);
        QCOMPARE(window->TrackVScroll->maximum(), 6);
        QCOMPARE(window->TopTrack, 6);
        // Track 12 no longer exists, so the hover is cleared and its button hidden; a second click
        // then has no track to act on.
        QCOMPARE(window->HoverTrack, 0);
        QVERIFY(window->TrackDeleteBtn->isHidden());
    }

    void deleteWhileATrackPlays() {
        // The playing track is number 3. Deleting track 1 makes it number 2, and its marker moves
        // up to row 1 at y 20 + 46 + 7 = 73. Deleting track 4 leaves it as number 3 in row 2, at y
        // 119.
        const struct {
            const char* name;
            int deleted;
            int32_t playingAfter;  // 0: the sound stopped
            int markerRow;         // -1: no marker
        } cases[] = {
            {"an earlier track", 1, 2, 1},
            {"the playing track", 3, 0, -1},
            {"a later track", 4, 3, 2},
        };
        for (const auto& c : cases) {
            SetSong(4, 640);
            // Five seconds, so the sound is still going after the one second the test lets pass;
            // silence then comes from the deletion.
            GivePaintedRecording(3, 44100 * 5);
            Open();
            window->HoverTrack = 3;
            window->PlayOneBtn_Click();
            QCOMPARE(PlayTrackNo, 3);
            dialogs->ExpectMsgBox(DeleteQuestion(c.deleted), "", services::ANSWER_YES,
                                  services::MsgDefault::Button2);
            DeleteTrack(c.deleted);
            QVERIFY2(PlayTrackNo == c.playingAfter, c.name);
            device->Advance(1000);
            // The marker is placed by this handler, called by hand after the clock has moved.
            window->PlayPosTimer_Timer();
            QVERIFY2((PlayStatus != 0) == (c.playingAfter != 0), c.name);
            QVERIFY2(window->PlayPosImg[1]->isVisible() == (c.markerRow >= 0), c.name);
            if (c.markerRow >= 0) QCOMPARE(window->PlayPosImg[1]->y(), 20 + 46 * c.markerRow + 7);
            // The window goes before the play state is reset, as in TearDown, so that the next
            // case can open a new window and start the sound driver afresh.
            window.reset();
            ResetPlayMod();
        }
    }
};

QTEST_MAIN(MainFrmTracksTest)
#include "MainFrmTracksTest.moc"
