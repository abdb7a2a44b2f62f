// The tint tables, their linear form and the span loops over them.
#include "drawing/pattern_tint.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "core/numeric.h"
#include "drawing/pattern_tint_rows.h"
#include "primitives/dispatch.h"

namespace lvx {

namespace {

// The vector lanes of the linear form; the alpha lanes keep their values.
void SetLanes(ColorTint& tint) {
    for (int lane = 0; lane < 8; ++lane) {
        const int k = lane % 4;
        const uint32_t mul = k < 3 ? tint.mul[k] : 0xFFFF, add = k < 3 ? tint.add[k] : 0xFFFF;
        tint.laneMul[lane] = static_cast<uint16_t>(mul);
        tint.laneAddHi[lane] = static_cast<uint16_t>(add >> 16);
        tint.laneAbove[lane] = static_cast<uint16_t>((0xFFFF - (add & 0xFFFF)) ^ 0x8000);
    }
}

// Looks for one multiplier m near (1 - a) * 2^16 and per-byte offsets with
// table[k][v] == (v * m + add[k]) >> 16 for all v: for a given m every v
// bounds add[k] from both sides, and any value between the bounds serves.
bool FitLinear(ColorTint& tint, double a) {
    if (!(a > 0.0 && a <= 1.0)) return false;
    const int64_t centre = TruncToInt((1.0 - a) * 65536.0 + 0.5);
    for (int64_t step = 0; step <= 4; ++step)
        for (int64_t m : {centre - step, centre + step}) {
            if (m < 0 || m > 65535) continue;
            bool fits = true;
            for (int k = 0; k < 3 && fits; ++k) {
                int64_t lo = 0, hi = INT64_MAX;
                for (int v = 0; v < 256; ++v) {
                    const int64_t base = int64_t{tint.table[k][v]} * 65536 - v * m;
                    lo = std::max(lo, base);
                    hi = std::min(hi, base + 65535);
                }
                fits = lo <= hi;
                tint.add[k] = static_cast<uint32_t>(lo);
            }
            if (!fits) continue;
            tint.mul[0] = tint.mul[1] = tint.mul[2] = static_cast<uint16_t>(m);
            tint.mul[3] = 0;
            tint.add[3] = 0;
            SetLanes(tint);
            return true;
        }
    return false;
}

}  // namespace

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
    tint.identity = true;
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v < 256; ++v) tint.identity = tint.identity && tint.table[k][v] == v;
    tint.linear = FitLinear(tint, a);
}

void TintSpan(uint8_t* dst, const uint8_t* src, ptrdiff_t count, const ColorTint& tint) {
    if (count <= 0) return;
    if (tint.identity) {
        if (dst != src) CopyColorSpan(dst, src, count);
        return;
    }
    if (tint.linear) {
#if PRIM_HAVE_AVX2
        if (prim::kernels().path == prim::CodePath::Avx2) {
            TintLinearSpanAvx2(dst, src, count, tint);
            return;
        }
#endif
        TintLinearSpan(dst, src, count, tint);
        return;
    }
    const uint8_t* t0 = tint.table[0];
    const uint8_t* t1 = tint.table[1];
    const uint8_t* t2 = tint.table[2];
    for (uint8_t* const end = dst + 4 * count; dst != end; dst += 4, src += 4) {
        const uint8_t b = t0[src[0]], g = t1[src[1]], r = t2[src[2]];
        dst[0] = b;
        dst[1] = g;
        dst[2] = r;
    }
}

void CopyColorSpan(uint8_t* dst, const uint8_t* src, ptrdiff_t count) {
    if (count <= 0) return;
#if PRIM_HAVE_AVX2
    if (prim::kernels().path == prim::CodePath::Avx2) {
        CopyColorSpanAvx2(dst, src, count);
        return;
    }
#endif
    CopyColorPixels(dst, src, count);
}

}  // namespace lvx
