#include "primitives/rotate_kernels.h"

namespace prim {

namespace {

void turnRunAC4(const uint8_t* src, int srcStep, Size srcSize, const TurnRun& given, uint8_t* dst) {
    const TurnRun run = given;  // out of reach of the stores to dst
    for (int32_t i = 0; i < run.count; ++i)
        bilinearTurnPixel(src, srcStep, srcSize, run, i, dst + 4 * i);
}

void sampleColumnsAC4(const uint8_t* row, const int32_t* p, int32_t last, int32_t n, int32_t* out) {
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
    return RotateKernels{turnRunAC4, sampleColumnsAC4, blendRowsAC4};
}

}  // namespace prim
