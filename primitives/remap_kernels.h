// Row kernels of the remap primitives, one set per code path.
#pragma once

#include <cstdint>

#include "primitives/code_path.h"
#include "primitives/image.h"

namespace prim {

// One pixel of the nearest-neighbour remap: bytes 0..2 of the src pixel at
// (floor(x + 0.5), floor(y + 0.5)) when xLow <= x < xHigh and yLow <= y < yHigh.
inline void remapNearestPixel(const uint8_t* src, int srcStep, float x, float y, uint8_t* d,
                              double xLow, double xHigh, double yLow, double yHigh) {
    const double xd = x, yd = y;
    if (!(xd >= xLow && xd < xHigh && yd >= yLow && yd < yHigh)) return;
    // Both sums are at least 0 here, so truncation is the floor.
    const int32_t ix = static_cast<int32_t>(xd + 0.5);
    const int32_t iy = static_cast<int32_t>(yd + 0.5);
    const uint8_t* s = rowAt(src, srcStep, iy) + static_cast<ptrdiff_t>(ix) * 4;
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

// Where the bilinear remap samples: a position is taken when xLow <= x <=
// xHigh and yLow <= y <= yHigh; its left tap column is trunc(x) clamped to
// x0..xPair, the right one `right` bytes further (4, or 0 for a one-column
// source), and likewise for rows (`down` bytes between the two tap rows).
struct RemapLinearBounds {
    float xLow, xHigh, yLow, yHigh;
    int32_t x0, xPair, y0, yPair;
    int32_t right, down;
};

// Weights of the bilinear remap in 1/kRemapWeightOne steps.
constexpr int32_t kRemapWeightOne = 2048;

// The weight of the right (or lower) tap: (t - tap) clamped to 0..1, in
// steps of 1/2048, rounded.
inline int32_t remapWeight(float t, int32_t tap) {
    float f = t - static_cast<float>(tap);
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    return static_cast<int32_t>(f * static_cast<float>(kRemapWeightOne) + 0.5f);
}

// One byte of the interpolation: each row blended to 1/128 steps, then the
// two rows, rounded (exact at weight 0 and 2048).
inline uint8_t remapBlend(int32_t p00, int32_t p01, int32_t p10, int32_t p11, int32_t wx,
                          int32_t wy) {
    const int32_t top = (p00 * (kRemapWeightOne - wx) + p01 * wx + 8) >> 4;
    const int32_t bottom = (p10 * (kRemapWeightOne - wx) + p11 * wx + 8) >> 4;
    return static_cast<uint8_t>((top * (kRemapWeightOne - wy) + bottom * wy + (1 << 17)) >> 18);
}

// One pixel of the bilinear remap (see RemapLinearBounds).
inline void remapLinearPixel(const uint8_t* src, int srcStep, float x, float y, uint8_t* d,
                             const RemapLinearBounds& b) {
    if (!(x >= b.xLow && x <= b.xHigh && y >= b.yLow && y <= b.yHigh)) return;
    // x, y >= -1e-3 here; truncation differs from the floor only where the
    // clamp to x0 >= 0 takes over.
    int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    ix = ix < b.x0 ? b.x0 : (ix > b.xPair ? b.xPair : ix);
    iy = iy < b.y0 ? b.y0 : (iy > b.yPair ? b.yPair : iy);
    const int32_t wx = remapWeight(x, ix), wy = remapWeight(y, iy);
    const uint8_t* s0 = rowAt(src, srcStep, iy) + static_cast<ptrdiff_t>(ix) * 4;
    const uint8_t* s1 = s0 + b.down;
    for (int c = 0; c < 3; ++c)
        d[c] = remapBlend(s0[c], s0[b.right + c], s1[c], s1[b.right + c], wx, wy);
}

struct RemapKernels {
    // One dst row of n pixels from the map rows xs, ys (see remapNearestPixel).
    void (*nearestRowAC4)(const uint8_t* src, int srcStep, const float* xs, const float* ys,
                          uint8_t* dst, int32_t n, double xLow, double xHigh, double yLow,
                          double yHigh);
    // One dst row of n pixels of the bilinear remap (see remapLinearPixel).
    void (*linearRowAC4)(const uint8_t* src, int srcStep, const float* xs, const float* ys,
                         uint8_t* dst, int32_t n, const RemapLinearBounds& bounds);
};

RemapKernels remapKernels(CodePath path);

}  // namespace prim
