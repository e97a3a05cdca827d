/*
 * Drives the recorded-sound editor as a user would, over a sound device whose clock the tests move
 * by hand. A test puts a known recording into track 2 of a three-track song, opens the editor on a
 * track, clicks its controls, and then compares the editor's own copy of the sound, the song's
 * copy and the play state. The editor works on its copy until OK writes it back, so many tests
 * look at both. Song, play state, hint target and colours are program-wide, so init and cleanup
 * reset them around each test. Other tests read single pixels of the waveform or the place of the
 * play pointer.
 */
#include <QPushButton>
#include <QTest>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "ManualSoundSystem.h"
#include "NamedControls.h"
#include "PointerMoves.h"
#include "WaveTestData.h"
#include "core/Helpers.h"
#include "core/SongModel.h"
#include "kit/ImageBox.h"
#include "kit/PictureBox.h"
#include "kit/PictureButton.h"
#include "kit/ShapeBox.h"
#include "kit/SkinLabel.h"
#include "platform/TextRuntime.h"
#include "playback/PlayMod.h"
#include "recording/PictureWaveSurface.h"
#include "recording/RecdEditFrm.h"

namespace {

// Colours have blue in the high byte and red in the low one, the order in which Point gives them
// back: 0x0000FF is pure red and 0xA00000 a dark blue.
constexpr uint32_t RED = 0x0000FF;
constexpr uint32_t LIGHT_CYAN = 0xFFFF80;
constexpr uint32_t GREY = 0x808080;
constexpr uint32_t DARK_BLUE = 0xA00000;
constexpr uint32_t DARK_GREEN = 0x006400;

// A recording of the working format whose samples count up from `first`, the right channel negated.
WaveBuffer Counting(int32_t frames, int first = 1) {
    // Sample arrays count from 1, so they are one longer than the frame count and slot 0 stays
    // unused. With `first` 1, frame n holds n on the left and -n on the right, which shows exactly
    // which frames survived a cut and whether the channels were mixed up. Beyond 32767 the values
    // wrap round to negative ones, so long recordings serve for timing and not for comparing
    // samples.
    WaveBuffer wave = EmptyWave();
    wave.Length = frames;
    wave.LeftData.resize(static_cast<std::size_t>(frames) + 1);
    wave.RightData.resize(wave.LeftData.size());
    for (int32_t i = 1; i <= frames; ++i) {
        wave.LeftData[static_cast<std::size_t>(i)] = static_cast<int16_t>(first + i - 1);
        wave.RightData[static_cast<std::size_t>(i)] = static_cast<int16_t>(-(first + i - 1));
    }
    return wave;
}

// The same value in each frame of a channel, so a scaled sample can be checked at any index and
// the drawn trace is a flat line.
WaveBuffer Steady(int32_t frames, int16_t left, int16_t right) {
    WaveBuffer wave = EmptyWave();
    wave.Length = frames;
    wave.LeftData.assign(static_cast<std::size_t>(frames) + 1, left);
    wave.RightData.assign(static_cast<std::size_t>(frames) + 1, right);
    return wave;
}

// A song of three tracks whose second one is recorded and holds the sound.
void SongWithRecording(const WaveBuffer& recording) {
    CurrentSong.NumTracks = 3;
    // Tracks are numbered from 1 as well, so three tracks take four entries.
    CurrentSong.Tracks.assign(4, TrackInfo{});
    for (int32_t t = 1; t <= 3; ++t) InitTrack(t);
    TrackInfo& track = CurrentSong.Tracks[2];
    track.Kind = TRACK_RECORDED;
    track.Beat.Wave = recording;
    track.Beat.Loaded = true;
    // Everything starts as rendered and unmodified. A write-back then shows as these flags turning
    // over, and a test can tell that nothing was written by finding them unchanged.
    track.RenderedValid = true;
    CurrentSong.SongWaveValid = true;
    SongModified = false;
}

// The samples expected after a cut: `count` values rising from `first`, with sign -1 for the right
// channel of a Counting recording.
Samples Run(int first, int count, int sign = 1) {
    Samples values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), first);
    for (int16_t& value : values) value = static_cast<int16_t>(value * sign);
    return values;
}

