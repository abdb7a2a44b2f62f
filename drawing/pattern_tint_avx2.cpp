// The tint's span loops built for AVX2.
#include "drawing/pattern_tint_rows.h"

namespace lvx {

void TintLinearSpanAvx2(uint8_t* dst, const uint8_t* src, ptrdiff_t count, const ColorTint& tint) {
    TintLinearSpan(dst, src, count, tint);
}

void CopyColorSpanAvx2(uint8_t* dst, const uint8_t* src, ptrdiff_t count) {
    CopyColorPixels(dst, src, count);
}

}  // namespace lvx
