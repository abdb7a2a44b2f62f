#include "effects/canny_edges.h"

#include <limits>

#include "core/numeric.h"
#include "effects/edge_map.h"
#include "primitives/canny.h"
#include "primitives/copy.h"
#include "primitives/deriv.h"
#include "primitives/scratch.h"

namespace lvx {

namespace {

// The nearest single-precision value, infinite beyond the largest float, NaN kept.
float ToSingle(double x) {
    const double overflow = 3.4028235677973366e38;  // half an ulp above the largest float
    if (x >= overflow) return std::numeric_limits<float>::infinity();
    if (x <= -overflow) return -std::numeric_limits<float>::infinity();
    const double largest = std::numeric_limits<float>::max();
    if (x > largest) return std::numeric_limits<float>::max();  // rounds down to it
    if (x < -largest) return -std::numeric_limits<float>::max();
    return static_cast<float>(x);
}

}  // namespace

int ApplyCanny(uint8_t* pixels, int32_t w, int32_t h, double c, double lowThresh, double highThresh) {
    if (!(c >= CompletenessEpsilon)) return 0;
    if (pixels == nullptr || w < 1 || h < 1) return 0;
    const uint64_t n = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    prim::Scratch<uint8_t> plane(n);
    prim::Scratch<uint8_t> dxBytes(2 * n);
    prim::Scratch<uint8_t> dyBytes(2 * n);
    if (!plane || !dxBytes || !dyBytes) return 0;
    auto* dx = reinterpret_cast<int16_t*>(dxBytes.get());
    auto* dy = reinterpret_cast<int16_t*>(dyBytes.get());
    const prim::Size roi{w, h};
    prim::copyC4C1(pixels, 4 * w, plane.get(), w, roi);
    prim::sobel3x3Dx8u16sC1(plane.get(), w, dx, 2 * w, roi);
    prim::sobel3x3Dy8u16sC1(plane.get(), w, dy, 2 * w, 0, roi);
    {
        size_t workBytes = 0;
        if (prim::cannyBufferSize(roi, &workBytes) != prim::StatusOk) return 0;
        prim::Scratch<uint8_t> work(workBytes);
        if (!work) return 0;
        // Refused thresholds write nothing: the plane keeps the blue bytes.
        prim::cannyEdges16s8uC1(dx, 2 * w, dy, 2 * w, plane.get(), w, roi, ToSingle(lowThresh),
                                ToSingle(highThresh), work.get());
    }
    return PutEdgePlane(plane.get(), w, pixels, w, h, c, EdgeBlendWeight::OnEdges) ? 1 : 0;
}

}  // namespace lvx
