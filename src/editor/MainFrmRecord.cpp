#include <memory>

#include "core/Helpers.h"
#include "core/SongModel.h"
#include "editor/MainFrm.h"
#include "editor/SongTracks.h"
#include "recording/Recd_Frm.h"
#include "services/Dialogs.h"
#include "songfile/OpenSaveClass.h"

// Sing and record: the recorder records the child's voice, and a finished recording becomes a new recorded
// track below the last one.

void MainFrm::ConnectRecordHandlers() {
    connect(TrackAddRecBtn, &PictureButton::clicked, this, &MainFrm::TrackAddRecBtn_Click);
}

void MainFrm::TrackAddRecBtn_Click() {
    ShowHint("");
    bool accepted = false;
    {
        const auto recorder = std::make_unique<Recd_Frm>(this);
        if (!recorder->InitilizeForm()) return;
        int32_t WhichOne = 0;
        if (!recorder->InitilizeDriver(WhichOne)) return;
        recorder->CaptureStartRemote();
        accepted = recorder->OKClicked;
    }
    if (!accepted || !AppendTrack()) return;
    TrackInfo& track = CurrentSong.Tracks[CurrentSong.NumTracks];
    track.Kind = TRACK_RECORDED;
    track.Beat.Wave = RecordedWave;
    track.Beat.Loaded = true;
    track.RenderedValid = false;
    DrawTracksAll();
    CurrentSong.SongWaveValid = false;
    SongModified = true;
    // Told now, while the child can still choose which recording to let go, rather than when saving.
    if (!OpenSaveClass::OpensAgain(CurrentSong)) {
        services::MsgBox(
            "Your song is now too big to open again on this computer\r\n"
            "Delete a recording or some tracks before you save it");
    }
}
