#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>

#include "FakeMemoryLimits.h"
#include "PeakMemory.h"
#include "RenderFixture.h"
#include "RenderGuards.h"
#include "StepWave.h"
#include "WaveTestData.h"
#include "core/SoundMemory.h"
#include "core/Startup.h"
#include "platform/RunTimeError.h"
#include "sound/MixAccumulator.h"
#include "sound/Mixer.h"
#include "sound/RenderBudget.h"
#include "sound/RenderTiming.h"
#include "sound/RenderWorkers.h"
#include "sound/SongRender.h"
#include "sound/StepMix.h"
#include "sound/StepSounds.h"
#include "sound/TrackRender.h"

namespace {

int64_t CachedBytes(const StarInfo& star) {
    int64_t bytes = 0;
    for (const StarStep& step : star.Steps) {
        if (step.WaveReady) bytes += int64_t((step.Wave.LeftData.size() + step.Wave.RightData.size()) * 2);
    }
    return bytes;
}

}  // namespace

TEST(MixAccumulator, ExactSumsWhateverTheNumberOfPlacements) {
    struct Case {
        int32_t placements;
        int16_t first;
        int16_t second;
        int16_t expected;
    };
    // Alternating samples sum to small totals however many are placed on one frame; past 65535
    // placements the sums stay exact instead of failing or going slow.
    for (const Case& c : {Case{10, 3, -1, 10}, Case{70000, 3, -1, 32767}, Case{200001, 1, -1, 1},
                          Case{200000, -32768, 32767, -32768}, Case{131072, 32767, -32767, 0}}) {
        MixAccumulator mix;
        const WaveBuffer first = MakeWave(16, 44100, {c.first});
        const WaveBuffer second = MakeWave(16, 44100, {c.second});
        for (int32_t p = 0; p < c.placements; ++p) {
            if (p % 3 == 0) {
                mix.Add(0, p % 2 == 0 ? first : second);
            } else {
                mix.AddKept(0, p % 2 == 0 ? first : second);
            }
        }
        const WaveBuffer result = mix.Finish(100);
        EXPECT_EQ(result.LeftData[1], c.expected) << c.placements << " placements";
    }
}

// Placements that start together, overlap in part, end inside or past a block of frames or do not meet at
// all, kept or summed at once, on one worker and on several: every frame is the plain sum of what reaches
// it, clamped once.
TEST(MixAccumulator, KeptPlacementsSumLikeOneByOneWhateverTheirOverlap) {
    struct Sound {
        int32_t Offset;
        WaveBuffer Wave;
        bool Kept;
    };
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        uint32_t state = seed;
        const auto next = [&state](uint32_t below) {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) % below;
        };
        std::vector<Sound> sounds;
        const uint32_t count = 1 + next(40);
        for (uint32_t n = 0; n < count; ++n) {
            // A few start frames shared by many sounds, the rest anywhere in four blocks of frames.
            const auto offset = static_cast<int32_t>(next(3) == 0 ? 16384 * next(3) : next(65536));
            const auto frames = static_cast<size_t>(1 + next(n % 5 == 0 ? 40000 : 3000));
            Samples left(frames);
            Samples right(frames);
            for (size_t f = 0; f < frames; ++f) {
                left[f] = static_cast<int16_t>(static_cast<int32_t>(next(8001)) - 4000);
                right[f] = static_cast<int16_t>(static_cast<int32_t>(next(8001)) - 4000);
            }
            sounds.push_back(
                {offset, MakeWave(16, 44100, left, seed % 2 == 0 ? right : Samples{}), next(4) != 0});
        }
        int32_t length = 0;
        for (const Sound& sound : sounds) length = std::max(length, sound.Offset + sound.Wave.Length);
        std::vector<int64_t> sums[2] = {std::vector<int64_t>(static_cast<size_t>(length) + 1, 0),
                                        std::vector<int64_t>(static_cast<size_t>(length) + 1, 0)};
        for (const Sound& sound : sounds) {
            for (int32_t f = 1; f <= sound.Wave.Length; ++f) {
                sums[0][static_cast<size_t>(sound.Offset + f)] += sound.Wave.LeftData[static_cast<size_t>(f)];
                sums[1][static_cast<size_t>(sound.Offset + f)] +=
                    sound.Wave.Channels == 2 ? sound.Wave.RightData[static_cast<size_t>(f)]
                                             : sound.Wave.LeftData[static_cast<size_t>(f)];
            }
        }
        for (const int workers : {1, 8}) {
            const WorkersGuard guard(workers);
            MixAccumulator mix;
            for (const Sound& sound : sounds) {
                if (sound.Kept) {
                    mix.AddKept(sound.Offset, sound.Wave);
                } else {
                    mix.Add(sound.Offset, sound.Wave);
                }
            }
            const WaveBuffer result = mix.Finish(100);
            ASSERT_EQ(result.Length, length) << "seed " << seed;
            for (int channel = 0; channel < result.Channels; ++channel) {
                const Samples& samples = channel == 0 ? result.LeftData : result.RightData;
                int32_t wrong = 0;
                for (int32_t f = 1; f <= length; ++f) {
                    const int64_t expected =
                        std::clamp<int64_t>(sums[channel][static_cast<size_t>(f)], -32768, 32767);
                    if (samples[static_cast<size_t>(f)] != expected) ++wrong;
                }
                EXPECT_EQ(wrong, 0) << "seed " << seed << ", " << workers << " workers, channel " << channel;
            }
        }
    }
}

