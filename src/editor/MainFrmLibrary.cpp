#include "core/Helpers.h"
#include "core/SongModel.h"
#include "editor/MainFrm.h"
#include "editor/SongTracks.h"
#include "library/BeatSelFrm.h"
#include "library/StarSelFrm.h"
#include "sound/StepSounds.h"
#include "sound/TrackWalk.h"

// The beat and star buttons of a track's title strip open the library windows for that track.

void MainFrm::ConnectLibraryHandlers() {
    connect(SelBeatBtn, &PictureButton::clicked, this, &MainFrm::SelBeatBtn_Click);
    connect(SelStarBtn, &PictureButton::clicked, this, &MainFrm::SelStarBtn_Click);
}

void MainFrm::SelBeatBtn_Click() { ChooseFromLibrary(OpenBeatSelector); }

void MainFrm::SelStarBtn_Click() { ChooseFromLibrary(OpenStarSelector); }

void MainFrm::ChooseFromLibrary(void (*openSelector)(int32_t track)) {
    const int32_t t = HoverTrack;
    ShowHint("");
    HideTrackButtons();
    openSelector(t);
    DrawTrackOne(t);
    if (!HoldsTrack(t)) return;
    TrackInfo& chosen = CurrentSong.Tracks[t];
    // The next hover plays the new beat or star at once.
    if (!chosen.Star.PreviewValid) {
        RenderStarPreview(chosen.Star,
                          chosen.Beat.Name.empty() ? std::string() : BeatWavePath(chosen.Beat.Name));
    }
}
