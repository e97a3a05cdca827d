#include <string>

#include "core/Helpers.h"
#include "core/SongModel.h"
#include "editor/MainFrm.h"
#include "editor/SongTracks.h"
#include "playback/PlayMod.h"
#include "services/Dialogs.h"

// Adding a music track below the last one and deleting the track under the pointer.

namespace {

// Past this the vertical scroll bar could no longer bring the last tracks into view.
constexpr int32_t MAX_TRACKS = ClassicScrollBar::MAX_VALUE;

// The only track is emptied in place; its kind stays, but the sound it held is gone with its cells.
void ClearOnlyTrack() {
    InitTrack(1);
    CurrentSong.Tracks[1].Beat.Loaded = false;
}

// The later tracks move up a row with their cached sounds.
void RemoveTrack(int32_t t) {
    CurrentSong.Tracks.erase(CurrentSong.Tracks.begin() + t);
    --CurrentSong.NumTracks;
    CurrentSong.Tracks.resize(static_cast<std::size_t>(CurrentSong.NumTracks) + 1);
}

// A sound of the track being deleted stops; a later track's sound goes on, its marker following the
// track to its new row.
void LetGoOfPlayingTrack(int32_t t, bool removed) {
    if (PlayTrackNo == t) {
        PlayDllCls->StopPlay();
        PlayTrackNo = 0;
    } else if (removed && PlayTrackNo > t) {
        --PlayTrackNo;
    }
}

bool ConfirmDelete(int32_t t) {
    return services::MsgBox("Are you sure to delete this track?\r\nTrack No: " + std::to_string(t),
                            services::MsgButtons::YesNo,
                            services::MsgDefault::Button2) == services::ANSWER_YES;
}

}  // namespace

// A record left over from an earlier, longer song must not lend its kind or sounds to the new track.
bool AppendTrack() {
    if (CurrentSong.NumTracks >= MAX_TRACKS) return false;
    const int32_t n = ++CurrentSong.NumTracks;
    CurrentSong.Tracks.resize(static_cast<std::size_t>(n) + 1);
    CurrentSong.Tracks[n] = TrackInfo{};
    InitTrack(n);
    return true;
}

void MainFrm::ConnectTrackHandlers() {
    connect(TrackAddBtn, &PictureButton::clicked, this, &MainFrm::TrackAddBtn_Click);
    connect(TrackDeleteBtn, &PictureButton::clicked, this, &MainFrm::TrackDeleteBtn_Click);
}

// An empty track adds nothing to the song's sound, which therefore stays valid.
void MainFrm::TrackAddBtn_Click() {
    ShowHint("");
    if (!AppendTrack()) return;
    DrawTracksAll();
    SongModified = true;
}

void MainFrm::TrackDeleteBtn_Click() {
    ShowHint("");
    const int32_t t = HoverTrack;
    if (!HoldsTrack(t)) return;
    const bool removed = CurrentSong.NumTracks > 1;
    if (removed && !ConfirmDelete(t)) return;
    LetGoOfPlayingTrack(t, removed);
    if (removed) {
        RemoveTrack(t);
        // The number now names another track, or none; the pointer has to point at one again.
        HoverTrack = 0;
    } else {
        ClearOnlyTrack();
    }
    DrawTracksAll();
    CurrentSong.SongWaveValid = false;
    SongModified = true;
}