TEST(MixAccumulator, MonoSumsCarryOverWhenTheMixTurnsStereo) {
    const WaveBuffer stereo = MakeWave(16, 44100, {10, 20}, {-10, -20});
    const WaveBuffer kept = MakeWave(16, 44100, {1});
    MixAccumulator mix;
    mix.Add(0, MakeWave(16, 44100, {100, 200}));
    mix.AddKept(2, kept);
    mix.Add(1, stereo);
    mix.Reach(5);
    const WaveBuffer result = mix.Finish(100);
    EXPECT_EQ(result.Channels, 2);
    EXPECT_EQ(Frames(result.LeftData, 5), (Samples{100, 210, 21, 0, 0}));
    EXPECT_EQ(Frames(result.RightData, 5), (Samples{100, 190, -19, 0, 0}));
}

TEST(MixAccumulator, NextMixSumsFromSilenceInTheBlocksTheLastOneGaveBack) {
    // Long enough for the sums to take whole blocks of the sound pages.
    constexpr int32_t FRAMES = 600000;
    const Samples loud(FRAMES, 9);
    MixAccumulator first;
    first.Add(0, MakeWave(16, 44100, loud, loud));
    EXPECT_EQ(first.Finish(100).LeftData[FRAMES], 9);
    const size_t held = SoundPages().HeldBytes();

    MixAccumulator next;
    next.Add(0, MakeWave(16, 44100, {1}));
    next.Add(FRAMES / 2, MakeWave(16, 44100, {2}));
    next.Reach(FRAMES);
    const WaveBuffer result = next.Finish(100);
    EXPECT_EQ(SoundPages().HeldBytes(), held);
    EXPECT_EQ(result.LeftData[1], 1);
    EXPECT_EQ(result.LeftData[FRAMES / 2 + 1], 2);
    // Every other frame, the first mix's included, is silent.
    EXPECT_EQ(std::count(result.LeftData.begin(), result.LeftData.end(), 0), FRAMES + 1 - 2);
}

