#pragma once

#include "sound/WaveView.h"

class PictureBox;

// The waveform display drawn onto a picture box, in its inner pixels.
class PictureWaveSurface : public WaveSurface {
public:
    explicit PictureWaveSurface(PictureBox& box) : box(box) {}

    double InnerWidth() const override;
    double InnerHeight() const override;
    void Clear(int32_t backColor) override;
    void Line(float x1, float y1, float x2, float y2, int32_t color, bool dashed) override;
    void FillBox(float x1, float y1, float x2, float y2, int32_t color) override;

private:
    PictureBox& box;
};
