#include "effects/deinterlace.h"

#include <cstddef>

#include "core/numeric.h"
#include "primitives/arith.h"
#include "primitives/blend.h"
#include "primitives/scratch.h"

namespace lvx {

bool ApplyDeinterlace(uint8_t* pixels, int32_t width, int32_t height, double completeness,
                      bool even, bool interpolate) {
    if (pixels == nullptr || width < 1 || height < 2) return true;
    const double c = OperationCompleteness(completeness);
    const uint8_t keep = static_cast<uint8_t>(TruncToInt((1.0 - c) * 255.0));
    const int step = 4 * width;
    const prim::Size line{width, 1};
    auto row = [&](int32_t k) { return pixels + static_cast<ptrdiff_t>(k) * step; };
    auto replace = [&](int32_t k, const uint8_t* source) {
        prim::composeOverConstAlphaAC4(row(k), step, keep, source, step, 255, row(k), step, line);
    };
    const int32_t first = even ? 0 : 1;
    const int32_t top = height - 1;
    const bool topIsTarget = (top - first) % 2 == 0;

    if (!interpolate) {
        for (int32_t k = first; k + 1 < height; k += 2) replace(k, row(k + 1));
    } else {
        prim::Scratch<uint8_t> mean(static_cast<uint64_t>(step));
        if (!mean) return true;
        if (first == 0) replace(0, row(1));
        for (int32_t k = first == 0 ? 2 : 1; k + 1 < height; k += 2) {
            prim::addAC4Sfs(row(k - 1), step, row(k + 1), step, mean.get(), step, line, 1);
            replace(k, mean.get());
        }
    }
    if (topIsTarget) replace(top, row(top - 1));
    return true;
}

}  // namespace lvx