void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10)); }

}  // namespace

class RecdEditFrmTest : public QObject, DialogFixture {
    Q_OBJECT

    std::unique_ptr<ManualSoundSystem> device;
    // Made anew by Open, so a test that loops over cases gets a fresh window in each round. It has
    // to go before the device and before the hint target is cleared, which cleanup sees to.
    std::unique_ptr<RecdEditFrm> editor;
    std::string hint = "untouched";

    void Open(int32_t track) {
        // The track is loaded before the window is shown, so the first picture painted already has
        // the waveform.
        editor = std::make_unique<RecdEditFrm>();
        editor->UpdateFormWithCurrentTrack(track);
        editor->show();
    }

    // Where the play pointer stands in the picture's inner pixels; -1 when it is out of sight.
    int PointerX() const {
        if (editor->PlayPointerShp->isHidden()) return -1;
        // The pointer's position includes the picture's frame, which is taken off so that the
        // result can be compared with waveform columns.
        return editor->PlayPointerShp->x() - editor->WavePic->Inset();
    }

    int64_t Pixel(int x, int y) const { return editor->WavePic->Point(x, y); }

private slots:
    void init() {
        StartScript();
        // The manual device must exist before InitSoundDriver looks for one. The check at the end
        // makes sure driver 1 was chosen, as the tests that count buffers and move the clock
        // depend on the device being in use.
        device = std::make_unique<ManualSoundSystem>();
        ResetPlayMod();
        ResetSongModel();
        ResetWaveColors();
        SetHintTarget([this](const std::string& text) { hint = text; });
        SetPlayView(nullptr);
        InitSoundDriver(true);
        QCOMPARE(SoundDriver, 1);
    }

    void cleanup() {
        // The window goes first, while the device and the hint target it may still use are in
        // place; the target captures this object and is then removed.
        editor.reset();
        ResetPlayMod();
        SetHintTarget(nullptr);
        device.reset();
        ResetSongModel();
        hint = "untouched";
        FinishScript();
    }

    void namesItsControlsAndHasATitle() {
        SongWithRecording(Counting(4410));
        Open(2);
        QVERIFY2(ui::UnnamedWidgets(*editor).empty(), qPrintable(UnnamedControls(*editor)));
    }

    void opensWithTheTracksWholeRecordingOrNothing() {
        const struct {
            const char* Name;
            int32_t Track;
            int32_t Kind;
            bool Loaded;
            int32_t Length;
        } cases[] = {
            {"recorded track", 2, TRACK_RECORDED, true, 500},
            {"music track", 2, TRACK_MUSIC, true, 0},
            {"recorded track without recording", 2, TRACK_RECORDED, false, 0},
            {"no track 0", 0, TRACK_RECORDED, true, 0},
            {"track beyond the song", 4, TRACK_RECORDED, true, 0},
        };
        for (const auto& c : cases) {
            SongWithRecording(Counting(500));
            CurrentSong.Tracks[2].Kind = c.Kind;
            CurrentSong.Tracks[2].Beat.Loaded = c.Loaded;
            Open(c.Track);
            QCOMPARE(editor->CurTrackNo, c.Track);
            QCOMPARE(editor->EditWave.Length, c.Length);
            if (c.Length > 0) QCOMPARE(editor->EditWave, CurrentSong.Tracks[2].Beat.Wave);
            QVERIFY2(!editor->OKClicked && !editor->EditModified, c.Name);
            QCOMPARE(editor->EditView.TotalLength, c.Length);
            // An empty waveform leaves the picture plain in the background colour.
            if (c.Length == 0) QCOMPARE(Pixel(100, 56), int64_t{DARK_BLUE});
            // The tools need something to work on: nothing changes and nothing plays.
            Click(editor->CutImg[0]);
            Click(editor->VolUpDnBtn[0]);
            // With 500 frames both clicks change the sound and start it playing; with none,
            // neither the flag nor the play state moves.
            QCOMPARE(editor->EditModified, c.Length > 0);
            QCOMPARE(PlayStatus, c.Length > 0 ? 1 : 0);
            // Play state outlives the editor, so a sound left running here would make the next
            // row's check for 0 fail.
            PlayDllCls->StopPlay();
        }
    }

