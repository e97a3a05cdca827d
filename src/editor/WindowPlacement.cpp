/*
 * Turns the stored state, size and position texts into a window placement that fits the given
 * screen. Each text is parsed to numbers, sizes are settled first, and the corners are then worked
 * out from them.
 */
#include "editor/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/TextRuntime.h"

namespace {

constexpr int UNSET = -1;
constexpr int MAXIMIZED = 2;

// Within int range, so the cast in Whole cannot overflow.
constexpr double LIMIT = 1e9;

// A damaged settings file may hold any number; out-of-range values are held far off screen instead.
int Whole(double value) { return static_cast<int>(RoundHalfEven(std::clamp(value, -LIMIT, LIMIT))); }

// The first two comma-separated fields as numbers; a missing field reads as 0.
std::pair<int, int> TwoNumbers(const std::string& text) {
    std::vector<std::string> fields = Split(text, ",");
    fields.resize(std::max<std::size_t>(fields.size(), 2));
    return {Whole(Val(fields[0])), Whole(Val(fields[1]))};
}

// The screen check comes last and so wins over the minimum: with a minimum of 8000 and a screen of
// 7000, the result is 5600.
int Extent(int stored, int minimum, int screen) {
    int extent = stored == UNSET ? Whole(screen * 0.8) : stored;
    if (extent < minimum) extent = minimum;
    if (screen < extent) extent = Whole(screen * 0.8);
    return extent;
}

// Only -1 asks for centring: extent 16000 on a screen of 20000 gives 2000. Other negatives become
// 0, and 25000 becomes 16000.
int Corner(int stored, int extent, int screen) {
    int corner = stored == UNSET ? Whole((screen - extent) / 2.0) : stored;
    if (corner < 0) corner = 0;
    if (screen < corner) corner = Whole(screen * 0.8);
    return corner;
}

}  // namespace

WindowPlacement PlacementFromSettings(const std::string& state, const std::string& size,
                                      const std::string& position, int screenWidth, int screenHeight) {
    WindowPlacement placement;
    // Rounding down makes 2.9 count as maximized; any other number means normal.
    placement.State = static_cast<int>(std::floor(Val(state))) == MAXIMIZED ? MAXIMIZED : 0;
    const auto [width, height] = TwoNumbers(size);
    placement.Width = Extent(width, MIN_WINDOW_WIDTH_TWIPS, screenWidth);
    placement.Height = Extent(height, MIN_WINDOW_HEIGHT_TWIPS, screenHeight);
    const auto [left, top] = TwoNumbers(position);
    placement.Left = Corner(left, placement.Width, screenWidth);
    placement.Top = Corner(top, placement.Height, screenHeight);
    return placement;
}
