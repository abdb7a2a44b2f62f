// The span loops of the tint's linear form and of the colour copy, included
// by one translation unit per code path (each gets its own copy; nothing
// here has external linkage). Vec is 256-bit under AVX2, 128-bit SSE2
// otherwise. Counts are pointer-sized: a span lies in memory, and on 32-bit
// targets the loops then keep to single registers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "drawing/pattern_tint.h"

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lvx {
namespace {

// Pixel by pixel, for spans shorter than a vector and for targets without one.
inline void TintPixels(uint8_t* dst, const uint8_t* src, ptrdiff_t count, const ColorTint& t) {
    for (uint8_t* const end = dst + 4 * count; dst != end; dst += 4, src += 4) {
        const uint8_t b = t.table[0][src[0]], g = t.table[1][src[1]], r = t.table[2][src[2]];
        dst[0] = b;
        dst[1] = g;
        dst[2] = r;
    }
}

inline void CopyColorBytes(uint8_t* dst, const uint8_t* src, ptrdiff_t count) {
    for (uint8_t* const end = dst + 4 * count; dst != end; dst += 4, src += 4)
        std::memcpy(dst, src, 3);
}

#if defined(__AVX2__)
using Vec = __m256i;
inline Vec Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Vec*>(p)); }
inline void Store(uint8_t* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<Vec*>(p), v); }
// Eight 16-bit lanes repeated in both halves.
inline Vec LoadLanes(const uint16_t* p) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}
inline Vec Zero() { return _mm256_setzero_si256(); }
inline Vec Set32(int v) { return _mm256_set1_epi32(v); }
// Bytes of `a` where `mask` is set, of `b` elsewhere.
inline Vec Select(Vec mask, Vec a, Vec b) { return _mm256_blendv_epi8(b, a, mask); }
#define LVX_V(op) _mm256_##op
#elif defined(__SSE2__)
using Vec = __m128i;
inline Vec Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const Vec*>(p)); }
inline void Store(uint8_t* p, Vec v) { _mm_storeu_si128(reinterpret_cast<Vec*>(p), v); }
inline Vec LoadLanes(const uint16_t* p) { return Load(reinterpret_cast<const uint8_t*>(p)); }
inline Vec Zero() { return _mm_setzero_si128(); }
inline Vec Set32(int v) { return _mm_set1_epi32(v); }
inline Vec Select(Vec mask, Vec a, Vec b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
#define LVX_V(op) _mm_##op
#endif

#if defined(__AVX2__) || defined(__SSE2__)
constexpr ptrdiff_t kVecPixels = sizeof(Vec) / 4;

inline Vec ColourBytes() { return Set32(0x00FFFFFF); }

// ((v + offset) * mul >> 16) + add on 16-bit lanes.
struct LinearLanes {
    Vec offset, mul, add;

    explicit LinearLanes(const ColorTint& t)
        : offset(LoadLanes(t.laneOffset)), mul(LoadLanes(t.laneMul)), add(LoadLanes(t.laneAdd)) {}

    Vec lanes(Vec v16) const {
        return LVX_V(add_epi16)(LVX_V(mulhi_epu16)(LVX_V(add_epi16)(v16, offset), mul), add);
    }
    // The tint of every byte of s, its alpha bytes unchanged.
    Vec pixels(Vec s) const {
        const Vec lo = lanes(LVX_V(unpacklo_epi8)(s, Zero()));
        const Vec hi = lanes(LVX_V(unpackhi_epi8)(s, Zero()));
        return LVX_V(packus_epi16)(lo, hi);
    }
    // The vector of pixels at byte offset i: the tint of src's, dst's alpha.
    template <bool InPlace>
    Vec at(const uint8_t* dst, const uint8_t* src, ptrdiff_t i) const {
        const Vec out = pixels(Load(src + i));
        return InPlace ? out : Select(ColourBytes(), out, Load(dst + i));
    }
};

// Whole vectors up to the last one, which is worked out before any store
// (in place it reads pixels the body rewrites) and stored last, overlapping
// the body where the count is not a multiple of the vector.
template <bool InPlace>
inline void TintLinearVectors(uint8_t* dst, const uint8_t* src, ptrdiff_t count,
                              const LinearLanes& form) {
    const ptrdiff_t lastAt = 4 * (count - kVecPixels);
    const Vec last = form.at<InPlace>(dst, src, lastAt);
    for (ptrdiff_t i = 0; i < lastAt; i += sizeof(Vec)) Store(dst + i, form.at<InPlace>(dst, src, i));
    Store(dst + lastAt, last);
}

inline void TintLinearSpan(uint8_t* dst, const uint8_t* src, ptrdiff_t count, const ColorTint& t) {
    if (count < kVecPixels) {
        TintPixels(dst, src, count, t);
        return;
    }
    const LinearLanes form(t);
    if (dst == src)
        TintLinearVectors<true>(dst, src, count, form);
    else
        TintLinearVectors<false>(dst, src, count, form);
}

inline void CopyColorPixels(uint8_t* dst, const uint8_t* src, ptrdiff_t count) {
    if (count < kVecPixels) {
        CopyColorBytes(dst, src, count);
        return;
    }
    // The spans do not overlap: the last vector may rewrite the body's pixels.
    const Vec colour = ColourBytes();
    const ptrdiff_t lastAt = 4 * (count - kVecPixels);
    for (ptrdiff_t i = 0; i < lastAt; i += sizeof(Vec))
        Store(dst + i, Select(colour, Load(src + i), Load(dst + i)));
    Store(dst + lastAt, Select(colour, Load(src + lastAt), Load(dst + lastAt)));
}
#else
inline void TintLinearSpan(uint8_t* dst, const uint8_t* src, ptrdiff_t count, const ColorTint& t) {
    TintPixels(dst, src, count, t);
}

inline void CopyColorPixels(uint8_t* dst, const uint8_t* src, ptrdiff_t count) {
    CopyColorBytes(dst, src, count);
}
#endif

}  // namespace
}  // namespace lvx
