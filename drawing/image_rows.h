// The overlay blend of one row for opacities in 0..1, where every result
// lies in 0..255: dst byte k = trunc(src * a + dst * (1 - a)) for k = 0..2 in
// double precision, byte 3 kept, keyed pixels left out. One copy per
// translation unit and code path; nothing here has external linkage.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/numeric.h"

namespace lvx {
namespace {

inline void BlendImagePixels(uint8_t* dst, const uint8_t* src, int64_t count, double a, bool keyed,
                             uint32_t keyWord) {
    const double keep = 1.0 - a;
    for (int64_t i = 0; i < count; ++i, dst += 4, src += 4) {
        const uint32_t word = uint32_t{src[0]} | uint32_t{src[1]} << 8 | uint32_t{src[2]} << 16;
        if (keyed && word == keyWord) continue;
        for (int k = 0; k < 3; ++k)
            dst[k] = static_cast<uint8_t>(
                TruncToInt(static_cast<double>(src[k]) * a + static_cast<double>(dst[k]) * keep));
    }
}

#if defined(__AVX2__) || defined(__SSE2__)
#if defined(__AVX2__)
// The four bytes at s and at d blended, as four 32-bit lanes.
inline __m128i BlendPixel(const uint8_t* s, const uint8_t* d, __m256d a, __m256d keep) {
    int32_t sw, dw;
    std::memcpy(&sw, s, 4);
    std::memcpy(&dw, d, 4);
    const __m128i sp = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(sw));
    const __m128i dp = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(dw));
    const __m256d r = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(sp), a),
                                    _mm256_mul_pd(_mm256_cvtepi32_pd(dp), keep));
    return _mm256_cvttpd_epi32(r);
}
#endif

inline void BlendImageRow(uint8_t* dst, const uint8_t* src, int64_t count, double a, bool keyed,
                          uint32_t keyWord) {
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i key = _mm_set1_epi32(static_cast<int>(keyWord));
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
#if defined(__AVX2__)
    const __m256d va = _mm256_set1_pd(a), vk = _mm256_set1_pd(1.0 - a);
#else
    const __m128i zero = _mm_setzero_si128();
    const __m128d va = _mm_set1_pd(a), vk = _mm_set1_pd(1.0 - a);
#endif
    int64_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
        __m128i lanes[4];
#if defined(__AVX2__)
        for (int p = 0; p < 4; ++p)
            lanes[p] = BlendPixel(src + 4 * (i + p), dst + 4 * (i + p), va, vk);
#else
        const __m128i s16[2] = {_mm_unpacklo_epi8(s, zero), _mm_unpackhi_epi8(s, zero)};
        const __m128i d16[2] = {_mm_unpacklo_epi8(d, zero), _mm_unpackhi_epi8(d, zero)};
        for (int p = 0; p < 4; ++p) {
            const __m128i s32 = p % 2 == 0 ? _mm_unpacklo_epi16(s16[p / 2], zero)
                                           : _mm_unpackhi_epi16(s16[p / 2], zero);
            const __m128i d32 = p % 2 == 0 ? _mm_unpacklo_epi16(d16[p / 2], zero)
                                           : _mm_unpackhi_epi16(d16[p / 2], zero);
            // Lanes 0, 1 and then 2, 3 of the pixel.
            const __m128d lo = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(s32), va),
                                          _mm_mul_pd(_mm_cvtepi32_pd(d32), vk));
            const __m128d hi = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_srli_si128(s32, 8)), va),
                                          _mm_mul_pd(_mm_cvtepi32_pd(_mm_srli_si128(d32, 8)), vk));
            lanes[p] = _mm_unpacklo_epi64(_mm_cvttpd_epi32(lo), _mm_cvttpd_epi32(hi));
        }
#endif
        const __m128i blended = _mm_packus_epi16(_mm_packs_epi32(lanes[0], lanes[1]),
                                                 _mm_packs_epi32(lanes[2], lanes[3]));
        __m128i kept = alphaBytes;
        if (keyed) kept = _mm_or_si128(kept, _mm_cmpeq_epi32(_mm_and_si128(s, colour), key));
        const __m128i out = _mm_or_si128(_mm_and_si128(kept, d), _mm_andnot_si128(kept, blended));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), out);
    }
    BlendImagePixels(dst + 4 * i, src + 4 * i, count - i, a, keyed, keyWord);
}
#else
inline void BlendImageRow(uint8_t* dst, const uint8_t* src, int64_t count, double a, bool keyed,
                          uint32_t keyWord) {
    BlendImagePixels(dst, src, count, a, keyed, keyWord);
}
#endif

}  // namespace
}  // namespace lvx
