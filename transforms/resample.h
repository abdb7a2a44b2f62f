// The picture shrunk and repeated as a periodic tiling of the whole frame.
#pragma once

#include <cstdint>

namespace lvx {

struct ResampleLayout {
    double scale;           // s = 1 / ((n - 1) C + 1)
    int32_t tileWidth;      // tw = trunc(w s), at least 1
    int32_t tileHeight;     // th = trunc(h s), at least 1
    int32_t columns, rows;  // whole tiles across and up, both odd
    int32_t left, right;    // partial tile columns at the left and right edges
    int32_t bottom, top;    // partial tile rows at the bottom and top (memory rows)
};

// The tiling of a w x h frame for n repeats (2..min(w, h)) at C in 0..1.
ResampleLayout PlanResample(int32_t width, int32_t height, int32_t repeats, double completeness);

// Builds the tiling into `pixels` from `snapshot` (the frame as it was, the
// same size): the snapshot resized by nearest neighbour into the tile at
// column `left`, memory row `bottom`, then copied block by block so that
// every pixel (x, r) shows tile pixel ((x - left) mod tw, (r - bottom) mod th).
// Alpha bytes stay. False, with the frame unchanged, when the resize's
// tables cannot be allocated.
bool ApplyResample(const uint8_t* snapshot, uint8_t* pixels, int32_t width, int32_t height,
                   const ResampleLayout& layout);

}  // namespace lvx
