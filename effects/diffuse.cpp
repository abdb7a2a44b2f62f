#include "effects/diffuse.h"

#include <cstddef>

#include "core/numeric.h"
#include "primitives/blend.h"
#include "primitives/noise.h"
#include "primitives/remap.h"
#include "primitives/scratch.h"

namespace lvx {

void ApplyDiffuse(uint8_t* pixels, int32_t width, int32_t height, double completeness,
                  double distance, uint32_t seed) {
    if (pixels == nullptr || width < 1 || height < 1) return;
    const double c = OperationCompleteness(completeness);
    const double d = distance > 1.0 ? (distance < 255.0 ? distance : 255.0) : 1.0;
    const prim::Size roi{width, height};
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const int step = 4 * width;
    prim::Scratch<uint8_t> result(4 * uint64_t{count});
    prim::Scratch<float> ys(count);
    prim::Scratch<float> xs(count);
    if (!result || !ys || !xs) return;

    for (int32_t y = 0; y < height; ++y) {
        float* xr = xs.get() + static_cast<size_t>(y) * width;
        float* yr = ys.get() + static_cast<size_t>(y) * width;
        for (int32_t x = 0; x < width; ++x) {
            xr[x] = static_cast<float>(x);
            yr[x] = static_cast<float>(y);
        }
    }
    const float reach = static_cast<float>(d);
    prim::addRandUniform32fC1I(xs.get(), step, roi, -reach, reach, &seed);
    prim::addRandUniform32fC1I(ys.get(), step, roi, -reach, reach, &seed);
    const float right = static_cast<float>(width - 1), top = static_cast<float>(height - 1);
    prim::thresholdLTValGTVal32fC1I(xs.get(), step, roi, 0.0f, 0.0f, right, right);
    prim::thresholdLTValGTVal32fC1I(ys.get(), step, roi, 0.0f, 0.0f, top, top);
    if (prim::remapNearestAC4(pixels, roi, step, prim::Rect{0, 0, width, height}, xs.get(), step,
                              ys.get(), step, result.get(), step, roi) != prim::StatusOk)
        return;
    const uint8_t keep = static_cast<uint8_t>(TruncToInt((1.0 - c) * 255.0));
    prim::composeOverConstAlphaAC4(pixels, step, keep, result.get(), step, 255, pixels, step, roi);
}

}  // namespace lvx
