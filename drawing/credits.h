// Where a credit line stands and how opaque it is for a given progress.
// Portable.
#pragma once

#include <cstdint>

namespace lvx {

// The measured box of the text drawn at the origin (0, 0).
struct TextBox {
    float x, y, width, height;
};

// The origin of the text and the alpha byte of its brush.
struct CreditsPose {
    float x, y;
    uint8_t alpha;
};

// A credit code is direction (5000 right to left, 6000 bottom to top)
// + 100 * timing (1..5) + placement (0 bottom/left, 1 middle, 2 top/right);
// any other code stands at (0, 0) with the low 8 bits of alpha. c is the
// clamped completeness; frameWidth and frameHeight the frame's size.
CreditsPose CreditsPoseOf(int32_t type, double c, int32_t alpha, int32_t frameWidth,
                          int32_t frameHeight, const TextBox& box);

}  // namespace lvx
