#pragma once

#include <cstdint>

#include "core/WaveBuffer.h"

// The colours of the waveform display, read once at start-up; window colour values, blue byte first.
extern int32_t WaveFormNormalColorL;
extern int32_t WaveFormNormalColorR;
extern int32_t CenterLineColor;
extern int32_t NormalBackColor;
extern int32_t SelectBackColor;
extern int32_t LineCursorColor;
extern int32_t PlayPosIndiColor;

// What one waveform display shows. The owner sets the range and the selection; drawing corrects the
// range and writes the scales back.
struct WaveViewState {
    int32_t ViewStart = 0;
    int32_t ViewLength = 0;
    bool FitAll = false;
    double XScale = 0;
    double YScale = 0;
    int32_t TotalLength = 0;
    double MidY = 0;
    int32_t SelStart = 0;  // 0: no selection
    int32_t SelEnd = 0;    // equal to SelStart for a cursor
};

// Where a waveform is drawn: a surface of inner units with lines and filled boxes in window colours.
class WaveSurface {
public:
    virtual ~WaveSurface() = default;
    virtual double InnerWidth() const = 0;
    virtual double InnerHeight() const = 0;
    // Takes the back colour and clears to it.
    virtual void Clear(int32_t backColor) = 0;
    virtual void Line(float x1, float y1, float x2, float y2, int32_t color, bool dashed) = 0;
    virtual void FillBox(float x1, float y1, float x2, float y2, int32_t color) = 0;
};

// Fills the colours from the "Color" section of the settings; a missing or out-of-range value gives the
// built-in colour.
void ReadWaveColors();
// Draws the sound for the view; an empty sound leaves the cleared surface.
void DrawWaveForm(WaveSurface& box, const WaveBuffer& sound, WaveViewState& view);

// Puts the built-in colours back.
void ResetWaveColors();
