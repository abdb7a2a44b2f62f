// The border's shrink rows built for AVX2: the four colour-and-alpha bytes
// of a pixel as four double lanes, weighted in the portable loop's order.
#include <immintrin.h>

#include <cstring>

#include "drawing/border_rows.h"

namespace lvx {

namespace {

// Works out all four lanes, alpha included; ShrinkRowAvx2 later discards the alpha lane. Reads
// pixels sx.i and sx.i + 1 of both rows, so sx must be inside.
inline __m128i SamplePixel(const double* row0, const double* row1, const AxisSample& sx, __m256d fy,
                           __m256d gy) {
    const ptrdiff_t at = 4 * static_cast<ptrdiff_t>(sx.i);  // a column of the row
    const double* a = row0 + at;
    const double* b = row1 + at;
    const __m256d fx = _mm256_set1_pd(sx.f), gx = _mm256_set1_pd(sx.g);
    // Factors multiply in the same sequence as in Combine, and multiplications and additions stay
    // separate, because a fused step rounds once instead of twice and could change the truncated
    // byte.
    const __m256d t11 = _mm256_mul_pd(_mm256_mul_pd(_mm256_loadu_pd(b + 4), fy), fx);
    const __m256d t01 = _mm256_mul_pd(_mm256_mul_pd(_mm256_loadu_pd(b), gx), fy);
    const __m256d t10 = _mm256_mul_pd(_mm256_mul_pd(_mm256_loadu_pd(a + 4), gy), fx);
    const __m256d t00 = _mm256_mul_pd(_mm256_mul_pd(_mm256_loadu_pd(a), gy), gx);
    // Truncates toward zero.
    return _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_add_pd(_mm256_add_pd(t11, t01), t10), t00));
}

}  // namespace

void WidenRowAvx2(const uint8_t* src, double* dst, ptrdiff_t count) {
    ptrdiff_t i = 0;
    for (; i + 2 <= count; i += 2) {
        // Eight bytes, two whole pixels, become eight 32-bit integers; the low and high halves are
        // then converted to four doubles each.
        const __m256i words = _mm256_cvtepu8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 4 * i)));
        _mm256_storeu_pd(dst + 4 * i, _mm256_cvtepi32_pd(_mm256_castsi256_si128(words)));
        _mm256_storeu_pd(dst + 4 * i + 4, _mm256_cvtepi32_pd(_mm256_extracti128_si256(words, 1)));
    }
    // An odd count leaves one pixel, read as exactly four bytes so that the load does not run past
    // the end of the source row.
    for (; i < count; ++i) {
        int32_t word;
        std::memcpy(&word, src + 4 * i, 4);
        _mm256_storeu_pd(dst + 4 * i,
                         _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(word))));
    }
}

void ShrinkRowAvx2(uint8_t* dst, const double* row0, const double* row1, const AxisSample* xs,
                   ptrdiff_t cols, const AxisSample& sy) {
    const __m256d fy = _mm256_set1_pd(sy.f), gy = _mm256_set1_pd(sy.g);
    // Selects byte 3 of each little-endian pixel word.
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    ptrdiff_t x = 0;
    for (; x + 4 <= cols; x += 4) {
        const __m128i p0 = SamplePixel(row0, row1, xs[x], fy, gy);
        const __m128i p1 = SamplePixel(row0, row1, xs[x + 1], fy, gy);
        const __m128i p2 = SamplePixel(row0, row1, xs[x + 2], fy, gy);
        const __m128i p3 = SamplePixel(row0, row1, xs[x + 3], fy, gy);
        // The samples are weighted averages of bytes, so the saturating packs do not alter them,
        // and the pixels stay in the order p0 to p3.
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3));
        uint8_t* d = dst + 4 * x;
        // The old pixels are loaded before the store because their alpha bytes go back unchanged.
        const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        const __m128i out = _mm_or_si128(_mm_and_si128(alpha, was), _mm_andnot_si128(alpha, bytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
    }
    // The last one to three pixels are written four bytes at a time, so nothing right of the inner
    // rectangle is touched: 82 columns make 20 groups and two single pixels.
    for (; x < cols; ++x) {
        const __m128i p = SamplePixel(row0, row1, xs[x], fy, gy);
        // Only the low four bytes matter here; they hold this pixel.
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(p, p), p);
        int32_t word;
        std::memcpy(&word, dst + 4 * x, 4);
        const int32_t out =
            (_mm_cvtsi128_si32(bytes) & 0x00FFFFFF) | (word & static_cast<int32_t>(0xFF000000u));
        std::memcpy(dst + 4 * x, &out, 4);
    }
}

}  // namespace lvx