TEST(MixAccumulator, RefusesWhatABudgetOrTheLengthCapCannotHold) {
    const WaveBuffer one = MakeWave(16, 44100, {1});
    {
        const BudgetGuard budget(1000);
        MixAccumulator mix;
        EXPECT_NO_THROW(mix.Add(200, one));
        EXPECT_THROW(mix.Add(300, one), RenderRefused);
    }
    {
        // A hundred thousand frames: their sums fit, but not beside the sound made from them.
        const BudgetGuard budget(500 * 1024);
        MixAccumulator mix;
        mix.Add(0, one);
        mix.Reach(100000);
        EXPECT_THROW(mix.Finish(100), RenderRefused);
    }
    MixAccumulator mix;
    EXPECT_THROW(mix.Add(static_cast<int32_t>(MAX_RENDER_SECONDS * 44100), one), RenderRefused);
}

class StepMixing : public RenderFixture {
protected:
    // One part playing each listed step at the given frames.
    WaveBuffer Mix(StarInfo& star, const WaveBuffer& beat,
                   const std::map<int32_t, std::vector<int32_t>>& places) {
        std::vector<StepPart> parts(1, StepPart{&star, LazyBeat(beat), {}});
        parts[0].Places.resize(static_cast<size_t>(star.NumberOfSteps) + 1);
        for (const auto& [step, frames] : places) parts[0].Places[step] = frames;
        MixAccumulator mix;
        MixStepParts(parts, mix, LEFTOVERS_COUNT);
        return mix.Finish(100);
    }

    static StarInfo StarOf(const std::vector<StarStep>& steps) {
        StarInfo star;
        star.NumberOfSteps = static_cast<int32_t>(steps.size());
        star.Steps.push_back(StarStep{});
        star.Steps.insert(star.Steps.end(), steps.begin(), steps.end());
        return star;
    }

    // Steps at one pitch, each with a volume of its own so that no two share a sound; step s plays once,
    // at s times the spacing.
    static std::vector<StarStep> DistinctSteps(int32_t count, int32_t pitch,
                                               std::map<int32_t, std::vector<int32_t>>& places,
                                               int32_t spacing) {
        std::vector<StarStep> steps;
        for (int32_t s = 1; s <= count; ++s) {
            steps.push_back(OnStep(pitch, s, 0));
            places[s] = {s * spacing};
        }
        return steps;
    }

    const WaveBuffer beat = MakeWave(16, 44100, {100, -2000, 3000, 400, -5000, 600, 7000});
};

TEST_F(StepMixing, OnlyStepsPlayedSomewhereGetASound) {
    StarInfo star = StarOf(std::vector<StarStep>(256, OnStep(-12, 100, 0)));
    for (int32_t s = 1; s <= 256; ++s) star.Steps[s].Volume = s;
    const WaveBuffer mixed = Mix(star, beat, {{1, {0}}});
    EXPECT_EQ(mixed, MixWaves(std::vector<WaveBuffer>{EmptyWave(), MakeStepWave(star.Steps[1], beat)},
                              {MixEvent{}, MixEvent{0, 1}}, 100, 0, 100));
    EXPECT_TRUE(star.Steps[1].WaveReady);
    for (int32_t s = 2; s <= 256; ++s) {
        EXPECT_FALSE(star.Steps[s].WaveReady) << "step " << s;
        EXPECT_EQ(star.Steps[s].Wave.Length, 0) << "step " << s;
    }
}

TEST_F(StepMixing, EqualStepsShareOneSound) {
    StarInfo star = StarOf({OnStep(2, 80, 0), OnStep(2, 80, 0), OnStep(2, 80, 1), OnStep(2, 80, 0)});
    star.Steps[2].Wave = MakeWave(16, 44100, {1, 2}, {3, 4});  // out of date: not ready
    const WaveBuffer mixed = Mix(star, beat, {{1, {0}}, {2, {5}}, {3, {9}}, {4, {30}}});
    const WaveBuffer one = MakeStepWave(star.Steps[1], beat);
    const WaveBuffer sided = MakeStepWave(star.Steps[3], beat);
    EXPECT_EQ(mixed, MixWaves(std::vector<WaveBuffer>{EmptyWave(), one, sided},
                              {MixEvent{}, {0, 1}, {5, 1}, {9, 2}, {30, 1}}, 100, 0, 100));
    EXPECT_EQ(star.Steps[1].Wave, one);
    EXPECT_TRUE(star.Steps[1].WaveReady);
    for (int32_t twin : {2, 4}) {
        EXPECT_EQ(star.Steps[twin].Wave, WaveBuffer{}) << "step " << twin;
        EXPECT_FALSE(star.Steps[twin].WaveReady) << "step " << twin;
    }
    EXPECT_TRUE(star.Steps[3].WaveReady);
}

