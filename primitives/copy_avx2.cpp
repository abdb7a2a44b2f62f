// AVX2 row kernels of the copy module: 32 bytes (8 pixels) a step. The last
// pixels of a row that do not fill a vector are done one by one, or by the
// portable kernels; either gives the same bytes.
#include <immintrin.h>

#include <cstddef>
#include <cstring>

#include "primitives/copy_kernels.h"

namespace prim {

namespace {

CopyKernels portable;

inline __m256i load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void store(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
inline __m256i alphaBytes() { return _mm256_set1_epi32(static_cast<int>(0xFF000000u)); }

inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

inline uint32_t colourWord(const uint8_t value[3]) {
    return uint32_t{value[0]} | uint32_t{value[1]} << 8 | uint32_t{value[2]} << 16;
}

// Bytes 0..2 of n pixels become the colour word's; byte 3 kept.
inline void fillPixels(uint8_t* dst, int32_t n, uint32_t rgb) {
    const __m256i keep = alphaBytes(), colour = _mm256_set1_epi32(static_cast<int>(rgb));
    int32_t x = 0;
    for (; x + 16 <= n; x += 16) {
        uint8_t* d = dst + 4 * x;
        const __m256i a = _mm256_or_si256(_mm256_and_si256(load(d), keep), colour);
        const __m256i b = _mm256_or_si256(_mm256_and_si256(load(d + 32), keep), colour);
        store(d, a);
        store(d + 32, b);
    }
    for (; x + 8 <= n; x += 8)
        store(dst + 4 * x, _mm256_or_si256(_mm256_and_si256(load(dst + 4 * x), keep), colour));
    for (; x < n; ++x) store32(dst + 4 * x, (load32(dst + 4 * x) & 0xFF000000u) | rgb);
}

// Bytes 0..2 of n pixels copied; byte 3 of dst kept.
inline void copyPixels(const uint8_t* src, uint8_t* dst, int32_t n) {
    const __m256i keep = alphaBytes();
    int32_t x = 0;
    for (; x + 16 <= n; x += 16) {
        const uint8_t* s = src + 4 * x;
        uint8_t* d = dst + 4 * x;
        const __m256i a = _mm256_blendv_epi8(load(s), load(d), keep);
        const __m256i b = _mm256_blendv_epi8(load(s + 32), load(d + 32), keep);
        store(d, a);
        store(d + 32, b);
    }
    for (; x + 8 <= n; x += 8)
        store(dst + 4 * x, _mm256_blendv_epi8(load(src + 4 * x), load(dst + 4 * x), keep));
    for (; x < n; ++x)
        store32(dst + 4 * x, (load32(dst + 4 * x) & 0xFF000000u) | (load32(src + 4 * x) & 0xFFFFFFu));
}

void fillRowAC4(uint8_t* dst, int32_t width, const uint8_t value[3]) {
    fillPixels(dst, width, colourWord(value));
}

void fillRowC4(uint8_t* dst, int32_t width, const uint8_t value[4]) {
    const __m256i word = _mm256_set1_epi32(static_cast<int>(load32(value)));
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        store(dst + 4 * x, word);
        store(dst + 4 * x + 32, word);
    }
    for (; x + 8 <= width; x += 8) store(dst + 4 * x, word);
    if (x < width) portable.fillRowC4(dst + 4 * x, width - x, value);
}

void copyRowAC4(const uint8_t* src, uint8_t* dst, int32_t width) { copyPixels(src, dst, width); }

void borderRowAC4(const uint8_t* src, uint8_t* dst, int32_t width, int32_t left, int32_t right,
                  const uint8_t leftValue[3], const uint8_t rightValue[3]) {
    const uint32_t l = colourWord(leftValue), r = colourWord(rightValue);
    fillPixels(dst, left, l);
    copyPixels(src, dst + static_cast<ptrdiff_t>(left) * 4, width);
    fillPixels(dst + static_cast<ptrdiff_t>(left + width) * 4, right, r);
}

void borderRowC4(const uint8_t* src, uint8_t* dst, int32_t width, int32_t left, int32_t right,
                 const uint8_t leftValue[4], const uint8_t rightValue[4]) {
    fillRowC4(dst, left, leftValue);
    uint8_t* d = dst + static_cast<ptrdiff_t>(left) * 4;
    const size_t bytes = static_cast<size_t>(width) * 4;
    size_t i = 0;
    for (; i + 128 <= bytes; i += 128) {
        const __m256i a = load(src + i), b = load(src + i + 32);
        const __m256i c = load(src + i + 64), e = load(src + i + 96);
        store(d + i, a);
        store(d + i + 32, b);
        store(d + i + 64, c);
        store(d + i + 96, e);
    }
    for (; i + 32 <= bytes; i += 32) store(d + i, load(src + i));
    if (i < bytes) std::memcpy(d + i, src + i, bytes - i);
    fillRowC4(d + bytes, right, rightValue);
}

// `src` may point at byte 1..3 of its first pixel: a row holds 4 * width - 3
// readable bytes, so a vector step of 32 pixels needs one more pixel after it.
void extractRowC4C1(const uint8_t* src, uint8_t* dst, int32_t width) {
    const __m256i low = _mm256_set1_epi32(0xFF);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int32_t x = 0;
    for (; x + 32 < width; x += 32) {
        const uint8_t* s = src + 4 * x;
        const __m256i a = _mm256_and_si256(load(s), low);
        const __m256i b = _mm256_and_si256(load(s + 32), low);
        const __m256i c = _mm256_and_si256(load(s + 64), low);
        const __m256i d = _mm256_and_si256(load(s + 96), low);
        // Packing works within 128-bit lanes; the permutation restores pixel order.
        const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(a, b), _mm256_packus_epi32(c, d));
        store(dst + x, _mm256_permutevar8x32_epi32(bytes, order));
    }
    if (x < width) portable.extractRowC4C1(src + 4 * x, dst + x, width - x);
}

// `dst` may point at byte 1..3 of its first pixel (see extractRowC4C1); the
// other three bytes of every pixel are stored back as they were read.
void insertRowC1C4(const uint8_t* src, uint8_t* dst, int32_t width) {
    const __m256i keep = _mm256_set1_epi32(static_cast<int>(0xFFFFFF00u));
    int32_t x = 0;
    for (; x + 8 < width; x += 8) {
        const __m256i v = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + x)));
        uint8_t* d = dst + 4 * x;
        store(d, _mm256_or_si256(_mm256_and_si256(load(d), keep), v));
    }
    if (x < width) portable.insertRowC1C4(src + x, dst + 4 * x, width - x);
}

