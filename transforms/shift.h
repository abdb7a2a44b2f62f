// Moving the picture by whole pixels.
#pragma once

#include <cstdint>

namespace lvx {

struct ShiftPlan {
    enum Kind { Unchanged, FillOnly, Move } kind;
    int32_t dx;  // columns to the right
    int32_t dy;  // memory rows up
};

// dx = trunc(X C), dy = trunc(-Y C) for a w x h frame: Unchanged when both
// are 0 (a NaN C counts as 0), FillOnly when no pixel stays inside the frame
// (decided on the reals, so no product needs to fit an integer), else Move.
ShiftPlan PlanShift(double completeness, int32_t x, int32_t y, int32_t width, int32_t height);

// In one pass over the frame: bytes 0..2 of pixel (x, r) move to (x + dx,
// r + dy) wherever that lies inside the w x h frame, and the pixels that no
// moved pixel reaches take back[0..2]; byte 3 of every pixel stays: the same
// bytes as a snapshot, a fill and a copy of the overlap. |dx| < w, |dy| < h.
void ShiftInPlace(uint8_t* pixels, int32_t width, int32_t height, int32_t dx, int32_t dy,
                  const uint8_t back[3]);

}  // namespace lvx
