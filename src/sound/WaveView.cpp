/*
 * Draws a stretch of a sound onto a surface: a selection, a centre line and one trace per channel,
 * in colours read from the settings. DrawWaveForm first corrects the caller's view state and
 * stores the scales in it, and Plot then uses that state to map frames and samples to positions.
 * The colours are shared globals that start at zero, so ReadWaveColors or ResetWaveColors has to
 * run before drawing for them to hold real choices.
 */
#include "sound/WaveView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Settings.h"
#include "platform/TextRuntime.h"
#include "sound/SampleOps.h"

int32_t WaveFormNormalColorL = 0;
int32_t WaveFormNormalColorR = 0;
int32_t CenterLineColor = 0;
int32_t NormalBackColor = 0;
int32_t SelectBackColor = 0;
int32_t LineCursorColor = 0;
int32_t PlayPosIndiColor = 0;

namespace {

constexpr int32_t WHITE = 0xFFFFFF;
// The shortest stretch of sound the display spreads over its width.
constexpr int32_t SHORTEST_VIEW = 10;
// Keeps the vertical scale positive on a surface one unit high or less.
constexpr double SMALLEST_Y_SCALE = 0.000001;

// Ties a setting's name to the global it fills and to the colour used when the setting is missing
// or invalid.
struct ColorKey {
    const char* Key;
    int32_t* Variable;
    int32_t BuiltIn;
};

const ColorKey COLOR_KEYS[] = {
    {"WaveFormNormalColorL", &WaveFormNormalColorL, 0x0000FF},
    {"WaveFormNormalColorR", &WaveFormNormalColorR, 0xFFFF80},
    {"CenterLineColor", &CenterLineColor, 0x808080},
    {"NormalBackColor", &NormalBackColor, 0xA00000},
    {"SelectBackColor", &SelectBackColor, 0x006400},
    {"LineCursorColor", &LineCursorColor, 0x00FFFF},
    {"PlayPosIndiColor", &PlayPosIndiColor, 0xFF00FF},
};

// A setting read as a colour; -1 (never a colour) when the value cannot be one.
int32_t ColorOf(const std::string& text) {
    const double value = RoundHalfEven(Val(text));
    return value >= 0 && value <= WHITE ? static_cast<int32_t>(value) : -1;
}

// Fits the view into the sound, treating 0 as not set. With 1000 frames, a view of 200 starting at
// 900 would end at 1100, so its start moves back to 800.
void CorrectRange(WaveViewState& view, int32_t length) {
    if (view.FitAll || view.ViewLength == 0) view.ViewLength = length;
    if (view.ViewStart == 0) view.ViewStart = 1;
    if (view.ViewLength > length) {
        view.ViewLength = length;
        view.ViewStart = 1;
    } else if (view.ViewLength < SHORTEST_VIEW) {
        view.ViewLength = SHORTEST_VIEW;
    }
    // Summed wide: a start near the top of the range must not wrap.
    if (static_cast<int64_t>(view.ViewStart) + view.ViewLength > length)
        view.ViewStart = length - view.ViewLength;
    // Needed after the shift above: a view of the whole sound has start 1 and would run one past
    // the end, which moves it to 0, and this brings it back to 1.
    if (view.ViewStart < 1) view.ViewStart = 1;
}

// Holds references to the surface and the view, so both must outlive it, and the view's range and
// scales must be set before anything is drawn.
class Plot {
public:
    Plot(WaveSurface& box, const WaveViewState& view, int32_t last, double width, double height)
        : box(box), view(view), last(last), width(width), height(height) {}

    double X(int64_t frame) const { return static_cast<double>(frame - view.ViewStart) * view.XScale; }

    void Selection() const {
        const int32_t start = view.SelStart, end = view.SelEnd;
        if (start == 0) return;
        const bool startShown = start >= view.ViewStart && start <= last;
        // An empty selection is a cursor, drawn as a vertical line when it falls inside the view.
        if (start == end) {
            if (startShown) {
                const auto x = static_cast<float>(X(start));
                box.Line(x, 2, x, static_cast<float>(height - 2), SelectBackColor, true);
            }
            return;
        }
        const bool endShown = end >= view.ViewStart && end <= last;
        // A selection that begins before the view and ends after it has neither end showing, yet
        // must fill the whole width.
        const bool coversView = start <= view.ViewStart && end >= last;
        if (!startShown && !endShown && !coversView) return;
        box.FillBox(static_cast<float>(X(std::max(start, view.ViewStart))), -1,
                    static_cast<float>(X(std::min(end, last))), static_cast<float>(height), SelectBackColor);
    }

