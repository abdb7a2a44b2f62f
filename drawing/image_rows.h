// The overlay blend of one row for opacities in 0..1, where every result
// lies in 0..255: dst byte k = trunc(src * a + dst * (1 - a)) for k = 0..2 in
// double precision, byte 3 kept, keyed pixels left out. One copy per
// translation unit and code path; nothing here has external linkage.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/numeric.h"
#include "drawing/rect.h"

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

inline void BlendFixedPixels(uint8_t* dst, const uint8_t* src, int64_t count, const BlendForm& f,
                             const uint8_t* exact, bool keyed, uint32_t keyWord) {
    const uint32_t p = static_cast<uint32_t>(f.p), q = static_cast<uint32_t>(f.q);
    const uint32_t r = static_cast<uint32_t>(f.r);
    const bool windowed = f.windowSize > 0;
    for (int64_t i = 0; i < count; ++i, dst += 4, src += 4) {
        const uint32_t word = uint32_t{src[0]} | uint32_t{src[1]} << 8 | uint32_t{src[2]} << 16;
        if (keyed && word == keyWord) continue;
        for (int k = 0; k < 3; ++k) {
            const uint32_t sum = src[k] * p + dst[k] * q + r;
            dst[k] = windowed && InWindow(f, sum) ? exact[256 * src[k] + dst[k]]
                                                  : static_cast<uint8_t>(sum >> 16);
        }
    }
}

