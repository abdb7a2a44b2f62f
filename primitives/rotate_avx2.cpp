// AVX2 row kernels of the bilinear resize and rotation: the portable
// arithmetic, four or eight pixels at a time.
#include <immintrin.h>

#include "primitives/rotate_kernels.h"

namespace prim {

namespace {

// Per-pixel int32 values of 2 pixels (lanes 0, 1 of `v`) spread over their
// four bytes each.
inline __m256i spreadLow(__m128i v) {
    return _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(v),
                                       _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1));
}
inline __m256i spreadHigh(__m128i v) {
    return _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(v),
                                       _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3));
}

// a * 1024 + (b - a) * w.
inline __m256i lerp(__m256i a, __m256i b, __m256i w) {
    return _mm256_add_epi32(_mm256_slli_epi32(a, kBilinearBits),
                            _mm256_mullo_epi32(_mm256_sub_epi32(b, a), w));
}

// (top * 1024 + (bottom - top) * w + half) >> 20.
inline __m256i finish(__m256i top, __m256i bottom, __m256i w) {
    const __m256i half = _mm256_set1_epi32(1 << (2 * kBilinearBits - 1));
    return _mm256_srli_epi32(_mm256_add_epi32(lerp(top, bottom, w), half), 2 * kBilinearBits);
}

// Bytes 0..2 of `fresh` into the pixels of `old` whose mask lane is set.
inline __m128i mergeColour(__m128i old, __m128i fresh, __m128i mask) {
    const __m128i colour = _mm_and_si128(mask, _mm_set1_epi32(0x00FFFFFF));
    return _mm_or_si128(_mm_andnot_si128(colour, old), _mm_and_si128(colour, fresh));
}

// Fixed positions of four source positions held to 0..last.
inline __m128i positions(__m256d s, __m256d last) {
    const __m256d zero = _mm256_setzero_pd();
    s = _mm256_blendv_pd(zero, s, _mm256_cmp_pd(s, zero, _CMP_GT_OQ));
    s = _mm256_blendv_pd(last, s, _mm256_cmp_pd(s, last, _CMP_LT_OQ));
    return _mm256_cvttpd_epi32(
        _mm256_add_pd(_mm256_mul_pd(s, _mm256_set1_pd(kBilinearOne)), _mm256_set1_pd(0.5)));
}

// The pixel pair at `offset` and the next, bytes interleaved: a0 b0 a1 b1 ...
inline __m128i pairAt(const uint8_t* base, int32_t offset) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + offset));
}

// Row samples a * (1024 - w) + b * w of two pixel pairs, each (a, b) side by
// side in `pairs` (8 bytes each), with weight words (1024 - w, w) per pixel.
inline __m256i samplePairs(__m128i pairs, __m256i weights) {
    const __m128i interleave = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    return _mm256_madd_epi16(_mm256_cvtepu8_epi16(_mm_shuffle_epi8(pairs, interleave)), weights);
}

// Fixed positions, each moved off the last pixel: there it samples the pair
// (last - 1, last) with the whole weight on the second, the same value, so
// that a pair of pixels can always be read. Returns the pair's first pixel
// and sets the weight words (1024 - w) | w << 16.
inline __m128i pairStart(__m128i p, __m128i last, __m128i* weights) {
    __m128i index = _mm_srli_epi32(p, kBilinearBits);
    __m128i w = _mm_and_si128(p, _mm_set1_epi32(kBilinearOne - 1));
    const __m128i atLast = _mm_cmpeq_epi32(index, last);
    index = _mm_add_epi32(index, atLast);  // -1 where at the last pixel
    w = _mm_blendv_epi8(w, _mm_set1_epi32(kBilinearOne), atLast);
    *weights = _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(kBilinearOne), w), _mm_slli_epi32(w, 16));
    return index;
}

