#include "core/Helpers.h"
#include "editor/MainFrm.h"
#include "editor/SongTracks.h"
#include "playback/PlayMod.h"
#include "recording/RecdEditFrm.h"

// A recorded track's button opens the recording editor on that track; while the editor plays the
// recording, the play-position timer moves the editor's pointer instead of the grid's marker.

void MainFrm::ConnectRecordingEditorHandlers() {
    connect(SelRecdBtn, &PictureButton::clicked, this, &MainFrm::SelRecdBtn_Click);
}

RecdEditFrm* MainFrm::RecordingEditor() {
    if (recdEditFrm == nullptr) recdEditFrm = new RecdEditFrm(this);
    return recdEditFrm;
}

void MainFrm::SelRecdBtn_Click() {
    const int32_t t = HoverTrack;
    ShowHint("");
    HideTrackButtons();
    PlayDllCls->StopPlay();
    RecordingEditor()->UpdateFormWithCurrentTrack(t);
    recdEditFrm->exec();
    PlayDllCls->StopPlay();
    delete recdEditFrm;
    recdEditFrm = nullptr;
    // The editor covered the grid; show the track as it is now.
    if (HoldsTrack(t)) DrawTrackOne(t);
}

void MainFrm::UpdateEditorPlayPointer() { RecordingEditor()->UpdatePlayPointer(); }
