#include "sound/StepSounds.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/BusyIndicator.h"
#include "core/Helpers.h"
#include "platform/RunTimeError.h"
#include "sound/MixAccumulator.h"
#include "sound/PitchShift.h"
#include "sound/RenderBudget.h"
#include "sound/RenderFailure.h"
#include "sound/RenderTiming.h"
#include "sound/SampleOps.h"
#include "sound/StarFile.h"
#include "sound/StepMix.h"
#include "sound/WaveConvert.h"
#include "sound/WaveFile.h"

namespace {
constexpr int32_t STEP_VOLUME_LIMIT = 80;
constexpr int32_t PREVIEW_LIMIT = 80;
// Star files keep pitch within -64..64 and side within -10..10; song files may carry anything, and a
// larger pitch would stretch a beat beyond memory while a larger side would turn the mix upside down.
constexpr int32_t MAX_PITCH_SHIFT = 64;
constexpr int32_t MAX_SIDE = 100;

// The beat read for rendering once what its file's header says it holds is claimed.
WaveBuffer ReadClaimedBeat(const std::string& path, std::optional<RenderMemory>& held) {
    const std::optional<WaveBuffer> header = LoadWaveHeader(path);
    // A refused file has shown its message and plays as silence.
    if (!header) return EmptyWave();
    const int64_t frames = std::min<int64_t>(header->Length, int64_t{MAX_BEAT_SECONDS} * header->SampleRate);
    held.emplace((frames + 1) * std::max(1, header->Channels) * int64_t{sizeof(int16_t)});
    return ReadBeatForRender(path);
}

WaveBuffer MixPreview(StarInfo& star, LazyBeat beat) {
    RequireSteps(star);
    const int32_t n = star.NumberOfSteps;
    const double cellDuration = CellDuration(CurrentSong.Tempo);
    std::vector<StepPart> parts(1, StepPart{&star, std::move(beat), {}});
    parts[0].Places.resize(static_cast<size_t>(n) + 1);
    for (int32_t s = 1; s <= n; ++s) {
        if (star.Steps[s].OnPos == 1) parts[0].Places[s].push_back(CellStartFrame(s - 1, cellDuration));
    }
    MixAccumulator mix;
    MixStepParts(parts, mix, LEFTOVERS_IGNORED);
    // The end mark: one silent frame after the last cell stretches the preview to its whole cycle.
    mix.Reach(int64_t{CellStartFrame(n, cellDuration)} + 1);
    return mix.Finish(PREVIEW_LIMIT);
}
}  // namespace

struct LazyBeat::Fetch {
    std::string Path;
    std::optional<WaveBuffer> Wave;
    std::optional<RenderMemory> Held;
};

LazyBeat::LazyBeat(std::string wavePath) : fetch(std::make_shared<Fetch>()) {
    fetch->Path = std::move(wavePath);
}

LazyBeat::LazyBeat(WaveBuffer wave) : fetch(std::make_shared<Fetch>()) { fetch->Wave = std::move(wave); }

const WaveBuffer& LazyBeat::Get() {
    if (!fetch->Wave) fetch->Wave = ReadClaimedBeat(fetch->Path, fetch->Held);
    return *fetch->Wave;
}

WaveBuffer ReadBeatForRender(const std::string& wavePath) { return LoadBeatWave(wavePath); }

int32_t StepPitch(const StarStep& step) {
    return std::clamp(step.PitchShift, -MAX_PITCH_SHIFT, MAX_PITCH_SHIFT);
}

WaveBuffer PitchedBeat(const WaveBuffer& beat, int32_t pitch) {
    if (beat.Length <= 0) return EmptyWave();
    std::optional<WaveBuffer> converted;
    if (beat.Bits != WaveBits || beat.SampleRate != WaveSampleRate) converted = ConvertWaveFormat(beat, 0, 0);
    const WaveBuffer& source = converted ? *converted : beat;
    if (pitch != 0) return ShiftPitch(source, pitch);
    return converted ? std::move(*converted) : beat;
}

WaveBuffer ShapeStepWave(const StarStep& step, const WaveBuffer& pitched) {
    const int32_t side = std::clamp(step.Side, -MAX_SIDE, MAX_SIDE);
    // A side makes a mono sound stereo.
    const bool sided = WaveChannels == 2 && side != 0;
    return SidedAndScaled(pitched, sided ? std::optional(side) : std::nullopt,
                          step.Volume != 100 ? std::optional(step.Volume) : std::nullopt, STEP_VOLUME_LIMIT);
}

void RequireSteps(const StarInfo& star) {
    if (star.NumberOfSteps < 1 || star.Steps.size() <= static_cast<size_t>(star.NumberOfSteps)) {
        throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
    }
}

void RenderStarPreview(StarInfo& star, const std::string& beatPath) {
    BusyScope busy;
    star.PreviewWave = RenderOrEmpty([&star, &beatPath] {
        // Read only when a step needs its sound made, so a refused file warns once until an edit.
        LazyBeat beat =
            !beatPath.empty() && FileExists(beatPath) ? LazyBeat(beatPath) : LazyBeat(DefaultBeatWave);
        return MixPreview(star, std::move(beat));
    });
    star.PreviewValid = true;
}
