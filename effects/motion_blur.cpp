#include <cmath>
#include <cstddef>

#include "core/numeric.h"
#include "effects/motion_emboss.h"
#include "primitives/trig.h"

namespace lvx {

void DirectionOf(double angleDegrees, double* cosine, double* sine) {
    const double t = angleDegrees * kDegreesToRadians;
    const bool finite = std::isfinite(t);
    *cosine = finite ? prim::cosine(t) : 0.0;
    *sine = finite ? prim::sine(t) : 0.0;
}

void MotionBlurOffsets(double angleDegrees, int32_t n, int32_t* dx, int32_t* dy) {
    double c = 0, s = 0;
    DirectionOf(angleDegrees, &c, &s);
    for (int32_t i = 0; i < n; ++i) {
        dx[i] = TruncToInt(i * c + 0.5);
        dy[i] = TruncToInt(i * s + 0.5);
    }
}

namespace {

constexpr int32_t kMaxSamples = 255;
constexpr int32_t kChunk = 128;  // pixels summed at once

inline int32_t Clamp(int64_t v, int32_t size) {
    return static_cast<int32_t>(v < 0 ? 0 : (v >= size ? size - 1 : v));
}

// The truncated mean of sums of n bytes: sum * m >> 24 with m = 2^24 / n + 1
// equals sum / n for every sum up to 255 n.
inline uint8_t Mean(uint32_t sum, uint32_t m) { return static_cast<uint8_t>((sum * m) >> 24); }

__attribute__((noinline)) void Accumulate(uint16_t* __restrict acc, const uint8_t* __restrict p,
                                          int32_t bytes) {
    for (int32_t b = 0; b < bytes; ++b) acc[b] = static_cast<uint16_t>(acc[b] + p[b]);
}

}  // namespace

void MotionBlurPixels(const uint8_t* snapshot, uint8_t* frame, int32_t width, int32_t height,
                      const int32_t* dx, const int32_t* dy, int32_t n, bool useMask) {
    if (!snapshot || !frame || !dx || !dy || n < 1 || n > kMaxSamples || width < 1 || height < 1)
        return;
    const uint32_t m = (1u << 24) / static_cast<uint32_t>(n) + 1;
    const ptrdiff_t stride = 4 * static_cast<ptrdiff_t>(width);
    int64_t dxMin = 0, dxMax = 0;
    for (int32_t i = 0; i < n; ++i) {
        dxMin = dx[i] < dxMin ? dx[i] : dxMin;
        dxMax = dx[i] > dxMax ? dx[i] : dxMax;
    }
    // Columns whose samples all lie inside the frame.
    const int64_t innerLo = -dxMin, innerHi = width - dxMax;
    ptrdiff_t row[kMaxSamples];     // byte offset of each sample's (clamped) row
    ptrdiff_t sample[kMaxSamples];  // ... and of its sample of column 0 when inside
    uint16_t acc[4 * kChunk];

    auto put = [&](uint8_t* d, const uint8_t* s, uint32_t s0, uint32_t s1, uint32_t s2) {
        if (useMask && s[3] != 0) return;
        d[0] = Mean(s0, m);
        d[1] = Mean(s1, m);
        d[2] = Mean(s2, m);
    };
    // A pixel near the left or right edge: every column clamped.
    auto edgePixel = [&](int32_t x, const uint8_t* s, uint8_t* d) {
        uint32_t s0 = 0, s1 = 0, s2 = 0;
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t* p =
                snapshot + row[i] + 4 * static_cast<ptrdiff_t>(Clamp(int64_t{x} + dx[i], width));
            s0 += p[0];
            s1 += p[1];
            s2 += p[2];
        }
        put(d, s, s0, s1, s2);
    };

    for (int32_t y = 0; y < height; ++y) {
        for (int32_t i = 0; i < n; ++i) {
            row[i] = Clamp(int64_t{y} + dy[i], height) * stride;
            sample[i] = row[i] + 4 * static_cast<ptrdiff_t>(dx[i]);
        }
        const uint8_t* s = snapshot + y * stride;
        uint8_t* d = frame + y * stride;
        int32_t x = 0;
        for (; x < width && x < innerLo; ++x) edgePixel(x, s + 4 * x, d + 4 * x);
        for (; x < innerHi;) {
            const int32_t len = static_cast<int32_t>(innerHi - x < kChunk ? innerHi - x : kChunk);
            const ptrdiff_t at = 4 * static_cast<ptrdiff_t>(x);
            for (int32_t b = 0; b < 4 * len; ++b) acc[b] = 0;
            for (int32_t i = 0; i < n; ++i) Accumulate(acc, snapshot + (sample[i] + at), 4 * len);
            for (int32_t k = 0; k < len; ++k)
                put(d + at + 4 * k, s + at + 4 * k, acc[4 * k], acc[4 * k + 1], acc[4 * k + 2]);
            x += len;
        }
        for (; x < width; ++x) edgePixel(x, s + 4 * x, d + 4 * x);
    }
}

}  // namespace lvx