TEST_F(StepMixing, CachedSoundsAreUsedAsTheyAre) {
    StarInfo star = StarOf({OnStep(0, 100, 0), OnStep(0, 100, 0)});
    star.Steps[1].Wave = MakeWave(16, 44100, {7});
    star.Steps[1].WaveReady = true;
    // Step 2 plays the sound step 1 holds, though step 1 itself is played nowhere.
    const WaveBuffer mixed = Mix(star, beat, {{2, {3}}});
    EXPECT_EQ(Frames(mixed.LeftData, mixed.Length), (Samples{0, 0, 0, 7}));
    EXPECT_EQ(star.Steps[1].Wave, MakeWave(16, 44100, {7}));
}

// The steps are made a pitch at a time from one shifted beat; every step must still sound as it would
// alone, and equal steps must still find each other, whatever order the pitches come in.
TEST_F(StepMixing, StepsSharingAPitchSoundAsIfMadeOneByOne) {
    const std::vector<StarStep> steps = {OnStep(3, 80, 0),  OnStep(-2, 100, 2), OnStep(3, 120, -4),
                                         OnStep(0, 90, 1),  OnStep(-2, 60, 0),  OnStep(3, 80, 0),
                                         OnStep(0, 100, 0), OnStep(-2, 100, 2)};
    StarInfo star = StarOf(steps);
    std::map<int32_t, std::vector<int32_t>> places;
    std::vector<WaveBuffer> sounds{EmptyWave()};
    std::vector<MixEvent> events(1);
    for (int32_t s = 1; s <= 8; ++s) {
        places[s] = {s * 3, 40 + s};
        sounds.push_back(MakeStepWave(steps[s - 1], beat));
        events.push_back({s * 3, s});
        events.push_back({40 + s, s});
    }
    EXPECT_EQ(Mix(star, beat, places), MixWaves(sounds, events, 100, 0, 100));
    for (int32_t s = 1; s <= 8; ++s) {
        if (star.Steps[s].WaveReady) {
            EXPECT_EQ(star.Steps[s].Wave, sounds[s]) << "step " << s;
        }
    }
    EXPECT_FALSE(star.Steps[6].WaveReady);
    EXPECT_FALSE(star.Steps[8].WaveReady);
}

// Parts playing copies of one beat make each sound once and keep it in the first part that plays it;
// a part on another beat, even of equal samples, makes its own.
TEST_F(StepMixing, PartsOnOneBeatShareTheSoundsMadeForThem) {
    StarInfo first = StarOf({OnStep(2, 80, 0)});
    StarInfo second = StarOf({OnStep(2, 80, 0), OnStep(2, 60, 0)});
    StarInfo other = StarOf({OnStep(2, 80, 0)});
    const LazyBeat shared(beat);
    std::vector<StepPart> parts{
        {&first, shared, {{}, {0}}}, {&second, shared, {{}, {4}, {9}}}, {&other, LazyBeat(beat), {{}, {20}}}};
    MixAccumulator mix;
    MixStepParts(parts, mix, LEFTOVERS_COUNT);
    const WaveBuffer loud = MakeStepWave(first.Steps[1], beat);
    const WaveBuffer soft = MakeStepWave(second.Steps[2], beat);
    EXPECT_EQ(mix.Finish(100), MixWaves(std::vector<WaveBuffer>{EmptyWave(), loud, soft},
                                        {MixEvent{}, {0, 1}, {4, 1}, {9, 2}, {20, 1}}, 100, 0, 100));
    EXPECT_TRUE(first.Steps[1].WaveReady);
    EXPECT_EQ(first.Steps[1].Wave, loud);
    EXPECT_FALSE(second.Steps[1].WaveReady);
    EXPECT_EQ(second.Steps[1].Wave, WaveBuffer{});
    EXPECT_TRUE(second.Steps[2].WaveReady);
    EXPECT_TRUE(other.Steps[1].WaveReady);
}

