#include "primitives/remap.h"

#include <algorithm>
#include <cmath>

#include "primitives/checks.h"
#include "primitives/dispatch.h"

namespace prim {

Status thresholdLTValGTVal32fC1I(float* srcDst, int step, Size roi, float thresholdLow,
                                 float valueLow, float thresholdHigh, float valueHigh) {
    if (Status s = checkImage(srcDst, step, roi, static_cast<int>(sizeof(float)))) return s;
    if (thresholdLow > thresholdHigh) return StatusThresholdError;
    for (int32_t y = 0; y < roi.height; ++y) {
        float* p = rowAt(srcDst, step, y);
        for (int32_t x = 0; x < roi.width; ++x) {
            const float v = p[x];
            p[x] = v < thresholdLow ? valueLow : v > thresholdHigh ? valueHigh : v;
        }
    }
    return StatusOk;
}

namespace {

// The source rectangle within the image, as half-open ranges.
struct SourceRange {
    int64_t x0, y0, x1, y1;
};

// The checks both remaps make: every image and map usable, and some of the
// source rectangle inside the image (StatusSizeError otherwise).
Status checkRemap(const uint8_t* src, Size srcSize, int srcStep, Rect srcRoi, const float* xMap,
                  int xMapStep, const float* yMap, int yMapStep, const uint8_t* dst, int dstStep,
                  Size dstRoi, SourceRange* r) {
    if (Status s = firstError(
            firstError(checkImage(src, srcStep, srcSize, 4), checkImage(dst, dstStep, dstRoi, 4)),
            firstError(checkImage(xMap, xMapStep, dstRoi, 4),
                       checkImage(yMap, yMapStep, dstRoi, 4))))
        return s;
    r->x0 = srcRoi.x > 0 ? srcRoi.x : 0;
    r->y0 = srcRoi.y > 0 ? srcRoi.y : 0;
    r->x1 = std::min<int64_t>(int64_t{srcRoi.x} + srcRoi.width, srcSize.width);
    r->y1 = std::min<int64_t>(int64_t{srcRoi.y} + srcRoi.height, srcSize.height);
    return r->x0 < r->x1 && r->y0 < r->y1 ? StatusOk : StatusSizeError;
}

}  // namespace

Status remapNearestAC4(const uint8_t* src, Size srcSize, int srcStep, Rect srcRoi,
                       const float* xMap, int xMapStep, const float* yMap, int yMapStep,
                       uint8_t* dst, int dstStep, Size dstRoi) {
    SourceRange r;
    if (Status st = checkRemap(src, srcSize, srcStep, srcRoi, xMap, xMapStep, yMap, yMapStep, dst,
                               dstStep, dstRoi, &r))
        return st;
    const int64_t x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
    // A position is taken when its nearest pixel, floor(v + 0.5), lies in
    // [lo, hi): when lo - 0.5 <= v < hi - 0.5, a test that NaN fails.
    const double xLow = double(x0) - 0.5, xHigh = double(x1) - 0.5;
    const double yLow = double(y0) - 0.5, yHigh = double(y1) - 0.5;
    // The vector kernel needs exact float bounds and 31-bit byte offsets.
    const bool wide = x1 > (int64_t{1} << 23) || y1 > (int64_t{1} << 23) ||
                      (y1 - 1) * int64_t{srcStep} + 4 * x1 > INT32_MAX;
    const auto row = (wide ? portableKernels() : kernels()).remap.nearestRowAC4;
    for (int32_t y = 0; y < dstRoi.height; ++y)
        row(src, srcStep, rowAt(xMap, xMapStep, y), rowAt(yMap, yMapStep, y),
            rowAt(dst, dstStep, y), dstRoi.width, xLow, xHigh, yLow, yHigh);
    return StatusOk;
}

Status remapLinearAC4(const uint8_t* src, Size srcSize, int srcStep, Rect srcRoi,
                      const float* xMap, int xMapStep, const float* yMap, int yMapStep,
                      uint8_t* dst, int dstStep, Size dstRoi) {
    SourceRange r;
    if (Status st = checkRemap(src, srcSize, srcStep, srcRoi, xMap, xMapStep, yMap, yMapStep, dst,
                               dstStep, dstRoi, &r))
        return st;
    const int64_t x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
    constexpr float kEdge = 1e-3f;
    RemapLinearBounds b;
    b.xLow = static_cast<float>(x0) - kEdge;
    b.xHigh = static_cast<float>(x1 - 1) + kEdge;
    b.yLow = static_cast<float>(y0) - kEdge;
    b.yHigh = static_cast<float>(y1 - 1) + kEdge;
    b.x0 = static_cast<int32_t>(x0);
    b.y0 = static_cast<int32_t>(y0);
    b.xPair = static_cast<int32_t>(std::max(x0, x1 - 2));
    b.yPair = static_cast<int32_t>(std::max(y0, y1 - 2));
    b.right = x1 - x0 >= 2 ? 4 : 0;
    b.down = y1 - y0 >= 2 ? srcStep : 0;
    // The vector kernel takes pairs of columns, exact float positions and
    // 31-bit byte offsets.
    const bool wide = x1 > (int64_t{1} << 22) || y1 > (int64_t{1} << 22) || b.right == 0 ||
                      b.down == 0 || y1 * int64_t{srcStep} + 4 * x1 > INT32_MAX;
    const auto row = (wide ? portableKernels() : kernels()).remap.linearRowAC4;
    // Tiles of 16 rows by 128 columns: neighbouring destination pixels of a
    // turned or bent map take neighbouring source pixels, which then stay in
    // the cache between the rows of a tile.
    constexpr int32_t kTileRows = 16, kTileColumns = 128;
    for (int32_t y0 = 0; y0 < dstRoi.height; y0 += kTileRows) {
        const int32_t y1 = std::min(dstRoi.height, y0 + kTileRows);
        for (int32_t x0 = 0; x0 < dstRoi.width; x0 += kTileColumns) {
            const int32_t n = std::min(dstRoi.width - x0, kTileColumns);
            for (int32_t y = y0; y < y1; ++y)
                row(src, srcStep, rowAt(xMap, xMapStep, y) + x0, rowAt(yMap, yMapStep, y) + x0,
                    rowAt(dst, dstStep, y) + 4 * x0, n, b);
        }
    }
    return StatusOk;
}

}  // namespace prim
