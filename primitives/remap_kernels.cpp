#include "primitives/remap_kernels.h"

namespace prim {

namespace {

void nearestRowAC4(const uint8_t* src, int srcStep, const float* xs, const float* ys, uint8_t* dst,
                   int32_t n, double xLow, double xHigh, double yLow, double yHigh) {
    for (int32_t i = 0; i < n; ++i)
        remapNearestPixel(src, srcStep, xs[i], ys[i], dst + 4 * i, xLow, xHigh, yLow, yHigh);
}

void linearRowAC4(const uint8_t* src, int srcStep, const float* xs, const float* ys, uint8_t* dst,
                  int32_t n, const RemapLinearBounds& bounds) {
    for (int32_t i = 0; i < n; ++i)
        remapLinearPixel(src, srcStep, xs[i], ys[i], dst + 4 * i, bounds);
}

}  // namespace

#if PRIM_HAVE_AVX2
RemapKernels remapKernelsAvx2();
#endif

RemapKernels remapKernels(CodePath path) {
#if PRIM_HAVE_AVX2
    if (path == CodePath::Avx2) return remapKernelsAvx2();
#else
    (void)path;
#endif
    return RemapKernels{nearestRowAC4, linearRowAC4};
}

}  // namespace prim