TEST_F(StepMixing, StarHoldingFewerStepsThanItClaimsFails) {
    for (int32_t claimed : {17, 0, -3}) {
        StarInfo star = StarOf(std::vector<StarStep>(16, OnStep(0, 100, 0)));
        star.NumberOfSteps = claimed;
        std::vector<StepPart> parts(1, StepPart{&star, LazyBeat(beat), {}});
        MixAccumulator mix;
        EXPECT_THROW(MixStepParts(parts, mix, LEFTOVERS_COUNT), RunTimeError) << claimed << " steps claimed";
    }
}

TEST_F(StepMixing, CacheKeepsWithinItsBudgetAndTheMixStaysWhole) {
    const BudgetGuard budget(8 * 1024 * 1024);
    // Sixty-four distinct sounds of 200 000 frames: 25 MB in all, far more than the 1 MB cache.
    const WaveBuffer longBeat = Constant(5000, 10, 1);
    std::map<int32_t, std::vector<int32_t>> places;
    const std::vector<StarStep> steps = DistinctSteps(64, -66, places, 1000);
    StarInfo star = StarOf(steps);
    const WaveBuffer first = Mix(star, longBeat, places);
    EXPECT_LE(CachedBytes(star), StepCacheBudget());
    EXPECT_GT(CachedBytes(star), 0);
    std::vector<WaveBuffer> sounds{EmptyWave()};
    std::vector<MixEvent> events(1);
    for (int32_t s = 1; s <= 64; ++s) {
        sounds.push_back(MakeStepWave(steps[s - 1], longBeat));
        events.push_back({s * 1000, s});
    }
    EXPECT_EQ(first, MixWaves(sounds, events, 100, 0, 100));
    EXPECT_EQ(Mix(star, longBeat, places), first) << "a second mix, partly from the cache";
}

