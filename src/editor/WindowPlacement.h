#pragma once

#include <string>

// Where the main window opens, from its stored state, size and position (all in twips): a first start
// gets 80 % of the screen, centred; sizes are kept between a minimum and the screen; a corner off the
// screen is brought back.
struct WindowPlacement {
    int State = 0;  // 0 normal, 2 maximized
    int Width = 0;
    int Height = 0;
    int Left = 0;
    int Top = 0;
};

inline constexpr int MIN_WINDOW_WIDTH_TWIPS = 8000;
inline constexpr int MIN_WINDOW_HEIGHT_TWIPS = 3000;

WindowPlacement PlacementFromSettings(const std::string& state, const std::string& size,
                                      const std::string& position, int screenWidth, int screenHeight);
