// The sounds, stars and sample song the program ships with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "SoundFigures.h"
#include "core/LibraryPath.h"
#include "unpacker/FactoryBeats.h"
#include "unpacker/FactorySong.h"
#include "unpacker/FactoryStars.h"

namespace {

// Measures the built-in sounds, inspects the steps of the built-in stars and matches the sample
// song against both. The beat tests share one set of sounds and the beats stored from them, built
// before the first such test and only read afterwards, so no test may change them. The star and
// song tests make their own sets. Levels, pitch and spectrum come from the figures functions, and
// several tests print what they measured before judging it, so a failing run also shows the
// numbers. Lookups by name throw when nothing matches, which fails the calling test.
class FactoryBeatsTest : public ::testing::Test {
protected:
    // GoogleTest calls this once for the suite, so the sounds are not made again for each test.
    // The order matters: the beats are stored from the sounds.
    static void SetUpTestSuite() {
        sounds = new std::vector<FactorySound>(MakeFactorySounds());
        beats = new std::vector<FactoryBeat>(StoreFactorySounds(*sounds));
    }
    static void TearDownTestSuite() {
        delete beats;
        delete sounds;
    }
    // Kept beside the beats because the 8-bit test has to render the same sounds again at another
    // depth.
    static std::vector<FactorySound>* sounds;
    static std::vector<FactoryBeat>* beats;
};
std::vector<FactorySound>* FactoryBeatsTest::sounds = nullptr;
std::vector<FactoryBeat>* FactoryBeatsTest::beats = nullptr;

TEST_F(FactoryBeatsTest, EveryBeatIsShortAudibleBelowFullScaleAndFadesInAndOut) {
    for (const FactoryBeat& beat : *beats) {
        SCOPED_TRACE(beat.FileName);
        const WaveBuffer& wave = beat.Wave;
        // An ASSERT leaves the whole test, so the beats after a failing one go unchecked. An empty
        // wave would make the figures below meaningless.
        ASSERT_GT(wave.Length, 0);
        EXPECT_LT(wave.Length, 3 * wave.SampleRate);
        // The data holds one element more than Length: 100 samples need a vector of 101.
        ASSERT_EQ(wave.LeftData.size(), static_cast<size_t>(wave.Length) + 1);
        if (wave.Channels == 2) {
            ASSERT_EQ(wave.RightData.size(), wave.LeftData.size());
        }
        // Together with the next line this keeps the peak between about 0.1 and 0.94 of full
        // scale.
        EXPECT_LT(figures::PeakDb(wave), -0.5);
        EXPECT_GT(figures::PeakDb(wave), -20);
        // A sound that jumps in at once, or stops dead, clicks: the first half millisecond and the last
        // two stay well below the sound's peak.
        EXPECT_LE(figures::HeadDb(wave, 0.0005), -10.5);
        // -10.5 dB is about 0.3 of the peak.
        EXPECT_LE(figures::TailDb(wave, 0.002), -10.5);
    }
}

// The figures of one beat as a sound engineer reads them.
struct BeatFigures {
    // Points into the vector given to Measure, which must outlive these figures and not be resized
    // meanwhile.
    const FactoryBeat* Beat;
    double Peak;      // dBFS
    double Loudness;  // LUFS, loudest 400 ms
    // NaN for the other kinds, so test Kind or isnan before comparing.
    double Cents;     // from middle C, tuned beats only
    double Tail;      // loudest of the last 15 ms under the peak, dB
};

constexpr double TAIL_SECONDS = 0.015;
// Equal temperament with A at 440 Hz: 440 * 2^(-9/12).
constexpr double MIDDLE_C_HZ = 261.6256;
// How much louder a low drum is on a full-range speaker than on a small one: what its body adds.
constexpr double LOW_BODY_DB = 3;

// Returns a reference into the caller's vector, so never pass a temporary whose element is used
// later. A missing name throws rather than giving a null to check for.
const FactoryBeat& FindBeat(const std::vector<FactoryBeat>& beats, const std::string& name) {
    const auto found =
        std::find_if(beats.begin(), beats.end(), [&](const FactoryBeat& b) { return b.FileName == name; });
    if (found == beats.end()) throw std::runtime_error("no beat " + name);
    return *found;
}

// How far a pitch lies from the nearest note of C major, in cents.
double CentsFromCMajor(double centsFromC) {
    double nearest = 1e9;
    for (int32_t note : {0, 2, 4, 5, 7, 9, 11}) {
        // The remainder folds the distance into -600 to 600, so the octave does not matter: 1190
        // cents against C gives -10, which is 10 off. The worst case is a black key: 100 cents
        // lies 100 from both C and D.
        const double off = std::remainder(centsFromC - 100 * note, 1200);
        nearest = std::min(nearest, std::abs(off));
    }
    return nearest;
}

std::vector<BeatFigures> Measure(const std::vector<FactoryBeat>& beats) {
    std::vector<BeatFigures> all;
    for (const FactoryBeat& beat : beats) {
        const double cents =
            beat.Kind == BeatKind::Tuned ? figures::PitchCents(beat.Wave, MIDDLE_C_HZ) : std::nan("");
        // The address stays valid only because the loop takes beats by reference; a copy would be
        // gone after each pass.
        all.push_back({&beat, figures::PeakDb(beat.Wave), figures::MaxMomentaryLoudness(beat.Wave), cents,
                       figures::TailDb(beat.Wave, TAIL_SECONDS)});
    }
    return all;
}

void Print(const std::vector<BeatFigures>& all) {
    std::printf("%-12s %6s %5s %2s %7s %7s %7s\n", "beat", "Hz", "bits", "ch", "peak", "LUFS", "tail");
    for (const BeatFigures& f : all) {
        const WaveBuffer& w = f.Beat->Wave;
        std::printf("%-12s %6d %5d %2d %7.1f %7.1f %7.1f", f.Beat->FileName.c_str(), w.SampleRate, w.Bits,
                    w.Channels, f.Peak, f.Loudness, f.Tail);
        if (!std::isnan(f.Cents)) std::printf("  %+.2f cents", f.Cents);
        std::printf("\n");
    }
}

// Gives the gap between the loudest and quietest beat of one kind, or of all beats when kind is
// nullopt. If nothing matches, the start values remain and the result is -2e9.
double Spread(const std::vector<BeatFigures>& all, std::optional<BeatKind> kind) {
    double lowest = 1e9, highest = -1e9;
    for (const BeatFigures& f : all) {
        if (kind && f.Beat->Kind != *kind) continue;
        lowest = std::min(lowest, f.Loudness);
        highest = std::max(highest, f.Loudness);
    }
    return highest - lowest;
}

TEST_F(FactoryBeatsTest, SoundInTuneBalancedAndDieAwayBeforeTheirEnd) {
    const std::vector<BeatFigures> all = Measure(*beats);
    Print(all);
    for (const BeatFigures& f : all) {
        SCOPED_TRACE(f.Beat->FileName);
        if (f.Beat->Kind == BeatKind::Tuned) {
            // Three cents at middle C is about 0.45 Hz.
            EXPECT_NEAR(f.Cents, 0, 3);
        }
        // Stopped by the end fade while still sounding is heard as a cut.
        EXPECT_LE(f.Tail, -24);
    }
    // Drums are held to half the spread allowed across the whole set: drums from -20 to -14 LUFS
    // just pass.
    EXPECT_LE(Spread(all, std::nullopt), 12);
    EXPECT_LE(Spread(all, BeatKind::Drum), 6);
}

// A small speaker passes little below 200 Hz: the low drums must still be heard there by what they have
// above it, without giving up the body a full-range speaker plays.
TEST_F(FactoryBeatsTest, WholeKitIsHeardOnASmallSpeaker) {
    double lowest = 1e9, highest = -1e9;
    for (const FactoryBeat& beat : *beats) {
        if (beat.Kind != BeatKind::Drum) continue;
        const double full = figures::MaxMomentaryLoudness(beat.Wave);
        const double small = figures::SmallSpeakerLoudness(beat.Wave);
        std::printf("%-12s full range %6.1f LUFS, small speaker %6.1f LUFS\n", beat.FileName.c_str(), full,
                    small);
        // Only the small-speaker loudness counts towards the spread; the full-range figure is just
        // printed.
        lowest = std::min(lowest, small);
        highest = std::max(highest, small);
    }
    EXPECT_LE(highest - lowest, 8);
    for (const char* low : {"kick", "low tom"}) {
        const WaveBuffer& wave = FindBeat(*beats, low).Wave;
        // Balances the spread limit above: a low drum cannot meet that one by losing its bass.
        // With -14 LUFS full range and -18 on the small speaker, the body adds 4 dB and passes.
        EXPECT_GE(figures::MaxMomentaryLoudness(wave) - figures::SmallSpeakerLoudness(wave), LOW_BODY_DB)
            << low;
    }
}

TEST_F(FactoryBeatsTest, EveryBeatDiesAwayBeforeItsEndFade) {
    for (const FactoryBeat& beat : *beats) {
        const double decay = figures::DecayBeforeEndDb(beat.Wave);
        std::printf("%-12s %5.2f s, before the end fade %6.1f dB\n", beat.FileName.c_str(),
                    static_cast<double>(beat.Wave.Length) / beat.Wave.SampleRate, decay);
        // -40 dB is a hundredth of the amplitude.
        EXPECT_LE(decay, -40) << beat.FileName;
    }
}

// Once the strike has passed, a bar and a tine still ring with more than their note.
TEST_F(FactoryBeatsTest, TunedSoundsKeepTheirColourAfterTheStrike) {
    for (const char* name : {"marimba", "music box"}) {
        // The window opens at 0.15 s to leave out the strike. The share runs from 0 to 1, so the
        // limit of 0.9 leaves at least a tenth to other partials.
        const double share = figures::FundamentalShare(FindBeat(*beats, name).Wave, MIDDLE_C_HZ, 0.15, 0.6);
        std::printf("%-12s fundamental 150-600 ms: %5.1f %%\n", name, 100 * share);
        EXPECT_LE(share, 0.9) << name;
    }
}

// The bell plays the tune of the sample song in C major: it strikes bright, and no strong partial of it
// sounds a note outside the key.
TEST_F(FactoryBeatsTest, BellStrikesBrightAndRingsInTheKey) {
    const WaveBuffer& bell = FindBeat(*beats, "bell").Wave;
    const double bright = figures::EnergyAboveDb(bell, 2000, 0.05);
    std::printf("bell: above 2 kHz in the first 50 ms %.1f dB\n", bright);
    EXPECT_GE(bright, -40);
    const std::vector<figures::SpectralPeak> peaks = figures::StrongPeaks(bell, MIDDLE_C_HZ, 20);
    // Without this an empty list would skip the loop and pass.
    ASSERT_FALSE(peaks.empty());
    for (const figures::SpectralPeak& peak : peaks) {
        // A partial at three times middle C gives 1902 cents, 2 from a G, and passes. One at seven
        // times gives 3369, 69 from the nearest A, and would fail.
        const double cents = 1200 * std::log2(peak.Frequency / MIDDLE_C_HZ);
        std::printf("bell partial %7.1f Hz %+6.1f dB, %+6.0f cents\n", peak.Frequency, peak.Db, cents);
        EXPECT_LE(CentsFromCMajor(cents), 30) << peak.Frequency << " Hz at " << peak.Db << " dB";
    }
}

// Dither turns an 8-bit file's rounding into a steady hiss, which must stay under the sound's own
// brightness: against the same sound stored in 16 bits.
TEST_F(FactoryBeatsTest, EightBitBeatsHideTheirQuantisationUnderTheirOwnSound) {
    for (const FactorySound& sound : *sounds) {
        if (sound.Sound.Bits != 8) continue;
        // A copy, so the shared sound keeps its 8 bits. Only the depth differs between the two
        // waves compared, which leaves the rounding as their difference.
        synth::Sound fine = sound.Sound;
        fine.Bits = 16;
        const double error =
            figures::ErrorAboveDb(FindBeat(*beats, sound.FileName).Wave, synth::ToWave(fine), 3000);
        std::printf("%-12s 8-bit error above 3 kHz %6.1f dB\n", sound.FileName.c_str(), error);
        EXPECT_LE(error, -20) << sound.FileName;
    }
}

TEST_F(FactoryBeatsTest, FormatsCoverEveryRateDepthAndChannelCountTheReaderTakes) {
    // Beats sharing a format collapse into one entry, so the loops below need at least twelve
    // beats with different formats.
    std::set<std::tuple<int32_t, int32_t, int32_t>> formats;
    for (const FactoryBeat& beat : *beats)
        formats.insert({beat.Wave.SampleRate, beat.Wave.Bits, beat.Wave.Channels});
    for (int32_t rate : {11025, 22050, 44100}) {
        for (int32_t bits : {8, 16}) {
            for (int32_t channels : {1, 2}) {
                EXPECT_TRUE(formats.count({rate, bits, channels}))
                    << rate << " Hz " << bits << " bit " << channels;
            }
        }
    }
}

TEST_F(FactoryBeatsTest, KitTunedAndFunSoundsAreThereUnderLibraryNames) {
    std::map<std::string, BeatKind> kinds;
    for (const FactoryBeat& beat : *beats) {
        // Applies to every beat, not just the wanted ones below.
        EXPECT_TRUE(IsLibraryItemName(beat.FileName)) << beat.FileName;
        kinds[beat.FileName] = beat.Kind;
    }
    // A minimum, not the full list: further beats do not fail the test. Names must match in case
    // too.
    const std::vector<std::pair<std::string, BeatKind>> wanted = {
        {"kick", BeatKind::Drum},     {"snare", BeatKind::Drum},  {"closed hat", BeatKind::Drum},
        {"open hat", BeatKind::Drum}, {"clap", BeatKind::Drum},   {"low tom", BeatKind::Drum},
        {"high tom", BeatKind::Drum}, {"cymbal", BeatKind::Drum}, {"shaker", BeatKind::Drum},
        {"bell", BeatKind::Tuned},    {"pluck", BeatKind::Tuned}, {"marimba", BeatKind::Tuned},
        {"bass", BeatKind::Tuned},    {"organ", BeatKind::Tuned}, {"boing", BeatKind::Fun},
        {"whistle", BeatKind::Fun},   {"cat", BeatKind::Fun},     {"dog", BeatKind::Fun},
        {"Alarm", BeatKind::Fun},
    };
    for (const auto& [name, kind] : wanted) {
        // Must come before the lookup by kinds[name], which would insert an entry for a missing
        // name.
        ASSERT_TRUE(kinds.count(name)) << name;
        EXPECT_EQ(kinds[name], kind) << name;
    }
}

TEST_F(FactoryBeatsTest, AreTheSameOnEveryRun) {
    // Builds a second set from scratch, so anything that varies between runs, such as unseeded
    // noise or dither, shows up as a different wave.
    const std::vector<FactoryBeat> again = MakeFactoryBeats();
    // Guards the indexing below, which assumes both sets have the same length and order.
    ASSERT_EQ(again.size(), beats->size());
    for (size_t i = 0; i < again.size(); ++i)
        EXPECT_TRUE(again[i].Wave == (*beats)[i].Wave) << again[i].FileName;
}

// Same contract as FindBeat: the reference lives only as long as the vector passed in.
const StarInfo& FindStar(const std::vector<StarInfo>& stars, const std::string& name) {
    const auto found =
        std::find_if(stars.begin(), stars.end(), [&](const StarInfo& s) { return s.Name == name; });
    if (found == stars.end()) throw std::runtime_error("no star " + name);
    return *found;
}

std::vector<StarStep> SoundingSteps(const StarInfo& star) {
    std::vector<StarStep> steps;
    // Steps count from 1, and an OnPos of 0 marks a silent step, which is left out. The steps
    // returned are copies, so they may outlive the star.
    for (int32_t s = 1; s <= star.NumberOfSteps; ++s) {
        if (star.Steps[s].OnPos != 0) steps.push_back(star.Steps[s]);
    }
    return steps;
}

TEST(FactoryStars, AreFactoryStarsOfUsefulLengthThatStayInTheMajorScale) {
    const std::set<int32_t> major = {0, 2, 4, 5, 7, 9, 11};
    const std::set<int32_t> offered(std::begin(STAR_STEP_CHOICES), std::end(STAR_STEP_CHOICES));
    for (const StarInfo& star : MakeFactoryStars()) {
        SCOPED_TRACE(star.Name);
        EXPECT_TRUE(IsLibraryItemName(star.Name));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(star.CreatedBy.rfind("Quorvel", 0), 0u);
        // The star editor shows a star's length only among the lengths it offers.
        EXPECT_TRUE(offered.count(star.NumberOfSteps)) << star.NumberOfSteps;
        EXPECT_LE(star.NumberOfSteps, 32);
        // Checked before SoundingSteps, which indexes up to NumberOfSteps.
        ASSERT_EQ(star.Steps.size(), static_cast<size_t>(star.NumberOfSteps) + 1);
        EXPECT_FALSE(SoundingSteps(star).empty());
        for (const StarStep& step : SoundingSteps(star)) {
            // In C++ the remainder of a negative number is negative, hence the added 12: a shift
            // of -1 becomes 11, the B below, which is in the scale.
            EXPECT_TRUE(major.count(((step.PitchShift % 12) + 12) % 12)) << step.PitchShift;
            EXPECT_GE(step.Volume, 1);
            EXPECT_LE(step.Volume, 1000);
            EXPECT_GE(step.Side, -10);
            EXPECT_LE(step.Side, 10);
        }
    }
}

TEST(FactoryStars, ScalesRiseAndFallEchoesMoveAndAccentsChangeVolume) {
    const std::vector<StarInfo> stars = MakeFactoryStars();
    const auto pitches = [&](const std::string& name) {
        std::vector<int32_t> p;
        for (const StarStep& step : SoundingSteps(FindStar(stars, name))) p.push_back(step.PitchShift);
        return p;
    };
    const std::vector<int32_t> up = pitches("going up");
    // With less_equal, is_sorted also rejects equal neighbours, so the pitches must strictly rise:
    // 0, 2, 2 fails. The front and back check rules out a single note. Silent steps are already
    // gone and do not break the run.
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end(), std::less_equal<>()) && up.front() < up.back());
    const std::vector<int32_t> down = pitches("going down");
    EXPECT_TRUE(std::is_sorted(down.begin(), down.end(), std::greater_equal<>()) &&
                down.front() > down.back());

    std::set<int32_t> sides, volumes, accentVolumes;
    for (const StarStep& step : SoundingSteps(FindStar(stars, "echo echo"))) {
        sides.insert(step.Side);
        volumes.insert(step.Volume);
    }
    EXPECT_TRUE(sides.count(-10) && sides.count(10));
    // A set drops repeats, so the echo needs at least three different volumes.
    EXPECT_GT(volumes.size(), 2u);
    for (const StarStep& step : SoundingSteps(FindStar(stars, "accents"))) accentVolumes.insert(step.Volume);
    // The set is ordered, so its two ends are the loudest and softest step; they differ once two
    // volumes occur.
    EXPECT_GT(*accentVolumes.rbegin(), *accentVolumes.begin());
    for (const char* name :
         {"steady beat", "off beat", "shuffle", "drum fill", "arpeggio", "call and answer"})
        EXPECT_NO_THROW(FindStar(stars, name)) << name;
}

