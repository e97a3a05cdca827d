#include <algorithm>
#include <climits>
#include <string>

#include "core/Helpers.h"
#include "core/SongModel.h"
#include "editor/GridGeometry.h"
#include "editor/MainFrm.h"
#include "editor/SongTracks.h"
#include "kit/UiUnits.h"
#include "platform/ScopeReset.h"
#include "platform/TextRuntime.h"
#include "playback/PlayMod.h"
#include "sound/StepSounds.h"
#include "sound/TrackWalk.h"

// The buttons that stand on the title strip of the track under the pointer, and the previews of the
// beat, the recording or the star while the pointer rests on them or the brush paints.

namespace {

// Parts of a row's title strip, in pixels from the strip's left edge, where each button appears.
constexpr float BEAT_LEFT = 5, BEAT_RIGHT = 39;
constexpr float STAR_LEFT = 45, STAR_RIGHT = 79;
constexpr float RECORD_LEFT = 5, RECORD_RIGHT = 80;
constexpr float DELETE_LEFT = 88, DELETE_RIGHT = 100;
constexpr float PLAY_LEFT = 110, PLAY_RIGHT = 144;
// The delete button's band lies strictly between these distances below the row's top.
constexpr int DELETE_BAND_TOP = 20, DELETE_BAND_BOTTOM = 35;
constexpr int BUTTON_OFFSET = 4;
constexpr int DELETE_OFFSET = 18;
constexpr int IDLE_POLL_MS = 200;

bool Within(float x, float left, float right) { return x >= left && x <= right; }

// A beat's sound as the star preview plays it: the default beat when the track has none.
std::string BeatPathOf(const TrackInfo& track) {
    return track.Beat.Name.empty() ? std::string() : BeatWavePath(track.Beat.Name);
}

void RenderPreviewOf(TrackInfo& track) { RenderStarPreview(track.Star, BeatPathOf(track)); }

// Seconds one cycle of the track's star lasts at the song's tempo; 0 when that cannot be told.
double StarCycleSeconds(int32_t t) {
    if (!HoldsTrack(t) || CurrentSong.Tempo <= 0) return 0;
    return 60.0 / CurrentSong.Tempo * CurrentSong.Tracks[t].Star.NumberOfSteps;
}

void PlayStarPreview(const TrackInfo& track) {
    if (track.Star.PreviewValid) PlayWave(track.Star.PreviewWave, "Playing Star", false);
}

// Seconds of the beat (or recording) that started playing, 0 when none did.
double PreviewBeat(int32_t t) {
    if (!HoldsTrack(t) || !CurrentSong.Tracks[t].Beat.Loaded) return 0;
    const WaveBuffer& beat = CurrentSong.Tracks[t].Beat.Wave;
    PlayWave(beat, "Playing Beat", false);
    return beat.SampleRate > 0 ? static_cast<double>(beat.Length) / beat.SampleRate : 0;
}

double PreviewStar(int32_t t) {
    if (HoldsTrack(t)) {
        TrackInfo& track = CurrentSong.Tracks[t];
        if (!track.Star.PreviewValid) RenderPreviewOf(track);
        PlayStarPreview(track);
    }
    return StarCycleSeconds(t);
}

// Painting never waits for a render: an unready star is silent until its button renders it.
double PreviewPainting(int32_t t) {
    if (HoldsTrack(t)) {
        const TrackInfo& track = CurrentSong.Tracks[t];
        if (track.Star.PreviewValid) {
            PlayStarPreview(track);
        } else {
            PlayDllCls->StopPlay();
        }
    }
    return StarCycleSeconds(t);
}

// The next tick comes a pause after the sound, or a second later when there was none.
int NextTickMs(double seconds, double pause) {
    const double ms = RoundHalfEven((seconds <= 0 ? 1 : seconds + pause) * 1000);
    return static_cast<int>(std::min(ms, static_cast<double>(INT_MAX)));
}

}  // namespace

void MainFrm::ConnectTrackButtonHandlers() {
    connect(TrackTitlePic, &PictureBox::MouseMove, this, &MainFrm::TrackTitlePic_MouseMove);
    connect(SelBeatBtn, &PictureButton::MouseMove, this, &MainFrm::SelBeatBtn_MouseMove);
    connect(SelStarBtn, &PictureButton::MouseMove, this, &MainFrm::SelStarBtn_MouseMove);
    connect(SelRecdBtn, &PictureButton::MouseMove, this, &MainFrm::SelRecdBtn_MouseMove);
    connect(TrackTitlePic, &PictureBox::MouseLeave, this, &MainFrm::TrackTitlePic_MouseLeave);
    connect(TrackTitlePlayTimer, &Timer::Tick, this, &MainFrm::TrackTitlePlayTimer_Timer);
}

void MainFrm::ShowTrackButton(PictureButton* button, bool shown, int top) {
    if (!shown) {
        HideTrackButton(button);
        return;
    }
    TrackTitlePic->PlaceChild(button, button->x() - TrackTitlePic->Inset(), top);
    button->show();
    TrackButtonsShown = true;
}