void turnRowAC4(const uint8_t* src, int srcStep, Size srcSize, double ux, double u0, double vx,
                double v0, int32_t x0, int32_t x1, uint8_t* dstRow) {
    const double lastXd = srcSize.width - 1, lastYd = srcSize.height - 1;
    int32_t x = x0;
    if (srcSize.width >= 2 && srcSize.height >= 2) {
        const __m256d lastX = _mm256_set1_pd(lastXd), lastY = _mm256_set1_pd(lastYd);
        const __m256d low = _mm256_set1_pd(-kBilinearSlack);
        const __m256d highX = _mm256_set1_pd(lastXd + kBilinearSlack);
        const __m256d highY = _mm256_set1_pd(lastYd + kBilinearSlack);
        const __m256d vux = _mm256_set1_pd(ux), vu0 = _mm256_set1_pd(u0);
        const __m256d vvx = _mm256_set1_pd(vx), vv0 = _mm256_set1_pd(v0);
        const __m128i lastCol = _mm_set1_epi32(srcSize.width - 1);
        const __m128i lastRow = _mm_set1_epi32(srcSize.height - 1);
        const __m128i step = _mm_set1_epi32(srcStep);
        alignas(16) int32_t offsets[4];
        for (; x + 3 <= x1; x += 4) {
            const __m256d xd = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(x)),
                                             _mm256_setr_pd(0.0, 1.0, 2.0, 3.0));
            const __m256d sx = _mm256_add_pd(_mm256_mul_pd(vux, xd), vu0);
            const __m256d sy = _mm256_add_pd(_mm256_mul_pd(vvx, xd), vv0);
            const __m256d in = _mm256_and_pd(
                _mm256_and_pd(_mm256_cmp_pd(sx, low, _CMP_GE_OQ), _mm256_cmp_pd(sx, highX, _CMP_LE_OQ)),
                _mm256_and_pd(_mm256_cmp_pd(sy, low, _CMP_GE_OQ), _mm256_cmp_pd(sy, highY, _CMP_LE_OQ)));
            if (_mm256_movemask_pd(in) == 0) continue;
            // One int32 lane per pixel from the four 64-bit lanes of the test.
            const __m128i inside = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
                _mm256_castpd_si256(in), _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0)));
            __m128i wx, wy;
            const __m128i col = pairStart(positions(sx, lastX), lastCol, &wx);
            const __m128i row = pairStart(positions(sy, lastY), lastRow, &wy);
            // wy as a plain weight: the low word is 1024 - w.
            const __m128i wyPlain = _mm_srli_epi32(wy, 16);
            _mm_store_si128(reinterpret_cast<__m128i*>(offsets),
                            _mm_add_epi32(_mm_mullo_epi32(row, step), _mm_slli_epi32(col, 2)));
            const __m128i top01 = _mm_unpacklo_epi64(pairAt(src, offsets[0]), pairAt(src, offsets[1]));
            const __m128i top23 = _mm_unpacklo_epi64(pairAt(src, offsets[2]), pairAt(src, offsets[3]));
            const __m128i bot01 = _mm_unpacklo_epi64(pairAt(src, offsets[0] + srcStep),
                                                     pairAt(src, offsets[1] + srcStep));
            const __m128i bot23 = _mm_unpacklo_epi64(pairAt(src, offsets[2] + srcStep),
                                                     pairAt(src, offsets[3] + srcStep));
            const __m256i wxLo = spreadLow(wx), wxHi = spreadHigh(wx);
            const __m256i lo = finish(samplePairs(top01, wxLo), samplePairs(bot01, wxLo),
                                      spreadLow(wyPlain));
            const __m256i hi = finish(samplePairs(top23, wxHi), samplePairs(bot23, wxHi),
                                      spreadHigh(wyPlain));
            // Lanes: pixels 0, 2 | 1, 3 after the 32-to-16 pack within halves.
            const __m256i words = _mm256_packus_epi32(lo, hi);
            const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words),
                                                   _mm256_extracti128_si256(words, 1));
            const __m128i fresh = _mm_shuffle_epi32(bytes, _MM_SHUFFLE(3, 1, 2, 0));
            uint8_t* d = dstRow + 4 * static_cast<ptrdiff_t>(x);
            const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), mergeColour(old, fresh, inside));
        }
    }
    for (; x <= x1; ++x) {
        const double xd = x;
        bilinearTurnPixel(src, srcStep, srcSize, ux * xd + u0, vx * xd + v0,
                          dstRow + 4 * static_cast<ptrdiff_t>(x));
    }
}

void sampleColumnsAC4(const uint8_t* row, const int32_t* p, int32_t last, int32_t n,
                      int32_t* out) {
    int32_t i = 0;
    if (last >= 1) {
        const __m128i lastCol = _mm_set1_epi32(last);
        alignas(16) int32_t offsets[4];
        for (; i + 4 <= n; i += 4) {
            __m128i w;
            const __m128i col = pairStart(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), lastCol, &w);
            _mm_store_si128(reinterpret_cast<__m128i*>(offsets), _mm_slli_epi32(col, 2));
            const __m128i p01 = _mm_unpacklo_epi64(pairAt(row, offsets[0]), pairAt(row, offsets[1]));
            const __m128i p23 = _mm_unpacklo_epi64(pairAt(row, offsets[2]), pairAt(row, offsets[3]));
            __m256i* o = reinterpret_cast<__m256i*>(out + 4 * i);
            _mm256_storeu_si256(o, samplePairs(p01, spreadLow(w)));
            _mm256_storeu_si256(o + 1, samplePairs(p23, spreadHigh(w)));
        }
    }
    for (; i < n; ++i) bilinearColumn(row, p[i], last, out + 4 * i);
}

void blendRowsAC4(const int32_t* top, const int32_t* bottom, int32_t w, int32_t n, uint8_t* dst) {
    const __m256i weight = _mm256_set1_epi32(w);
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256i* t = reinterpret_cast<const __m256i*>(top + 4 * i);
        const __m256i* b = reinterpret_cast<const __m256i*>(bottom + 4 * i);
        const __m256i lo = finish(_mm256_loadu_si256(t), _mm256_loadu_si256(b), weight);
        const __m256i hi = finish(_mm256_loadu_si256(t + 1), _mm256_loadu_si256(b + 1), weight);
        const __m256i words = _mm256_packus_epi32(lo, hi);
        const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words),
                                               _mm256_extracti128_si256(words, 1));
        const __m128i fresh = _mm_shuffle_epi32(bytes, _MM_SHUFFLE(3, 1, 2, 0));
        uint8_t* d = dst + 4 * static_cast<ptrdiff_t>(i);
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         mergeColour(old, fresh, _mm_set1_epi32(-1)));
    }
    for (; i < n; ++i) bilinearRows(top + 4 * i, bottom + 4 * i, w, dst + 4 * i);
}

}  // namespace

RotateKernels rotateKernelsAvx2() { return RotateKernels{turnRowAC4, sampleColumnsAC4, blendRowsAC4}; }

}  // namespace prim
