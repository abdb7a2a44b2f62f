#include "primitives/rotate_kernels.h"

namespace prim {

namespace {

void turnRowAC4(const uint8_t* src, int srcStep, Size srcSize, double ux, double u0, double vx,
                double v0, int32_t x0, int32_t x1, uint8_t* dstRow) {
    for (int32_t x = x0; x <= x1; ++x) {
        const double xd = x;
        bilinearTurnPixel(src, srcStep, srcSize, ux * xd + u0, vx * xd + v0,
                          dstRow + 4 * static_cast<ptrdiff_t>(x));
    }
}

void sampleColumnsAC4(const uint8_t* row, const int32_t* p, int32_t last, int32_t n,
                      int32_t* out) {
    for (int32_t i = 0; i < n; ++i) bilinearColumn(row, p[i], last, out + 4 * i);
}

void blendRowsAC4(const int32_t* top, const int32_t* bottom, int32_t w, int32_t n, uint8_t* dst) {
    for (int32_t i = 0; i < n; ++i) bilinearRows(top + 4 * i, bottom + 4 * i, w, dst + 4 * i);
}

}  // namespace

#if PRIM_HAVE_AVX2
RotateKernels rotateKernelsAvx2();
#endif

RotateKernels rotateKernels(CodePath path) {
#if PRIM_HAVE_AVX2
    if (path == CodePath::Avx2) return rotateKernelsAvx2();
#else
    (void)path;
#endif
    return RotateKernels{turnRowAC4, sampleColumnsAC4, blendRowsAC4};
}

}  // namespace prim
