/*
 * Passes the waveform display's drawing calls on to a picture box, casting each signed colour to
 * the unsigned type the box takes.
 */
#include "recording/PictureWaveSurface.h"

#include "kit/PictureBox.h"

double PictureWaveSurface::InnerWidth() const { return box.ScaleWidth(); }

double PictureWaveSurface::InnerHeight() const { return box.ScaleHeight(); }

void PictureWaveSurface::Clear(int32_t backColor) {
    box.SetBackColor(static_cast<uint32_t>(backColor));
    box.Cls();
}

void PictureWaveSurface::Line(float x1, float y1, float x2, float y2, int32_t color, bool dashed) {
    if (dashed) box.SetDrawStyle(PictureBox::DrawStyle::Dash);
    box.Line(x1, y1, x2, y2, static_cast<uint32_t>(color));
    // The style stays with the box, and an undashed line does not set its own, so solid is put
    // back here.
    box.SetDrawStyle(PictureBox::DrawStyle::Solid);
}

void PictureWaveSurface::FillBox(float x1, float y1, float x2, float y2, int32_t color) {
    box.FillBox(x1, y1, x2, y2, static_cast<uint32_t>(color));
}