    void everyOpeningShowsTheWholeRecordingAgain() {
        SongWithRecording(Counting(1000));
        Open(2);
        // A cut and a volume change alter the sound and the two lines after them narrow the view,
        // so the reload has both to undo.
        Click(editor->CutImg[0]);
        Click(editor->VolUpDnBtn[1]);
        editor->EditView.ViewStart = 300;
        editor->EditView.ViewLength = 50;
        editor->UpdateFormWithCurrentTrack(2);
        QCOMPARE(editor->EditWave, CurrentSong.Tracks[2].Beat.Wave);
        QVERIFY(!editor->EditModified);
        QCOMPARE(editor->EditView.ViewStart, 1);
        QCOMPARE(editor->EditView.ViewLength, 1000);
    }

    void waveformPixelsOfASmallSound() {
        // Ten frames over 373 x 113 inner pixels: 37.2 pixels a frame, the centre line at y 56.5.
        WaveBuffer sound = Steady(10, 16384, 0);
        // 16384 is half of full scale, so the trace lies 28.25 pixels from the centre: at y 28 for
        // the positive half and y 84 for the negative one.
        for (std::size_t i = 6; i <= 10; ++i) sound.LeftData[i] = -16384;
        SongWithRecording(sound);
        Open(2);
        QCOMPARE(editor->WavePic->ScaleWidth(), 373);
        QCOMPARE(editor->WavePic->ScaleHeight(), 113);
        const struct {
            int X, Y;
            uint32_t Colour;
        } pixels[] = {
            {0, 28, RED},        {148, 28, RED},        {150, 28, DARK_BLUE},  // left half: 28 above
            {186, 84, RED},      {334, 84, RED},        {335, 84, DARK_BLUE},  // then below
            {0, 56, LIGHT_CYAN}, {334, 56, LIGHT_CYAN}, {335, 56, GREY},       // right over centre
            {372, 56, GREY},     {100, 57, DARK_BLUE},  {100, 10, DARK_BLUE},
        };
        for (const auto& p : pixels) {
            QVERIFY2(Pixel(p.X, p.Y) == int64_t{p.Colour},
                     qPrintable(QString("pixel %1,%2 is %3").arg(p.X).arg(p.Y).arg(Pixel(p.X, p.Y), 0, 16)));
        }
    }

    void selectionAndCursorPixels() {
        PictureBox box;
        // 101 columns give 100 steps for 100 frames, so frame n stands in column n - 1; 41 rows
        // put the centre at y 20.
        box.resize(101, 41);
        PictureWaveSurface surface(box);
        WaveViewState view;
        view.SelStart = 21;
        view.SelEnd = 41;
        DrawWaveForm(surface, Steady(100, 0, 0), view);
        // One pixel a frame: frames 21 to 41 are columns 20 to 40, full height.
        for (const int y : {0, 10, 40}) {
            QCOMPARE(box.Point(19, y), int64_t{DARK_BLUE});
            QCOMPARE(box.Point(20, y), int64_t{DARK_GREEN});
            QCOMPARE(box.Point(40, y), int64_t{DARK_GREEN});
            QCOMPARE(box.Point(41, y), int64_t{DARK_BLUE});
        }
        // Equal start and end mean a cursor and not a selection of one frame: a single dashed line
        // at column 50, with column 49 left alone.
        view.SelStart = view.SelEnd = 51;
        DrawWaveForm(surface, Steady(100, 0, 0), view);
        // A dashed cursor line from y 2 down to y 38 (the end is not drawn) with a gap after 18 pixels;
        // the centre line and the traces cross it at y 20.
        const struct {
            int Y;
            uint32_t Colour;
        } cursor[] = {{0, DARK_BLUE},  {1, DARK_BLUE},  {2, DARK_GREEN},  {19, DARK_GREEN}, {20, LIGHT_CYAN},
                      {21, DARK_BLUE}, {25, DARK_BLUE}, {26, DARK_GREEN}, {38, DARK_GREEN}, {39, DARK_BLUE}};
        for (const auto& p : cursor)
            QVERIFY2(box.Point(50, p.Y) == int64_t{p.Colour}, qPrintable(QString::number(p.Y)));
        QCOMPARE(box.Point(49, 10), int64_t{DARK_BLUE});
    }

