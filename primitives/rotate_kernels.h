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
// Rounding slack of a computed position: a centre and a factor need not give
// whole numbers exactly where they should.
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

// A run of at most kTurnRun destination pixels of one rotated row. Its
// source points are fixed point with 16 fraction bits, relative to the
// source pixel (baseX, baseY): pixel i maps to (fracX + i * stepX,
// fracY + i * stepY), and it is inside when both lie within min..max. With
// `ground` set, pixels that are not inside take ground[0..2].
constexpr int kTurnBits = 16;
constexpr int32_t kTurnRun = 128;
// Sources of the rotation are narrower and lower than this.
constexpr int32_t kMaxTurnSide = 1 << 19;
struct TurnRun {
    int32_t baseX, baseY;
    int32_t fracX, fracY;
    int32_t stepX, stepY;
    int32_t minX, maxX, minY, maxY;
    int32_t count;
    const uint8_t* ground;
};

// The 10-bit position of a relative 16-bit one, rounded to nearest.
inline int32_t turnPosition(int32_t base, int32_t relative) {
    return base * kBilinearOne +
           ((relative + (1 << (kTurnBits - kBilinearBits - 1))) >> (kTurnBits - kBilinearBits));
}

// Pixel i of a run, when inside.
inline void bilinearTurnPixel(const uint8_t* src, int srcStep, Size srcSize, const TurnRun& run,
                              int32_t i, uint8_t* d) {
    const int32_t rx = run.fracX + i * run.stepX, ry = run.fracY + i * run.stepY;
    if (rx < run.minX || rx > run.maxX || ry < run.minY || ry > run.maxY) {
        if (run.ground) std::memcpy(d, run.ground, 3);
        return;
    }
    const int32_t px = turnPosition(run.baseX, rx), py = turnPosition(run.baseY, ry);
    const int32_t lower = py >> kBilinearBits;
    const uint8_t* r0 = rowAt(src, srcStep, lower);
    const uint8_t* r1 = lower < srcSize.height - 1 ? r0 + srcStep : r0;
    int32_t top[4], bottom[4];
    bilinearColumn(r0, px, srcSize.width - 1, top);
    bilinearColumn(r1, px, srcSize.width - 1, bottom);
    bilinearRows(top, bottom, py & (kBilinearOne - 1), d);
}

struct RotateKernels {
    // The pixels of a run of a rotated row, from `dst` on (see bilinearTurnPixel).
    void (*turnRunAC4)(const uint8_t* src, int srcStep, Size srcSize, const TurnRun& run,
                       uint8_t* dst);
    // n row samples (four int32 each) at fixed positions p[i].
    void (*sampleColumnsAC4)(const uint8_t* row, const int32_t* p, int32_t last, int32_t n,
                             int32_t* out);
    // n pixels from two rows of samples (see bilinearRows).
    void (*blendRowsAC4)(const int32_t* top, const int32_t* bottom, int32_t w, int32_t n,
                         uint8_t* dst);
};

RotateKernels rotateKernels(CodePath path);

}  // namespace prim
