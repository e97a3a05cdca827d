#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ScriptedDialogs.h"
#include "TestFolder.h"
#include "core/BusyIndicator.h"
#include "core/SongModel.h"
#include "core/WaveBuffer.h"

// A new song in a program folder of its own, with an empty beat folder, the default beat and a busy
// indicator that counts how often it was shown and hidden.
class RenderFixture : public ::testing::Test, public BusyIndicator {
protected:
    void SetUp() override;
    void TearDown() override;

    void Begin() override { ++busyShown; }
    void End() override { ++busyHidden; }

    // Writes a wave file into the beat folder under exactly this file name (".wav" included).
    void WriteBeatFile(const std::string& fileName, const WaveBuffer& wave) const;
    // Gives track a beat by name and writes its wave file.
    void GiveBeat(int32_t track, const std::string& name, const WaveBuffer& wave) const;
    // Paints cells first..last of track with value.
    static void Paint(int32_t track, int32_t first, int32_t last, int32_t value = CELL_BRUSH);
    // Gives track a star of the given steps: on, pitch, volume, side each.
    struct StepValues {
        int32_t OnPos;
        int32_t PitchShift;
        int32_t Volume;
        int32_t Side;
    };
    static void GiveStar(int32_t track, const std::vector<StepValues>& steps);
    // Makes track a recorded track holding the recording, painted nowhere yet.
    static void GiveRecording(int32_t track, const WaveBuffer& recording);

    TestFolder folder;
    ScriptedDialogs dialogs;
    int busyShown = 0;
    int busyHidden = 0;
};

// (frame, left sample) of every frame whose left sample is not 0.
std::vector<std::pair<int32_t, int16_t>> Sounding(const WaveBuffer& wave);
// A sound of frames frames, every sample value, in the working rate and bit depth.
WaveBuffer Constant(int32_t frames, int16_t value, int32_t channels);
// A sound whose first frame holds value and whose other frames are silent.
WaveBuffer Click(int32_t frames, int16_t value);
// A sounding star step.
StarStep OnStep(int32_t pitch, int32_t volume, int32_t side);
