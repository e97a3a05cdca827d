#include <QSlider>
#include <algorithm>

#include "core/SongModel.h"
#include "editor/MainFrm.h"
#include "platform/TextRuntime.h"

// The tempo slider: percent of the standard tempo, and the length of a standard song at that tempo.

namespace {

constexpr int32_t STANDARD_TEMPO = 320;
constexpr int32_t STANDARD_CELLS = 640;

// Every sound made at the old tempo is stale.
void ForgetTempoSounds() {
    CurrentSong.SongWaveValid = false;
    const int32_t tracks =
        std::min<int32_t>(CurrentSong.NumTracks, static_cast<int32_t>(CurrentSong.Tracks.size()) - 1);
    for (int32_t t = 1; t <= tracks; ++t) {
        TrackInfo& track = CurrentSong.Tracks[t];
        track.RenderedValid = false;
        track.Star.PreviewValid = false;
        for (StarStep& step : track.Star.Steps) step.WaveReady = false;
    }
}

}  // namespace

void MainFrm::ConnectTempoHandlers() {
    // Every move by the user, by mouse, keys or wheel, is an action before it is a change of value.
    connect(TempoSlider, &QSlider::actionTriggered, this, &MainFrm::TempoSlider_Scroll);
    connect(TempoSlider, &QSlider::valueChanged, this, &MainFrm::TempoSlider_Change);
}

void MainFrm::UpdateTempoSliderValue() {
    const int v = std::clamp(ToInt32(CurrentSong.Tempo * 100.0 / STANDARD_TEMPO), TempoSlider->minimum(),
                             TempoSlider->maximum());
    TempoUpdating = true;
    TempoSlider->setValue(v);
    TempoUpdating = false;
}

void MainFrm::TempoSlider_Change() {
    // While the user moves the thumb its position leads the value; both settle on the same number.
    const int v = TempoSlider->sliderPosition();
    TempoLbl->SetCaption(QString::number(v) + "%");
    ShowSongDuration();
    if (TempoUpdating) return;
    CurrentSong.Tempo = ToInt32(static_cast<double>(v * STANDARD_TEMPO) / 100);
    SongModified = true;
    ForgetTempoSounds();
}

void MainFrm::TempoSlider_Scroll() { TempoSlider_Change(); }

// A song whose tempo gives no cell length has no duration to show; the label keeps its text.
void MainFrm::ShowSongDuration() {
    if (CurrentSong.Tempo <= 0) return;
    const int32_t seconds = ToInt32(60.0 / CurrentSong.Tempo * STANDARD_CELLS);
    SngDurLbl->SetCaption(QString::number(seconds) + " sec");
}
