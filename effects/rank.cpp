#include "effects/rank.h"

#include <memory>

#include "core/numeric.h"
#include "primitives/blend.h"
#include "primitives/rank.h"
#include "primitives/scratch.h"

namespace lvx {

namespace {

// The frame's alpha in the blend; 255 keeps the frame as it was.
uint8_t OriginalAlpha(double completeness) {
    const double c = OperationCompleteness(completeness);
    return static_cast<uint8_t>(TruncToInt((1.0 - c) * 255.0));
}

// Runs `filter` (a rank primitive: src, step, dst, step, size) over the
// frame and blends its result with the frame as it was. At alpha 0 the
// blend gives the result itself, so the filter then works in place.
template <class Filter>
void FilterAndBlend(uint8_t* pixels, int32_t width, int32_t height, double completeness,
                    Filter filter) {
    if (pixels == nullptr || width < 1 || height < 1 || width > INT32_MAX / 4) return;
    const uint8_t alpha = OriginalAlpha(completeness);
    if (alpha == 255) return;
    const int step = 4 * width;
    const prim::Size roi{width, height};
    if (alpha == 0) {
        filter(pixels, step, pixels, step, roi);
        return;
    }
    prim::ScratchImage result(width, height);
    if (!result) return;
    if (filter(pixels, step, result.data(), result.step(), roi) != prim::StatusOk) return;
    prim::composeOverConstAlphaAC4(pixels, step, alpha, result.data(), result.step(), 255, pixels,
                                   step, roi);
}

}  // namespace

bool ApplyMinimal(uint8_t* pixels, int32_t width, int32_t height, double completeness,
                  int32_t radius) {
    FilterAndBlend(pixels, width, height, completeness,
                   [radius](const uint8_t* s, int ss, uint8_t* d, int ds, prim::Size roi) {
                       return prim::filterMinAC4(s, ss, d, ds, roi, radius);
                   });
    return true;
}

bool ApplyMaximal(uint8_t* pixels, int32_t width, int32_t height, double completeness,
                  int32_t radius) {
    FilterAndBlend(pixels, width, height, completeness,
                   [radius](const uint8_t* s, int ss, uint8_t* d, int ds, prim::Size roi) {
                       return prim::filterMaxAC4(s, ss, d, ds, roi, radius);
                   });
    return true;
}

bool ApplyMedian(uint8_t* pixels, int32_t width, int32_t height, double completeness,
                 int32_t medianType) {
    if (medianType < -5) return true;
    FilterAndBlend(
        pixels, width, height, completeness,
        [medianType](const uint8_t* s, int ss, uint8_t* d, int ds, prim::Size roi) {
            switch (medianType) {
                case -5: return prim::filterMedianHorizAC4(s, ss, d, ds, roi, prim::MaskSize3x1);
                case -4: return prim::filterMedianHorizAC4(s, ss, d, ds, roi, prim::MaskSize5x1);
                case -3: return prim::filterMedianVertAC4(s, ss, d, ds, roi, prim::MaskSize1x3);
                case -2: return prim::filterMedianVertAC4(s, ss, d, ds, roi, prim::MaskSize1x5);
                case -1: return prim::filterMedianCrossAC4(s, ss, d, ds, roi, prim::MaskSize3x3);
                case 0: return prim::filterMedianCrossAC4(s, ss, d, ds, roi, prim::MaskSize5x5);
                default: return prim::filterMedianSquareAC4(s, ss, d, ds, roi, medianType);
            }
        });
    return true;
}

}  // namespace lvx
