#include "effects/gaussian.h"

#include <cstddef>

#include "primitives/linear.h"
#include "primitives/scratch.h"

namespace lvx {

void ApplyGaussianBlur(uint8_t* pixels, int32_t width, int32_t height, int32_t radius) {
    if (pixels == nullptr || width < 1 || height < 1) return;
    const int step = 4 * width;
    const prim::Size roi{width, height};
    // Holds each column pass, which the row pass then reads back into the frame.
    prim::Scratch<uint8_t> columns(static_cast<uint64_t>(step) * static_cast<uint64_t>(height));
    if (!columns) return;
    for (int pass = 0; pass < 2; ++pass) {
        if (prim::boxColumnMeanAC4(pixels, step, columns.get(), step, roi, radius) !=
            prim::StatusOk)
            return;
        prim::boxRowMeanAC4(columns.get(), step, pixels, step, roi, radius);
    }
}

}  // namespace lvx