    void scissorsCutFivePercentAndPlay() {
        const struct {
            int Index;
            int First;
        } cases[] = {{0, 51}, {1, 1}};
        for (const auto& c : cases) {
            SongWithRecording(Counting(1000));
            Open(2);
            Click(editor->CutImg[c.Index]);
            QCOMPARE(editor->EditWave.Length, 950);
            QCOMPARE(Frames(editor->EditWave.LeftData, 950), Run(c.First, 950));
            // The right channel has to lose the same frames as the left.
            QCOMPARE(Frames(editor->EditWave.RightData, 950), Run(c.First, 950, -1));
            QVERIFY(editor->EditModified);
            // The view must shrink with the sound, or it would reach past the last frame.
            QCOMPARE(editor->EditView.TotalLength, 950);
            QCOMPARE(editor->EditView.ViewLength, 950);
            QCOMPARE(PlayStatus, 1);
            // Kind 2 is the edited recording; the pointer test further down uses 1 for a song and
            // 0 for a beat.
            QCOMPARE(PlayKind, 2);
            // The cut recording plays, with its 50 ms of silence after it.
            QCOMPARE(MemoLength, 950 + 2205);
            // The track keeps its recording until OK.
            QCOMPARE(CurrentSong.Tracks[2].Beat.Wave->Length, 1000);
            PlayDllCls->StopPlay();
        }
    }

    void scissorsStandOnTheMiddleLine() {
        SongWithRecording(Counting(100));
        Open(2);
        // 5 % and 95 % of 373 pixels less half of 32, rounded; the middle 56.5 less 16.
        QCOMPARE(editor->CutImg[0]->geometry(), QRect(3 + 2, 40 + 2, 32, 32));
        QCOMPARE(editor->CutImg[1]->geometry(), QRect(338 + 2, 40 + 2, 32, 32));
    }

    void cuttingANineFrameRecordingDoesNothing() {
        SongWithRecording(Counting(9));
        Open(2);
        // 5 % of nine frames is 0.45, less than half a frame, so there is nothing to cut. A sound
        // is started first so that a needless stop or restart would be noticed.
        PlayRecorded(Counting(4410), 2, false);
        Click(editor->CutImg[1]);
        QCOMPARE(editor->EditWave.Length, 9);
        QVERIFY(!editor->EditModified);
        // Not even the sound playing is stopped or replaced.
        QCOMPARE(PlayStatus, 1);
        QCOMPARE(device->BuffersCreated(), 1);
    }

    void volumeArrowsScaleRoundAndClamp() {
        const struct {
            int Index;
            // Up multiplies by 1.25 and rounds halves to even: 2 gives 2.5 and then 2, 6 gives 7.5
            // and then 8. 26215 would become 32768.75 and is held at 32767, and its negative at
            // -32768, where a plain conversion could wrap to the opposite sign.
            int16_t Sample, Want;
        } cases[] = {
            {0, 2, 2}, {0, 6, 8}, {0, 26215, 32767}, {0, -26215, -32768}, {1, 5, 4}, {1, -5, -4},
        };
        for (const auto& c : cases) {
            SongWithRecording(Steady(20, c.Sample, c.Sample));
            Open(2);
            PlayRecorded(Counting(44100), 2, false);
            // 200 ms into a one-second sound it is still playing, so the click has something to
            // replace. The buffer count is taken just before it, and one more afterwards means one
            // new sound.
            device->Advance(200);
            const int buffers = device->BuffersCreated();
            Click(editor->VolUpDnBtn[c.Index]);
            // The last frame of one channel and the first of the other are checked, so a loop that
            // misses either end or a whole channel is caught.
            QCOMPARE(editor->EditWave.LeftData[20], c.Want);
            QCOMPARE(editor->EditWave.RightData[1], c.Want);
            QVERIFY(editor->EditModified);
            // The changed sound replaces the one playing.
            QCOMPARE(PlayKind, 2);
            QCOMPARE(PlayStatus, 1);
            QCOMPARE(device->BuffersCreated(), buffers + 1);
            // The song's copy must keep the old sample until OK.
            QCOMPARE(CurrentSong.Tracks[2].Beat.Wave->LeftData[20], c.Sample);
            PlayDllCls->StopPlay();
        }
    }

