// AVX2 row kernels of the resize primitive: eight pixels a step, gathered by
// their column offsets. The pixels that do not fill a vector go through the
// plain loops, which give the same bytes.
#include <immintrin.h>

#include "primitives/resize_kernels.h"
#include "primitives/resize_rows.h"

namespace prim {

namespace {

inline __m256i load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
inline void store(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }

inline __m256i gather8(const uint8_t* src, const int32_t* ofs) {
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), load(ofs), 1);
}

void nearestRowAC4(const uint8_t* src, const int32_t* ofs, uint8_t* dst, int32_t n) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int32_t j = 0;
    for (; j + 8 <= n; j += 8) {
        uint8_t* d = dst + 4 * j;
        store(d, _mm256_blendv_epi8(gather8(src, ofs + j), load(d), alpha));
    }
    if (j < n) resize_rows::nearestRowAC4(src, ofs + j, dst + 4 * j, n - j);
}

void linearRowAcross(const uint8_t* src, const int32_t* ofs0, const int32_t* ofs1,
                     const uint16_t* w, uint16_t* sums, int32_t n) {
    // Each pixel's weight repeated over its four samples: pixels 0, 1 | 2, 3 of
    // eight weights, and 4, 5 | 6, 7.
    const __m256i spreadLow = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3,  //
                                               4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7);
    const __m256i spreadHigh = _mm256_add_epi8(spreadLow, _mm256_set1_epi8(8));
    const __m256i unit = _mm256_set1_epi16(256);
    int32_t j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m256i a = gather8(src, ofs0 + j), b = gather8(src, ofs1 + j);
        const __m256i weights = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + j)));
        const __m256i wbLow = _mm256_shuffle_epi8(weights, spreadLow);
        const __m256i wbHigh = _mm256_shuffle_epi8(weights, spreadHigh);
        const __m256i aLow = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(a));
        const __m256i aHigh = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(a, 1));
        const __m256i bLow = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(b));
        const __m256i bHigh = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(b, 1));
        // Each sum fits 16 bits unsigned, so the low halves of the products add up to it.
        const __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(aLow, _mm256_sub_epi16(unit, wbLow)),
                                             _mm256_mullo_epi16(bLow, wbLow));
        const __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(aHigh, _mm256_sub_epi16(unit, wbHigh)),
                                              _mm256_mullo_epi16(bHigh, wbHigh));
        store(sums + 4 * j, low);
        store(sums + 4 * j + 16, high);
    }
    if (j < n) resize_rows::linearRowAcross(src, ofs0 + j, ofs1 + j, w + j, sums + 4 * j, n - j);
}

void linearRowUp(const uint16_t* a, const uint16_t* b, uint32_t w, uint8_t* dst, int32_t n) {
    const __m256i wa = _mm256_set1_epi32(static_cast<int>(256 - w));
    const __m256i wb = _mm256_set1_epi32(static_cast<int>(w));
    const __m256i half = _mm256_set1_epi32(32768);
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m256i r[2];
        for (int k = 0; k < 2; ++k) {
            const __m256i p = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + 8 * k)));
            const __m256i q = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 8 * k)));
            const __m256i s = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(p, wa), _mm256_mullo_epi32(q, wb)), half);
            r[k] = _mm256_srli_epi32(s, 16);
        }
        // Packing works within 128-bit lanes; the permutation restores the order.
        const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(r[0], r[1]), 0xD8);
        const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), bytes);
    }
    if (i < n) resize_rows::linearRowUp(a + i, b + i, w, dst + i, n - i);
}

}  // namespace

ResizeKernels resizeKernelsAvx2() { return ResizeKernels{nearestRowAC4, linearRowAcross, linearRowUp}; }

}  // namespace prim
