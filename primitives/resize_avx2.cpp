// AVX2 row kernels of the resize primitive. The pixels that do not fill a
// vector go through the plain loops, which give the same bytes.
#include <immintrin.h>

#include "primitives/resize_kernels.h"
#include "primitives/resize_rows.h"

namespace prim {

namespace {

inline __m256i load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
inline __m128i load128(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
inline __m256i alphaBytes() { return _mm256_set1_epi32(static_cast<int>(0xFF000000u)); }

void nearestRowAC4(const uint8_t* src, const int32_t* ofs, uint8_t* dst, int32_t n) {
    const __m256i alpha = alphaBytes();
    int32_t j = 0;
    for (; j + 8 <= n; j += 8) {
        uint8_t* d = dst + 4 * j;
        const __m256i picked =
            _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), load(ofs + j), 1);
        store(d, _mm256_blendv_epi8(picked, load(d), alpha));
    }
    if (j < n) resize_rows::nearestRowAC4(src, ofs + j, dst + 4 * j, n - j);
}

// Two pixel pairs, the first pixel of each at a[0] and b[0], as the 16-bit
// samples a0 a1 of each channel side by side: a0[0] a1[0] a0[1] a1[1] ...
inline __m256i pairSamples(const uint8_t* a, const uint8_t* b) {
    const __m128i order = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i two = _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a))),
                     reinterpret_cast<const double*>(b)));
    return _mm256_cvtepu8_epi16(_mm_shuffle_epi8(two, order));
}

void linearRowAcross(const uint8_t* src, const int32_t* ofs, const uint32_t* weights,
                     uint16_t* sums, int32_t n) {
    int32_t j = 0;
    for (; j + 4 <= n; j += 4) {
        // Sums of pixels j, j + 1 and j + 2, j + 3 as 32-bit lanes.
        const __m256i s01 =
            _mm256_madd_epi16(pairSamples(src + ofs[j], src + ofs[j + 1]), load(weights + 4 * j));
        const __m256i s23 = _mm256_madd_epi16(pairSamples(src + ofs[j + 2], src + ofs[j + 3]),
                                              load(weights + 4 * j + 8));
        // Packing works within 128-bit lanes; the permutation restores pixel order.
        store(sums + 4 * j, _mm256_permute4x64_epi64(_mm256_packus_epi32(s01, s23), 0xD8));
    }
    if (j < n) resize_rows::linearRowAcross(src, ofs + j, weights + 4 * j, sums + 4 * j, n - j);
}

void nearestEvenRowAC4(const uint8_t* src, uint8_t* dst, int32_t n) {
    const __m256i evens = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i alpha = alphaBytes();
    int32_t j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m256i a = _mm256_permutevar8x32_epi32(load(src + 8 * j), evens);
        const __m256i b = _mm256_permutevar8x32_epi32(load(src + 8 * j + 32), evens);
        uint8_t* d = dst + 4 * j;
        store(d, _mm256_blendv_epi8(_mm256_permute2x128_si256(a, b, 0x20), load(d), alpha));
    }
    if (j < n) resize_rows::nearestEvenRowAC4(src + 8 * j, dst + 4 * j, n - j);
}

void pairRowAcross(const uint8_t* src, uint16_t* sums, int32_t n) {
    // Within each 128-bit lane, the bytes of one channel of a pixel pair side by side.
    const __m256i order = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,  //
                                           0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i ones = _mm256_set1_epi8(1);
    int32_t j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m256i pairs = _mm256_shuffle_epi8(load(src + 8 * j), order);
        store(sums + 4 * j, _mm256_slli_epi16(_mm256_maddubs_epi16(pairs, ones), 7));
    }
    if (j < n) resize_rows::pairRowAcross(src + 8 * j, sums + 4 * j, n - j);
}

