#include "sound/StepSounds.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/BusyIndicator.h"
#include "core/Helpers.h"
#include "platform/RunTimeError.h"
#include "sound/Mixer.h"
#include "sound/PitchShift.h"
#include "sound/RenderFailure.h"
#include "sound/RenderTiming.h"
#include "sound/SampleOps.h"
#include "sound/StarFile.h"
#include "sound/WaveConvert.h"
#include "sound/WaveFile.h"

namespace {
constexpr int32_t MAX_BEAT_SECONDS = 3;
constexpr int32_t STEP_VOLUME_LIMIT = 80;
constexpr int32_t PREVIEW_LIMIT = 80;
// Star files keep pitch within -64..64 and side within -10..10; song files may carry anything, and a
// larger pitch would stretch a beat beyond memory while a larger side would turn the mix upside down.
constexpr int32_t MAX_PITCH_SHIFT = 64;
constexpr int32_t MAX_SIDE = 100;

bool SameSound(const StarStep& a, const StarStep& b) {
    return a.Volume == b.Volume && a.PitchShift == b.PitchShift && a.Side == b.Side;
}

// An earlier step with a made sound equal to the one step s needs, or null.
const StarStep* ReadyTwin(const StarInfo& star, int32_t s) {
    const auto first = star.Steps.begin() + 1;
    const auto twin = std::find_if(first, first + (s - 1), [&](const StarStep& earlier) {
        return earlier.OnPos == 1 && earlier.WaveReady && SameSound(earlier, star.Steps[s]);
    });
    return twin != first + (s - 1) ? &*twin : nullptr;
}

int32_t StepPitch(const StarStep& step) {
    return std::clamp(step.PitchShift, -MAX_PITCH_SHIFT, MAX_PITCH_SHIFT);
}

// The part of a step sound that depends on the pitch alone: the beat in the working bit depth and rate,
// shifted. The beat itself is copied only when neither changes it.
WaveBuffer PitchedBeat(const WaveBuffer& beat, int32_t pitch) {
    if (beat.Length <= 0) return EmptyWave();
    std::optional<WaveBuffer> converted;
    if (beat.Bits != WaveBits || beat.SampleRate != WaveSampleRate) converted = ConvertWaveFormat(beat, 0, 0);
    const WaveBuffer& source = converted ? *converted : beat;
    if (pitch != 0) return ShiftPitch(source, pitch);
    return converted ? std::move(*converted) : beat;
}

// The step's side and volume applied in place to its pitched beat.
WaveBuffer ShapeStepWave(const StarStep& step, WaveBuffer sound) {
    const int32_t side = std::clamp(step.Side, -MAX_SIDE, MAX_SIDE);
    // ApplySide makes a mono sound stereo first.
    if (WaveChannels == 2 && side != 0) sound = ApplySide(std::move(sound), side);
    if (step.Volume != 100) sound = ApplyVolume(std::move(sound), step.Volume, STEP_VOLUME_LIMIT);
    return sound;
}

// The sounding steps without a made sound. Steps of one pitch start from the same shifted beat, so they
// are listed a pitch at a time and each pitch is shifted once; in index order within a pitch, so that a
// step still finds its earlier twins.
std::vector<int32_t> PendingByPitch(const StarInfo& star) {
    std::vector<int32_t> pending;
    for (int32_t s = 1; s <= star.NumberOfSteps; ++s) {
        if (star.Steps[s].OnPos == 1 && !star.Steps[s].WaveReady) pending.push_back(s);
    }
    std::stable_sort(pending.begin(), pending.end(), [&star](int32_t a, int32_t b) {
        return StepPitch(star.Steps[a]) < StepPitch(star.Steps[b]);
    });
    return pending;
}

// The end mark that stretches a preview to its whole cycle: one silent frame in the working format.
WaveBuffer SilentFrame() {
    WaveBuffer frame = EmptyWave();
    frame.Length = 1;
    frame.LeftData.assign(2, 0);
    frame.RightData.assign(2, 0);
    return frame;
}

WaveBuffer MixPreview(const StarInfo& star) {
    const int32_t n = star.NumberOfSteps;
    const WaveBuffer endMark = SilentFrame();
    const WaveBuffer silent = EmptyWave();
    std::vector<const WaveBuffer*> sounds(static_cast<size_t>(n) + 1, &silent);
    sounds[0] = &endMark;
    std::vector<MixEvent> events(1);
    const double cellDuration = CellDuration(CurrentSong.Tempo);
    for (int32_t s = 1; s <= n; ++s) {
        if (star.Steps[s].OnPos != 1) continue;
        sounds[s] = &star.Steps[s].Wave;
        events.push_back({CellStartFrame(s - 1, cellDuration), s});
    }
    events.push_back({CellStartFrame(n, cellDuration), 0});
    return MixWaves(sounds, events, 100, 0, PREVIEW_LIMIT);
}
}  // namespace

LazyBeat::LazyBeat(std::string wavePath) : path(std::move(wavePath)) {}

LazyBeat::LazyBeat(WaveBuffer wave) : wave(std::move(wave)) {}

const WaveBuffer& LazyBeat::Get() {
    if (!wave) wave = ReadBeatForRender(path);
    return *wave;
}

WaveBuffer ReadBeatForRender(const std::string& wavePath) {
    WaveBuffer beat = LoadWaveFile(wavePath, false);
    CutToSeconds(beat, MAX_BEAT_SECONDS);
    return beat;
}

WaveBuffer MakeStepWave(const StarStep& step, const WaveBuffer& beat) {
    return ShapeStepWave(step, PitchedBeat(beat, StepPitch(step)));
}

void RequireSteps(const StarInfo& star) {
    if (star.NumberOfSteps < 1 || star.Steps.size() <= static_cast<size_t>(star.NumberOfSteps)) {
        throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
    }
}

void FillStepWaves(StarInfo& star, LazyBeat& beat) {
    RequireSteps(star);
    const std::vector<int32_t> pending = PendingByPitch(star);
    for (auto group = pending.begin(); group != pending.end();) {
        const int32_t pitch = StepPitch(star.Steps[*group]);
        std::optional<WaveBuffer> pitched;
        for (; group != pending.end() && StepPitch(star.Steps[*group]) == pitch; ++group) {
            StarStep& step = star.Steps[*group];
            if (const StarStep* twin = ReadyTwin(star, *group)) {
                step.Wave = twin->Wave;
                continue;
            }
            if (!pitched) pitched = PitchedBeat(beat.Get(), pitch);
            step.Wave = ShapeStepWave(step, *pitched);
            step.WaveReady = true;
        }
    }
}

void RenderStarPreview(StarInfo& star, const std::string& beatPath) {
    BusyScope busy;
    star.PreviewWave = RenderOrEmpty([&star, &beatPath] {
        // Read only when a step needs its sound made, so a refused file warns once until an edit.
        LazyBeat beat =
            !beatPath.empty() && FileExists(beatPath) ? LazyBeat(beatPath) : LazyBeat(DefaultBeatWave);
        FillStepWaves(star, beat);
        return MixPreview(star);
    });
    star.PreviewValid = true;
}