void interleaveRowP4C4(const uint8_t* const src[4], uint8_t* dst, int32_t width) {
    int32_t x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m256i p0 = load(src[0] + x), p1 = load(src[1] + x);
        const __m256i p2 = load(src[2] + x), p3 = load(src[3] + x);
        // Within each 128-bit lane: byte pairs, then whole pixels.
        const __m256i lo01 = _mm256_unpacklo_epi8(p0, p1), hi01 = _mm256_unpackhi_epi8(p0, p1);
        const __m256i lo23 = _mm256_unpacklo_epi8(p2, p3), hi23 = _mm256_unpackhi_epi8(p2, p3);
        const __m256i q0 = _mm256_unpacklo_epi16(lo01, lo23);  // pixels 0-3 | 16-19
        const __m256i q1 = _mm256_unpackhi_epi16(lo01, lo23);  // pixels 4-7 | 20-23
        const __m256i q2 = _mm256_unpacklo_epi16(hi01, hi23);  // pixels 8-11 | 24-27
        const __m256i q3 = _mm256_unpackhi_epi16(hi01, hi23);  // pixels 12-15 | 28-31
        uint8_t* d = dst + 4 * x;
        store(d, _mm256_permute2x128_si256(q0, q1, 0x20));
        store(d + 32, _mm256_permute2x128_si256(q2, q3, 0x20));
        store(d + 64, _mm256_permute2x128_si256(q0, q1, 0x31));
        store(d + 96, _mm256_permute2x128_si256(q2, q3, 0x31));
    }
    if (x < width) {
        const uint8_t* rest[4] = {src[0] + x, src[1] + x, src[2] + x, src[3] + x};
        portable.interleaveRowP4C4(rest, dst + 4 * x, width - x);
    }
}

void swapRowAC4(const uint8_t* src, uint8_t* dst, int32_t width, const int order[3]) {
    // Byte i of each pixel takes byte order[i] of the same pixel; byte 3 comes
    // from the destination.
    int8_t control[32];
    for (int j = 0; j < 32; ++j)
        control[j] = (j & 3) == 3 ? int8_t{-128} : static_cast<int8_t>((j & 12) + order[j & 3]);
    const __m256i shuffle = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(control));
    const __m256i keep = alphaBytes();
    int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i moved = _mm256_shuffle_epi8(load(src + 4 * x), shuffle);
        store(dst + 4 * x, _mm256_or_si256(moved, _mm256_and_si256(load(dst + 4 * x), keep)));
    }
    if (x < width) portable.swapRowAC4(src + 4 * x, dst + 4 * x, width - x, order);
}

}  // namespace

CopyKernels copyKernelsAvx2() {
    portable = copyKernels(CodePath::Portable);
    return CopyKernels{fillRowAC4,    fillRowC4,         copyRowAC4, borderRowAC4, extractRowC4C1,
                       insertRowC1C4, interleaveRowP4C4, swapRowAC4, borderRowC4};
}

}  // namespace prim