#if defined(__AVX2__) || defined(__SSE2__)
#if defined(__AVX2__)
using FixedVec = __m256i;
#define LVX_FX(op) _mm256_##op
inline FixedVec FixedSet1(int32_t v) { return _mm256_set1_epi32(v); }
inline FixedVec FixedLoad(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void FixedStore(uint8_t* p, FixedVec v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
inline FixedVec FixedAnd(FixedVec a, FixedVec b) { return _mm256_and_si256(a, b); }
inline FixedVec FixedAndNot(FixedVec a, FixedVec b) { return _mm256_andnot_si256(a, b); }
inline FixedVec FixedOr(FixedVec a, FixedVec b) { return _mm256_or_si256(a, b); }
inline FixedVec FixedXor(FixedVec a, FixedVec b) { return _mm256_xor_si256(a, b); }
#else
using FixedVec = __m128i;
#define LVX_FX(op) _mm_##op
inline FixedVec FixedSet1(int32_t v) { return _mm_set1_epi32(v); }
inline FixedVec FixedLoad(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void FixedStore(uint8_t* p, FixedVec v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
inline FixedVec FixedAnd(FixedVec a, FixedVec b) { return _mm_and_si128(a, b); }
inline FixedVec FixedAndNot(FixedVec a, FixedVec b) { return _mm_andnot_si128(a, b); }
inline FixedVec FixedOr(FixedVec a, FixedVec b) { return _mm_or_si128(a, b); }
inline FixedVec FixedXor(FixedVec a, FixedVec b) { return _mm_xor_si128(a, b); }
#endif

// Every 16-bit lane holding the low 16 bits of v.
inline FixedVec FixedWords(int32_t v) {
    return FixedSet1(static_cast<int32_t>((static_cast<uint32_t>(v) & 0xFFFFu) * 0x10001u));
}

// The form on one vector of (src, dst) word pairs; each coefficient is split
// into a high part and its low bit so that 16-bit multiply-adds hold it.
inline FixedVec FixedSums(FixedVec pairs, FixedVec high, FixedVec low, FixedVec r) {
    const FixedVec sum = LVX_FX(add_epi32)(LVX_FX(slli_epi32)(LVX_FX(madd_epi16)(pairs, high), 1),
                                           LVX_FX(madd_epi16)(pairs, low));
    return LVX_FX(srli_epi32)(LVX_FX(add_epi32)(sum, r), 16);
}

// The bytes of one vector marked in `bits` read from the exact table; `was`
// holds the vector's frame bytes before the blend.
inline void FixWindowBytes(uint8_t* dst, const uint8_t* src, FixedVec was, uint32_t bits,
                           const uint8_t* exact) {
    uint8_t old[sizeof(FixedVec)];
    FixedStore(old, was);
    for (; bits != 0; bits &= bits - 1) {
        const int b = __builtin_ctz(bits);
        dst[b] = exact[256 * src[b] + old[b]];
    }
}

// Rows of `count` pixels with blend(src, dst, inside) giving each vector's
// bytes (and, for a windowed form, setting inside to the bytes in the
// window); byte 3 kept, keyed pixels left out, the tail on the scalar form.
template <typename Blend>
inline void FixedRows(uint8_t* dst, const uint8_t* src, int64_t count, const BlendForm& f,
                      const uint8_t* exact, bool keyed, uint32_t keyWord, Blend blend) {
    constexpr int64_t pixels = static_cast<int64_t>(sizeof(FixedVec) / 4);
    const bool windowed = f.windowSize > 0;
    const FixedVec colour = FixedSet1(0x00FFFFFF);
    const FixedVec key = FixedSet1(static_cast<int32_t>(keyWord));
    const FixedVec alphaBytes = FixedSet1(static_cast<int32_t>(0xFF000000u));
    int64_t i = 0;
    for (; i + pixels <= count; i += pixels) {
        const FixedVec s = FixedLoad(src + 4 * i), d = FixedLoad(dst + 4 * i);
        FixedVec inside = FixedSet1(0);
        const FixedVec blended = blend(s, d, inside);
        FixedVec kept = alphaBytes;
        if (keyed) kept = FixedOr(kept, LVX_FX(cmpeq_epi32)(FixedAnd(s, colour), key));
        FixedStore(dst + 4 * i, FixedOr(FixedAnd(kept, d), FixedAndNot(kept, blended)));
        if (!windowed) continue;
        const uint32_t bits =
            static_cast<uint32_t>(LVX_FX(movemask_epi8)(FixedAndNot(kept, inside)));
        if (bits != 0) FixWindowBytes(dst + 4 * i, src + 4 * i, d, bits, exact);
    }
    BlendFixedPixels(dst + 4 * i, src + 4 * i, count - i, f, exact, keyed, keyWord);
}

// BlendImageRow's bytes from a checked form: dst byte k = (src * p + dst * q
// + r) >> 16, byte 3 kept, keyed pixels left out.
inline void BlendImageRowFixed(uint8_t* dst, const uint8_t* src, int64_t count, const BlendForm& f,
                               const uint8_t* exact, bool keyed, uint32_t keyWord) {
    const FixedVec zero = FixedSet1(0);
    if (IsWordForm(f)) {
        // With (x, y, m) = (dst, src, p) or (src, dst, q) and e = p + q -
        // 65536, the byte is x + floor(((y - x) * m + r + e * x) / 65536): the
        // high half of the product plus the carry out of its low half.
        const bool fromDst = f.p < 32768;
        const int32_t e = f.p + f.q - 65536;
        const FixedVec m = FixedWords(fromDst ? f.p : f.q), ev = FixedWords(e);
        const FixedVec bias = FixedWords(0x8000), limit = FixedWords(0x17FFF - f.r);
        const FixedVec rv = FixedWords(f.r), windowStart = FixedWords(f.windowStart);
        const FixedVec windowEnd = FixedWords(f.windowSize ^ 0x8000);
        // The carry is left out of the loop where it is always 0, the window
        // where there is none (windowed forms are always 16-bit ones).
        auto rows = [&](auto withCarry, auto windowed) {
            FixedRows(
                dst, src, count, f, exact, keyed, keyWord,
                [&](FixedVec s, FixedVec d, FixedVec& inside) {
                    const FixedVec x = fromDst ? d : s, y = fromDst ? s : d;
                    FixedVec words[2], in[2];
                    for (int h = 0; h < 2; ++h) {
                        const FixedVec x16 = h == 0 ? LVX_FX(unpacklo_epi8)(x, zero)
                                                    : LVX_FX(unpackhi_epi8)(x, zero);
                        const FixedVec y16 = h == 0 ? LVX_FX(unpacklo_epi8)(y, zero)
                                                    : LVX_FX(unpackhi_epi8)(y, zero);
                        const FixedVec delta = LVX_FX(sub_epi16)(y16, x16);
                        words[h] = LVX_FX(add_epi16)(x16, LVX_FX(mulhi_epi16)(delta, m));
                        if (!decltype(withCarry)::value) continue;
                        // Carry where low + r + e * x >= 65536, compared with signs biased.
                        const FixedVec product = LVX_FX(mullo_epi16)(delta, m);
                        const FixedVec ex = LVX_FX(mullo_epi16)(x16, ev);
                        const FixedVec low = FixedXor(product, bias);
                        const FixedVec bound = LVX_FX(sub_epi16)(limit, ex);
                        words[h] = LVX_FX(sub_epi16)(words[h], LVX_FX(cmpgt_epi16)(low, bound));
                        if (!decltype(windowed)::value) continue;
                        // The low 16 bits of the sum, from the window's start.
                        const FixedVec from = LVX_FX(sub_epi16)(
                            LVX_FX(add_epi16)(LVX_FX(add_epi16)(product, ex), rv), windowStart);
                        in[h] = LVX_FX(cmpgt_epi16)(windowEnd, FixedXor(from, bias));
                    }
                    if (decltype(windowed)::value) inside = LVX_FX(packs_epi16)(in[0], in[1]);
                    return LVX_FX(packus_epi16)(words[0], words[1]);
                });
        };
        if (f.windowSize > 0)
            rows(std::true_type{}, std::true_type{});
        else if (f.r != 0 || e != 0)
            rows(std::true_type{}, std::false_type{});
        else
            rows(std::false_type{}, std::false_type{});
        return;
    }
    const FixedVec high = FixedSet1((f.q >> 1) << 16 | f.p >> 1);
    const FixedVec low = FixedSet1((f.q & 1) << 16 | (f.p & 1));
    const FixedVec r = FixedSet1(f.r);
    FixedRows(dst, src, count, f, exact, keyed, keyWord, [&](FixedVec s, FixedVec d, FixedVec&) {
        const FixedVec s16[2] = {LVX_FX(unpacklo_epi8)(s, zero), LVX_FX(unpackhi_epi8)(s, zero)};
        const FixedVec d16[2] = {LVX_FX(unpacklo_epi8)(d, zero), LVX_FX(unpackhi_epi8)(d, zero)};
        FixedVec words[2];
        for (int h = 0; h < 2; ++h) {
            const FixedVec lo = FixedSums(LVX_FX(unpacklo_epi16)(s16[h], d16[h]), high, low, r);
            const FixedVec hi = FixedSums(LVX_FX(unpackhi_epi16)(s16[h], d16[h]), high, low, r);
            words[h] = LVX_FX(packs_epi32)(lo, hi);
        }
        return LVX_FX(packus_epi16)(words[0], words[1]);
    });
}
#undef LVX_FX
#else
inline void BlendImageRowFixed(uint8_t* dst, const uint8_t* src, int64_t count, const BlendForm& f,
                               const uint8_t* exact, bool keyed, uint32_t keyWord) {
    BlendFixedPixels(dst, src, count, f, exact, keyed, keyWord);
}
#endif

}  // namespace
}  // namespace lvx