void quarterRowAC4(const uint8_t* a, const uint8_t* b, uint8_t* dst, int32_t n) {
    const __m256i order = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,  //
                                           0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i ones = _mm256_set1_epi8(1), two = _mm256_set1_epi16(2);
    const __m256i alpha = alphaBytes();
    // Sums of the pixel pairs of both rows for four destination pixels.
    auto sums = [&](const uint8_t* p, const uint8_t* q) {
        return _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_shuffle_epi8(load(p), order), ones),
                                _mm256_maddubs_epi16(_mm256_shuffle_epi8(load(q), order), ones));
    };
    int32_t j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m256i first =
            _mm256_srli_epi16(_mm256_add_epi16(sums(a + 8 * j, b + 8 * j), two), 2);
        const __m256i second =
            _mm256_srli_epi16(_mm256_add_epi16(sums(a + 8 * j + 32, b + 8 * j + 32), two), 2);
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
        uint8_t* d = dst + 4 * j;
        store(d, _mm256_blendv_epi8(bytes, load(d), alpha));
    }
    if (j < n) resize_rows::quarterRowAC4(a + 8 * j, b + 8 * j, dst + 4 * j, n - j);
}

void bytesRowUpAC4(const uint8_t* a, const uint8_t* b, uint32_t w, uint8_t* dst, int32_t n) {
    const __m256i wa = _mm256_set1_epi16(static_cast<short>(256 - w));
    const __m256i wb = _mm256_set1_epi16(static_cast<short>(w));
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i alpha = alphaBytes();
    // Sixteen results from sixteen bytes of each row; they fit 16 bits unsigned.
    auto sixteen = [&](const uint8_t* p, const uint8_t* q) {
        const __m256i x = _mm256_mullo_epi16(_mm256_cvtepu8_epi16(load128(p)), wa);
        const __m256i y = _mm256_mullo_epi16(_mm256_cvtepu8_epi16(load128(q)), wb);
        return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, y), half), 8);
    };
    int32_t j = 0;
    for (; j + 8 <= n; j += 8) {
        const int32_t i = 4 * j;
        const __m256i bytes = _mm256_permute4x64_epi64(
            _mm256_packus_epi16(sixteen(a + i, b + i), sixteen(a + i + 16, b + i + 16)), 0xD8);
        uint8_t* d = dst + i;
        store(d, _mm256_blendv_epi8(bytes, load(d), alpha));
    }
    if (j < n) resize_rows::bytesRowUpAC4(a + 4 * j, b + 4 * j, w, dst + 4 * j, n - j);
}

// The sums are taken less 32768, so that they fit signed 16-bit lanes for
// the multiply-add: a (256 - w) + b w = (a - 32768)(256 - w) + (b - 32768) w
// + 32768 x 256.
inline __m256i upSixteen(const uint16_t* a, const uint16_t* b, __m256i weights) {
    const __m256i flip = _mm256_set1_epi16(static_cast<short>(0x8000));
    const __m256i bias = _mm256_set1_epi32(32768 * 256 + 32768);
    const __m256i p = _mm256_xor_si256(load(a), flip), q = _mm256_xor_si256(load(b), flip);
    const __m256i low = _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(p, q), weights), bias), 16);
    const __m256i high = _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(p, q), weights), bias), 16);
    return _mm256_packus_epi32(low, high);  // the sixteen results in order
}

void linearRowUpAC4(const uint16_t* a, const uint16_t* b, uint32_t w, uint8_t* dst, int32_t n) {
    const __m256i weights = _mm256_set1_epi32(static_cast<int>((256 - w) | w << 16));
    const __m256i alpha = alphaBytes();
    int32_t j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m256i first = upSixteen(a + 4 * j, b + 4 * j, weights);
        const __m256i second = upSixteen(a + 4 * j + 16, b + 4 * j + 16, weights);
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
        uint8_t* d = dst + 4 * j;
        store(d, _mm256_blendv_epi8(bytes, load(d), alpha));
    }
    if (j < n) resize_rows::linearRowUpAC4(a + 4 * j, b + 4 * j, w, dst + 4 * j, n - j);
}

}  // namespace

ResizeKernels resizeKernelsAvx2() {
    return ResizeKernels{nearestRowAC4, linearRowAcross, nearestEvenRowAC4, pairRowAcross,
                         quarterRowAC4, bytesRowUpAC4,   linearRowUpAC4};
}

}  // namespace prim
