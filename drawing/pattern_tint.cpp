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

// The largest offset: v + offset stays within 16 bits.
constexpr int64_t kMostOffset = 0xFFFF - 0xFF;

// (v + offset) * mul >> 16, plus add, in 16-bit lanes.
struct LinearForm {
    uint16_t offset, mul, add;
    int64_t at(int v) const {
        return static_cast<uint16_t>((((v + offset) * int64_t{mul}) >> 16) + add);
    }
};

// For a given mul every v bounds A = offset * mul + add * 2^16 from both
// sides: table[v] * 2^16 - v * mul <= A < that + 2^16. An A between the
// bounds that mul divides modulo 2^16 with a quotient of at most kMostOffset
// gives the form. mul = 2^s * odd: A mod 2^16 must be a multiple of 2^s, and
// offset is then (A mod 2^16) / 2^s times odd's inverse modulo 2^(16 - s).
bool FitForm(const uint8_t* table, int64_t mul, LinearForm& form) {
    int64_t lo = INT64_MIN, hi = INT64_MAX;
    for (int v = 0; v < 256; ++v) {
        const int64_t base = int64_t{table[v]} * 65536 - v * mul;
        lo = std::max(lo, base);
        hi = std::min(hi, base + 65535);
    }
    if (lo > hi) return false;
    int shift = 0;
    while (shift < 16 && ((mul >> shift) & 1) == 0) ++shift;
    const int64_t step = int64_t{1} << shift, odd = mul >> shift, period = 65536 >> shift;
    int64_t inverse = odd;  // Newton's steps, each doubling the correct low bits
    for (int i = 0; i < 4; ++i) inverse = (inverse * (2 - odd * inverse)) & 0xFFFF;
    // lo >= 0 (v = 0 bounds it by table[0] * 2^16). Almost always the first
    // multiple of 2^s serves; a few more are tried.
    for (int64_t A = (lo + step - 1) / step * step, tries = 0; A <= hi && tries < 64;
         A += step, ++tries) {
        const int64_t residue = A % 65536;
        const int64_t offset = mul == 0 ? 0 : (residue >> shift) * inverse % period;
        if (offset > kMostOffset || (A - offset * mul) % 65536 != 0) continue;
        form = {static_cast<uint16_t>(offset), static_cast<uint16_t>(mul),
                static_cast<uint16_t>((A - offset * mul) / 65536)};
        for (int v = 0; v < 256; ++v)
            if (form.at(v) != table[v]) return false;
        return true;
    }
    return false;
}

// Looks, byte by byte, for a form with mul near (1 - a) * 2^16 and fills the
// lanes with it.
bool FitLinear(ColorTint& tint, double a) {
    if (!(a > 0.0 && a <= 1.0)) return false;
    const int64_t centre = TruncToInt((1.0 - a) * 65536.0 + 0.5);
    LinearForm forms[4];
    forms[3] = {1, 0xFFFF, 0};
    for (int k = 0; k < 3; ++k) {
        bool found = false;
        for (int64_t step = 0; step <= 4 && !found; ++step)
            for (int64_t mul : {centre - step, centre + step})
                if (!found && mul >= 0 && mul <= 65535)
                    found = FitForm(tint.table[k], mul, forms[k]);
        if (!found) return false;
    }
    for (int lane = 0; lane < 8; ++lane) {
        tint.laneOffset[lane] = forms[lane % 4].offset;
        tint.laneMul[lane] = forms[lane % 4].mul;
        tint.laneAdd[lane] = forms[lane % 4].add;
    }
    return true;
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
    TintPixels(dst, src, count, tint);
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
