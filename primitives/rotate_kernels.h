// Row kernels of the bilinear resize and rotation, one set per code path.
//
// Positions are fixed point with 10 fraction bits: p = trunc(s * 1024 + 0.5)
// of a position s already held to 0..last, so that p >> 10 is the lower
// pixel and p & 1023 the upper pixel's weight.
#pragma once

#include <cstdint>
#include <cstring>

#include "primitives/code_path.h"
#include "primitives/image.h"

namespace prim {

constexpr int kBilinearBits = 10;
constexpr int32_t kBilinearOne = 1 << kBilinearBits;
// Rounding slack of a turned position: sine and cosine of a quarter turn are
// not exactly 1 and 0.
constexpr double kBilinearSlack = 1.0 / (1 << 20);

inline bool bilinearWithin(double s, double last) {
    return s >= -kBilinearSlack && s <= last + kBilinearSlack;
}

inline int32_t bilinearPosition(double s, double last) {
    s = s > 0.0 ? s : 0.0;
    s = s < last ? s : last;
    return static_cast<int32_t>(s * kBilinearOne + 0.5);
}

// One row sample of all four bytes, lower * (1024 - w) + upper * w; byte 3's
// sample is never written out.
inline void bilinearColumn(const uint8_t* row, int32_t p, int32_t last, int32_t* out) {
    const int32_t lower = p >> kBilinearBits, w = p & (kBilinearOne - 1);
    const uint8_t* a = row + 4 * static_cast<ptrdiff_t>(lower);
    const uint8_t* b = a + (lower < last ? 4 : 0);
    for (int c = 0; c < 4; ++c) out[c] = (a[c] << kBilinearBits) + (b[c] - a[c]) * w;
}

// Bytes 0..2 of `d` from two row samples and the lower row's complement weight.
inline void bilinearRows(const int32_t* top, const int32_t* bottom, int32_t w, uint8_t* d) {
    constexpr int32_t half = 1 << (2 * kBilinearBits - 1);
    for (int c = 0; c < 3; ++c)
        d[c] = static_cast<uint8_t>(((top[c] << kBilinearBits) + (bottom[c] - top[c]) * w + half) >>
                                    (2 * kBilinearBits));
}

// One destination pixel of the rotation from source point (sx, sy), when it
// lies within slack of the source rectangle.
inline void bilinearTurnPixel(const uint8_t* src, int srcStep, Size srcSize, double sx, double sy,
                              uint8_t* d) {
    const double lastX = srcSize.width - 1, lastY = srcSize.height - 1;
    if (!bilinearWithin(sx, lastX) || !bilinearWithin(sy, lastY)) return;
    const int32_t px = bilinearPosition(sx, lastX), py = bilinearPosition(sy, lastY);
    const int32_t lower = py >> kBilinearBits;
    const uint8_t* r0 = rowAt(src, srcStep, lower);
    const uint8_t* r1 = lower < srcSize.height - 1 ? r0 + srcStep : r0;
    int32_t top[4], bottom[4];
    bilinearColumn(r0, px, srcSize.width - 1, top);
    bilinearColumn(r1, px, srcSize.width - 1, bottom);
    bilinearRows(top, bottom, py & (kBilinearOne - 1), d);
}

struct RotateKernels {
    // Columns x0..x1 of one rotated row: column x samples the source at
    // (ux * x + u0, vx * x + v0) (see bilinearTurnPixel).
    void (*turnRowAC4)(const uint8_t* src, int srcStep, Size srcSize, double ux, double u0,
                       double vx, double v0, int32_t x0, int32_t x1, uint8_t* dstRow);
    // n row samples (four int32 each) at fixed positions p[i].
    void (*sampleColumnsAC4)(const uint8_t* row, const int32_t* p, int32_t last, int32_t n,
                             int32_t* out);
    // n pixels from two rows of samples (see bilinearRows).
    void (*blendRowsAC4)(const int32_t* top, const int32_t* bottom, int32_t w, int32_t n,
                         uint8_t* dst);
};

RotateKernels rotateKernels(CodePath path);

}  // namespace prim
