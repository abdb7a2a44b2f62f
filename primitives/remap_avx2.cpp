// AVX2 row kernels of the remaps, eight positions at a time: nearest
// neighbour with one gather, bilinear with pairs of adjacent pixels.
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

// Bilinear: the two pixels of a tap row are adjacent, so one 8-byte load
// fetches both (plain loads beat the gather instruction here). Per pixel the
// right tap's weight wx and the left one's 2048 - wx sit in one dword as
// 16-bit halves, so that one multiply-add per channel blends a row. The two
// rows blend the same way, from the row results packed as 16-bit halves. The
// arithmetic is remapBlend's.

// (one - w) | (w << 16) for eight weights.
inline __m256i weightPairs(__m256i w) {
    return _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(kRemapWeightOne), w),
                           _mm256_slli_epi32(w, 16));
}

inline __m256i weights(__m256 t, __m256i tap) {
    __m256 f = _mm256_sub_ps(t, _mm256_cvtepi32_ps(tap));
    f = _mm256_min_ps(_mm256_max_ps(f, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
    f = _mm256_add_ps(_mm256_mul_ps(f, _mm256_set1_ps(float(kRemapWeightOne))),
                      _mm256_set1_ps(0.5f));
    return _mm256_cvttps_epi32(f);
}

// One tap row of two pixels (left and right taps interleaved as words, one
// pixel per lane) blended: four channel dwords per pixel.
inline __m256i blendRow(__m256i widePairs, __m256i w) {
    return _mm256_srai_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(widePairs, w), _mm256_set1_epi32(8)), 4);
}

inline __m256i blendRows(__m256i top, __m256i bottom, __m256i w) {
    const __m256i packed = _mm256_or_si256(top, _mm256_slli_epi32(bottom, 16));
    return _mm256_srai_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(packed, w), _mm256_set1_epi32(1 << 17)), 18);
}

// Pixels j, j + 1, j + 2, j + 3 from their gathered tap rows; wx, wy the
// weight pairs of all eight pixels and `first` j's index among them (0 or
// 4). Returns [j | j + 2] and [j + 1 | j + 3] as channel dwords.
inline void fourPixels(__m256i top, __m256i bottom, __m256i wx, __m256i wy, int first,
                       __m256i* even, __m256i* odd) {
    const __m256i interleave =
        _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3,
                         7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i evenIdx =
        _mm256_setr_epi32(first, first, first, first, first + 2, first + 2, first + 2, first + 2);
    const __m256i oddIdx = _mm256_add_epi32(evenIdx, _mm256_set1_epi32(1));
    const __m256i t = _mm256_shuffle_epi8(top, interleave);
    const __m256i b = _mm256_shuffle_epi8(bottom, interleave);
    const __m256i wxe = _mm256_permutevar8x32_epi32(wx, evenIdx);
    const __m256i wxo = _mm256_permutevar8x32_epi32(wx, oddIdx);
    const __m256i wye = _mm256_permutevar8x32_epi32(wy, evenIdx);
    const __m256i wyo = _mm256_permutevar8x32_epi32(wy, oddIdx);
    *even = blendRows(blendRow(_mm256_unpacklo_epi8(t, zero), wxe),
                      blendRow(_mm256_unpacklo_epi8(b, zero), wxe), wye);
    *odd = blendRows(blendRow(_mm256_unpackhi_epi8(t, zero), wxo),
                     blendRow(_mm256_unpackhi_epi8(b, zero), wxo), wyo);
}

// The 8-byte pixel pairs at four byte offsets.
inline __m256i pairsAt(const uint8_t* base, const int32_t* at) {
    auto pair = [&](int k) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + at[k]));
    };
    return _mm256_set_m128i(_mm_unpacklo_epi64(pair(2), pair(3)),
                            _mm_unpacklo_epi64(pair(0), pair(1)));
}

void linearRowAC4(const uint8_t* src, int srcStep, const float* xs, const float* ys, uint8_t* dst,
                  int32_t n, const RemapLinearBounds& bounds) {
    // The caller makes sure that a tap pair spans two columns and two rows,
    // positions are exact floats and byte offsets fit 31 bits.
    const __m256 xLow = _mm256_set1_ps(bounds.xLow), xHigh = _mm256_set1_ps(bounds.xHigh);
    const __m256 yLow = _mm256_set1_ps(bounds.yLow), yHigh = _mm256_set1_ps(bounds.yHigh);
    const __m256i x0 = _mm256_set1_epi32(bounds.x0), xPair = _mm256_set1_epi32(bounds.xPair);
    const __m256i y0 = _mm256_set1_epi32(bounds.y0), yPair = _mm256_set1_epi32(bounds.yPair);
    const __m256i step = _mm256_set1_epi32(srcStep);
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i order = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 x = _mm256_loadu_ps(xs + i), y = _mm256_loadu_ps(ys + i);
        const __m256 inside = _mm256_and_ps(
            _mm256_and_ps(_mm256_cmp_ps(x, xLow, _CMP_GE_OQ), _mm256_cmp_ps(x, xHigh, _CMP_LE_OQ)),
            _mm256_and_ps(_mm256_cmp_ps(y, yLow, _CMP_GE_OQ), _mm256_cmp_ps(y, yHigh, _CMP_LE_OQ)));
        const __m256i mask = _mm256_castps_si256(inside);
        if (_mm256_testz_si256(mask, mask)) continue;
        const __m256i ix = _mm256_min_epi32(_mm256_max_epi32(_mm256_cvttps_epi32(x), x0), xPair);
        const __m256i iy = _mm256_min_epi32(_mm256_max_epi32(_mm256_cvttps_epi32(y), y0), yPair);
        const __m256i wx = weightPairs(weights(x, ix)), wy = weightPairs(weights(y, iy));
        // Outside lanes get offset 0, which the masked gathers never read.
        const __m256i offset = _mm256_and_si256(
            mask, _mm256_add_epi32(_mm256_mullo_epi32(iy, step), _mm256_slli_epi32(ix, 2)));
        // Outside lanes read the pixel pair at offset 0, which exists (two
        // columns and two rows at least), and are not stored.
        alignas(32) int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), offset);
        const __m256i t0 = pairsAt(src, at), b0 = pairsAt(src + bounds.down, at);
        const __m256i t1 = pairsAt(src, at + 4), b1 = pairsAt(src + bounds.down, at + 4);
        __m256i e0, o0, e1, o1;
        fourPixels(t0, b0, wx, wy, 0, &e0, &o0);
        fourPixels(t1, b1, wx, wy, 4, &e1, &o1);
        const __m256i bytes =
            _mm256_packus_epi16(_mm256_packs_epi32(e0, o0), _mm256_packs_epi32(e1, o1));
        const __m256i result = _mm256_permutevar8x32_epi32(bytes, order);
        __m256i* d = reinterpret_cast<__m256i*>(dst + 4 * i);
        const __m256i old = _mm256_loadu_si256(d);
        _mm256_storeu_si256(d, _mm256_blendv_epi8(old, result, _mm256_and_si256(mask, colour)));
    }
    for (; i < n; ++i) remapLinearPixel(src, srcStep, xs[i], ys[i], dst + 4 * i, bounds);
}

}  // namespace

RemapKernels remapKernelsAvx2() { return RemapKernels{nearestRowAC4, linearRowAC4}; }

}  // namespace prim