    void playButtonPlaysTheEditedRecording() {
        SongWithRecording(Counting(4410));
        Open(2);
        Click(editor->TestPlayBtn);
        QCOMPARE(PlayStatus, 1);
        QCOMPARE(PlayKind, 2);
        QCOMPARE(MemoSampleRate, 44100);
        // Listening is not an edit, so a later OK would have nothing to write.
        QVERIFY(!editor->EditModified);
    }

    void okWritesBackOnlyAnEditedRecording() {
        const struct {
            const char* Name;
            bool Cut;
            int Leave;  // 0 OK, 1 Cancel, 2 close box, 3 Esc
            bool Written;
        } cases[] = {
            {"cut and OK", true, 0, true},      {"OK alone", false, 0, false},
            {"cut and Cancel", true, 1, false}, {"cut and close box", true, 2, false},
            {"cut and Esc", true, 3, false},
        };
        for (const auto& c : cases) {
            SongWithRecording(Counting(1000));
            Open(2);
            if (c.Cut) {
                // Two cuts show that the second works on what the first left: 1000 less 50 is 950,
                // and 5 % of that, 47.5, rounds to the even 48, leaving 902.
                Click(editor->CutImg[1]);
                Click(editor->CutImg[1]);
            }
            // A marker text, so that the empty hint expected later must come from closing the
            // editor.
            hint = "before";
            switch (c.Leave) {
                case 0:
                    Click(editor->OkBtn);
                    break;
                case 1:
                    Click(editor->CancelBtn);
                    break;
                case 2:
                    editor->close();
                    break;
                default:
                    QTest::keyClick(editor.get(), Qt::Key_Escape);
            }
            QVERIFY2(editor->isHidden(), c.Name);
            // OKClicked tells which way the window was left, even when there was no edit to write.
            QCOMPARE(editor->OKClicked, c.Leave == 0);
            QCOMPARE(hint, std::string());
            const TrackInfo& track = CurrentSong.Tracks[2];
            QCOMPARE(track.Beat.Wave->Length, c.Written ? 902 : 1000);
            // A written-back recording makes the track's rendering and the song's mix stale, so
            // both flags drop and the song counts as modified. In the other rows all three must
            // stay as they were.
            QCOMPARE(track.RenderedValid, !c.Written);
            QCOMPARE(CurrentSong.SongWaveValid, !c.Written);
            QCOMPARE(SongModified, c.Written);
            PlayDllCls->StopPlay();
        }
    }

    void okOnATrackWithoutRecordingWritesNothing() {
        SongWithRecording(Counting(1000));
        CurrentSong.Tracks[2].Kind = TRACK_MUSIC;
        Open(2);
        // Edits made before the track stopped being a recorded one are not written into it.
        editor->EditWave = Counting(20);
        // Set by hand because the tools do nothing without a recording, as this track opens with
        // none.
        editor->EditModified = true;
        Click(editor->OkBtn);
        // OK still closes with its flag set; it is the write into the track that is left out.
        QVERIFY(editor->OKClicked);
        QCOMPARE(CurrentSong.Tracks[2].Beat.Wave->Length, 1000);
        QVERIFY(!SongModified);
    }

