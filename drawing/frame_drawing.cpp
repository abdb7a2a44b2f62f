#include "drawing/frame_drawing.h"

#include <cstring>

#include "core/numeric.h"

namespace lvx {

namespace {

constexpr uint32_t kColourBytes = 0x00FFFFFFu;  // byte 3 is the high byte of a word

int64_t ClampEdge(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Swaps the n bytes (a multiple of 4) of two distinct rows word by word, with
// `keep` applied to every word moved, so that the loop runs in vector
// registers: one read and one write of every byte, and no memory to allocate.
void SwapRows(uint8_t* __restrict a, uint8_t* __restrict b, size_t n, uint32_t keep) {
    for (size_t i = 0; i < n; i += 4) {
        uint32_t x, y;
        std::memcpy(&x, a + i, 4);
        std::memcpy(&y, b + i, 4);
        y &= keep;
        x &= keep;
        std::memcpy(a + i, &y, 4);
        std::memcpy(b + i, &x, 4);
    }
}

// Swaps memory row i with row height - 1 - i for every i below height / 2.
void TurnRows(uint8_t* pixels, int32_t width, int32_t height, uint32_t keep) {
    const size_t rowBytes = size_t{4} * static_cast<uint32_t>(width);
    uint8_t* top = pixels;
    uint8_t* bottom = pixels + (static_cast<size_t>(height) - 1) * rowBytes;
    for (int32_t i = 0; i < height / 2; ++i, top += rowBytes, bottom -= rowBytes)
        SwapRows(top, bottom, rowBytes, keep);
}

}  // namespace

void FlipRowsVertical(uint8_t* pixels, int32_t width, int32_t height) {
    if (pixels == nullptr || width <= 0 || height <= 1) return;
    TurnRows(pixels, width, height, 0xFFFFFFFFu);
}

void FlipRowsClearAlpha(uint8_t* pixels, int32_t width, int32_t height) {
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    TurnRows(pixels, width, height, kColourBytes);
    if (height % 2 != 0) {
        const size_t rowBytes = size_t{4} * static_cast<uint32_t>(width);
        ClearAlphaChannel(pixels + static_cast<size_t>(height / 2) * rowBytes,
                          static_cast<int64_t>(rowBytes));
    }
}

void ClearAlphaChannel(uint8_t* pixels, int64_t byteCount) {
    if (pixels == nullptr || byteCount < 4) return;
    const size_t count = static_cast<size_t>(byteCount / 4);
    // Whole pixels as words, so that the loop runs in vector registers.
    for (size_t i = 0; i < count; ++i) {
        uint32_t v;
        std::memcpy(&v, pixels + 4 * i, 4);
        v &= kColourBytes;
        std::memcpy(pixels + 4 * i, &v, 4);
    }
}

uint32_t ArgbOf(int32_t colorRef, int32_t alpha) {
    const uint32_t c = static_cast<uint32_t>(colorRef);
    const uint32_t red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
    return (static_cast<uint32_t>(alpha) & 0xFF) << 24 | red << 16 | green << 8 | blue;
}

uint32_t DrawingArgb(int32_t colorRef, int32_t alpha, double c) {
    // The product of a 32-bit alpha and c in 0..1 always fits an int64.
    const int64_t a = TruncToInt64(static_cast<double>(alpha) * c);
    return ArgbOf(colorRef, static_cast<int32_t>(a & 0xFF));
}

ShapeRect ShapeRectOf(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const int64_t l = left, t = top, r = right, b = bottom;
    return ShapeRect{l < r ? l : r, t < b ? t : b, r > l ? r - l : l - r, b > t ? b - t : t - b};
}

ClampedRect ClampRectEdges(int64_t x, int64_t y, int64_t w, int64_t h, int32_t frameWidth,
                           int32_t frameHeight, int32_t marginX, int32_t marginY) {
    const int64_t left = -int64_t{marginX}, right = int64_t{frameWidth} + marginX;
    const int64_t top = -int64_t{marginY}, bottom = int64_t{frameHeight} + marginY;
    const int64_t x0 = ClampEdge(x, left, right), x1 = ClampEdge(x + w, left, right);
    const int64_t y0 = ClampEdge(y, top, bottom), y1 = ClampEdge(y + h, top, bottom);
    return ClampedRect{static_cast<int32_t>(x0), static_cast<int32_t>(y0),
                       static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0)};
}

bool ClipSegment(Segment& s, int32_t frameWidth, int32_t frameHeight, double margin) {
    // Liang-Barsky: the parameter range of the line inside each slab.
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x1 + margin, frameWidth + margin - s.x1, s.y1 + margin,
                         frameHeight + margin - s.y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    const Segment in = s;
    s = Segment{in.x1 + t0 * dx, in.y1 + t0 * dy, in.x1 + t1 * dx, in.y1 + t1 * dy};
    return true;
}

}  // namespace lvx
