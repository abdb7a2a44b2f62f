#include "effects/noise.h"

#include <cstddef>

#include "core/numeric.h"
#include "primitives/convert.h"
#include "primitives/copy.h"
#include "primitives/noise.h"
#include "primitives/scratch.h"

namespace lvx {

void ApplyNoise(uint8_t* pixels, int32_t width, int32_t height, double amplitude, bool mono,
                uint32_t seed) {
    if (pixels == nullptr || width < 1 || height < 1) return;
    int32_t level = TruncToInt(amplitude);
    level = level < 1 ? 1 : level > 1000 ? 1000 : level;
    const int16_t low = static_cast<int16_t>(-level), high = static_cast<int16_t>(level);
    const prim::Size roi{width, height};
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const int step = 4 * width;
    if (mono) {
        prim::Scratch<uint8_t> plane(count);
        prim::Scratch<int16_t> samples(count);
        if (!plane || !samples) return;
        for (int k = 0; k < 3; ++k) {
            uint32_t s = seed;
            prim::copyC4C1(pixels + k, step, plane.get(), width, roi);
            prim::convert8u16sC1(plane.get(), width, samples.get(), 2 * width, roi);
            prim::addRandUniform16sC1I(samples.get(), 2 * width, roi, low, high, &s);
            prim::convert16s8uC1(samples.get(), 2 * width, plane.get(), width, roi);
            prim::copyC1C4(plane.get(), width, pixels + k, step, roi);
        }
        return;
    }
    prim::Scratch<int16_t> samples(4 * uint64_t{count});
    if (!samples) return;
    prim::convert8u16sAC4(pixels, step, samples.get(), 2 * step, roi);
    prim::addRandUniform16sAC4I(samples.get(), 2 * step, roi, low, high, &seed);
    prim::convert16s8uAC4(samples.get(), 2 * step, pixels, step, roi);
}

}  // namespace lvx
