#pragma once

#include <cstdint>
#include <vector>

#include "core/WaveBuffer.h"
#include "sound/RenderBudget.h"

// The running sums of one mix, clamped once at the end. A sound that lives until the end is only noted
// and summed then, a block of frames at a time in the processor's cache; a sound about to be dropped is
// added at once into 32-bit accumulators for the whole mix, grown as needed, so a render never has to
// hold all of its sounds together. With a gain of 100 every sum is an exact integer sum; a block of
// frames that has taken so many samples that 32 bits might not hold the sum is added with checks, and a
// sum beyond 32 bits fails the mix.
class MixAccumulator {
public:
    explicit MixAccumulator(int32_t gain = 100);

    // Samples 1..frames of the sound go to output frames offset + 1 .. offset + frames. The sound is in
    // the working bit depth and rate; a stereo sound makes the mix stereo, a mono one sounds on both
    // channels of a stereo mix. Throws RunTimeError for a negative offset or missing samples, and
    // RenderRefused when the mix would grow beyond the longest sound or the memory a render may have.
    // The sound must stay alive and unchanged until Finish.
    void AddKept(int32_t offset, const WaveBuffer& sound);
    // The same with the left (or only) channel of the sound, as if it were mono.
    void AddKeptLeft(int32_t offset, const WaveBuffer& sound);
    // The same for a sound the caller may drop as soon as this returns: it is summed now.
    void Add(int32_t offset, const WaveBuffer& sound);
    // Room for that many more kept sounds, so that the list of them is written once instead of growing.
    void Reserve(size_t placements);
    // Makes the mix at least that many frames long; frames nothing reaches stay silent.
    void Reach(int64_t frames);
    void MakeStereo();

    // What the mix keeps for each placement of a kept sound.
    static constexpr int64_t PLACEMENT_BYTES = 32;

    int32_t Length() const { return length; }
    bool Stereo() const { return channels == 2; }

    // The sums clamped to limit percent of 16-bit full scale, as a sound in the working format. The
    // accumulators go back to the sound pages for the next mix; the accumulator is empty afterwards.
    // Throws RenderRefused when the sound does not fit beside the sums in the memory a render may have.
    WaveBuffer Finish(int32_t limit);

private:
    struct Placement {
        int32_t Offset;
        int32_t Frames;
        const int16_t* Channels[2];
    };

    static_assert(sizeof(Placement) <= PLACEMENT_BYTES);

    Placement Check(int32_t offset, const WaveBuffer& sound, bool stereo);
    static bool Reaches(const Placement& p, int32_t first, int32_t last) {
        return p.Offset + 1 <= last && p.Offset + p.Frames >= first;
    }
    int32_t* Sums(int channel, int32_t end);
    void AddSlice(int32_t* target, const int16_t* source, int32_t count, bool checked) const;
    void MixBlock(int channel, int32_t first, int32_t count, const std::vector<size_t>& active,
                  int32_t* block) const;
    void Reaching(const std::vector<size_t>& candidates, int32_t first, int32_t last,
                  std::vector<size_t>& reaching) const;
    Samples Clamp(int channel, int32_t low, int32_t high);
    std::vector<Samples> ClampOnWorkers(int32_t low, int32_t high);

    float gain;
    bool exact;
    int32_t channels = 1;
    int32_t length = 0;
    // Frames 1..summedEnd of the accumulators hold the sums added at once; no frame beyond it has any.
    int32_t summedEnd = 0;
    using SumChannel = std::vector<int32_t, SoundAllocator<int32_t>>;
    SumChannel sums[2];
    // In the sound pages: a render's list is reserved once and fills a few hundred kilobytes, which fresh
    // heap memory would fault in a small page at a time.
    std::vector<Placement, SoundAllocator<Placement>> kept;
    // How many placements reached into each block of frames, to know when 32 bits might overflow.
    std::vector<uint32_t> placed;
    RenderMemory memory;
};
