// AVX2 row kernels of the bilinear resize and rotation: the portable
// arithmetic, four or eight pixels at a time.
#include <immintrin.h>

#include "primitives/rotate_kernels.h"

namespace prim {

namespace {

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

// Eight fixed positions, each moved off the last pixel: there it samples the
// pair (last - 1, last) with the whole weight on the second, the same value,
// so that a pair of pixels can always be read. Returns each pair's first
// pixel and sets the weight words (1024 - w) | w << 16.
inline __m256i pairStart8(__m256i p, __m256i last, __m256i* weights) {
    __m256i index = _mm256_srli_epi32(p, kBilinearBits);
    __m256i w = _mm256_and_si256(p, _mm256_set1_epi32(kBilinearOne - 1));
    const __m256i atLast = _mm256_cmpeq_epi32(index, last);
    index = _mm256_add_epi32(index, atLast);
    w = _mm256_blendv_epi8(w, _mm256_set1_epi32(kBilinearOne), atLast);
    *weights = _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(kBilinearOne), w),
                               _mm256_slli_epi32(w, 16));
    return index;
}

// Lane pair (2j, 2j + 1) of `v` spread over four lanes each.
inline __m256i spreadPair(__m256i v, int j) {
    const int a = 2 * j, b = 2 * j + 1;
    return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(a, a, a, a, b, b, b, b));
}

// Two pixel pairs side by side: the pair at `a` and the pair at `b`.
inline __m128i twoPairs(const uint8_t* base, int32_t a, int32_t b) {
    return _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(pairAt(base, a)), reinterpret_cast<const double*>(base + b)));
}

