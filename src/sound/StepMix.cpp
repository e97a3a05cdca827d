#include "sound/StepMix.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "sound/RenderBudget.h"
#include "sound/RenderCancel.h"
#include "sound/RenderWorkers.h"

namespace {
// What makes two step sounds equal.
using SoundKey = std::tuple<int32_t, int32_t, int32_t>;

SoundKey KeyOf(const StarStep& step) { return {step.Volume, step.PitchShift, step.Side}; }

// The steps of one part that play one sound, in step order.
struct SoundGroup {
    std::vector<int32_t> Steps;
};

int64_t SoundBytes(const WaveBuffer& wave) {
    return static_cast<int64_t>((wave.LeftData.size() + wave.RightData.size()) * sizeof(int16_t));
}

int64_t CachedBytes(const std::vector<StepPart>& parts) {
    int64_t bytes = 0;
    for (const StepPart& part : parts) {
        for (const StarStep& step : part.Star->Steps) {
            if (step.WaveReady) bytes += SoundBytes(step.Wave);
        }
    }
    return bytes;
}

// The most one sound made from the beat at this pitch can take: stereo, in the working format.
int64_t SoundBound(const WaveBuffer& beat, int32_t pitch) {
    const double rate = beat.SampleRate > 0 ? static_cast<double>(WaveSampleRate) / beat.SampleRate : 1.0;
    const double frames = (beat.Length * rate + 4) * std::pow(2.0, -pitch / 12.0) + 2;
    return static_cast<int64_t>(2 * sizeof(int16_t) * frames);
}

// Besides the sounds it makes, a making holds the beat in the working format and the beat shifted.
int64_t WorkingBound(const WaveBuffer& beat, int32_t pitch) {
    return SoundBound(beat, 0) + SoundBound(beat, pitch);
}

// The groups of steps played somewhere, in the order their sounds are made: by pitch, so that each pitch
// is shifted once, then by their first step.
std::vector<SoundGroup> PlayedGroups(const StepPart& part) {
    const StarInfo& star = *part.Star;
    std::map<SoundKey, SoundGroup> byKey;
    for (int32_t s = 1; s <= star.NumberOfSteps; ++s) {
        if (star.Steps[s].OnPos == 1 && !part.Places[s].empty())
            byKey[KeyOf(star.Steps[s])].Steps.push_back(s);
    }
    std::vector<SoundGroup> groups;
    for (auto& [key, group] : byKey) groups.push_back(std::move(group));
    std::stable_sort(groups.begin(), groups.end(), [&star](const SoundGroup& a, const SoundGroup& b) {
        const int32_t pa = StepPitch(star.Steps[a.Steps.front()]);
        const int32_t pb = StepPitch(star.Steps[b.Steps.front()]);
        return pa != pb ? pa < pb : a.Steps.front() < b.Steps.front();
    });
    return groups;
}

// A ready step with the same sound as the group, played or not, or null.
const StarStep* CachedSound(const StarInfo& star, const SoundGroup& group) {
    const SoundKey key = KeyOf(star.Steps[group.Steps.front()]);
    for (int32_t s = 1; s <= star.NumberOfSteps; ++s) {
        const StarStep& step = star.Steps[s];
        if (step.OnPos == 1 && step.WaveReady && KeyOf(step) == key) return &step;
    }
    return nullptr;
}

// A kept sound is summed with the others at the end; one about to be dropped is summed now.
void AddAtPlaces(const StepPart& part, const SoundGroup& group, const WaveBuffer& sound, bool kept,
                 MixAccumulator& mix) {
    for (const int32_t s : group.Steps) {
        for (const int32_t offset : part.Places[s]) {
            if (kept) {
                mix.AddKept(offset, sound);
            } else {
                mix.Add(offset, sound);
            }
        }
    }
}

// A ready sound is kept for later; any other sound of a sounding step is out of date or a copy, and
// only takes room.
void DropStaleSounds(StarInfo& star) {
    for (int32_t s = 1; s <= star.NumberOfSteps; ++s) {
        StarStep& step = star.Steps[s];
        if (step.OnPos == 1 && !step.WaveReady) step.Wave = WaveBuffer{};
    }
}

// The other steps of the group are not ready: they play the holder's sound (of their own star or, when
// null, of another's), and their own goes with the out-of-date ones.
void Share(StarInfo& star, const SoundGroup& group, const StarStep* holder) {
    for (const int32_t s : group.Steps) {
        if (&star.Steps[s] != holder) star.Steps[s].WaveReady = false;
    }
}

// Steps of one part that play one sound.
struct Use {
    size_t Part;
    SoundGroup Group;
};

// One sound the mix needs: the cached sound of one part's steps, or a sound to make for the steps of every
// part that plays it on the same beat; it is kept, if at all, in the first of them.
struct Need {
    std::vector<Use> Uses;
    const StarStep* Cached;
};

// Sounds of one beat at one pitch that have to be made: the beat is shifted once for all of them. The
// made sounds stay booked against the render's memory until the last of them has been taken.
struct Making {
    size_t Part;
    int32_t Pitch;
    std::vector<size_t> Needs;
    std::vector<WaveBuffer> Made;
    std::unique_ptr<RenderMemory> Held;
};

// Makes the missing sounds as many at a time as the making budget holds, those of different beats, pitches
// or groups of steps side by side on the render workers, and adds every sound in one fixed order (by the
// first part that plays it, then by pitch, so each pitch of a beat is shifted once), so the mix, the caches
// and any failure are the same whatever the number of workers.
class StepMixer {
public:
    StepMixer(std::vector<StepPart>& parts, MixAccumulator& mix)
        : parts(parts), mix(mix), cached(CachedBytes(parts)) {
        // The sound to make for a beat and a step's values, and the making of a beat at a pitch.
        std::map<std::pair<const void*, SoundKey>, size_t> toMake;
        std::map<std::pair<const void*, int32_t>, size_t> makingAt;
        for (size_t p = 0; p < parts.size(); ++p) {
            const void* beat = parts[p].Beat.Identity();
            for (SoundGroup& group : PlayedGroups(parts[p])) {
                const StarStep& first = parts[p].Star->Steps[group.Steps.front()];
                const StarStep* source = CachedSound(*parts[p].Star, group);
                if (source != nullptr) {
                    needs.push_back({{{p, std::move(group)}}, source});
                    continue;
                }
                const auto [found, fresh] = toMake.try_emplace({beat, KeyOf(first)}, needs.size());
                if (!fresh) {
                    needs[found->second].Uses.push_back({p, std::move(group)});
                    continue;
                }
                const int32_t pitch = StepPitch(first);
                const auto [making, newPitch] = makingAt.try_emplace({beat, pitch}, makings.size());
                if (newPitch) makings.push_back({p, pitch, {}, {}, nullptr});
                makings[making->second].Needs.push_back(needs.size());
                makingOf.resize(needs.size() + 1, 0);
                makingOf[needs.size()] = making->second;
                needs.push_back({{{p, std::move(group)}}, nullptr});
            }
        }
    }

