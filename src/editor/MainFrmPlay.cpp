#include <algorithm>

#include "core/SongModel.h"
#include "editor/GridGeometry.h"
#include "editor/MainFrm.h"
#include "editor/SongTracks.h"
#include "platform/TextRuntime.h"
#include "playback/PlayMod.h"
#include "services/Dialogs.h"
#include "sound/RenderCancel.h"
#include "sound/SongRender.h"
#include "sound/TrackRender.h"
#include "sound/TrackWalk.h"

// The play buttons and the marker that runs along the grid while the song or one track plays.

namespace {

// The first reason the track cannot be played, as the two lines of its message; nullptr when it can.
const char* WhyNotPlayable(const TrackInfo& track, int32_t numCells) {
    if (track.Kind == TRACK_MUSIC) {
        if (track.Beat.Name.empty()) return "Please select a beat\r\nUse the first button on the left";
        if (track.Star.Name.empty()) return "Please select a star\r\nUse the second button from left";
    }
    // A track holding fewer cells than the song is searched as far as it goes.
    const int32_t cells = std::min<int32_t>(numCells, static_cast<int32_t>(track.Cells.size()) - 1);
    if (FirstPaintedCell(track, cells) == 0) {
        return "Please paint on the track\r\nUse the paint button and draw on the track";
    }
    return nullptr;
}

// Whether the track is of a kind that renders.
bool RenderOne(int32_t trackNo, int32_t kind) {
    if (kind == TRACK_MUSIC) RenderTrack(trackNo);
    if (kind == TRACK_RECORDED) RenderRecordTrack(trackNo);
    return kind == TRACK_MUSIC || kind == TRACK_RECORDED;
}

}  // namespace

void MainFrm::ConnectPlayHandlers() {
    connect(PlayAllBtn, &PictureButton::clicked, this, &MainFrm::PlayAllBtn_Click);
    connect(PlayStopBtn, &PictureButton::clicked, this, &MainFrm::PlayStopBtn_Click);
    connect(PlayOneBtn, &PictureButton::clicked, this, &MainFrm::PlayOneBtn_Click);
    connect(PlayPosTimer, &Timer::Tick, this, &MainFrm::PlayPosTimer_Timer);
}

void MainFrm::PlayAllBtn_Click() {
    RenderSong();
    if (!SongRenderRefusal.empty()) {
        services::MsgBox(SongRenderRefusal);
        return;
    }
    if (CurrentSong.SongWaveValid) {
        PlaySong(CurrentSong.SongWave, -1, SongStartCell, false);
    } else {
        // Stop Play was pressed during the render: nothing plays, as after any stop.
        HidePlayMarkers();
    }
}

void MainFrm::PlayStopBtn_Click() {
    CancelRender();
    PlayDllCls->StopPlay();
}

void MainFrm::PlayOneBtn_Click() {
    HideTrackButtons();
    const int32_t t = HoverTrack;
    if (!HoldsTrack(t)) return;
    if (const char* reason = WhyNotPlayable(CurrentSong.Tracks[t], CurrentSong.NumCells)) {
        services::MsgBox(reason);
        return;
    }
    const TrackInfo& track = CurrentSong.Tracks[t];
    const bool rendered = !track.RenderedValid && RenderOne(t, track.Kind);
    if (!track.RenderRefusal.empty()) {
        services::MsgBox(track.RenderRefusal);
        return;
    }
    if (track.RenderedValid) {
        PlaySong(track.RenderedWave, t, track.FirstCell, false);
    } else if (rendered) {
        // Stop Play was pressed during the render: nothing plays, as after any stop.
        HidePlayMarkers();
    }
}

void MainFrm::PlayPosTimer_Timer() {
    if (PlayStatus == PLAY_STOPPED) {
        PlayDllCls->UpdatePlayPosition();
        PlayPosTimer->SetEnabled(false);
        PlayTrackNo = 0;
        HidePlayMarkers();
    } else if ((PlayStatus == PLAY_PLAYING || PlayStatus == PLAY_LOOPING) && PlayKind == PLAY_SONG) {
        UpdatePlayMarker();
    } else if ((PlayStatus == 1 || PlayStatus == 2) && PlayKind == 2) {
        UpdateEditorPlayPointer();
    }
}

void MainFrm::HidePlayMarkers() {
    PlayPosImg[0]->hide();
    PlayPosImg[1]->hide();
    SoundStatusLbl->SetCaption("Done");
}

std::optional<int> MainFrm::PlayedCellX() const {
    // A sound without a rate or a tempo below one cell a minute has no time line to follow.
    if (MemoSampleRate <= 0 || PlayTempo <= 0) return std::nullopt;
    const double cell =
        RoundHalfEven(static_cast<double>(PlayPos) / MemoSampleRate / (60.0 / PlayTempo) + PlayStartCell);
    // Off either edge the marker is out of sight; holding it just there keeps the coordinate in range.
    const double x = (cell - LeftCell) * grid::CELL;
    return static_cast<int>(
        std::clamp(x, -static_cast<double>(grid::CELL), static_cast<double>(TrackPic->width())));
}

void MainFrm::UpdatePlayMarker() {
    const std::optional<int> x = PlayedCellX();
    ImageBox* songMarker = PlayPosImg[0];
    ImageBox* trackMarker = PlayPosImg[1];
    if (!x || PlayTrackNo == 0 || PlayTrackNo < -1) {
        songMarker->hide();
        trackMarker->hide();
    } else if (PlayTrackNo == -1) {
        songMarker->move(*x, 0);
        songMarker->show();
        trackMarker->hide();
    } else {
        songMarker->hide();
        const int row = PlayTrackNo - TopTrack;
        // A track deleted while it plays leaves no row to follow.
        const bool shown = PlayTrackNo <= CurrentSong.NumTracks && row >= 0 && row <= VisibleRows;
        if (shown) trackMarker->move(*x, grid::RowTop(row) + grid::RUN_OFFSET);
        trackMarker->setVisible(shown);
    }
}