void MainFrm::TrackTitlePic_MouseMove(int, int, float X, float Y) {
    TrackLocatShp->hide();
    ShowHint("");
    int32_t t = 0, c = 0;
    if (!HitTestGrid(X, Y, t, c) || !HoldsTrack(t)) {
        HideTrackButtons();
        return;
    }
    // The buttons are about to stand for another track: what they previewed for the last one ends.
    if (t != HoverTrack) HideTrackButtons();
    HoverTrack = t;
    const QString which = " of track " + QString::number(t);
    SelBeatBtn->setAccessibleName("Beat" + which);
    SelStarBtn->setAccessibleName("Star" + which);
    SelRecdBtn->setAccessibleName("Recording" + which);
    TrackDeleteBtn->setAccessibleName("Delete track " + QString::number(t));
    PlayOneBtn->setAccessibleName("Play track " + QString::number(t));
    const int rt = grid::RowTop(t - TopTrack);
    const TrackInfo& track = CurrentSong.Tracks[t];
    const bool music = track.Kind == TRACK_MUSIC;
    const bool beat = music && Within(X, BEAT_LEFT, BEAT_RIGHT);
    const bool star = music && Within(X, STAR_LEFT, STAR_RIGHT);
    if (beat) SelBeatBtn->SetPicture(ui::ImageOf(track.Beat.Picture));
    if (star) SelStarBtn->SetPicture(ui::ImageOf(track.Star.Picture));
    ShowTrackButton(SelBeatBtn, beat, rt + BUTTON_OFFSET);
    ShowTrackButton(SelStarBtn, star, rt + BUTTON_OFFSET);
    ShowTrackButton(SelRecdBtn, track.Kind == TRACK_RECORDED && Within(X, RECORD_LEFT, RECORD_RIGHT),
                    rt + BUTTON_OFFSET);
    const bool inDeleteBand = Y > rt + DELETE_BAND_TOP && Y < rt + DELETE_BAND_BOTTOM;
    ShowTrackButton(TrackDeleteBtn, inDeleteBand && Within(X, DELETE_LEFT, DELETE_RIGHT), rt + DELETE_OFFSET);
    ShowTrackButton(PlayOneBtn, Within(X, PLAY_LEFT, PLAY_RIGHT), rt + BUTTON_OFFSET);
}

// A pointer that leaves fast, straight out of the window, never moves over the strip's neighbours: the
// leaving itself ends the preview, which otherwise repeats as long as its button stays shown.
void MainFrm::TrackTitlePic_MouseLeave() { HideTrackButtons(); }

void MainFrm::SelBeatBtn_MouseMove(int, int, float, float) {
    ShowHint("Beat button, Click to choose a beat, keep mouse over it to play");
    TrackTitlePlayTimer->SetEnabled(true);
}

void MainFrm::SelRecdBtn_MouseMove(int, int, float, float) {
    ShowHint("Recorded button, Click to edit your recording on this track");
    TrackTitlePlayTimer->SetEnabled(true);
}

void MainFrm::SelStarBtn_MouseMove(int, int, float, float) {
    ShowHint("Star button, Click to choose a star, keep mouse over it to play");
    if (HoldsTrack(HoverTrack)) TrackTitlePlayTimer->SetEnabled(true);
}

void MainFrm::TrackTitlePlayTimer_Timer() {
    // Resting the pointer is no request to play: without an output it must not bring up a message.
    if (PreviewBusy || PlayTrackNo != 0 || SoundDriver < 1) return;
    const ScopeReset busy(PreviewBusy);
    int next = IDLE_POLL_MS;
    RecordingPreviewOn = false;
    if (!SelBeatBtn->isHidden() || !SelRecdBtn->isHidden()) {
        const double seconds = PreviewBeat(HoverTrack);
        RecordingPreviewOn = !SelRecdBtn->isHidden() && seconds > 0;
        next = NextTickMs(seconds, 1);
    } else if (!SelStarBtn->isHidden()) {
        next = NextTickMs(PreviewStar(HoverTrack), 1);
    } else if (Painting && PaintTool == CELL_BRUSH) {
        next = NextTickMs(PreviewPainting(PaintTrack), 0);
    }
    // Re-arming restarts the wait from this tick even when the interval stays the same.
    TrackTitlePlayTimer->SetEnabled(false);
    TrackTitlePlayTimer->SetInterval(next);
    TrackTitlePlayTimer->SetEnabled(true);
}

// A preview waits its whole length and a second before the next one. Once its button is gone, the next
// rest on a button must not wait for the rest of a preview nobody hears any more: the timer goes back
// to its first wait.
void MainFrm::HideTrackButton(PictureButton* button) {
    const bool previewing =
        !button->isHidden() && (button == SelBeatBtn || button == SelStarBtn || button == SelRecdBtn);
    button->hide();
    if (button == SelRecdBtn) EndRecordingPreview();
    if (previewing) CutPreviewWait();
}

void MainFrm::CutPreviewWait() {
    if (TrackTitlePlayTimer->Interval() > FIRST_PREVIEW_TICK_MS)
        TrackTitlePlayTimer->SetInterval(FIRST_PREVIEW_TICK_MS);
}

// A beat or a star cycle ends by itself within seconds, but a recording can run for a minute: it must
// not go on playing to a pointer that has moved elsewhere. A song or track started meanwhile plays on.
void MainFrm::EndRecordingPreview() {
    if (!RecordingPreviewOn) return;
    RecordingPreviewOn = false;
    if (PlayStatus != PLAY_STOPPED && PlayKind == PLAY_PLAIN_SOUND && PlayTrackNo == 0)
        PlayDllCls->StopPlay();
}
