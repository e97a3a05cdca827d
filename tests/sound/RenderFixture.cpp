/*
 * Builds a fresh song around a render test, along with the sounds, beats, stars and recordings the
 * tests put into it. SetUp resets the global song and render state, points BeatFolder into the
 * fixture's own folder and starts a new song; TearDown resets that state again. The helpers write
 * straight into CurrentSong, so SetUp has to run before them. Frames and steps count from 1, which
 * leaves element 0 of their arrays as filler.
 */
#include "RenderFixture.h"

#include <filesystem>

#include "core/Startup.h"
#include "sound/SampleOps.h"
#include "sound/SongRender.h"
#include "sound/WaveFile.h"

void RenderFixture::SetUp() {
    ResetSongModel();
    ResetSongRender();
    BeatFolder = folder.Path() + "/Beats/";
    std::filesystem::create_directories(BeatFolder);
    DefaultBeatWave = GenerateSine();
    NewSong();
    SetBusyIndicator(this);
}

void RenderFixture::TearDown() {
    // Detached first, because the indicator is this fixture, which is about to be destroyed.
    SetBusyIndicator(nullptr);
    EXPECT_EQ(busyShown, busyHidden);
    ResetSongRender();
    ResetSongModel();
    ResetStartup();
}

void RenderFixture::WriteBeatFile(const std::string& fileName, const WaveBuffer& wave) const {
    // A failed assertion leaves only this function, so GiveBeat would still go on to set the name.
    ASSERT_TRUE(SaveWaveFile(wave, BeatFolder + fileName));
}

void RenderFixture::GiveBeat(int32_t track, const std::string& name, const WaveBuffer& wave) const {
    WriteBeatFile(name + ".wav", wave);
    CurrentSong.Tracks[track].Beat.Name = name;
}

void RenderFixture::Paint(int32_t track, int32_t first, int32_t last, int32_t value) {
    for (int32_t c = first; c <= last; ++c) CurrentSong.Tracks[track].Cells[c] = value;
}

void RenderFixture::GiveStar(int32_t track, const std::vector<StepValues>& steps) {
    StarInfo& star = CurrentSong.Tracks[track].Star;
    star.NumberOfSteps = static_cast<int32_t>(steps.size());
    star.Steps.assign(steps.size() + 1, StarStep{});
    for (size_t s = 1; s <= steps.size(); ++s) {
        const StepValues& step = steps[s - 1];
        star.Steps[s].OnPos = step.OnPos;
        star.Steps[s].PitchShift = step.PitchShift;
        star.Steps[s].Volume = step.Volume;
        star.Steps[s].Side = step.Side;
        star.Steps[s].Wave = EmptyWave();
    }
}

void RenderFixture::GiveRecording(int32_t track, const WaveBuffer& recording) {
    TrackInfo& t = CurrentSong.Tracks[track];
    t.Kind = TRACK_RECORDED;
    t.Beat.Wave = recording;
    t.Beat.Loaded = true;
}

std::vector<std::pair<int32_t, int16_t>> Sounding(const WaveBuffer& wave) {
    std::vector<std::pair<int32_t, int16_t>> frames;
    for (int32_t i = 1; i <= wave.Length; ++i) {
        if (wave.LeftData[i] != 0) frames.emplace_back(i, wave.LeftData[i]);
    }
    return frames;
}

WaveBuffer Constant(int32_t frames, int16_t value, int32_t channels) {
    WaveBuffer wave = EmptyWave();
    wave.Channels = channels;
    wave.Length = frames;
    wave.LeftData.assign(static_cast<size_t>(frames) + 1, value);
    // Constant(3, 5, 1) gives the left array {0, 5, 5, 5} and the right array {0}.
    wave.LeftData[0] = 0;
    wave.RightData = channels == 2 ? wave.LeftData : Samples{0};
    return wave;
}

StarStep OnStep(int32_t pitch, int32_t volume, int32_t side) {
    StarStep step;
    step.OnPos = 1;
    step.PitchShift = pitch;
    step.Volume = volume;
    step.Side = side;
    return step;
}

WaveBuffer Click(int32_t frames, int16_t value) {
    WaveBuffer wave = Constant(frames, 0, 1);
    // Needs at least one frame, since element 1 is written without a check.
    wave.LeftData[1] = value;
    return wave;
}
