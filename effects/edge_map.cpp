#include "effects/edge_map.h"

#include "core/numeric.h"
#include "primitives/blend.h"
#include "primitives/copy.h"
#include "primitives/deriv.h"
#include "primitives/scratch.h"

namespace lvx {

bool PutEdgePlane(const uint8_t* edges, int edgesStep, uint8_t* pixels, int32_t w, int32_t h,
                  double c, EdgeBlendWeight weight) {
    const prim::Size roi{w, h};
    const int frameStep = 4 * w;
    if (c > CompletenessFull) {
        for (int k = 0; k < 3; ++k) prim::copyC1C4(edges, edgesStep, pixels + k, frameStep, roi);
        return true;
    }
    prim::Scratch<uint8_t> spread(uint64_t{4} * static_cast<uint64_t>(w) * static_cast<uint64_t>(h));
    if (!spread) return false;
    for (int k = 0; k < 3; ++k) prim::copyC1C4(edges, edgesStep, spread.get() + k, frameStep, roi);
    if (weight == EdgeBlendWeight::OnFrame) {
        const int a = TruncToInt((1.0 - c) * 255.0);
        prim::composeOverConstAlphaAC4(pixels, frameStep, static_cast<uint8_t>(a), spread.get(), frameStep,
                                       255, pixels, frameStep, roi);
    } else {
        const int e = TruncToInt(c * 255.0);
        prim::composeOverConstAlphaAC4(spread.get(), frameStep, static_cast<uint8_t>(e), pixels, frameStep,
                                       255, pixels, frameStep, roi);
    }
    return true;
}

namespace {

using prim::FixedKernel;

// The derivative of the bordered blue plane into 16 bits, saturated back to
// bytes in the plane's own buffer, then written into the frame.
int RunEdgeMap(uint8_t* pixels, int32_t w, int32_t h, double c, FixedKernel kernel) {
    if (pixels == nullptr || w < 1 || h < 1) return 0;
    const int32_t b = prim::fixedKernelRadius(kernel);
    const int64_t pw = int64_t{w} + 2 * b, ph = int64_t{h} + 2 * b;
    if (pw > INT32_MAX / 2 || ph > INT32_MAX) return 0;
    prim::Scratch<uint8_t> plane(static_cast<uint64_t>(pw) * static_cast<uint64_t>(ph));
    if (!plane) return 0;
    const prim::Size roi{w, h};
    const int planeStep = static_cast<int>(pw);
    uint8_t* inner = plane.get() + b * pw + b;
    prim::copyC4C1(pixels, 4 * w, inner, planeStep, roi);
    prim::copyReplicateBorderC1(inner, planeStep, roi, plane.get(), planeStep,
                                prim::Size{static_cast<int32_t>(pw), static_cast<int32_t>(ph)}, b, b);
    {
        prim::Scratch<uint8_t> deriv(uint64_t{2} * static_cast<uint64_t>(w) * static_cast<uint64_t>(h));
        if (!deriv) return 0;
        auto* d = reinterpret_cast<int16_t*>(deriv.get());
        prim::filterFixed8u16sC1(inner, planeStep, d, 2 * w, roi, kernel);
        prim::convertSaturate16s8uC1(d, 2 * w, plane.get(), w, roi);
    }  // the derivative buffer goes before the blend's temporary comes
    return PutEdgePlane(plane.get(), w, pixels, w, h, c, EdgeBlendWeight::OnFrame) ? 1 : 0;
}

}  // namespace

int ApplyScharr(uint8_t* pixels, int32_t w, int32_t h, double c, int32_t type) {
    if (!(c >= CompletenessEpsilon)) return 1;
    if (type != 0 && type != 1) return 0;
    return RunEdgeMap(pixels, w, h, c, type == 0 ? FixedKernel::ScharrHoriz : FixedKernel::ScharrVert);
}

int ApplySobel(uint8_t* pixels, int32_t w, int32_t h, double c, int32_t type) {
    static const FixedKernel kSobel[10] = {
        FixedKernel::SobelHoriz3x3,       FixedKernel::SobelHoriz5x5,
        FixedKernel::SobelVert3x3,        FixedKernel::SobelVert5x5,
        FixedKernel::SobelCross3x3,       FixedKernel::SobelCross5x5,
        FixedKernel::SobelHorizSecond3x3, FixedKernel::SobelHorizSecond5x5,
        FixedKernel::SobelVertSecond3x3,  FixedKernel::SobelVertSecond5x5,
    };
    if (!(c >= CompletenessEpsilon)) return 1;
    if (type < 0 || type > 9) return 0;
    return RunEdgeMap(pixels, w, h, c, kSobel[type]);
}

}  // namespace lvx
