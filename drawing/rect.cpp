// Rectangle and overlay loops, clipped to the frame before they run.
#include "drawing/rect.h"

#include <algorithm>

#include "core/numeric.h"
#include "drawing/image_rows.h"
#include "drawing/pattern_tint.h"
#include "primitives/dispatch.h"

namespace lvx {

namespace {

// The part of [lo, hi) that lies in [0, limit).
struct Range {
    int64_t lo, hi;
    bool empty() const { return lo >= hi; }
};

Range ClipRange(int64_t lo, int64_t hi, int64_t limit) {
    return {std::max<int64_t>(lo, 0), std::min<int64_t>(hi, limit)};
}

}  // namespace

double OverlayOpacity(int32_t alpha, double completeness) {
    return static_cast<double>(alpha) * completeness * OverlayAlphaScale;
}

void DrawRectangleOver(uint8_t* pixels, int32_t width, int32_t height, int32_t left, int32_t top,
                       int32_t right, int32_t bottom, int32_t color, double a, RectangleFill fill) {
    if (fill == RectangleFill::None) return;
    const int64_t xmin = std::min(left, right), xmax = std::max(left, right);
    const int64_t ymin = std::min(top, bottom), ymax = std::max(top, bottom);
    const Range cols = ClipRange(xmin, xmax, width), rows = ClipRange(ymin, ymax, height);
    if (cols.empty() || rows.empty()) return;

    ColorTint tint;
    MakeColorTint(tint, color, a);
    const int64_t stride = int64_t{4} * width;
    for (int64_t y = rows.lo; y < rows.hi; ++y) {
        uint8_t* row = pixels + (height - 1 - y) * stride;
        if (fill == RectangleFill::Solid || y == ymin || y == ymax - 1) {
            TintSpan(row + 4 * cols.lo, row + 4 * cols.lo, cols.hi - cols.lo, tint);
            continue;
        }
        // The side columns; one column when both sides coincide.
        const int64_t sides[2] = {xmin, xmax - 1};
        for (int s = 0; s < (xmax - 1 == xmin ? 1 : 2); ++s)
            if (sides[s] >= cols.lo && sides[s] < cols.hi)
                TintSpan(row + 4 * sides[s], row + 4 * sides[s], 1, tint);
    }
}

void DrawImageOver(uint8_t* pixels, int32_t width, int32_t height, const uint8_t* overlay,
                   int32_t w2, int32_t h2, int32_t left, int32_t top, int32_t key, double a) {
    // Overlay memory row j lands on frame memory row height - top - h2 + j.
    const int64_t rowShift = int64_t{height} - top - h2;
    const Range cols = ClipRange(left, int64_t{left} + w2, width);
    const Range rows = ClipRange(rowShift, rowShift + h2, height);
    if (cols.empty() || rows.empty()) return;

    const bool keyed = key >= 0;
    const uint32_t keyBits = static_cast<uint32_t>(key);
    const uint32_t keyWord = (keyBits >> 16 & 0xFF) | (keyBits & 0xFF00) | (keyBits & 0xFF) << 16;
    const int64_t stride = int64_t{4} * width, stride2 = int64_t{4} * w2;
    const int64_t count = cols.hi - cols.lo;
    // Vector rows serve where every result lies in 0..255 and the overlay is
    // not in the frame's own memory; other opacities wrap through the 64-bit
    // truncation, and an overlapping overlay is read in order, pixel by pixel.
    const uintptr_t frameStart = reinterpret_cast<uintptr_t>(pixels);
    const uintptr_t overlayStart = reinterpret_cast<uintptr_t>(overlay);
    const bool overlaps = overlayStart < frameStart + static_cast<uintptr_t>(stride * height) &&
                          frameStart < overlayStart + static_cast<uintptr_t>(stride2 * h2);
    const bool inRange = a >= 0.0 && a <= 1.0 && !overlaps;
    const double keep = 1.0 - a;
    for (int64_t r = rows.lo; r < rows.hi; ++r) {
        uint8_t* dst = pixels + r * stride + 4 * cols.lo;
        const uint8_t* src = overlay + (r - rowShift) * stride2 + 4 * (cols.lo - left);
        if (inRange) {
#if PRIM_HAVE_AVX2
            if (prim::kernels().path == prim::CodePath::Avx2) {
                BlendImageRowAvx2(dst, src, count, a, keyed, keyWord);
                continue;
            }
#endif
            BlendImageRow(dst, src, count, a, keyed, keyWord);
            continue;
        }
        for (int64_t i = 0; i < count; ++i, dst += 4, src += 4) {
            const uint32_t word = uint32_t{src[0]} | uint32_t{src[1]} << 8 | uint32_t{src[2]} << 16;
            if (keyed && word == keyWord) continue;
            for (int k = 0; k < 3; ++k)
                dst[k] = static_cast<uint8_t>(TruncToInt64(static_cast<double>(src[k]) * a +
                                                           static_cast<double>(dst[k]) * keep));
        }
    }
}

}  // namespace lvx
