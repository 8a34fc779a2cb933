#pragma once

#include "platform/render/rgba_image.h"

namespace quarn::pictures {

// The pictures' shared look after the render, on the CPU: blacks lifted toward the screens' blue-black,
// highlights warmed toward their gold, a soft S-curve, then a vignette. `amount` 0 keeps the colours;
// a `gamma` above 1 deepens a hazy picture's mid-tones.
void grade_picture(RgbaImage& image, float amount, float vignette, float gamma = 1.0f);

// Each 2 x 2 block of pixels averaged into one: the render drawn at twice the size, smoothed.
RgbaImage halve(const RgbaImage& image);

}  // namespace quarn::pictures
