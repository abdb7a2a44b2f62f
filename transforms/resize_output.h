// A resized copy of the frame in an image of another size.
#pragma once

#include <cstdint>

namespace lvx {

// Type codes: stretch by nearest neighbour or bilinearly; fit bilinearly;
// every other code fits by nearest neighbour.
enum ResizeType : int32_t {
    ResizeStretchNearest = 0,
    ResizeStretchLinear = 1,
    ResizeFitLinear = 272,
};

// Where the fitted picture lies inside the output: factor f = min(W / w,
// H / h, 1), its first column and memory row trunc((W - w f) / 2) and
// trunc((H - h f) / 2), each 0 when not positive.
struct FitPlacement {
    double factor;
    int32_t x, y;
};
FitPlacement PlanFit(int32_t width, int32_t height, int32_t outWidth, int32_t outHeight);

// Writes the w x h frame into the W x H output (rows of 4 W bytes, the same
// orientation). Same size: all 4 w h bytes copied (the two may be the same
// memory). Otherwise only bytes 0..2 are written: stretched over the whole
// output, or fitted at the placement above with every other pixel
// `colour` (COLORREF 0x00BBGGRR). The frame is only read. False, with the
// output unchanged, when scratch memory is short.
bool ResizeIntoImage(const uint8_t* frame, int32_t width, int32_t height, uint8_t* out,
                     int32_t outWidth, int32_t outHeight, uint32_t colour, int32_t type);

}  // namespace lvx