void turnRunAC4(const uint8_t* src, int srcStep, Size srcSize, const TurnRun& given, uint8_t* dst) {
    // A copy the stores to dst cannot reach: its fields stay in registers or
    // are read once instead of after every store.
    const TurnRun run = given;
    int32_t i = 0;
    if (srcSize.width >= 2 && srcSize.height >= 2) {
        const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i stepX = _mm256_mullo_epi32(iota, _mm256_set1_epi32(run.stepX));
        const __m256i stepY = _mm256_mullo_epi32(iota, _mm256_set1_epi32(run.stepY));
        const __m256i minX = _mm256_set1_epi32(run.minX), maxX = _mm256_set1_epi32(run.maxX);
        const __m256i minY = _mm256_set1_epi32(run.minY), maxY = _mm256_set1_epi32(run.maxY);
        const __m256i baseX = _mm256_set1_epi32(run.baseX * kBilinearOne);
        const __m256i baseY = _mm256_set1_epi32(run.baseY * kBilinearOne);
        const __m256i half = _mm256_set1_epi32(1 << (kTurnBits - kBilinearBits - 1));
        const __m256i zero = _mm256_setzero_si256();
        const __m256i lastCol = _mm256_set1_epi32(srcSize.width - 1);
        const __m256i lastRow = _mm256_set1_epi32(srcSize.height - 1);
        const __m256i highX = _mm256_set1_epi32((srcSize.width - 1) << kBilinearBits);
        const __m256i highY = _mm256_set1_epi32((srcSize.height - 1) << kBilinearBits);
        const __m256i step = _mm256_set1_epi32(srcStep);
        const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
        // Without a ground only the inside lanes take a colour.
        const __m256i groundColour =
            run.ground ? _mm256_set1_epi32(run.ground[0] | run.ground[1] << 8 | run.ground[2] << 16)
                       : zero;
        const __m256i colourBytes = _mm256_set1_epi32(0x00FFFFFF);
        alignas(32) int32_t offsets[8];
        for (; i + 8 <= run.count; i += 8) {
            uint8_t* d = dst + 4 * static_cast<ptrdiff_t>(i);
            const __m256i rx =
                _mm256_add_epi32(_mm256_set1_epi32(run.fracX + i * run.stepX), stepX);
            const __m256i ry =
                _mm256_add_epi32(_mm256_set1_epi32(run.fracY + i * run.stepY), stepY);
            const __m256i outside = _mm256_or_si256(
                _mm256_or_si256(_mm256_cmpgt_epi32(minX, rx), _mm256_cmpgt_epi32(rx, maxX)),
                _mm256_or_si256(_mm256_cmpgt_epi32(minY, ry), _mm256_cmpgt_epi32(ry, maxY)));
            if (_mm256_movemask_epi8(outside) == -1) {
                if (run.ground) {
                    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
                    _mm256_storeu_si256(
                        reinterpret_cast<__m256i*>(d),
                        _mm256_or_si256(_mm256_andnot_si256(colourBytes, old), groundColour));
                }
                continue;
            }
            // Positions, held inside the source for the lanes that are not.
            __m256i px = _mm256_add_epi32(
                baseX, _mm256_srai_epi32(_mm256_add_epi32(rx, half), kTurnBits - kBilinearBits));
            __m256i py = _mm256_add_epi32(
                baseY, _mm256_srai_epi32(_mm256_add_epi32(ry, half), kTurnBits - kBilinearBits));
            px = _mm256_min_epi32(_mm256_max_epi32(px, zero), highX);
            py = _mm256_min_epi32(_mm256_max_epi32(py, zero), highY);
            __m256i wx, wy;
            const __m256i col = pairStart8(px, lastCol, &wx);
            const __m256i row = pairStart8(py, lastRow, &wy);
            const __m256i wyPlain = _mm256_srli_epi32(wy, 16);
            _mm256_store_si256(
                reinterpret_cast<__m256i*>(offsets),
                _mm256_add_epi32(_mm256_mullo_epi32(row, step), _mm256_slli_epi32(col, 2)));
            __m256i part[4];
            for (int j = 0; j < 4; ++j) {
                const int32_t a = offsets[2 * j], b = offsets[2 * j + 1];
                const __m256i w = spreadPair(wx, j);
                part[j] = finish(samplePairs(twoPairs(src, a, b), w),
                                 samplePairs(twoPairs(src, a + srcStep, b + srcStep), w),
                                 spreadPair(wyPlain, j));
            }
            // Pack: lanes p0 p2 | p1 p3 and p4 p6 | p5 p7 as words, then bytes
            // p0 p2 p4 p6 | p1 p3 p5 p7, then put in order.
            const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(part[0], part[1]),
                                                      _mm256_packus_epi32(part[2], part[3]));
            __m256i fresh = _mm256_permutevar8x32_epi32(bytes, order);
            const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
            __m256i colour = _mm256_andnot_si256(outside, colourBytes);
            if (run.ground) {
                fresh = _mm256_blendv_epi8(fresh, groundColour, outside);
                colour = colourBytes;
            }
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(d),
                _mm256_or_si256(_mm256_andnot_si256(colour, old), _mm256_and_si256(colour, fresh)));
        }
    }
    for (; i < run.count; ++i) bilinearTurnPixel(src, srcStep, srcSize, run, i, dst + 4 * i);
}

void sampleColumnsAC4(const uint8_t* row, const int32_t* p, int32_t last, int32_t n, int32_t* out) {
    int32_t i = 0;
    if (last >= 1) {
        const __m256i lastCol = _mm256_set1_epi32(last);
        alignas(32) int32_t offsets[8];
        for (; i + 8 <= n; i += 8) {
            __m256i w;
            const __m256i col = pairStart8(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)), lastCol, &w);
            _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), _mm256_slli_epi32(col, 2));
            __m256i* o = reinterpret_cast<__m256i*>(out + 4 * i);
            for (int j = 0; j < 4; ++j)
                _mm256_storeu_si256(o + j,
                                    samplePairs(twoPairs(row, offsets[2 * j], offsets[2 * j + 1]),
                                                spreadPair(w, j)));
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
        const __m128i bytes =
            _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
        const __m128i fresh = _mm_shuffle_epi32(bytes, _MM_SHUFFLE(3, 1, 2, 0));
        uint8_t* d = dst + 4 * static_cast<ptrdiff_t>(i);
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         mergeColour(old, fresh, _mm_set1_epi32(-1)));
    }
    for (; i < n; ++i) bilinearRows(top + 4 * i, bottom + 4 * i, w, dst + 4 * i);
}

}  // namespace

RotateKernels rotateKernelsAvx2() {
    return RotateKernels{turnRunAC4, sampleColumnsAC4, blendRowsAC4};
}

}  // namespace prim
