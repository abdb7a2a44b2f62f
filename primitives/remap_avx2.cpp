// AVX2 row kernel of the nearest-neighbour remap: eight positions at a time,
// the source pixels fetched by one gather.
#include <immintrin.h>

#include "primitives/remap_kernels.h"

namespace prim {

namespace {

// floor(v + 0.5) of eight floats, exactly: the floor plus one where the
// fraction (exact for floats) reaches one half.
inline __m256i nearestIndex(__m256 v) {
    const __m256 f = _mm256_floor_ps(v);
    const __m256 up = _mm256_cmp_ps(_mm256_sub_ps(v, f), _mm256_set1_ps(0.5f), _CMP_GE_OQ);
    return _mm256_sub_epi32(_mm256_cvttps_epi32(f), _mm256_castps_si256(up));
}

void nearestRowAC4(const uint8_t* src, int srcStep, const float* xs, const float* ys, uint8_t* dst,
                   int32_t n, double xLow, double xHigh, double yLow, double yHigh) {
    // The bounds are whole numbers minus one half and the byte offsets fit
    // 31 bits (the caller makes sure), so the float tests and the 32-bit
    // gather offsets are exact.
    const __m256 x0 = _mm256_set1_ps(static_cast<float>(xLow)),
                 x1 = _mm256_set1_ps(static_cast<float>(xHigh));
    const __m256 y0 = _mm256_set1_ps(static_cast<float>(yLow)),
                 y1 = _mm256_set1_ps(static_cast<float>(yHigh));
    const __m256i step = _mm256_set1_epi32(srcStep);
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const int* base = reinterpret_cast<const int*>(src);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 x = _mm256_loadu_ps(xs + i), y = _mm256_loadu_ps(ys + i);
        const __m256 inside = _mm256_and_ps(
            _mm256_and_ps(_mm256_cmp_ps(x, x0, _CMP_GE_OQ), _mm256_cmp_ps(x, x1, _CMP_LT_OQ)),
            _mm256_and_ps(_mm256_cmp_ps(y, y0, _CMP_GE_OQ), _mm256_cmp_ps(y, y1, _CMP_LT_OQ)));
        const __m256i mask = _mm256_castps_si256(inside);
        // Outside lanes get offset 0, which the masked gather never reads.
        const __m256i offset =
            _mm256_and_si256(mask, _mm256_add_epi32(_mm256_mullo_epi32(nearestIndex(y), step),
                                                    _mm256_slli_epi32(nearestIndex(x), 2)));
        __m256i* d = reinterpret_cast<__m256i*>(dst + 4 * i);
        const __m256i old = _mm256_loadu_si256(d);
        const __m256i got = _mm256_mask_i32gather_epi32(old, base, offset, mask, 1);
        _mm256_storeu_si256(d, _mm256_blendv_epi8(old, got, _mm256_and_si256(mask, colour)));
    }
    for (; i < n; ++i)
        remapNearestPixel(src, srcStep, xs[i], ys[i], dst + 4 * i, xLow, xHigh, yLow, yHigh);
}

}  // namespace

RemapKernels remapKernelsAvx2() { return RemapKernels{nearestRowAC4, remapKernels(CodePath::Portable).linearRowAC4}; }

}  // namespace prim
