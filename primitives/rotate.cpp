#include "primitives/rotate.h"

#include <climits>
#include <cmath>
#include <utility>

#include "primitives/checks.h"
#include "primitives/dispatch.h"
#include "primitives/rotate_kernels.h"
#include "primitives/trig.h"

namespace prim {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Columns lo..hi of 0..width - 1 (hi < lo when none) whose x may give
// bilinearWithin(a * x + b, last), one column wider at each side than the
// reals say; the kernels test every pixel.
void candidateColumns(double a, double b, double last, int32_t width, int32_t* lo, int32_t* hi) {
    double from, to;
    if (a == 0.0) {
        if (!bilinearWithin(b, last)) {
            *lo = 0, *hi = -1;
            return;
        }
        from = 0.0, to = width - 1.0;
    } else {
        from = (-kBilinearSlack - b) / a, to = (last + kBilinearSlack - b) / a;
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

// floor(v) for |v| < 2^31 without a call into the C runtime (which 32-bit
// x86 builds without SSE4.1 make); a zero may lose its sign.
inline double floorSmall(double v) {
    const double t = static_cast<double>(static_cast<int32_t>(v));
    return t > v ? t - 1.0 : t;
}

inline int32_t clampToInt(int64_t v) {
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// The run of a row from column x, whose source point is (ux * x + u0,
// vx * x + v0); false when that point is too far off for any pixel of the
// run to be inside.
bool startRun(double ux, double u0, double vx, double v0, int32_t x, Size srcSize, TurnRun* run) {
    constexpr double kOne = 1 << kTurnBits;
    const double xd = x;
    const double sx = ux * xd + u0, sy = vx * xd + v0;
    // Sides are below 2^19 pixels, so a run that starts 2^20 off reaches
    // nothing, and positions times 1024 stay inside int32.
    constexpr double kFar = 1 << 20;
    (void)srcSize;
    if (!(std::fabs(sx) < kFar) || !(std::fabs(sy) < kFar)) return false;
    const double bx = floorSmall(sx), by = floorSmall(sy);
    run->baseX = static_cast<int32_t>(bx), run->baseY = static_cast<int32_t>(by);
    run->fracX = static_cast<int32_t>((sx - bx) * kOne + 0.5);
    run->fracY = static_cast<int32_t>((sy - by) * kOne + 0.5);
    run->stepX = static_cast<int32_t>(floorSmall(ux * kOne + 0.5));
    run->stepY = static_cast<int32_t>(floorSmall(vx * kOne + 0.5));
    const int64_t bx64 = run->baseX, by64 = run->baseY;
    run->minX = clampToInt(-bx64 * (int64_t(1) << kTurnBits));
    run->maxX = clampToInt((srcSize.width - 1 - bx64) * (int64_t(1) << kTurnBits));
    run->minY = clampToInt(-by64 * (int64_t(1) << kTurnBits));
    run->maxY = clampToInt((srcSize.height - 1 - by64) * (int64_t(1) << kTurnBits));
    return true;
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

namespace {

// The centred resize; with `ground` set, every pixel outside the scaled
// picture takes ground[0..2] in the same pass.
Status resizeCenter(const uint8_t* src, int srcStep, Size srcSize, uint8_t* dst, int dstStep,
                    Size dstSize, double xFactor, double yFactor, double xCenter, double yCenter,
                    const uint8_t* ground) {
    if (Status s =
            firstError(checkImage(src, srcStep, srcSize, 4), checkImage(dst, dstStep, dstSize, 4)))
        return s;
    if (!(xFactor > 0.0) || !(yFactor > 0.0) || !std::isfinite(xFactor) ||
        !std::isfinite(yFactor) || !std::isfinite(xCenter) || !std::isfinite(yCenter))
        return StatusBadArgument;
    const RotateKernels& k = kernels().rotate;
    const auto fill = kernels().copy.fillRowAC4;
    const int32_t lastX = srcSize.width - 1, lastY = srcSize.height - 1;
    // Strips of columns: their positions are worked out once, and the samples
    // of the two source rows a destination row needs are kept for the next.
    constexpr int32_t kStrip = 256;
    int32_t positions[kStrip];
    alignas(32) int32_t samples[2][4 * kStrip];
    for (int32_t x0 = 0; x0 < dstSize.width; x0 += kStrip) {
        const int32_t n = dstSize.width - x0 < kStrip ? dstSize.width - x0 : kStrip;
        // The source column falls with the destination column, so the
        // columns inside form one run first..end - 1.
        int32_t first = n, end = n;
        for (int32_t i = 0; i < n; ++i) {
            const double s = xCenter + (x0 + i - xCenter) / xFactor;
            if (!bilinearWithin(s, lastX)) continue;
            positions[i] = bilinearPosition(s, lastX);
            if (first == n) first = i;
            end = i + 1;
        }
        int32_t held[2] = {-1, -1};
        // Samples of source row r, computed unless held; the slot of `keep` stays.
        const auto rowSamples = [&](int32_t r, int32_t keep) -> const int32_t* {
            for (int slot = 0; slot < 2; ++slot)
                if (held[slot] == r) return samples[slot];
            const int slot = held[0] == keep ? 1 : 0;
            held[slot] = r;
            k.sampleColumnsAC4(rowAt(src, srcStep, r), positions + first, lastX, end - first,
                               samples[slot]);
            return samples[slot];
        };
        for (int32_t y = 0; y < dstSize.height; ++y) {
            uint8_t* d = rowAt(dst, dstStep, y) + 4 * static_cast<ptrdiff_t>(x0);
            const double s = yCenter + (y - yCenter) / yFactor;
            if (first == n || !bilinearWithin(s, lastY)) {
                if (ground) fill(d, n, ground);
                continue;
            }
            if (ground && first > 0) fill(d, first, ground);
            if (ground && end < n) fill(d + 4 * static_cast<ptrdiff_t>(end), n - end, ground);
            const int32_t p = bilinearPosition(s, lastY);
            const int32_t lower = p >> kBilinearBits;
            const int32_t upper = lower < lastY ? lower + 1 : lower;
            const int32_t* top = rowSamples(lower, upper);
            const int32_t* bottom = rowSamples(upper, lower);
            k.blendRowsAC4(top, bottom, p & (kBilinearOne - 1), end - first,
                           d + 4 * static_cast<ptrdiff_t>(first));
        }
    }
    return StatusOk;
}

}  // namespace

Status resizeCenterLinearAC4(const uint8_t* src, int srcStep, Size srcSize, uint8_t* dst,
                             int dstStep, Size dstSize, double xFactor, double yFactor,
                             double xCenter, double yCenter) {
    return resizeCenter(src, srcStep, srcSize, dst, dstStep, dstSize, xFactor, yFactor, xCenter,
                        yCenter, nullptr);
}

Status resizeCenterLinearOnAC4(const uint8_t* src, int srcStep, Size srcSize, uint8_t* dst,
                               int dstStep, Size dstSize, double xFactor, double yFactor,
                               double xCenter, double yCenter, const uint8_t ground[3]) {
    if (ground == nullptr) return StatusNullPointer;
    return resizeCenter(src, srcStep, srcSize, dst, dstStep, dstSize, xFactor, yFactor, xCenter,
                        yCenter, ground);
}

namespace {

// The centred rotation; with `ground` set, every pixel the turned picture does
// not cover takes ground[0..2] in the same pass.
Status rotateCenter(const uint8_t* src, int srcStep, Size srcSize, uint8_t* dst, int dstStep,
                    Size dstSize, double angle, double xCenter, double yCenter,
                    const uint8_t* ground) {
    if (Status s =
            firstError(checkImage(src, srcStep, srcSize, 4), checkImage(dst, dstStep, dstSize, 4)))
        return s;
    if (!std::isfinite(angle) || !std::isfinite(xCenter) || !std::isfinite(yCenter))
        return StatusBadArgument;
    if (srcSize.width >= kMaxTurnSide || srcSize.height >= kMaxTurnSide) return StatusSizeError;
    const RotateKernels& k = kernels().rotate;
    const auto fill = kernels().copy.fillRowAC4;
    const double r = angle * kRadiansPerDegree;
    const double c = cosine(r), s = sine(r);
    const double lastX = srcSize.width - 1, lastY = srcSize.height - 1;
    // Tiles of kBand rows by kTurnRun columns, so that the source lines a
    // tile reads along its slant stay in the cache.
    constexpr int32_t kBand = 32;
    double u0[kBand], v0[kBand];
    int32_t lo[kBand], hi[kBand];
    for (int32_t y0 = 0; y0 < dstSize.height; y0 += kBand) {
        const int32_t rows = dstSize.height - y0 < kBand ? dstSize.height - y0 : kBand;
        int32_t left = dstSize.width, right = -1;
        for (int32_t i = 0; i < rows; ++i) {
            // Source point of column x: (c * x + u0, s * x + v0).
            const double dy = (y0 + i) - yCenter;
            u0[i] = xCenter - xCenter * c - dy * s;
            v0[i] = yCenter - xCenter * s + dy * c;
            int32_t lo2, hi2;
            candidateColumns(c, u0[i], lastX, dstSize.width, &lo[i], &hi[i]);
            candidateColumns(s, v0[i], lastY, dstSize.width, &lo2, &hi2);
            lo[i] = lo[i] > lo2 ? lo[i] : lo2;
            hi[i] = hi[i] < hi2 ? hi[i] : hi2;
            if (lo[i] <= hi[i])
                left = lo[i] < left ? lo[i] : left, right = hi[i] > right ? hi[i] : right;
            if (ground) {  // the columns no run reaches
                uint8_t* d = rowAt(dst, dstStep, y0 + i);
                if (lo[i] > hi[i]) {
                    fill(d, dstSize.width, ground);
                } else {
                    if (lo[i] > 0) fill(d, lo[i], ground);
                    if (hi[i] < dstSize.width - 1)
                        fill(d + 4 * static_cast<ptrdiff_t>(hi[i] + 1), dstSize.width - 1 - hi[i],
                             ground);
                }
            }
        }
        for (int32_t x0 = left; x0 <= right; x0 += kTurnRun) {
            const int32_t x1 = x0 + kTurnRun - 1;
            for (int32_t i = 0; i < rows; ++i) {
                const int32_t from = lo[i] > x0 ? lo[i] : x0, to = hi[i] < x1 ? hi[i] : x1;
                if (from > to) continue;
                uint8_t* d = rowAt(dst, dstStep, y0 + i) + 4 * static_cast<ptrdiff_t>(from);
                TurnRun run;
                if (startRun(c, u0[i], s, v0[i], from, srcSize, &run)) {
                    run.count = to - from + 1;
                    run.ground = ground;
                    k.turnRunAC4(src, srcStep, srcSize, run, d);
                } else if (ground) {
                    fill(d, to - from + 1, ground);
                }
            }
        }
    }
    return StatusOk;
}

}  // namespace

Status rotateCenterLinearAC4(const uint8_t* src, int srcStep, Size srcSize, uint8_t* dst,
                             int dstStep, Size dstSize, double angle, double xCenter,
                             double yCenter) {
    return rotateCenter(src, srcStep, srcSize, dst, dstStep, dstSize, angle, xCenter, yCenter,
                        nullptr);
}

Status rotateCenterLinearOnAC4(const uint8_t* src, int srcStep, Size srcSize, uint8_t* dst,
                               int dstStep, Size dstSize, double angle, double xCenter,
                               double yCenter, const uint8_t ground[3]) {
    if (ground == nullptr) return StatusNullPointer;
    return rotateCenter(src, srcStep, srcSize, dst, dstStep, dstSize, angle, xCenter, yCenter,
                        ground);
}

}  // namespace prim
