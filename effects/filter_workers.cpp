#include "effects/filter_workers.h"

#include <cstdint>
#include <cstring>

#include "core/numeric.h"
#include "effects/filter_template.h"
#include "primitives/blend.h"
#include "primitives/filter.h"
#include "primitives/scratch.h"

namespace lvx {

namespace {

using prim::FixedKernel;

// Pixels a bordered copy may hold beyond twice the frame's before the box
// mean reads the repeated edges of a plain copy instead.
constexpr uint64_t kBorderedSlack = 65536;

// The kernels of one worker by Type, 0 and 1.
struct KernelPair {
    FixedKernel type0, type1;
};

int RunFixed(uint8_t* pixels, int32_t w, int32_t h, double c, int32_t type, KernelPair kernels) {
    if (!(c >= CompletenessEpsilon)) return 1;  // before the Type is looked at
    if (type != 0 && type != 1) return 0;
    const FixedKernel kernel = type == 0 ? kernels.type0 : kernels.type1;
    return RunFilterTemplate(pixels, w, h, c, FilterChoice{false, kernel, prim::fixedKernelRadius(kernel)});
}

}  // namespace

int ApplyPrewitt(uint8_t* pixels, int32_t w, int32_t h, double c, int32_t type) {
    return RunFixed(pixels, w, h, c, type, {FixedKernel::PrewittHoriz, FixedKernel::PrewittVert});
}

int ApplySobelExt(uint8_t* pixels, int32_t w, int32_t h, double c, int32_t type) {
    return RunFixed(pixels, w, h, c, type, {FixedKernel::SobelHoriz3x3, FixedKernel::SobelVert3x3});
}

int ApplyRoberts(uint8_t* pixels, int32_t w, int32_t h, double c, int32_t type) {
    return RunFixed(pixels, w, h, c, type, {FixedKernel::RobertsUp, FixedKernel::RobertsDown});
}

int ApplyLaplace(uint8_t* pixels, int32_t w, int32_t h, double c, int32_t type) {
    return RunFixed(pixels, w, h, c, type, {FixedKernel::Laplace3x3, FixedKernel::Laplace5x5});
}

int ApplyHipass(uint8_t* pixels, int32_t w, int32_t h, double c, int32_t type) {
    return RunFixed(pixels, w, h, c, type, {FixedKernel::Hipass3x3, FixedKernel::Hipass5x5});
}

int ApplyLowpass(uint8_t* pixels, int32_t w, int32_t h, double c, int32_t type) {
    return RunFixed(pixels, w, h, c, type, {FixedKernel::Lowpass3x3, FixedKernel::Lowpass5x5});
}

int ApplyBoxBlur(uint8_t* pixels, int32_t w, int32_t h, double c, int32_t size) {
    if (!(c >= CompletenessEpsilon)) return 1;
    if (size < 0) return 1;  // nothing filtered, nothing blended
    if (pixels == nullptr || w < 1 || h < 1) return 0;
    // The bordered copy holds 4 (w + 2 size)(h + 2 size) bytes. A count past
    // this build's address space is refused; anything smaller is computed,
    // with a bordered copy while it stays near the frame's size and over the
    // repeated edges of a plain copy beyond, with the same means.
    const uint64_t bw = uint64_t(w) + 2 * uint64_t(size), bh = uint64_t(h) + 2 * uint64_t(size);
    if (bw > SIZE_MAX / 4 / bh) return 0;
    const uint64_t pixelCount = uint64_t(w) * uint64_t(h);
    if (bw * bh <= 2 * pixelCount + kBorderedSlack)
        return RunFilterTemplate(pixels, w, h, c, FilterChoice{true, FixedKernel::Lowpass3x3, size});

    prim::Scratch<uint8_t> before(4 * pixelCount);
    if (!before) return 0;
    const int step = 4 * w;
    const prim::Size roi{w, h};
    std::memcpy(before.get(), pixels, static_cast<size_t>(4 * pixelCount));
    if (prim::filterBoxReplicateAC4(before.get(), step, pixels, step, roi, size) != prim::StatusOk)
        return 0;
    if (c < CompletenessFull) {
        const int a = TruncToInt((1.0 - c) * 255.0);
        prim::composeOverConstAlphaAC4(before.get(), step, static_cast<uint8_t>(a), pixels, step,
                                       255, pixels, step, roi);
    }
    return 1;
}

}  // namespace lvx
