// Translucent rectangles and overlay pictures blended straight into a frame
// of width x height pixels (rows of 4 * width bytes, memory row 0 the bottom
// picture line). Alpha bytes stay.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace lvx {

// The opacity of both loops: alpha * completeness / 255.
double OverlayOpacity(int32_t alpha, double completeness);

enum class RectangleFill { Solid, Outline, None };

// Tints the half-open rectangle of columns min(left, right) .. max - 1 and
// picture rows min(top, bottom) .. max - 1 toward `color` at opacity a: all
// of it, or only the pixels on its own one-pixel edges. Parts outside the
// frame are skipped.
void DrawRectangleOver(uint8_t* pixels, int32_t width, int32_t height, int32_t left, int32_t top,
                       int32_t right, int32_t bottom, int32_t color, double a, RectangleFill fill);

// Blends the overlay (w2 x h2 pixels, same layout) with its top-left corner
// at column `left`, picture row `top`: frame byte k = trunc(overlay * a +
// frame * (1 - a)). With key >= 0 an overlay pixel whose colour bytes equal
// the key's (blue bits 16-23, green 8-15, red 0-7) is left out.
void DrawImageOver(uint8_t* pixels, int32_t width, int32_t height, const uint8_t* overlay,
                   int32_t w2, int32_t h2, int32_t left, int32_t top, int32_t key, double a);

// A fixed-point form of the overlay blend at one opacity: byte (src * p +
// dst * q + r) >> 16, with p and q in 0..65535 and r in 0..65535. Where
// windowSize > 0 the form holds only for sums whose low 16 bits lie outside
// windowStart .. windowStart + windowSize - 1 (mod 65536); bytes inside are
// read from the table of exact bytes.
struct BlendForm {
    int32_t p, q, r;
    int32_t windowStart = 0, windowSize = 0;
};

// Whether sum falls in the window of form f.
inline bool InWindow(const BlendForm& f, uint32_t sum) {
    return ((sum - static_cast<uint32_t>(f.windowStart)) & 0xFFFF) <
           static_cast<uint32_t>(f.windowSize);
}

// Whether the rows can run form f in 16-bit lanes: p or q below 32768 and r
// + (p + q - 65536) * x within 0..65535 for every byte x.
inline bool IsWordForm(const BlendForm& f) {
    const int64_t e = int64_t{f.p} + f.q - 65536;
    const int64_t lo = std::min<int64_t>(f.r, f.r + 255 * e),
                  hi = std::max<int64_t>(f.r, f.r + 255 * e);
    return (f.p < 32768 || f.q < 32768) && lo >= 0 && hi <= 65535;
}

// A form that gives trunc(src * a + dst * (1 - a)) in double for every pair
// of bytes, tried over a few coefficient choices near a * 65536, else a
// 16-bit form with the narrowest window that covers every pair it misses;
// false when neither is found (or its scratch table cannot be had).
bool FindBlendForm(double a, BlendForm* form);

// The byte of every (src, dst) pair at opacity a, at exact[256 * src + dst].
constexpr size_t BlendTableSize = 65536;
void FillExactBlend(double a, uint8_t* exact);

// The overlay row blend of the AVX2 code path (image_avx2.cpp), for a in
// 0..1: bytes 0..2 of `count` pixels; pixels whose colour bytes, read as a
// little-endian word, equal keyWord are left out when `keyed`.
void BlendImageRowAvx2(uint8_t* dst, const uint8_t* src, int64_t count, double a, bool keyed,
                       uint32_t keyWord);
// The same from a form FindBlendForm gave; `exact` is the FillExactBlend
// table of the opacity when the form has a window.
void BlendImageRowFixedAvx2(uint8_t* dst, const uint8_t* src, int64_t count, const BlendForm& form,
                            const uint8_t* exact, bool keyed, uint32_t keyWord);

}  // namespace lvx