// Every step has a sound of its own, all far longer than the beat: together many times the budget. The
// sounds are made a few at a time and each goes into the mix or the cache before more are made, so the
// render holds no more than its budget. A child process mixes so that its peak memory is its own.
TEST_F(StepMixing, DistinctSoundsAreMadeWithinTheBudget) {
    const int64_t budgetBytes = 24 << 20;
    const BudgetGuard budget(budgetBytes);
    // 160 sounds of four seconds in stereo: 113 MB in all.
    const WaveBuffer stereoBeat = Constant(44100, 3000, 2);
    std::map<int32_t, std::vector<int32_t>> places;
    const std::vector<StarStep> steps = DistinctSteps(160, -24, places, 441);
    StarInfo star = StarOf(steps);
    // Each worker's heap keeps free pieces of its own, which a loaded machine spreads over more of them;
    // on one worker the growth is what the mix holds.
    const WorkersGuard one(1);
    EXPECT_EXIT(
        {
            const long before = PeakResidentBytes();
            const WaveBuffer mixed = Mix(star, stereoBeat, places);
            const bool small = !PEAK_MEMORY_IS_THE_CODES || PeakResidentBytes() - before < budgetBytes;
            _exit(mixed.Length > 160 * 441 + 4 * 44000 && small ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class RefusedRender : public RenderFixture {
protected:
    // The process in a cgroup of a gigabyte of which usedMib are in use, in place of any laid out before.
    void UseGigabyteCgroup(std::optional<FakeMemoryLimits>& fake, uint64_t usedMib) {
        fake.reset();
        fake.emplace(folder, "0::/app\n",
                     std::map<std::string, std::string>{{"app/memory.max", MibText(1024)},
                                                        {"app/memory.current", MibText(usedMib)}});
    }

    // Makes the song one of that many fresh tracks.
    static void MakeTracks(int32_t count) {
        CurrentSong.NumTracks = count;
        CurrentSong.Tracks.resize(static_cast<size_t>(count) + 1);
        for (int32_t t = 1; t <= count; ++t) InitTrack(t);
    }

    const std::string tooBig =
        "This song needs more memory than this computer has\r\nUse fewer tracks or lower pitches";
};

TEST_F(RefusedRender, SongsBeyondTheCapOrTheBudgetLeaveAMessageForTheChild) {
    const std::string tooLong = "This song is too long to play\r\nA song can last up to 20 minutes";
    struct Case {
        const char* what;
        int32_t tempo;
        int32_t lastCell;
        int64_t budget;
        const std::string* refusal;
    };
    const std::string none;
    const Case cases[] = {
        {"fits", 320, 40, 0, &none},
        {"last cell 20 minutes and a cell in", 2, 42, 0, &tooLong},
        {"more than a small machine holds", 320, 40, 64 * 1024, &tooBig},
    };
    for (const Case& c : cases) {
        SetUp();
        const BudgetGuard budget(c.budget);
        GiveBeat(1, "tone", Constant(44100, 1000, 2));
        GiveStar(1, {{1, 0, 100, 0}});
        CurrentSong.Tempo = c.tempo;
        Paint(1, 1, 1);
        Paint(1, c.lastCell, c.lastCell);
        RenderSong();
        EXPECT_TRUE(CurrentSong.SongWaveValid) << c.what;
        EXPECT_EQ(SongRenderRefusal, *c.refusal) << c.what;
        EXPECT_EQ(CurrentSong.SongWave.Length == 0, !c.refusal->empty()) << c.what;
        RenderTrack(1);
        EXPECT_EQ(CurrentSong.Tracks[1].RenderRefusal, *c.refusal) << c.what;
        EXPECT_TRUE(CurrentSong.Tracks[1].RenderedValid) << c.what;
    }
    EXPECT_TRUE(dialogs.Asked().empty());
}

// Renders may hold half of what the process could take, however that is limited: a song
// that fits the machine is refused where the cgroup or the process's limits leave too little.
TEST_F(RefusedRender, BudgetIsHalfTheRoomTheCgroupAndTheProcessLimitsLeave) {
    constexpr int64_t MIB = int64_t{1} << 20;
    constexpr uint64_t UNLIMITED = platform::ResourceLimits::UNLIMITED;
    struct Case {
        const char* what;
        std::string cgroups;
        std::map<std::string, std::string> files;
        platform::ResourceLimits limits;
        int64_t budget;
    };
    const Case cases[] = {
        {"cgroup limit",
         "0::/app\n",
         {{"app/memory.max", MibText(1024)}, {"app/memory.current", MibText(200)}},
         {},
         412 * MIB},
        {"data limit", "0::/\n", {}, {UNLIMITED, 612 * MIB}, 256 * MIB},
        {"cgroup nearly full",
         "0::/app\n",
         {{"app/memory.max", MibText(101)}, {"app/memory.current", MibText(100)}},
         {},
         MIB / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const FakeMemoryLimits fake(folder, c.cgroups, c.files, c.limits);
        const BudgetGuard asked(0);
        // Idle sound pages are room as well; none are left to count here.
        SoundPages().Trim();
        EXPECT_EQ(RenderMemoryBudget(), c.budget);
        GiveBeat(1, "tone", Constant(44100, 1000, 2));
        GiveStar(1, {{1, 0, 100, 0}});
        Paint(1, 1, 1);
        Paint(1, 40, 40);
        RenderSong();
        // Two seconds of stereo sound and their sums take a few megabytes.
        EXPECT_EQ(SongRenderRefusal.empty(), c.budget > 64 * MIB) << SongRenderRefusal;
    }
}

// The room is read again as a render starts and before a claim is refused: a cgroup that filled up since the
// last render refuses the next one instead of letting it be killed, and one that emptied lets a render go on
// that an earlier reading would have refused.
TEST_F(RefusedRender, RoomIsReadAgainAsARenderStartsAndBeforeAClaimIsRefused) {
    struct Case {
        const char* what;
        uint64_t usageFirst;
        uint64_t usageThen;
        bool renders;
    };
    const Case cases[] = {
        {"the cgroup filled up between renders", 100, 1020, false},
        {"the cgroup emptied since the room was read", 1020, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const BudgetGuard asked(0);
        SoundPages().Trim();
        std::optional<FakeMemoryLimits> fake;
        UseGigabyteCgroup(fake, c.usageFirst);
        RenderMemoryBudget();
        UseGigabyteCgroup(fake, c.usageThen);
        GiveBeat(1, "tone", Constant(44100, 1000, 2));
        GiveStar(1, {{1, 0, 100, 0}});
        Paint(1, 1, 1);
        Paint(1, 40, 40);
        RenderSong();
        EXPECT_EQ(SongRenderRefusal.empty(), c.renders) << SongRenderRefusal;
    }
}

TEST_F(RefusedRender, AClaimThatDoesNotFitReadsTheRoomAgainFirst) {
    const BudgetGuard asked(0);
    SoundPages().Trim();
    std::optional<FakeMemoryLimits> fake;
    UseGigabyteCgroup(fake, 1020);
    const RenderMemory first(int64_t{1} << 20);
    UseGigabyteCgroup(fake, 100);
    EXPECT_NO_THROW(RenderMemory(int64_t{100} << 20)) << "memory given back since the render started";
}

// A song of many tracks holds each beat file it plays once, and the memory of every one of them is
// claimed before it is read: sixteen tracks on one beat fit a budget that sixteen beats of their own do
// not, and those are refused before they are read.
TEST_F(RefusedRender, BeatsAreHeldOnceForEachFileAndClaimedBeforeTheyAreRead) {
    constexpr int32_t TRACKS = 16;
    // Three seconds of stereo: half a megabyte for each file.
    const WaveBuffer beat = Constant(3 * 44100, 100, 2);
    for (const bool beatEach : {false, true}) {
        SCOPED_TRACE(beatEach ? "a beat for each track" : "one beat");
        SetUp();
        MakeTracks(TRACKS);
        for (int32_t t = 1; t <= TRACKS; ++t) {
            if (beatEach || t == 1) {
                GiveBeat(t, "beat" + std::to_string(t), beat);
            } else {
                CurrentSong.Tracks[t].Beat.Name = "beat1";
            }
            GiveStar(t, {{1, 0, 100, 0}});
            Paint(t, t, t);
        }
        const BudgetGuard budget(6 << 20);
        RenderSong();
        EXPECT_EQ(SongRenderRefusal, beatEach ? tooBig : "");
        if (!beatEach) {
            // Every track's click of 100 adds up where sixteen overlap.
            EXPECT_EQ(CurrentSong.SongWave.LeftData[3 * 44100], 16 * 100);
        }
    }
}

// What a render keeps for every track besides its sounds (its entry in the plan, the start frames of its
// steps, their groups and placements) is claimed track by track before it is made: thousands of one-cell
// tracks on one short beat are refused on a small machine and render on a larger one.
TEST_F(RefusedRender, ManyTracksClaimWhatTheRenderKeepsForEach) {
    constexpr int32_t TRACKS = 4000;
    // A kilobyte or two for each track.
    for (const auto& [budgetBytes, fits] :
         {std::pair{int64_t{2} << 20, false}, std::pair{int64_t{64} << 20, true}}) {
        SCOPED_TRACE(budgetBytes);
        SetUp();
        MakeTracks(TRACKS);
        for (int32_t t = 1; t <= TRACKS; ++t) {
            CurrentSong.Tracks[t].Beat.Name = "click";
            GiveStar(t, std::vector<StepValues>(16, {1, 0, 100, 0}));
            Paint(t, 1, 1);
        }
        GiveBeat(1, "click", Click(10, 1));
        const BudgetGuard budget(budgetBytes);
        RenderSong();
        EXPECT_EQ(SongRenderRefusal, fits ? "" : tooBig);
        using Sounds = std::vector<std::pair<int32_t, int16_t>>;
        const Sounds expected = fits ? Sounds{{1, TRACKS}} : Sounds{};
        EXPECT_EQ(Sounding(CurrentSong.SongWave), expected);
    }
}

// The rendered sounds of the recorded tracks are held together for the song's mix, and claimed as each
// is taken: tracks that each render alone within a small budget do not all fit in it together.
TEST_F(RefusedRender, RecordedTracksClaimTheirRenderedSoundsTogether) {
    for (const auto& [tracks, refused] : {std::pair{1, false}, std::pair{8, true}}) {
        SCOPED_TRACE(tracks);
        SetUp();
        MakeTracks(tracks);
        for (int32_t t = 1; t <= tracks; ++t) {
            // A second of sound: its render takes a quarter of a megabyte.
            GiveRecording(t, Constant(44100, 1, 1));
            // Six cells of 0.1875 seconds reach the end of the recording.
            Paint(t, 1, 6);
        }
        const BudgetGuard budget(600 * 1024);
        RenderSong();
        EXPECT_EQ(SongRenderRefusal, refused ? tooBig : "");
        EXPECT_EQ(CurrentSong.SongWave.Length, refused ? 0 : 44100);
    }
}

// A track renders alone with the same claim for what it keeps of each painted cell: a million cells at
// the fastest tempo a song file may carry last a few hundred frames, but their placements are refused on
// a small machine before they are made.
TEST_F(RefusedRender, TrackClaimsWhatItKeepsForEachCell) {
    constexpr int32_t CELLS = 1000000;
    for (const auto& [budgetBytes, fits] :
         {std::pair{int64_t{8} << 20, false}, std::pair{int64_t{256} << 20, true}}) {
        SCOPED_TRACE(budgetBytes);
        SetUp();
        GiveBeat(1, "click", Click(10, 1));
        GiveStar(1, std::vector<StepValues>(16, {1, 0, 100, 0}));
        CurrentSong.Tempo = INT32_MAX;
        CurrentSong.NumCells = CELLS;
        for (TrackInfo& track : CurrentSong.Tracks) track.Cells.assign(CELLS + 1, CELL_BRUSH);
        const BudgetGuard budget(budgetBytes);
        RenderTrack(1);
        const TrackInfo& track = CurrentSong.Tracks[1];
        EXPECT_EQ(track.RenderRefusal, fits ? "" : tooBig);
        EXPECT_EQ(track.RenderedWave.Length > 0, fits);
    }
}

// A recorded track painted in runs of ten lengths, each shorter than its two-second recording, holds a
// cut copy for each length beside the sums of its mix, and claims each before cutting it.
TEST_F(RefusedRender, RecordedTrackClaimsItsCutCopies) {
    for (const auto& [budgetBytes, fits] : {std::pair{3600 * 1024, false}, std::pair{8 << 20, true}}) {
        SCOPED_TRACE(budgetBytes);
        SetUp();
        GiveRecording(1, Constant(2 * 44100, 1, 1));
        int32_t start = 1;
        for (int32_t cells = 1; cells <= 10; ++cells) {
            Paint(1, start, start + cells - 1);
            start += cells + 1;
        }
        const BudgetGuard budget(budgetBytes);
        RenderRecordTrack(1);
        const TrackInfo& track = CurrentSong.Tracks[1];
        EXPECT_EQ(track.RenderRefusal, fits ? "" : tooBig);
        // The last run starts 54 cells of 8268.75 frames after the first and lasts ten cells.
        EXPECT_EQ(track.RenderedWave.Length, fits ? 446512 + 82688 : 0);
    }
}