    void CentreLine() const {
        const auto y = static_cast<float>(height / 2);
        box.Line(0, y, static_cast<float>(width), y, CenterLineColor, false);
    }

    // Joins every step-th frame of the view; frames after the last whole step are left out.
    void Trace(const Samples& data, int32_t color) const {
        const int64_t step = Step();
        // The first segment starts and ends on the same frame, so a view with a single picked
        // frame still draws a point.
        int64_t p = view.ViewStart;
        for (int64_t i = view.ViewStart; i <= last; i += step) {
            box.Line(static_cast<float>(X(p)), static_cast<float>(Y(data, p)), static_cast<float>(X(i)),
                     static_cast<float>(Y(data, i)), color, false);
            p = i;
        }
    }

private:
    double Y(const Samples& data, int64_t frame) const {
        // Subtracted, so positive samples lie above the centre line.
        return view.MidY - data[static_cast<std::size_t>(frame)] * view.YScale;
    }

    int64_t Step() const {
        // Rounded from single precision, which decides which frames a long view picks; a surface too
        // narrow for any scale shows the first frame alone.
        const float step = static_cast<float>(1.0 / view.XScale);
        // A horizontal scale of zero makes the step infinite, and the result then steps past the
        // view after its first frame. Written as a negation so that a NaN takes this branch too.
        if (!(step < static_cast<float>(view.ViewLength) + 1))
            return static_cast<int64_t>(view.ViewLength) + 1;
        // A view of 1000 frames on a width of 201 has a scale of 0.2 and draws every fifth frame.
        // Zoomed in further, the step stays at 1.
        return std::max<int64_t>(1, static_cast<int64_t>(RoundHalfEven(std::max(step, 1.0f))));
    }

    WaveSurface& box;
    const WaveViewState& view;
    const int32_t last;
    const double width;
    const double height;
};

}  // namespace

void ReadWaveColors() {
    // A missing setting reads as -1, which the second loop replaces with the built-in colour.
    for (const ColorKey& key : COLOR_KEYS) *key.Variable = ColorOf(ReadSetting("Color", key.Key, "-1"));
    for (const ColorKey& key : COLOR_KEYS) {
        if (*key.Variable < 0 || *key.Variable > WHITE) *key.Variable = key.BuiltIn;
    }
}

void ResetWaveColors() {
    for (const ColorKey& key : COLOR_KEYS) *key.Variable = key.BuiltIn;
}

void DrawWaveForm(WaveSurface& box, const WaveBuffer& sound, WaveViewState& view) {
    box.Clear(NormalBackColor);
    // Set before the early return, so an empty sound is recorded as well.
    view.TotalLength = sound.Length;
    if (sound.Length <= 0) return;
    RequireSamples(sound);
    const int32_t length = sound.Length;
    CorrectRange(view, length);
    // One frame beyond ViewLength when the sound has it, so the trace reaches the right edge: from
    // start 101 with length 200 the last frame is 301, at 200 * XScale = width - 1.
    const auto last = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(view.ViewStart) + view.ViewLength, length));

    const double width = RoundHalfEven(box.InnerWidth());
    const double height = RoundHalfEven(box.InnerHeight());
    view.MidY = height / 2;
    // The full range of the bit depth spans the height: at height 257 an 8-bit step is 1 unit and
    // a 16-bit step 1/256.
    view.YScale = std::max(SMALLEST_Y_SCALE, (height - 1) / (sound.Bits == 8 ? 256.0 : 65536.0));
    view.XScale = (width - 1) / view.ViewLength;
    // A selection reaching past the end of this sound is dropped whole, not trimmed.
    if (view.SelStart > length || view.SelEnd > length) {
        view.SelStart = 0;
        view.SelEnd = 0;
    }

    const Plot plot(box, view, last, width, height);
    // Painted first, so that the centre line and the traces stay visible on top of it.
    plot.Selection();
    plot.CentreLine();
    plot.Trace(sound.LeftData, WaveFormNormalColorL);
    if (sound.Channels == 2) plot.Trace(sound.RightData, WaveFormNormalColorR);
}