    void Run() {
        for (size_t n = 0; n < needs.size(); ++n) {
            const Need& need = needs[n];
            if (need.Cached != nullptr) {
                const Use& use = need.Uses.front();
                AddAtPlaces(parts[use.Part], use.Group, need.Cached->Wave, true, mix);
                Share(*parts[use.Part].Star, use.Group, need.Cached);
                continue;
            }
            WaveBuffer made = TakeMade(n);
            const Use& holder = need.Uses.front();
            const WaveBuffer* kept = Keep(*parts[holder.Part].Star, holder.Group, made);
            for (const Use& use : need.Uses) {
                if (&use != &holder) Share(*parts[use.Part].Star, use.Group, nullptr);
                AddAtPlaces(parts[use.Part], use.Group, kept != nullptr ? *kept : made, kept != nullptr, mix);
            }
            RenderCheckpoint();
        }
        for (StepPart& part : parts) DropStaleSounds(*part.Star);
    }

private:
    WaveBuffer TakeMade(size_t need) {
        // Making may split makings, and so move them.
        if (makings[makingOf[need]].Made.empty()) MakeFrom(makingOf[need]);
        Making& making = makings[makingOf[need]];
        const size_t at = static_cast<size_t>(std::find(making.Needs.begin(), making.Needs.end(), need) -
                                              making.Needs.begin());
        WaveBuffer made = std::move(making.Made[at]);
        if (at + 1 == making.Needs.size()) {
            making.Made.clear();
            making.Held.reset();
        }
        return made;
    }

    // Leaves the first `keep` sounds to the making and moves the rest into a making of their own right
    // after it.
    void Split(size_t m, size_t keep) {
        Making rest{makings[m].Part, makings[m].Pitch, {}, {}, nullptr};
        rest.Needs.assign(makings[m].Needs.begin() + static_cast<ptrdiff_t>(keep), makings[m].Needs.end());
        makings[m].Needs.resize(keep);
        makings.insert(makings.begin() + static_cast<ptrdiff_t>(m) + 1, std::move(rest));
        for (size_t later = m + 1; later < makings.size(); ++later) {
            for (const size_t n : makings[later].Needs) makingOf[n] = later;
        }
    }

