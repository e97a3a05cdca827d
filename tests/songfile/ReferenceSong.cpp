/*
 * Fills the global CurrentSong with fixed contents and finds where its fields lie in the integers
 * of a saved body. The two halves depend on each other: LayoutOf walks title, author and tracks in
 * the order that the three tracks of MakeReferenceSong give, so a change to the track kinds, the
 * cell count or the embedded parts needs the same change in the walk.
 */
#include "ReferenceSong.h"

#include "core/SongModel.h"

namespace {
constexpr int32_t CELLS = 8;
constexpr size_t PICTURE_INTEGERS = 1024;
}  // namespace

StarStep MakeStep(int32_t onPos, int32_t pitchShift, int32_t volume, int32_t side) {
    StarStep step;
    step.OnPos = onPos;
    step.PitchShift = pitchShift;
    step.Volume = volume;
    step.Side = side;
    return step;
}

void MakeReferenceSong() {
    NewSong();
    CurrentSong.Title = "Fixture";
    CurrentSong.CreatedBy = "Tester";
    CurrentSong.NumCells = CELLS;
    CurrentSong.NumTracks = 3;
    CurrentSong.Tempo = 250;
    // Tracks count from 1, so three tracks need four entries; InitTrack runs on them before the
    // fields below are set.
    CurrentSong.Tracks.assign(4, TrackInfo{});
    for (int32_t t = 1; t <= 3; ++t) InitTrack(t);

    TrackInfo& music = CurrentSong.Tracks[1];
    music.Cells = {0, 1, 1, 0, 2, 1, 0, 0, 1};
    music.Beat =
        BeatInfo{"drum", "01/02/2024,03:04:05", WaveBuffer{16, 1, 22050, {0, 5, -5, 9, 100, -32768}, {0}, 5},
                 Picture::Filled(32, 32, 0x336699), true};
    music.Star.Name = "hop";
    music.Star.DateTime = "02/03/2024,04:05:06";
    music.Star.CreatedBy = "Quorvel";
    music.Star.Picture = Picture::Filled(20, 20, 0xAA0000);
    music.Star.NumberOfSteps = 4;
    music.Star.Steps.assign(5, StarStep{});
    music.Star.Steps[1] = MakeStep(1, 100, 50, -10);  // a pitch shift no star file would allow
    music.Star.Steps[3] = MakeStep(1, -12, 1000, 10);

    TrackInfo& recorded = CurrentSong.Tracks[2];
    recorded.Kind = TRACK_RECORDED;
    recorded.Cells[3] = CELL_BRUSH;
    recorded.Beat.Wave = WaveBuffer{16, 2, 44100, {0, 1, 2, 3}, {0, -1, -2, -3}, 3};
    recorded.Beat.Loaded = true;

    CurrentSong.Tracks[3].Kind = 2;
    CurrentSong.Tracks[3].Cells[8] = CELL_BRUSH;
    SaveBeatsFlag = true;
}

ReferenceLayout LayoutOf(const std::vector<int32_t>& body) {
    // Index 0 holds the body's last index and 1 to 3 the song's numbers, so the title starts at 4.
    // The calls below each move i on, which makes their order the order of the file.
    size_t i = 4;
    const auto block = [&] {
        const size_t at = i;
        // A block with count 3 at index 4 takes indexes 4 to 7 and leaves i at 8.
        i += static_cast<size_t>(body[at]) + 1;
        return at;
    };
    const auto fixed = [&](size_t count) {
        const size_t at = i;
        i += count;
        return at;
    };
    ReferenceLayout l{};
    l.Title = block();
    l.Author = block();
    l.MusicKind = fixed(1 + CELLS);
    l.BeatFlag = fixed(1);
    l.BeatName = block();
    l.BeatContent = fixed(1);
    l.BeatDate = block();
    l.BeatSound = block();
    l.BeatPicture = fixed(PICTURE_INTEGERS);
    l.StarFlag = fixed(1);
    l.StarName = block();
    l.StarContent = fixed(1);
    l.StarDate = block();
    l.StarAuthor = block();
    l.StarPicture = fixed(PICTURE_INTEGERS);
    // body[i] is read before fixed moves i, so it is still the step count: 4 steps take 1 + 16
    // integers.
    l.Steps = fixed(1 + 4 * static_cast<size_t>(body[i]));
    l.RecordedKind = fixed(1 + CELLS);
    l.RecordedSound = block();
    l.OtherKind = fixed(1 + CELLS);
    return l;
}
