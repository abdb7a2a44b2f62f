// Borders along one, two or all four sides of a frame (width x height
// pixels, rows of 4 * width bytes, memory row 0 the bottom picture line),
// for the codes 10000 + 100 * style + sides: style 1 flat, 2 fading into the
// picture, 3 and 4 graded toward a lighter or darker shade; sides 0 all, 1
// left, 2 top, 3 right, 4 bottom, 5 left and right, 6 top and bottom.
#pragma once

#include <cstdint>

namespace lvx {

// The border width for `size` and completeness c (0..1): trunc(min(max(size,
// 0), m) * c) with m = min(height / 2 - 1, width / 2 - 1).
int32_t BorderWidth(int32_t width, int32_t height, int32_t size, double c);

// Draws border `type` of width s (>= 1) into `pixels` from `snapshot`, the
// frame as it was (same layout, not the same memory). Except for the fading
// style the picture is first shrunk into the rectangle the border leaves; a
// code outside the family paints nothing but still resamples the frame onto
// itself. Alpha bytes stay. False, with the frame unchanged, when its
// scratch memory cannot be had.
bool DrawBorderOver(uint8_t* pixels, const uint8_t* snapshot, int32_t width, int32_t height,
                    int32_t color, int32_t s, int32_t type);

// One channel of a bpp-byte-per-pixel source of w x h pixels at (x, y) by
// bilinear interpolation; `fallback` where the four samples do not lie in it.
uint8_t SampleBilinear(double x, double y, const uint8_t* source, int32_t w, int32_t h, int channel,
                       int bpp, uint8_t fallback);

}  // namespace lvx
