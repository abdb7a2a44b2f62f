// The colour tint of the overlay loops: every colour byte v becomes the low
// 8 bits of trunc(v * (1 - a) + c * a), one table per colour byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lvx {

// 1/255 as the overlay opacities are scaled by it.
constexpr double OverlayAlphaScale = 0.00392156862745098;

struct ColorTint {
    // table[k][v]: the tinted value of byte k (0 blue, 1 green, 2 red).
    uint8_t table[3][256];
    // Every table maps each value to itself.
    bool identity;
    // When `linear`, each table is ((v + offset) * mul >> 16) + add in 16-bit
    // arithmetic, checked entry by entry, and the vector loops run on that
    // form. The lanes hold it for two pixels of 16-bit lanes (blue, green,
    // red, alpha); the alpha lanes, (v + 1) * 0xFFFF >> 16, keep every value.
    bool linear;
    uint16_t laneOffset[8], laneMul[8], laneAdd[8];
};

// The tint of opacity `a` toward `color` (red in bits 0-7, green 8-15, blue
// 16-23). The colour terms c * a are formed once, as the loops form them.
void MakeColorTint(ColorTint& tint, int32_t color, double a);

// Bytes 0..2 of `count` pixels at dst become the tint of the same bytes at
// src; byte 3 of dst stays. src is dst or a span that does not overlap it.
void TintSpan(uint8_t* dst, const uint8_t* src, ptrdiff_t count, const ColorTint& tint);

// Bytes 0..2 of `count` pixels at dst become those at src; byte 3 of dst
// stays. The spans do not overlap.
void CopyColorSpan(uint8_t* dst, const uint8_t* src, ptrdiff_t count);

// The linear span loop of the AVX2 code path (pattern_tint_avx2.cpp).
void TintLinearSpanAvx2(uint8_t* dst, const uint8_t* src, ptrdiff_t count, const ColorTint& tint);
// CopyColorSpan of the AVX2 code path.
void CopyColorSpanAvx2(uint8_t* dst, const uint8_t* src, ptrdiff_t count);

}  // namespace lvx
