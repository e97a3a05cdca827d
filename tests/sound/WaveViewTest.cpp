/*
 * Checks what DrawWaveForm puts on a surface, how it corrects the view it is given, and how the
 * colours are read from the settings. RecordingSurface stands in for the screen and keeps the
 * calls in order. The tests pick out traces, centre line and selection by colour, which works
 * because the built-in colours differ from one another. Those colours are global variables, so the
 * fixture resets them before and after each test. Frames count from 1, and the first frame of a
 * view lies at x = 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestFolder.h"
#include "WaveTestData.h"
#include "core/Settings.h"
#include "sound/WaveView.h"

namespace {

struct Drawn {
    enum Kind { LINE, BOX } What;
    float X1, Y1, X2, Y2;
    int32_t Color;
    bool Dashed;
};

// Takes down what the display draws, on a surface of a given inner size.
class RecordingSurface : public WaveSurface {
public:
    RecordingSurface(double width, double height) : width(width), height(height) {}

    double InnerWidth() const override { return width; }
    double InnerHeight() const override { return height; }
    // Drops the recorded calls, so Calls holds what was drawn since the last clear, while Cleared
    // keeps growing and shows how often that happened.
    void Clear(int32_t backColor) override {
        Cleared.push_back(backColor);
        Calls.clear();
    }
    void Line(float x1, float y1, float x2, float y2, int32_t color, bool dashed) override {
        Calls.push_back({Drawn::LINE, x1, y1, x2, y2, color, dashed});
    }
    void FillBox(float x1, float y1, float x2, float y2, int32_t color) override {
        Calls.push_back({Drawn::BOX, x1, y1, x2, y2, color, false});
    }

    // Keeps the drawing order, so the front and back of the result are the first and last call in
    // that colour.
    std::vector<Drawn> InColor(int32_t color) const {
        std::vector<Drawn> found;
        for (const Drawn& call : Calls) {
            if (call.Color == color) found.push_back(call);
        }
        return found;
    }

    std::vector<int32_t> Cleared;
    std::vector<Drawn> Calls;

private:
    double width, height;
};

// Frame n holds (n - 1) % 100, so a height tells which frame of a hundred was drawn. The right
// channel is a constant -7, which sets it apart from the left.
WaveBuffer Ramp(int32_t frames, int32_t channels = 1) {
    Samples left(static_cast<std::size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) left[static_cast<std::size_t>(i)] = static_cast<int16_t>(i % 100);
    Samples right;
    if (channels == 2) right.assign(left.size(), -7);
    return MakeWave(16, 44100, left, right);
}

class WaveView : public ::testing::Test {
protected:
    void SetUp() override { ResetWaveColors(); }
    void TearDown() override { ResetWaveColors(); }
};

// Numbers from 0 to 16777215 are taken as they are; those outside fall back to the built-in
// colour.
TEST_F(WaveView, ColorsFromSettingsOrBuiltIn) {
    const struct {
        const char* Value;  // nullptr: key missing
        int32_t Expected;
    } cases[] = {
        {nullptr, 0xA00000},        // missing key: dark blue
        {"16777216", 0xA00000},     // one above white
        {"-5", 0xA00000},           //
        {"99999999999", 0xA00000},  // far out of range must not stop the start
        {"abc", 0},                 // no leading number reads as black, which stays
        {"16777215", 0xFFFFFF},     // white itself
        {"255", 255},               //
        {" 12.5 blue", 12},         // leading number, halves to even
        {"13.5", 14},
    };
    for (const auto& c : cases) {
        TestFolder folder;
        if (c.Value != nullptr) WriteSetting("Color", "NormalBackColor", c.Value);
        // No case expects 1, so a read that left the variable alone would fail.
        NormalBackColor = 1;
        ReadWaveColors();
        EXPECT_EQ(NormalBackColor, c.Expected) << (c.Value ? c.Value : "(missing)");
    }
}

TEST_F(WaveView, EachColorHasItsOwnKeyAndBuiltIn) {
    const struct {
        const char* Key;
        int32_t* Variable;
        int32_t BuiltIn;
    } colors[] = {
        {"WaveFormNormalColorL", &WaveFormNormalColorL, 255},
        {"WaveFormNormalColorR", &WaveFormNormalColorR, 128 + 255 * 256 + 255 * 65536},
        {"CenterLineColor", &CenterLineColor, 128 + 128 * 256 + 128 * 65536},
        {"NormalBackColor", &NormalBackColor, 160 * 65536},
        {"SelectBackColor", &SelectBackColor, 25600},
        {"LineCursorColor", &LineCursorColor, 65535},
        {"PlayPosIndiColor", &PlayPosIndiColor, 255 + 255 * 65536},
    };
    TestFolder folder;
    // No built-in is -1, so a colour the first read did not set would show.
    for (const auto& color : colors) *color.Variable = -1;
    ReadWaveColors();
    for (const auto& color : colors) EXPECT_EQ(*color.Variable, color.BuiltIn) << color.Key;
    // Different values, 1000 to 1006, reveal keys that feed each other's variable.
    for (std::size_t i = 0; i < std::size(colors); ++i) {
        WriteSetting("Color", colors[i].Key, std::to_string(1000 + i));
    }
    ReadWaveColors();
    for (std::size_t i = 0; i < std::size(colors); ++i) EXPECT_EQ(*colors[i].Variable, 1000 + int32_t(i));
}

// The leftover view values show what an empty sound changes: TotalLength goes to 0, while the
// start, length and selection start stay as they were.
TEST_F(WaveView, EmptySoundLeavesPlainBackgroundAndView) {
    RecordingSurface box(101, 51);
    WaveViewState view;
    view.ViewStart = 7;
    view.ViewLength = 3;
    view.TotalLength = 99;
    view.SelStart = 2;
    view.SelEnd = 4;
    WaveBuffer empty = EmptyWave();
    DrawWaveForm(box, empty, view);
    EXPECT_EQ(box.Cleared, std::vector<int32_t>{0xA00000});
    EXPECT_TRUE(box.Calls.empty());
    EXPECT_EQ(view.TotalLength, 0);
    EXPECT_EQ(view.ViewStart, 7);
    EXPECT_EQ(view.ViewLength, 3);
    EXPECT_EQ(view.SelStart, 2);
}

// A view has at least 10 frames and is moved back when it runs past the end: start 995 with 10
// frames in a sound of 1000 becomes 990. A width of 501 leaves 500 units to share, so 100 frames
// give an XScale of 5.
TEST_F(WaveView, RangeIsCorrected) {
    const struct {
        int32_t Length, Start, ViewLength;
        bool FitAll;
        int32_t WantStart, WantLength;
    } cases[] = {
        {1000, 500, 100, true, 1, 1000},   // fit all shows the whole sound
        {1000, 0, 0, false, 1, 1000},      // nothing set: the whole sound
        {1000, 20, 5, false, 20, 10},      // widened to 10 frames
        {1000, 995, 10, false, 990, 10},   // pulled back inside
        {6, 1, 0, false, 1, 10},           // short sound at the scale of 10 frames
        {1000, 40, 2000, false, 1, 1000},  // longer than the sound
        {1000, -30, 100, false, 1, 100},   //
    };
    for (const auto& c : cases) {
        RecordingSurface box(501, 101);
        WaveViewState view;
        view.ViewStart = c.Start;
        view.ViewLength = c.ViewLength;
        view.FitAll = c.FitAll;
        DrawWaveForm(box, Ramp(c.Length), view);
        EXPECT_EQ(view.ViewStart, c.WantStart) << c.Length << " " << c.Start << " " << c.ViewLength;
        EXPECT_EQ(view.ViewLength, c.WantLength) << c.Length << " " << c.Start << " " << c.ViewLength;
        EXPECT_DOUBLE_EQ(view.XScale, 500.0 / c.WantLength);
        EXPECT_EQ(view.TotalLength, c.Length);
    }
}

TEST_F(WaveView, ShortSoundDrawnFromFirstToLastFrame) {
    // The view is widened to 10 frames, so 6 frames fill half the width and frame 6 lies at 5 * 50
    // = 250.
    RecordingSurface box(501, 101);
    WaveViewState view;
    DrawWaveForm(box, Ramp(6), view);
    const std::vector<Drawn> trace = box.InColor(WaveFormNormalColorL);
    ASSERT_FALSE(trace.empty());
    // 50 units a frame, frames 1 to 6.
    EXPECT_FLOAT_EQ(trace.back().X2, 250);
    // The first line ends at 0 because it joins frame 1 to itself.
    for (std::size_t i = 0; i < trace.size(); ++i) EXPECT_FLOAT_EQ(trace[i].X2, 50.0f * i);
}

// 441000 frames over 600 units are 735 frames a unit, so x grows by 1 from line to line. A step
// 600 would need frame 441001, past the end, which makes step 599 the last.
TEST_F(WaveView, LongViewJoinsEveryStepthFrame) {
    RecordingSurface box(601, 101);
    WaveViewState view;
    view.FitAll = true;
    DrawWaveForm(box, Ramp(441000), view);
    EXPECT_DOUBLE_EQ(view.XScale, 600.0 / 441000);
    const std::vector<Drawn> trace = box.InColor(WaveFormNormalColorL);
    ASSERT_GE(trace.size(), 2u);
    // The first line joins frame 1 to itself, the next ones every 735th frame.
    EXPECT_FLOAT_EQ(trace[0].X1, trace[0].X2);
    EXPECT_FLOAT_EQ(trace[1].X2, 1.0f);
    // Frame 736 holds 35; with 100 units for 65536 levels that is about 0.05 above the centre at
    // 50.5.
    EXPECT_FLOAT_EQ(trace[1].Y2, static_cast<float>(50.5 - (735 % 100) * 100.0 / 65536));
    // The last whole step ends at frame 1 + 599 * 735; the frames after it are not drawn.
    EXPECT_FLOAT_EQ(trace.back().X2, static_cast<float>(599 * 735 * 600.0 / 441000));
}

// 100 steps of 5 units touch 101 frames, 201 to 301, the last at x = 500.
TEST_F(WaveView, ShortViewDrawsEveryFrame) {
    RecordingSurface box(501, 101);
    WaveViewState view;
    view.ViewStart = 201;
    view.ViewLength = 100;
    DrawWaveForm(box, Ramp(1000), view);
    EXPECT_DOUBLE_EQ(view.XScale, 5);
    const std::vector<Drawn> trace = box.InColor(WaveFormNormalColorL);
    ASSERT_EQ(trace.back().X2, 500);  // frame 301 = ViewStart + ViewLength is the last drawn
    for (std::size_t i = 1; i < trace.size(); ++i) EXPECT_FLOAT_EQ(trace[i].X2 - trace[i].X1, 5) << i;
}

// A height of 257 leaves 256 units for the 256 levels of 8 bits, so one level is one unit. Ten
// samples are enough to keep the view from being widened.
TEST_F(WaveView, EightBitSampleHeight) {
    RecordingSurface box(101, 257);
    WaveViewState view;
    DrawWaveForm(box, MakeWave(8, 11025, {127, -128, 0, 0, 0, 0, 0, 0, 0, 0}), view);
    EXPECT_DOUBLE_EQ(view.YScale, 1);
    EXPECT_DOUBLE_EQ(view.MidY, 128.5);
    const std::vector<Drawn> trace = box.InColor(WaveFormNormalColorL);
    EXPECT_FLOAT_EQ(trace[0].Y2, 1.5f);    // 127 above the centre line
    EXPECT_FLOAT_EQ(trace[1].Y2, 256.5f);  // -128 below it
}

// The line runs to the full inner width of 121, whereas the frames are scaled to 120. Half the
// height of 61 puts it at 30.5.
TEST_F(WaveView, CentreLineAcrossTheWidth) {
    RecordingSurface box(121, 61);
    WaveViewState view;
    DrawWaveForm(box, Ramp(50), view);
    const std::vector<Drawn> centre = box.InColor(CenterLineColor);
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_FLOAT_EQ(centre[0].X1, 0);
    EXPECT_FLOAT_EQ(centre[0].X2, 121);
    EXPECT_FLOAT_EQ(centre[0].Y1, 30.5f);
    EXPECT_FLOAT_EQ(centre[0].Y2, 30.5f);
}

// The right trace comes last and so lies on top. Its -7 is drawn 7 * 50 / 65536 below the centre
// at 25.5, since y grows downwards.
TEST_F(WaveView, RightTraceOverLeftForStereoOnly) {
    for (int channels : {1, 2}) {
        RecordingSurface box(101, 51);
        WaveViewState view;
        DrawWaveForm(box, Ramp(20, channels), view);
        const std::vector<Drawn> right = box.InColor(WaveFormNormalColorR);
        if (channels == 1) {
            EXPECT_TRUE(right.empty());
            continue;
        }
        ASSERT_GE(right.size(), 2u);
        EXPECT_EQ(box.Calls.back().Color, WaveFormNormalColorR);
        EXPECT_FLOAT_EQ(right[1].Y2, static_cast<float>(25.5 + 7 * 50.0 / 65536));
    }
}

// 400 frames over 200 units put frame n at (n - 1) / 2, so 101 to 201 becomes 50 to 100. A range
// wider than the view is drawn cut to 0 and 200 but keeps its own numbers. A start or end past the
// sound clears both to 0, whereas a selection merely out of view is kept and not drawn. Equal
// start and end, other than 0, are a cursor.
TEST_F(WaveView, Selection) {
    const struct {
        const char* Name;
        int32_t Start, End;
        bool Box, Cursor;
        float X1, X2;
        int32_t WantStart, WantEnd;
    } cases[] = {
        {"none", 0, 0, false, false, 0, 0, 0, 0},
        {"range inside", 101, 201, true, false, 50, 100, 101, 201},
        {"range over the whole view", -50, 1000, true, false, 0, 200, -50, 1000},
        {"end beyond the sound", 10, 1001, false, false, 0, 0, 0, 0},
        {"start beyond the sound", 1001, 1001, false, false, 0, 0, 0, 0},
        {"cursor", 301, 301, false, true, 150, 150, 301, 301},
        {"cursor out of view", 900, 900, false, false, 0, 0, 900, 900},
        {"range out of view", 600, 700, false, false, 0, 0, 600, 700},
    };
    for (const auto& c : cases) {
        RecordingSurface box(201, 81);
        WaveViewState view;
        view.ViewStart = 1;
        view.ViewLength = 400;
        view.SelStart = c.Start;
        view.SelEnd = c.End;
        DrawWaveForm(box, Ramp(1000), view);
        std::vector<Drawn> selection = box.InColor(SelectBackColor);
        EXPECT_EQ(view.SelStart, c.WantStart) << c.Name;
        EXPECT_EQ(view.SelEnd, c.WantEnd) << c.Name;
        ASSERT_EQ(selection.size(), c.Box || c.Cursor ? 1u : 0u) << c.Name;
        if (selection.empty()) continue;
        const Drawn& drawn = selection[0];
        EXPECT_EQ(drawn.What, c.Box ? Drawn::BOX : Drawn::LINE) << c.Name;
        EXPECT_EQ(drawn.Dashed, c.Cursor) << c.Name;
        EXPECT_FLOAT_EQ(drawn.X1, c.X1) << c.Name;
        EXPECT_FLOAT_EQ(drawn.X2, c.X2) << c.Name;
        // The box reaches past the top edge, from -1 to 81, while the cursor line stays 2 units
        // clear of both edges.
        EXPECT_FLOAT_EQ(drawn.Y1, c.Box ? -1.0f : 2.0f) << c.Name;
        EXPECT_FLOAT_EQ(drawn.Y2, c.Box ? 81.0f : 79.0f) << c.Name;
        // The selection lies under the centre line and the traces.
        EXPECT_EQ(box.Calls.front().Color, SelectBackColor) << c.Name;
    }
}

}  // namespace
