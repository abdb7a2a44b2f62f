#include "transforms/mirror.h"

#include "core/numeric.h"
#include "primitives/copy.h"
#include "primitives/filter.h"
#include "primitives/filter_box_rows.h"
#include "primitives/mirror.h"
#include "primitives/resize.h"
#include "primitives/scratch.h"

namespace lvx {

namespace {

struct StripLayout {
    prim::Rect strip;   // in the frame, memory rows
    prim::Rect source;  // the rest of the picture
    bool rows;          // a strip of rows (bottom, top) or of columns
};

bool layoutFor(int32_t w, int32_t h, int32_t type, int32_t d, StripLayout* out) {
    switch (type) {
        case MirrorBottom: *out = {{0, 0, w, d}, {0, d, w, h - d}, true}; break;
        case MirrorTop: *out = {{0, h - d, w, d}, {0, 0, w, h - d}, true}; break;
        case MirrorLeft: *out = {{0, 0, d, h}, {d, 0, w - d, h}, false}; break;
        case MirrorRight: *out = {{w - d, 0, d, h}, {0, 0, w - d, h}, false}; break;
        default: return false;
    }
    return true;
}

// Copies the pixels of a w x h image outside its inner rectangle.
void copyRing(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, prim::Size size,
              prim::Rect inner) {
    auto copy = [&](int32_t x, int32_t y, int32_t cw, int32_t ch) {
        if (cw <= 0 || ch <= 0) return;
        prim::copyAC4(prim::rowAt(src, srcStep, y) + 4 * int64_t{x}, srcStep,
                      prim::rowAt(dst, dstStep, y) + 4 * int64_t{x}, dstStep, prim::Size{cw, ch});
    };
    const int32_t right = inner.x + inner.width, top = inner.y + inner.height;
    copy(0, 0, size.width, inner.y);
    copy(0, top, size.width, size.height - top);
    copy(0, inner.y, inner.x, inner.height);
    copy(right, inner.y, size.width - right, inner.height);
}

}  // namespace

int32_t MirrorStripSize(int32_t width, int32_t height, int32_t type, double k) {
    if (!(k >= 0.0 && k <= 1.0)) return 0;
    switch (type) {
        case MirrorBottom:
        case MirrorTop: return TruncToInt(static_cast<double>(height - 2) * k);
        case MirrorLeft:
        case MirrorRight: return TruncToInt(static_cast<double>(width - 2) * k);
        default: return 0;
    }
}

// The box mean of the turned-over strip equals the turned-over box mean of
// the strip before turning: both the windows and the smoothed region are
// symmetric across the turning axis. So the strip is squeezed, smoothed and
// written turned over; the frame is not touched until every allocation has
// succeeded.
namespace {

// Strips of rows, one squeezed row at a time: three of them in a ring, and
// each strip row written once, from the window of the squeezed rows around
// the one it mirrors. The squeeze maps columns one to one, so a squeezed row
// comes from one or two rows of the rest.
bool mirrorRows(uint8_t* pixels, int32_t width, const StripLayout& l) {
    const int stride = 4 * width;
    const int32_t d = l.strip.height, rest = l.source.height;
    const double factor = static_cast<double>(d) / rest;
    const bool smooth = d >= 3 && width >= 10;
    const int32_t inner = width - 9;  // columns 5 .. w - 5
    prim::Scratch<uint8_t> ring(uint64_t{12} * static_cast<uint64_t>(width));
    prim::BoxMeanRows box(smooth ? inner : 1, prim::Size{10, 3});
    if (!ring || !box) return false;
    const uint8_t* source = prim::rowAt(pixels, stride, l.source.y);
    auto squeezed = [&](int32_t j) { return ring.get() + int64_t{stride} * (j % 3); };
    auto squeeze = [&](int32_t j) {
        prim::resizeRowUpLinearAC4(source, stride, rest, factor, j, squeezed(j), width);
    };
    auto copy = [&](const uint8_t* from, uint8_t* to, int32_t n) {
        prim::copyAC4(from, stride, to, stride, prim::Size{n, 1});
    };
    squeeze(0);
    for (int32_t j = 0; j < d; ++j) {
        if (j + 1 < d) squeeze(j + 1);
        const uint8_t* s = squeezed(j);
        uint8_t* out = prim::rowAt(pixels, stride, l.strip.y + d - 1 - j);
        if (smooth && j > 0 && j + 1 < d) {
            const uint8_t* window[3] = {squeezed(j - 1), s, squeezed(j + 1)};
            box.row(window, out + 20);
            copy(s, out, 5);
            copy(s + 4 * int64_t{width - 4}, out + 4 * int64_t{width - 4}, 4);
        } else {
            copy(s, out, width);
        }
    }
    return true;
}

// Strips of columns: the squeeze into scratch, the smoothing from there into
// the frame (the ring copied unsmoothed), and the turn in place last.
bool mirrorColumns(uint8_t* pixels, int32_t width, int32_t height, const StripLayout& l) {
    const int stride = 4 * width;
    const int32_t strip = l.strip.width;
    const prim::Size size{l.strip.width, l.strip.height};
    const int step = 4 * size.width;
    prim::Scratch<uint8_t> squeezed(uint64_t{4} * static_cast<uint64_t>(size.width) * size.height);
    if (!squeezed) return false;
    const double xFactor = strip / static_cast<double>(l.source.width);
    if (prim::resizeAC4(pixels, prim::Size{width, height}, stride, l.source, squeezed.get(), step,
                        size, xFactor, 1.0, prim::InterpolationLinear) != prim::StatusOk)
        return false;

    uint8_t* target = prim::rowAt(pixels, stride, l.strip.y) + 4 * int64_t{l.strip.x};
    // The smoothed region and its 3 x 10 window.
    const prim::Rect inner{1, 5, size.width - 2, size.height - 9};
    if (inner.width > 0 && inner.height > 0) {
        const uint8_t* from = prim::rowAt(squeezed.get(), step, inner.y) + 4 * int64_t{inner.x};
        uint8_t* to = prim::rowAt(target, stride, inner.y) + 4 * int64_t{inner.x};
        if (prim::filterBoxAC4(from, step, to, stride, prim::Size{inner.width, inner.height},
                               prim::Size{3, 10}, prim::Point{1, 5}) != prim::StatusOk)
            return false;
        copyRing(squeezed.get(), step, target, stride, size, inner);
    } else {
        prim::copyAC4(squeezed.get(), step, target, stride, size);
    }
    prim::mirrorAC4I(target, stride, size, prim::MirrorColumns);
    return true;
}

}  // namespace

bool ApplyMirror(uint8_t* pixels, int32_t width, int32_t height, int32_t type, int32_t strip) {
    StripLayout l;
    if (pixels == nullptr || !layoutFor(width, height, type, strip, &l)) return false;
    const int32_t limit = (l.rows ? height : width) - 2;
    if (strip < 1 || strip > limit) return false;
    return l.rows ? mirrorRows(pixels, width, l) : mirrorColumns(pixels, width, height, l);
}

}  // namespace lvx
