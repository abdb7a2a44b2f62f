/*
 * Writes the frame into an output image of another size, either stretched over all of it or fitted
 * inside a coloured border. ResizeIntoImage settles equal sizes with a plain copy, then the
 * stretch types with one resize; what remains is placed by PlanFit, resized, and framed by up to
 * four filled bands.
 */
#include "transforms/resize_output.h"

#include <algorithm>
#include <cstring>

#include "core/numeric.h"
#include "primitives/copy.h"
#include "primitives/resize.h"

namespace lvx {

FitPlacement PlanFit(int32_t width, int32_t height, int32_t outWidth, int32_t outHeight) {
    // The 1.0 keeps a fitted picture from being enlarged: 400 x 300 into 800 x 600 stays at factor
    // 1 and lies at (200, 150). Into 200 x 200 the factor is min(0.5, 0.667, 1) = 0.5, the spare
    // height 200 - 150 = 50, and the placement (0, 25).
    const double f = std::min(
        {static_cast<double>(outWidth) / width, static_cast<double>(outHeight) / height, 1.0});
    const double spareX = outWidth - width * f, spareY = outHeight - height * f;
    return FitPlacement{f, spareX > 0 ? TruncToInt(spareX / 2) : 0,
                        spareY > 0 ? TruncToInt(spareY / 2) : 0};
}

bool ResizeIntoImage(const uint8_t* frame, int32_t width, int32_t height, uint8_t* out,
                     int32_t outWidth, int32_t outHeight, uint32_t colour, int32_t type) {
    // Tested before the type, so with equal sizes both type and colour have no effect.
    if (outWidth == width && outHeight == height) {
        std::memmove(out, frame,
                     size_t{4} * static_cast<size_t>(width) * static_cast<size_t>(height));
        return true;
    }
    const prim::Size source{width, height};
    const prim::Rect whole{0, 0, width, height};
    const int stride = 4 * width, outStride = 4 * outWidth;
    // Each axis gets its own factor here, so the proportions change unless both ratios agree.
    if (type == ResizeStretchNearest || type == ResizeStretchLinear)
        return prim::resizeAC4(
                   frame, source, stride, whole, out, outStride, prim::Size{outWidth, outHeight},
                   static_cast<double>(outWidth) / width, static_cast<double>(outHeight) / height,
                   type == ResizeStretchLinear ? prim::InterpolationLinear
                                               : prim::InterpolationNearest) == prim::StatusOk;
    const FitPlacement p = PlanFit(width, height, outWidth, outHeight);
    // A COLORREF holds red in its low byte while the pixels start with blue, hence the reversed
    // order.
    const uint8_t border[3] = {static_cast<uint8_t>(colour >> 16),
                               static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)};
    // The resize writes only the block that the scaled frame covers from the
    // placement, and the region it is given ends with the output. The border
    // around that block is filled after it, so a failed resize changes nothing.
    uint8_t* origin = prim::rowAt(out, outStride, p.y) + 4 * int64_t{p.x};
    const prim::Size region{outWidth - p.x, outHeight - p.y};
    if (prim::resizeAC4(frame, source, stride, whole, origin, outStride, region, p.factor, p.factor,
                        type == ResizeFitLinear ? prim::InterpolationLinear
                                                : prim::InterpolationNearest) != prim::StatusOk)
        return false;
    // These extents must agree with the block the resize wrote, given the same factor and region;
    // otherwise the bands would leave a gap or paint over the picture.
    const int32_t bw = prim::resizedExtent(width, p.factor, region.width);
    const int32_t bh = prim::resizedExtent(height, p.factor, region.height);
    const auto fill = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
        if (w > 0 && h > 0)
            prim::fillAC4(border, prim::rowAt(out, outStride, y) + 4 * int64_t{x}, outStride,
                          prim::Size{w, h});
    };
    // The bands below and above the block span the full width and the side bands only its bh rows,
    // so no pixel is filled twice. A placement of 0 makes its band empty, which fill skips.
    fill(0, 0, outWidth, p.y);
    fill(0, p.y + bh, outWidth, outHeight - p.y - bh);
    fill(0, p.y, p.x, bh);
    fill(p.x + bw, p.y, outWidth - p.x - bw, bh);
    return true;
}

}  // namespace lvx
