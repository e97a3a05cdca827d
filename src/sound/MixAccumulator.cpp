#include "sound/MixAccumulator.h"

#include <algorithm>
#include <utility>

#include "platform/RunTimeError.h"
#include "platform/TextRuntime.h"
#include "sound/RenderCancel.h"
#include "sound/RenderTiming.h"
#include "sound/RenderWorkers.h"
#include "sound/SampleOps.h"

namespace {
constexpr int32_t BLOCK_FRAMES = 16384;
// Up to this many 16-bit samples on one frame, a 32-bit sum cannot overflow.
constexpr uint32_t SAFE_PLACEMENTS = 65535;
// Several runs of blocks per worker even out runs that hold more sound than others.
constexpr int32_t RUNS_PER_WORKER = 4;

int64_t MaxFrames() { return MAX_RENDER_SECONDS * int64_t{WaveSampleRate}; }

// Block b holds frames b x BLOCK_FRAMES .. (b + 1) x BLOCK_FRAMES - 1 (frame 0 is not a sample).
int32_t BlockOf(int32_t frame) { return frame / BLOCK_FRAMES; }
int32_t BlockStart(int32_t block) { return block * BLOCK_FRAMES; }

// The part of a placement inside one block: block frames From..To - 1, from Source on.
struct Slice {
    int32_t From;
    int32_t To;
    const int16_t* Source;
};

void AddPlain(int32_t* target, const int16_t* source, int32_t count) {
    for (int32_t k = 0; k < count; ++k) target[k] += source[k];
}

void AddPlain(int32_t* block, const Slice& slice, int32_t from, int32_t to) {
    if (from < to) AddPlain(block + from, slice.Source + (from - slice.From), to - from);
}

// N slices of exact sums, sorted by where they start: where they all overlap they are added in one pass,
// which reads and writes the block once instead of N times; the rest of each is added alone.
template <size_t N>
void AddTogether(int32_t* block, const Slice* group) {
    int32_t from = group[0].From;
    int32_t to = group[0].To;
    for (size_t i = 1; i < N; ++i) {
        from = std::max(from, group[i].From);
        to = std::min(to, group[i].To);
    }
    if (from >= to) {
        if constexpr (N > 2) {
            AddTogether<N / 2>(block, group);
            AddTogether<N / 2>(block, group + N / 2);
        } else {
            for (size_t i = 0; i < N; ++i) AddPlain(block, group[i], group[i].From, group[i].To);
        }
        return;
    }
    int32_t* target = block + from;
    const int32_t count = to - from;
    const auto at = [&group, from](size_t i) { return group[i].Source + (from - group[i].From); };
    if constexpr (N == 4) {
        const int16_t* a = at(0);
        const int16_t* b = at(1);
        const int16_t* c = at(2);
        const int16_t* d = at(3);
        for (int32_t k = 0; k < count; ++k)
            target[k] += (int32_t{a[k]} + int32_t{b[k]}) + (int32_t{c[k]} + d[k]);
    } else {
        static_assert(N == 2);
        const int16_t* a = at(0);
        const int16_t* b = at(1);
        for (int32_t k = 0; k < count; ++k) target[k] += int32_t{a[k]} + int32_t{b[k]};
    }
    for (size_t i = 0; i < N; ++i) {
        AddPlain(block, group[i], group[i].From, from);
        AddPlain(block, group[i], to, group[i].To);
    }
}

[[noreturn]] void FailSubscript() {
    throw RunTimeError(RunTimeError::SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
}

// The ceiling in 16-bit sample values; a limit above 100 cannot go beyond full scale.
int32_t Ceiling(int32_t limit, int32_t fullScale) {
    const double bound = RoundHalfEven(static_cast<double>(int64_t{limit} * fullScale) / 100);
    return static_cast<int32_t>(std::clamp(bound, -32768.0, 32767.0));
}
}  // namespace

MixAccumulator::MixAccumulator(int32_t gain)
    : gain(static_cast<float>(gain / 100.0)),
      exact(this->gain == 1.0f),
      placed(static_cast<size_t>(BlockOf(static_cast<int32_t>(MaxFrames()))) + 1, 0) {}

// The sums of the channel through frame end; frames not summed before start at zero.
int32_t* MixAccumulator::Sums(int channel, int32_t end) {
    SumChannel& channelSums = sums[channel];
    if (channelSums.size() <= static_cast<size_t>(end)) channelSums.resize(static_cast<size_t>(end) + 1);
    return channelSums.data();
}

void MixAccumulator::Reserve(size_t placements) { kept.reserve(kept.size() + placements); }

void MixAccumulator::Reach(int64_t frames) {
    if (frames <= length) return;
    CheckRenderFrames(frames);
    memory.GrowTo(frames * channels * int64_t{sizeof(int32_t)});
    length = static_cast<int32_t>(frames);
}

void MixAccumulator::MakeStereo() {
    if (channels == 2) return;
    memory.GrowTo(int64_t{length} * 2 * int64_t{sizeof(int32_t)});
    // Every sum so far came from mono sounds, which sound alike on both channels.
    sums[1] = sums[0];
    channels = 2;
}

MixAccumulator::Placement MixAccumulator::Check(int32_t offset, const WaveBuffer& sound, bool stereo) {
    if (sound.Length <= 0) return {offset, 0, {nullptr, nullptr}};
    if (offset < 0) FailSubscript();
    RequireSamples(sound);
    Reach(int64_t{offset} + sound.Length);
    if (stereo) MakeStereo();
    // Index 0 of the channels is not a sample: Channels[c][f - offset] is the sample for output frame f.
    const int16_t* right = stereo ? sound.RightData.data() : sound.LeftData.data();
    for (int32_t b = BlockOf(offset + 1); b <= BlockOf(offset + sound.Length); ++b)
        ++placed[static_cast<size_t>(b)];
    return {offset, sound.Length, {sound.LeftData.data(), right}};
}

void MixAccumulator::AddKept(int32_t offset, const WaveBuffer& sound) {
    const Placement p = Check(offset, sound, sound.Channels == 2);
    if (p.Frames > 0) kept.push_back(p);
}

void MixAccumulator::AddKeptLeft(int32_t offset, const WaveBuffer& sound) {
    const Placement p = Check(offset, sound, false);
    if (p.Frames > 0) kept.push_back(p);
}

void MixAccumulator::Add(int32_t offset, const WaveBuffer& sound) {
    const Placement p = Check(offset, sound, sound.Channels == 2);
    if (p.Frames <= 0) return;
    const int32_t last = p.Offset + p.Frames;
    summedEnd = std::max(summedEnd, last);
    for (int32_t first = p.Offset + 1; first <= last;) {
        const int32_t end = std::min(last + 1, BlockStart(BlockOf(first) + 1));
        const bool checked = placed[static_cast<size_t>(BlockOf(first))] > SAFE_PLACEMENTS;
        for (int c = 0; c < channels; ++c)
            AddSlice(Sums(c, last) + first, p.Channels[c] + (first - p.Offset), end - first, checked);
        first = end;
    }
}

void MixAccumulator::AddSlice(int32_t* target, const int16_t* source, int32_t count, bool checked) const {
    if (exact && !checked) {
        AddPlain(target, source, count);
    } else if (exact) {
        for (int32_t k = 0; k < count; ++k) {
            if (__builtin_add_overflow(target[k], int32_t{source[k]}, &target[k]))
                throw RunTimeError(RunTimeError::OVERFLOW_ERROR, "Overflow");
        }
    } else {
        for (int32_t k = 0; k < count; ++k)
            target[k] = ToInt32(gain * static_cast<double>(source[k]) + target[k]);
    }
}

// Frames first .. first + count - 1 of one block: the sums added at once, then the kept placements
// reaching into the block in the order they were added.
void MixAccumulator::MixBlock(int channel, int32_t first, int32_t count, const std::vector<size_t>& active,
                              int32_t* block) const {
    const int32_t summed = std::clamp(summedEnd - first + 1, 0, count);
    if (summed > 0) std::copy_n(sums[channel].data() + first, summed, block);
    std::fill(block + summed, block + count, 0);
    const bool checked = placed[static_cast<size_t>(BlockOf(first))] > SAFE_PLACEMENTS;
    // Kept by each thread from block to block: a mix of many blocks asks the heap for nothing after its
    // first, which matters where the workers share few heaps.
    thread_local std::vector<Slice> slices;
    slices.clear();
    for (const size_t i : active) {
        const Placement& p = kept[i];
        const int32_t from = std::max(first, p.Offset + 1);
        const int32_t to = std::min(first + count, p.Offset + p.Frames + 1);
        if (from < to) slices.push_back({from - first, to - first, p.Channels[channel] + (from - p.Offset)});
    }
    size_t n = 0;
    // Exact sums come out the same in any order: slices that start together go four at a time, those that
    // end together side by side, so that most of each four is added in one pass.
    if (exact && !checked) {
        std::sort(slices.begin(), slices.end(), [](const Slice& a, const Slice& b) {
            return a.From != b.From ? a.From < b.From : a.To < b.To;
        });
        for (; n + 4 <= slices.size(); n += 4) AddTogether<4>(block, &slices[n]);
    }
    for (; n < slices.size(); ++n)
        AddSlice(block + slices[n].From, slices[n].Source, slices[n].To - slices[n].From, checked);
}

// The kept placements among the candidates (in the order they were added) that reach into frames
// first..last, in place of what reaching held.
void MixAccumulator::Reaching(const std::vector<size_t>& candidates, int32_t first, int32_t last,
                              std::vector<size_t>& reaching) const {
    reaching.clear();
    for (const size_t i : candidates) {
        if (Reaches(kept[i], first, last)) reaching.push_back(i);
    }
}

// Runs of blocks of every channel mixed and clamped side by side; each block is summed exactly as alone,
// so the result is the same whatever the number of workers. Each run writes every frame of its blocks,
// silence included, so the result's pages are first touched by the workers side by side.
std::vector<Samples> MixAccumulator::ClampOnWorkers(int32_t low, int32_t high) {
    std::vector<Samples> out;
    for (int c = 0; c < channels; ++c) out.push_back(UnsetSamples(static_cast<size_t>(length) + 1));
    const int32_t blocks = BlockOf(length) + 1;
    const int32_t runs = std::min(blocks, RenderWorkers() * RUNS_PER_WORKER);
    RunParallel(static_cast<size_t>(runs) * out.size(), [&](size_t job) {
        const int channel = static_cast<int>(job / static_cast<size_t>(runs));
        const int64_t run = static_cast<int64_t>(job % static_cast<size_t>(runs));
        const int32_t firstBlock = static_cast<int32_t>(int64_t{blocks} * run / runs);
        const int32_t endBlock = static_cast<int32_t>(int64_t{blocks} * (run + 1) / runs);
        const int32_t runFirst = std::max(1, BlockStart(firstBlock));
        const int32_t runLast = std::min(length, BlockStart(endBlock) - 1);
        std::vector<size_t> candidates;
        for (size_t i = 0; i < kept.size(); ++i) {
            if (Reaches(kept[i], runFirst, runLast)) candidates.push_back(i);
        }
        std::vector<size_t> reaching;
        SumChannel block(BLOCK_FRAMES);
        int16_t* samples = out[static_cast<size_t>(channel)].data();
        if (firstBlock == 0) samples[0] = 0;
        for (int32_t b = firstBlock; b < endBlock; ++b) {
            const int32_t first = std::max(1, BlockStart(b));
            const int32_t count = std::min(BlockStart(b + 1), length + 1) - first;
            if (count <= 0) continue;
            if (placed[static_cast<size_t>(b)] == 0) {
                std::fill_n(samples + first, count, int16_t{0});
                continue;
            }
            RenderCheckpoint();
            Reaching(candidates, first, first + count - 1, reaching);
            MixBlock(channel, first, count, reaching, block.data());
            for (int32_t k = 0; k < count; ++k)
                samples[first + k] = static_cast<int16_t>(std::clamp(block[k], low, high));
        }
    });
    return out;
}

// The channel is written once, block by block, from its front.
Samples MixAccumulator::Clamp(int channel, int32_t low, int32_t high) {
    Samples out;
    out.reserve(static_cast<size_t>(length) + 1);
    out.push_back(0);
    // Kept placements by the block they start in; those reaching into a block stay active until past it.
    std::vector<size_t> order(kept.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return BlockOf(kept[a].Offset + 1) < BlockOf(kept[b].Offset + 1);
    });
    std::vector<size_t> active;
    size_t next = 0;
    SumChannel block(BLOCK_FRAMES);
    Samples clamped(BLOCK_FRAMES);
    for (int32_t first = 1; first <= length;) {
        const int32_t b = BlockOf(first);
        const int32_t count = std::min(BlockStart(b + 1), length + 1) - first;
        std::erase_if(active, [&](size_t i) { return kept[i].Offset + kept[i].Frames < first; });
        bool added = false;
        for (; next < order.size() && BlockOf(kept[order[next]].Offset + 1) <= b; ++next, added = true)
            active.push_back(order[next]);
        if (added) std::sort(active.begin(), active.end());
        if (placed[static_cast<size_t>(b)] == 0) {
            // Nothing reached the block: silence, without touching sums that were never written.
            out.insert(out.end(), static_cast<size_t>(count), int16_t{0});
        } else {
            RenderCheckpoint();
            MixBlock(channel, first, count, active, block.data());
            for (int32_t k = 0; k < count; ++k)
                clamped[k] = static_cast<int16_t>(std::clamp(block[k], low, high));
            out.insert(out.end(), clamped.begin(), clamped.begin() + count);
        }
        first += count;
    }
    return out;
}

WaveBuffer MixAccumulator::Finish(int32_t limit) {
    const int32_t low = Ceiling(limit, -32768);
    const int32_t high = Ceiling(limit, 32767);
    // The sound is made beside the sums.
    memory.GrowTo(int64_t{length} * channels * int64_t{sizeof(int32_t)} +
                  (int64_t{length} + 1) * channels * int64_t{sizeof(int16_t)});
    WaveBuffer result;
    result.Bits = WaveBits;
    result.Channels = channels;
    result.SampleRate = WaveSampleRate;
    result.Length = length;
    if (RenderWorkers() > 1 && length > 2 * BLOCK_FRAMES) {
        std::vector<Samples> out = ClampOnWorkers(low, high);
        result.LeftData = std::move(out[0]);
        result.RightData = channels == 2 ? std::move(out[1]) : Samples{0};
    } else {
        result.LeftData = Clamp(0, low, high);
        result.RightData = channels == 2 ? Clamp(1, low, high) : Samples{0};
    }
    // The blocks go back to the pages for the next render.
    for (SumChannel& channelSums : sums) SumChannel().swap(channelSums);
    kept.clear();
    length = 0;
    summedEnd = 0;
    return result;
}
