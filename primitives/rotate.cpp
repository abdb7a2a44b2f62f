#include "primitives/rotate.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "primitives/checks.h"
#include "primitives/trig.h"

namespace prim {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr int kFractionBits = 10;
constexpr int32_t kOne = 1 << kFractionBits;

// A sample position on one axis: the lower pixel, the step to the upper one
// (0 at the last pixel) and the upper pixel's weight in 1/1024.
struct Tap {
    int32_t lower;
    int32_t step;
    int32_t weight;
};

// The tap of a position within slack of 0..last, held to that range.
inline Tap tapAt(double s, int32_t last) {
    s = s > 0.0 ? s : 0.0;
    s = s < last ? s : last;
    const int32_t lower = static_cast<int32_t>(s);
    const int32_t weight = static_cast<int32_t>((s - lower) * kOne + 0.5);
    return Tap{lower, lower < last ? 1 : 0, weight};
}

// Rounding slack of a turned position: sine and cosine of a quarter turn are
// not exactly 1 and 0.
constexpr double kEdgeSlack = 1.0 / (1 << 20);

inline bool within(double s, double last) { return s >= -kEdgeSlack && s <= last + kEdgeSlack; }

// The bilinear mix of bytes 0..2 around a source point, written over bytes
// 0..2 of `d`.
inline void mix(const uint8_t* src, int srcStep, Tap tx, Tap ty, uint8_t* d) {
    const uint8_t* p0 = rowAt(src, srcStep, ty.lower) + 4 * static_cast<ptrdiff_t>(tx.lower);
    const uint8_t* p1 = p0 + static_cast<ptrdiff_t>(ty.step) * srcStep;
    const int32_t xOff = 4 * tx.step;
    for (int c = 0; c < 3; ++c) {
        const int32_t top = p0[c] * (kOne - tx.weight) + p0[c + xOff] * tx.weight;
        const int32_t bottom = p1[c] * (kOne - tx.weight) + p1[c + xOff] * tx.weight;
        d[c] = static_cast<uint8_t>(
            (top * (kOne - ty.weight) + bottom * ty.weight + (1 << (2 * kFractionBits - 1))) >>
            (2 * kFractionBits));
    }
}

// Columns lo..hi of 0..width - 1 (hi < lo when none) whose x may give
// within(a * x + b, last), one column wider at each side than the reals say.
void candidateColumns(double a, double b, double last, int32_t width, int32_t* lo, int32_t* hi) {
    double from, to;
    if (a == 0.0) {
        if (!within(b, last)) {
            *lo = 0, *hi = -1;
            return;
        }
        from = 0.0, to = width - 1.0;
    } else {
        from = (-kEdgeSlack - b) / a, to = (last + kEdgeSlack - b) / a;
        if (from > to) std::swap(from, to);
    }
    from = std::floor(from) - 1.0, to = std::ceil(to) + 1.0;
    if (!(from < width) || !(to >= 0.0)) {  // outside, or not a number
        *lo = 0, *hi = -1;
        return;
    }
    *lo = from > 0.0 ? static_cast<int32_t>(from) : 0;
    *hi = to < width - 1.0 ? static_cast<int32_t>(to) : width - 1;
}

}  // namespace

void rotatedQuad(Size size, double angle, Quad quad) {
    const double r = angle * kRadiansPerDegree;
    const double c = cosine(r), s = sine(r);
    const double xs[4] = {0.0, size.width - 1.0, size.width - 1.0, 0.0};
    const double ys[4] = {0.0, 0.0, size.height - 1.0, size.height - 1.0};
    for (int i = 0; i < 4; ++i) {
        quad[i][0] = xs[i] * c + ys[i] * s;
        quad[i][1] = -xs[i] * s + ys[i] * c;
    }
}

Status resizeCenterLinearAC4(const uint8_t* src, int srcStep, Size srcSize, uint8_t* dst,
                             int dstStep, Size dstSize, double xFactor, double yFactor,
                             double xCenter, double yCenter) {
    if (Status s = firstError(checkImage(src, srcStep, srcSize, 4),
                              checkImage(dst, dstStep, dstSize, 4)))
        return s;
    if (!(xFactor > 0.0) || !(yFactor > 0.0) || !std::isfinite(xFactor) ||
        !std::isfinite(yFactor) || !std::isfinite(xCenter) || !std::isfinite(yCenter))
        return StatusBadArgument;
    const int32_t lastX = srcSize.width - 1, lastY = srcSize.height - 1;
    // Strips of columns whose taps are worked out once for all rows.
    constexpr int32_t kStrip = 256;
    Tap columns[kStrip];
    bool inside[kStrip];
    for (int32_t x0 = 0; x0 < dstSize.width; x0 += kStrip) {
        const int32_t n = dstSize.width - x0 < kStrip ? dstSize.width - x0 : kStrip;
        bool any = false;
        for (int32_t i = 0; i < n; ++i) {
            const double s = xCenter + (x0 + i - xCenter) / xFactor;
            inside[i] = within(s, lastX);
            if (inside[i]) columns[i] = tapAt(s, lastX), any = true;
        }
        if (!any) continue;
        for (int32_t y = 0; y < dstSize.height; ++y) {
            const double s = yCenter + (y - yCenter) / yFactor;
            if (!within(s, lastY)) continue;
            const Tap ty = tapAt(s, lastY);
            uint8_t* d = rowAt(dst, dstStep, y) + 4 * static_cast<ptrdiff_t>(x0);
            for (int32_t i = 0; i < n; ++i)
                if (inside[i]) mix(src, srcStep, columns[i], ty, d + 4 * i);
        }
    }
    return StatusOk;
}

Status rotateCenterLinearAC4(const uint8_t* src, int srcStep, Size srcSize, uint8_t* dst,
                             int dstStep, Size dstSize, double angle, double xCenter,
                             double yCenter) {
    if (Status s = firstError(checkImage(src, srcStep, srcSize, 4),
                              checkImage(dst, dstStep, dstSize, 4)))
        return s;
    if (!std::isfinite(angle) || !std::isfinite(xCenter) || !std::isfinite(yCenter))
        return StatusBadArgument;
    const double r = angle * kRadiansPerDegree;
    const double c = cosine(r), s = sine(r);
    const double lastX = srcSize.width - 1, lastY = srcSize.height - 1;
    for (int32_t y = 0; y < dstSize.height; ++y) {
        // Source point of column x: (ux * x + u0, vx * x + v0).
        const double dy = y - yCenter;
        const double ux = c, u0 = xCenter - xCenter * c - dy * s;
        const double vx = s, v0 = yCenter - xCenter * s + dy * c;
        int32_t lo, hi, lo2, hi2;
        candidateColumns(ux, u0, lastX, dstSize.width, &lo, &hi);
        candidateColumns(vx, v0, lastY, dstSize.width, &lo2, &hi2);
        lo = lo > lo2 ? lo : lo2;
        hi = hi < hi2 ? hi : hi2;
        uint8_t* d = rowAt(dst, dstStep, y);
        for (int32_t x = lo; x <= hi; ++x) {
            const double sx = ux * x + u0, sy = vx * x + v0;
            if (within(sx, lastX) && within(sy, lastY))
                mix(src, srcStep, tapAt(sx, srcSize.width - 1), tapAt(sy, srcSize.height - 1),
                    d + 4 * static_cast<ptrdiff_t>(x));
        }
    }
    return StatusOk;
}

}  // namespace prim
