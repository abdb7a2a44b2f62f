// The tint tables and the span loops over them.
#include "drawing/pattern_tint.h"

#include <cstring>

#include "core/numeric.h"

namespace lvx {

void MakeColorTint(ColorTint& tint, int32_t color, double a) {
    const uint32_t bits = static_cast<uint32_t>(color);
    const double keep = 1.0 - a;
    const double terms[3] = {static_cast<double>((bits >> 16) & 0xFF) * a,
                             static_cast<double>((bits >> 8) & 0xFF) * a,
                             static_cast<double>(bits & 0xFF) * a};
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v < 256; ++v)
            tint.table[k][v] =
                static_cast<uint8_t>(TruncToInt64(static_cast<double>(v) * keep + terms[k]));
}

void TintSpan(uint8_t* dst, const uint8_t* src, int64_t count, const ColorTint& tint) {
    const uint8_t* t0 = tint.table[0];
    const uint8_t* t1 = tint.table[1];
    const uint8_t* t2 = tint.table[2];
    for (int64_t i = 0; i < count; ++i, dst += 4, src += 4) {
        const uint8_t b = t0[src[0]], g = t1[src[1]], r = t2[src[2]];
        dst[0] = b;
        dst[1] = g;
        dst[2] = r;
    }
}

void CopyColorSpan(uint8_t* dst, const uint8_t* src, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        uint32_t d, s;
        std::memcpy(&d, dst + 4 * i, 4);
        std::memcpy(&s, src + 4 * i, 4);
        d = (d & 0xFF000000u) | (s & 0x00FFFFFFu);
        std::memcpy(dst + 4 * i, &d, 4);
    }
}

}  // namespace lvx