    void playPointerFollowsOnlyTheEditedRecording() {
        SongWithRecording(Counting(44100));
        Open(2);
        // 372 pixels for 44100 frames.
        const struct {
            const char* Name;
            int32_t Status, Kind, Pos;
            int X;
        } cases[] = {
            {"half way", 1, 2, 22050, 186},      {"looping", 2, 2, 11026, 93},
            {"paused", 3, 2, 11026, 93},         {"at the start", 1, 2, 1, -1},
            {"under one pixel", 1, 2, 60, -1},   {"at the last pixel", 1, 2, 44100, 372},
            {"past the width", 1, 2, 44220, -1}, {"stopped", 0, 2, 22050, -1},
            {"a song playing", 1, 1, 22050, -1}, {"a beat playing", 1, 0, 22050, -1},
        };
        for (const auto& c : cases) {
            // The play state is set directly, which allows positions past the end that a real run
            // would hardly stop at.
            PlayStatus = c.Status;
            PlayKind = c.Kind;
            PlayPos = c.Pos;
            editor->UpdatePlayPointer();
            QVERIFY2(PointerX() == c.X, c.Name);
        }
        // The pointer spans the full inner height of the picture.
        QCOMPARE(editor->PlayPointerShp->height(), 113);
    }

    void playPointerRunsWhileTheRecordingPlays() {
        SongWithRecording(Counting(44100));
        Open(2);
        Click(editor->TestPlayBtn);
        device->Advance(500);
        editor->UpdatePlayPointer();
        // Worked out from the position the device really reached, since it need not be exactly 500
        // ms worth of frames.
        const int expected = static_cast<int>(RoundHalfEven((PlayPos - 1) * 372.0 / 44100));
        QVERIFY(PlayPos > 1);
        QCOMPARE(PointerX(), expected);
        // The recording lasts one second plus its 50 ms of silence, so two more seconds take it
        // well past the end; the next update must then hide the pointer.
        device->Advance(2000);
        QCOMPARE(PlayStatus, 0);
        editor->UpdatePlayPointer();
        QCOMPARE(PointerX(), -1);
    }

    void hintsOfTheControls() {
        SongWithRecording(Counting(100));
        Open(2);
        const std::pair<QWidget*, const char*> cases[] = {
            {editor->CutImg[0], "Use this scissor to cut some part at the start"},
            {editor->CutImg[1], "Use this scissor to cut some part at the end"},
            {editor->VolUpDnBtn[0], "Use this up arrow to increase the volume"},
            {editor->VolUpDnBtn[1], "Use this down arrow to reduce the volume"},
            {editor->TestPlayBtn, "Play button, click on it to play this recording"},
            {editor->WavePic, "Your recorded sound looks like this"},
            {editor->Label1[2], ""},
            {editor->Image1[1], ""},
            {editor.get(), ""},
        };
        for (const auto& [control, text] : cases) {
            // Set again for each control, so a hint left over from the one before cannot pass for
            // the right answer. The rows with an empty text expect the hint to be cleared, which
            // differs from leaving it alone.
            hint = "before";
            MovePointerOver(control, QPoint(1, 1));
            QCOMPARE(hint, std::string(text));
        }
        // OK and Cancel do not touch the hint: the old text must still stand after the pointer has
        // moved over them.
        for (QWidget* silent :
             {static_cast<QWidget*>(editor->OkBtn), static_cast<QWidget*>(editor->CancelBtn)}) {
            hint = "before";
            MovePointerOver(silent, QPoint(5, 5));
            QCOMPARE(hint, std::string("before"));
        }
    }

    void windowAndControlsAreNamed() {
        // No song is set up, so this also opens the editor with nothing recorded.
        Open(2);
        QCOMPARE(editor->windowTitle(), QString(" Recorded sound Editor:"));
        QCOMPARE(editor->size(), QSize(446, 234));
        for (QWidget* control : editor->findChildren<QWidget*>()) {
            // Covers the direct children of the window and of the waveform picture; widgets deeper
            // down are the inner parts of a control and are passed over.
            if (control->parent() != editor.get() && control->parent() != editor->WavePic) continue;
            QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
        }
        QCOMPARE(editor->CutImg[0]->toolTip(), QString("Cut Here"));
        QCOMPARE(editor->VolUpDnBtn[0]->toolTip(), QString("Increase Volume"));
        QCOMPARE(editor->VolUpDnBtn[1]->toolTip(), QString("Decrease Volume"));
    }
};

QTEST_MAIN(RecdEditFrmTest)
#include "RecdEditFrmTest.moc"
