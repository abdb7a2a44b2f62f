// The span loop of the tint's linear form, included by one translation unit
// per code path (each gets its own copy; nothing here has external linkage).
// VEC selects the vector width: 256-bit under AVX2, 128-bit SSE2 otherwise.
#pragma once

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

inline void TintLinearTail(uint8_t* dst, const uint8_t* src, int64_t count, const ColorTint& t) {
    for (int64_t i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k)
            dst[4 * i + k] =
                static_cast<uint8_t>((uint32_t{src[4 * i + k]} * t.mul[k] + t.add[k]) >> 16);
}

#if defined(__AVX2__)
using Vec = __m256i;
inline Vec Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Vec*>(p)); }
inline void Store(uint8_t* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<Vec*>(p), v); }
inline Vec Zero() { return _mm256_setzero_si256(); }
inline Vec Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
inline Vec Set32(int a, int b, int c, int d) { return _mm256_setr_epi32(a, b, c, d, a, b, c, d); }
inline Vec Set16x4(short a, short b, short c, short d) {
    return _mm256_setr_epi16(a, b, c, d, a, b, c, d, a, b, c, d, a, b, c, d);
}
// Bytes of `a` where `mask` is set, of `b` elsewhere.
inline Vec Xor(Vec a, Vec b) { return _mm256_xor_si256(a, b); }
inline Vec Select(Vec mask, Vec a, Vec b) {
    return _mm256_or_si256(_mm256_and_si256(mask, a), _mm256_andnot_si256(mask, b));
}
#define LVX_V(op) _mm256_##op
#elif defined(__SSE2__)
using Vec = __m128i;
inline Vec Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const Vec*>(p)); }
inline void Store(uint8_t* p, Vec v) { _mm_storeu_si128(reinterpret_cast<Vec*>(p), v); }
inline Vec Zero() { return _mm_setzero_si128(); }
inline Vec Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
inline Vec Set32(int a, int b, int c, int d) { return _mm_setr_epi32(a, b, c, d); }
inline Vec Set16x4(short a, short b, short c, short d) {
    return _mm_setr_epi16(a, b, c, d, a, b, c, d);
}
inline Vec Xor(Vec a, Vec b) { return _mm_xor_si128(a, b); }
inline Vec Select(Vec mask, Vec a, Vec b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
#define LVX_V(op) _mm_##op
#endif

#if defined(__AVX2__) || defined(__SSE2__)
// (v * m + add) >> 16 on 16-bit lanes, as addHi + (v * m) / 2^16 + the
// carry out of the low halves, (v * m) mod 2^16 + addLo; the carry test is an
// unsigned comparison done on sign-flipped values.
inline Vec LinearLanes(Vec v16, Vec m, Vec addHi, Vec carryAbove, Vec sign) {
    const Vec lo = LVX_V(mullo_epi16)(v16, m), hi = LVX_V(mulhi_epu16)(v16, m);
    const Vec carry = LVX_V(cmpgt_epi16)(Xor(lo, sign), carryAbove);
    return LVX_V(sub_epi16)(LVX_V(add_epi16)(hi, addHi), carry);
}

inline void TintLinearSpan(uint8_t* dst, const uint8_t* src, int64_t count, const ColorTint& t) {
    constexpr int64_t kPixels = sizeof(Vec) / 4;
    auto hiPart = [&](int k) { return static_cast<short>(t.add[k] >> 16); };
    // The low half carries when it exceeds 0xFFFF - addLo, compared sign-flipped.
    auto carryAbove = [&](int k) {
        return static_cast<short>((0xFFFF - (t.add[k] & 0xFFFF)) ^ 0x8000);
    };
    const Vec zero = Zero(), m = Set16(t.mul[0]), sign = Set16(-0x8000);
    const Vec addHi = Set16x4(hiPart(0), hiPart(1), hiPart(2), 0);
    const Vec above = Set16x4(carryAbove(0), carryAbove(1), carryAbove(2), 0x7FFF);
    const Vec colour = Set32(0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF);  // bytes 0..2
    int64_t i = 0;
    for (; i + kPixels <= count; i += kPixels) {
        const Vec s = Load(src + 4 * i), d = Load(dst + 4 * i);
        const Vec lo = LinearLanes(LVX_V(unpacklo_epi8)(s, zero), m, addHi, above, sign);
        const Vec hi = LinearLanes(LVX_V(unpackhi_epi8)(s, zero), m, addHi, above, sign);
        const Vec out = LVX_V(packus_epi16)(lo, hi);
        Store(dst + 4 * i, Select(colour, out, d));
    }
    TintLinearTail(dst + 4 * i, src + 4 * i, count - i, t);
}

inline void CopyColorPixels(uint8_t* dst, const uint8_t* src, int64_t count) {
    constexpr int64_t kPixels = sizeof(Vec) / 4;
    const Vec colour = Set32(0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF);
    int64_t i = 0;
    for (; i + kPixels <= count; i += kPixels)
        Store(dst + 4 * i, Select(colour, Load(src + 4 * i), Load(dst + 4 * i)));
    for (; i < count; ++i) std::memcpy(dst + 4 * i, src + 4 * i, 3);
}
#else
inline void TintLinearSpan(uint8_t* dst, const uint8_t* src, int64_t count, const ColorTint& t) {
    TintLinearTail(dst, src, count, t);
}

inline void CopyColorPixels(uint8_t* dst, const uint8_t* src, int64_t count) {
    for (int64_t i = 0; i < count; ++i) std::memcpy(dst + 4 * i, src + 4 * i, 3);
}
#endif

}  // namespace
}  // namespace lvx