TEST(FactorySong, PlaysFactoryBeatsAndStarsAtTheUsualTempo) {
    const std::vector<FactoryBeat> beats = MakeFactoryBeats();
    const std::vector<StarInfo> stars = MakeFactoryStars();
    const SongInfo song = MakeFactorySong(beats, stars);
    EXPECT_EQ(song.Title, "Beautiful Song");
    EXPECT_EQ(song.Tempo, 320);
    ASSERT_EQ(song.Tracks.size(), static_cast<size_t>(song.NumTracks) + 1);
    std::set<std::string> beatNames;
    // Stays 0 if no cell is painted, which then fails the lower time limit.
    int32_t lastPainted = 0;
    for (int32_t t = 1; t <= song.NumTracks; ++t) {
        const TrackInfo& track = song.Tracks[t];
        beatNames.insert(track.Beat.Name);
        EXPECT_TRUE(track.Beat.Loaded);
        // Compares the samples themselves, and the lookup throws if the track names a beat outside
        // the factory set.
        EXPECT_TRUE(track.Beat.Wave == FindBeat(beats, track.Beat.Name).Wave) << track.Beat.Name;
        EXPECT_EQ(track.Star.NumberOfSteps, FindStar(stars, track.Star.Name).NumberOfSteps);
        ASSERT_EQ(track.Cells.size(), static_cast<size_t>(song.NumCells) + 1);
        for (int32_t c = 1; c <= song.NumCells; ++c) {
            // Takes the last painted cell over all tracks, so empty cells at the end do not count
            // towards the playing time.
            if (track.Cells[c] == CELL_BRUSH) lastPainted = std::max(lastPainted, c);
        }
    }
    for (const char* needed : {"kick", "snare", "bass", "bell"})
        EXPECT_TRUE(beatNames.count(needed)) << needed;
    // A cell lasts 60 / Tempo seconds.
    const double seconds = lastPainted * 60.0 / song.Tempo;
    // At tempo 320 a cell lasts 0.1875 s, so the last painted cell must lie between 107 (20.06 s)
    // and 213 (39.94 s).
    EXPECT_GE(seconds, 20);
    EXPECT_LE(seconds, 40);
}

}  // namespace
