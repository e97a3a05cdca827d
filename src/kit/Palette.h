#pragma once

#include <cstdint>

// The colours and font families of the program's windows, in one place. Colours are blue byte first, as
// the window designs give them; ColorFromBgr makes them drawable.
namespace ui {

inline constexpr uint32_t BLACK = 0x000000;
inline constexpr uint32_t WHITE = 0xFFFFFF;
inline constexpr uint32_t PALE_GREY = 0xE0E0E0;
inline constexpr uint32_t LIGHT_GREY = 0xC0C0C0;
inline constexpr uint32_t DARK_GREY = 0x808080;
inline constexpr uint32_t RED = 0x0000FF;
inline constexpr uint32_t BRICK_RED = 0x0000C0;
inline constexpr uint32_t DARK_RED = 0x000080;
inline constexpr uint32_t BLUE = 0xFF0000;
inline constexpr uint32_t NAVY = 0xC00000;
inline constexpr uint32_t LAVENDER = 0xFAE7E7;
inline constexpr uint32_t YELLOW = 0x00FFFF;
inline constexpr uint32_t PALE_YELLOW = 0x80FFFF;
inline constexpr uint32_t LIGHT_YELLOW = 0xC0FFFF;
inline constexpr uint32_t LIGHT_GREEN = 0xC0FFC0;
inline constexpr uint32_t PINK = 0xFFC0FF;

// The face of buttons and panels when a window sets no colour of its own.
inline constexpr uint32_t BUTTON_FACE = LIGHT_GREY;

// Families as the designs name them; KitFont maps each to an installed one.
inline constexpr const char* COMIC_FAMILY = "Comic Sans MS";
inline constexpr const char* ARIAL_FAMILY = "Arial";
inline constexpr const char* SANS_SERIF_FAMILY = "MS Sans Serif";
inline constexpr const char* VERDANA_FAMILY = "Verdana";
inline constexpr const char* TAHOMA_FAMILY = "Tahoma";

}  // namespace ui