    // Makes the sounds of this making and of the next ones, side by side on the workers, while what they
    // make and hold stays within the making budget. A making too dear for a worker's part of it is split,
    // so that every worker has some of a large one and no worker holds more than its part. The dearest
    // start first, so that no worker is left with a long one at the end.
    void MakeFrom(size_t first) {
        const int64_t budget = MakingBudget();
        const int64_t perWorker = std::max<int64_t>(1, budget / RenderWorkers());
        std::vector<std::pair<int64_t, size_t>> batch;
        int64_t bytes = 0;
        for (size_t m = first; m < makings.size(); ++m) {
            // The beat file is read here, on this thread: a refused file shows its message.
            const WaveBuffer& beat = parts[makings[m].Part].Beat.Get();
            const int64_t sound = SoundBound(beat, makings[m].Pitch);
            const int64_t working = WorkingBound(beat, makings[m].Pitch);
            const auto fits = static_cast<size_t>(std::max<int64_t>(1, (perWorker - working) / sound));
            if (makings[m].Needs.size() > fits) Split(m, fits);
            const int64_t cost = working + sound * static_cast<int64_t>(makings[m].Needs.size());
            if (!batch.empty() && bytes + cost > budget) break;
            bytes += cost;
            batch.emplace_back(cost, m);
        }
        std::stable_sort(batch.begin(), batch.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        RunParallel(batch.size(), [this, &batch](size_t i) { Make(makings[batch[i].second]); });
    }

    // Every sound is booked before it is made and stays booked until it is taken, so a render that cannot
    // hold even one of them is refused instead of outgrowing the machine.
    void Make(Making& making) {
        StepPart& part = parts[making.Part];
        const WaveBuffer& beat = part.Beat.Get();
        const int64_t sound = SoundBound(beat, making.Pitch);
        const RenderMemory working(WorkingBound(beat, making.Pitch));
        auto held = std::make_unique<RenderMemory>();
        const WaveBuffer pitched = PitchedBeat(beat, making.Pitch);
        std::vector<WaveBuffer> made;
        for (const size_t n : making.Needs) {
            RenderCheckpoint();
            held->GrowTo(sound * static_cast<int64_t>(made.size() + 1));
            const Use& holder = needs[n].Uses.front();
            made.push_back(
                ShapeStepWave(parts[holder.Part].Star->Steps[holder.Group.Steps.front()], pitched));
        }
        making.Made = std::move(made);
        making.Held = std::move(held);
    }

    // The made sound moved into the first step of the group when the caches have room for it, or null.
    const WaveBuffer* Keep(StarInfo& star, const SoundGroup& group, WaveBuffer& made) {
        StarStep& holder = star.Steps[group.Steps.front()];
        const int64_t bytes = SoundBytes(made);
        const bool fits = cached + bytes <= StepCacheBudget();
        holder.Wave = fits ? std::move(made) : WaveBuffer{};
        holder.WaveReady = fits;
        if (fits) cached += bytes;
        Share(star, group, &holder);
        return fits ? &holder.Wave : nullptr;
    }

    std::vector<StepPart>& parts;
    MixAccumulator& mix;
    int64_t cached;
    std::vector<Need> needs;
    std::vector<Making> makings;
    std::vector<size_t> makingOf;
};

bool HoldsStereoSound(const StarInfo& star, LeftoverRule leftovers) {
    for (int32_t s = 1; s <= star.NumberOfSteps; ++s) {
        const StarStep& step = star.Steps[s];
        if (leftovers == LEFTOVERS_IGNORED && step.OnPos != 1) continue;
        if (step.Wave.Length > 0 && step.Wave.Channels == 2) return true;
    }
    return false;
}
}  // namespace

void MixStepParts(std::vector<StepPart>& parts, MixAccumulator& mix, LeftoverRule leftovers) {
    size_t places = 0;
    for (const StepPart& part : parts) {
        RequireSteps(*part.Star);
        for (const std::vector<int32_t>& stepPlaces : part.Places) places += stepPlaces.size();
    }
    mix.Reserve(places);
    StepMixer(parts, mix).Run();
    for (const StepPart& part : parts) {
        if (HoldsStereoSound(*part.Star, leftovers)) mix.MakeStereo();
    }
}

int64_t StepPartBytes(const StarInfo& star, int64_t places) {
    const int64_t steps = int64_t{star.NumberOfSteps} + 1;
    return int64_t{sizeof(StepPart)} +
           steps * int64_t{sizeof(std::vector<int32_t>) + sizeof(Use) + sizeof(Need) + sizeof(int32_t)} +
           places * (int64_t{sizeof(int32_t)} + MixAccumulator::PLACEMENT_BYTES);
}
