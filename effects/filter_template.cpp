#include "effects/filter_template.h"

#include "core/numeric.h"
#include "primitives/blend.h"
#include "primitives/copy.h"
#include "primitives/filter.h"
#include "primitives/scratch.h"

namespace lvx {

int RunFilterTemplate(uint8_t* pixels, int32_t w, int32_t h, double c, const FilterChoice& choice) {
    if (pixels == nullptr || w < 1 || h < 1 || choice.border < 0) return 0;
    // The bordered copy's sizes and step must fit the primitives' 32-bit
    // arguments; its byte count is formed in 64 bits and checked before use.
    const int64_t b = choice.border;
    const int64_t bw = w + 2 * b, bh = h + 2 * b;
    if (bw > INT32_MAX / 4 || bh > INT32_MAX) return 0;
    prim::Scratch<uint8_t> bordered(static_cast<uint64_t>(4 * bw) * static_cast<uint64_t>(bh));
    if (!bordered) return 0;

    const int frameStep = 4 * w, borderedStep = static_cast<int>(4 * bw);
    const prim::Size roi{w, h};
    const int32_t b32 = static_cast<int32_t>(b);
    // The filters and the blend read bytes 0..2 of the copy only: all four
    // bytes are copied, which spares reading the copy's rows first.
    prim::copyReplicateBorderC4(pixels, frameStep, roi, bordered.get(), borderedStep,
                                 prim::Size{static_cast<int32_t>(bw), static_cast<int32_t>(bh)}, b32, b32);
    const uint8_t* before = bordered.get() + b * borderedStep + 4 * b;
    if (choice.box) {
        const prim::Size mask{2 * b32 + 1, 2 * b32 + 1};
        // The box mean keeps running sums of its own; without them nothing is written.
        if (prim::filterBoxAC4(before, borderedStep, pixels, frameStep, roi, mask, prim::Point{b32, b32}) !=
            prim::StatusOk)
            return 0;
    } else {
        prim::filterFixedAC4(before, borderedStep, pixels, frameStep, roi, choice.kernel);
    }
    if (c < CompletenessFull) {
        const int a = TruncToInt((1.0 - c) * 255.0);
        prim::composeOverConstAlphaAC4(before, borderedStep, static_cast<uint8_t>(a), pixels, frameStep, 255,
                                       pixels, frameStep, roi);
    }
    return 1;
}

}  // namespace lvx
