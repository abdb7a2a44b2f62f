#include "primitives/resize.h"

#include <algorithm>
#include <cmath>

#include "primitives/checks.h"
#include "primitives/dispatch.h"
#include "primitives/scratch.h"

namespace prim {

namespace {

bool usableFactor(double f) { return f > 0.0 && std::isfinite(f); }

// The source pixel of destination pixel i under the nearest rule.
int32_t nearestIndex(int32_t i, double factor, int32_t n) {
    const double u = (i + 0.5) / factor;
    return u < n ? static_cast<int32_t>(u) : n - 1;
}

// The two source pixels of destination pixel i under the linear rule and the
// weight of the second in 1/256 steps.
struct Taps {
    int32_t first, second;
    uint16_t weight;
};

Taps linearTaps(int32_t i, double factor, int32_t n) {
    const double u = (i + 0.5) / factor - 0.5;
    if (!(u > 0.0)) return Taps{0, 0, 0};
    if (!(u < n - 1)) return Taps{n - 1, n - 1, 0};
    const int32_t first = static_cast<int32_t>(u);
    const int32_t weight = static_cast<int32_t>((u - first) * 256.0 + 0.5);
    return Taps{first, first + 1, static_cast<uint16_t>(weight)};
}

Status resizeNearest(const uint8_t* src, int srcStep, Size source, uint8_t* dst, int dstStep,
                     Size block, double xFactor, double yFactor) {
    Scratch<int32_t> ofs(static_cast<uint64_t>(block.width));
    if (!ofs) return StatusNoMemory;
    for (int32_t i = 0; i < block.width; ++i) ofs[i] = 4 * nearestIndex(i, xFactor, source.width);
    const ResizeKernels& k = kernels().resize;
    const auto copyRow = kernels().copy.copyRowAC4;
    int32_t previous = -1;
    for (int32_t j = 0; j < block.height; ++j) {
        const int32_t row = nearestIndex(j, yFactor, source.height);
        uint8_t* d = rowAt(dst, dstStep, j);
        if (row == previous)
            copyRow(rowAt(dst, dstStep, j - 1), d, block.width);
        else
            k.nearestRowAC4(rowAt(src, srcStep, row), ofs.get(), d, block.width);
        previous = row;
    }
    return StatusOk;
}

// Rows are interpolated across once each, into one of two row buffers, and
// every destination row combines the two it needs.
Status resizeLinear(const uint8_t* src, int srcStep, Size source, uint8_t* dst, int dstStep,
                    Size block, double xFactor, double yFactor) {
    const uint64_t n = static_cast<uint64_t>(block.width);
    Scratch<int32_t> ofs0(n), ofs1(n);
    Scratch<uint16_t> weights(n), sums(8 * n);
    Scratch<uint8_t> bytes(4 * n);
    if (!ofs0 || !ofs1 || !weights || !sums || !bytes) return StatusNoMemory;
    for (int32_t i = 0; i < block.width; ++i) {
        const Taps t = linearTaps(i, xFactor, source.width);
        ofs0[i] = 4 * t.first;
        ofs1[i] = 4 * t.second;
        weights[i] = t.weight;
    }
    const ResizeKernels& k = kernels().resize;
    const auto copyRow = kernels().copy.copyRowAC4;
    uint16_t* buffer[2] = {sums.get(), sums.get() + 4 * n};
    int32_t held[2] = {-1, -1};  // the source row each buffer holds
    // The buffer holding source row r, filled when neither does; `keep` is the
    // row whose buffer must stay.
    auto rowSums = [&](int32_t r, int32_t keep) -> const uint16_t* {
        for (int b = 0; b < 2; ++b)
            if (held[b] == r) return buffer[b];
        const int b = held[0] == keep ? 1 : 0;
        k.linearRowAcross(rowAt(src, srcStep, r), ofs0.get(), ofs1.get(), weights.get(), buffer[b],
                          block.width);
        held[b] = r;
        return buffer[b];
    };
    for (int32_t j = 0; j < block.height; ++j) {
        const Taps t = linearTaps(j, yFactor, source.height);
        const uint16_t* a = rowSums(t.first, t.second);
        const uint16_t* b = rowSums(t.second, t.first);
        k.linearRowUp(a, b, t.weight, bytes.get(), 4 * block.width);
        copyRow(bytes.get(), rowAt(dst, dstStep, j), block.width);
    }
    return StatusOk;
}

}  // namespace

int32_t resizedExtent(int32_t n, double factor, int32_t limit) {
    if (!usableFactor(factor) || n <= 0 || limit <= 0) return 0;
    const double extent = std::ceil(static_cast<double>(n) * factor);
    if (!(extent < limit)) return limit;
    return extent < 1.0 ? 1 : static_cast<int32_t>(extent);
}

Status resizeAC4(const uint8_t* src, Size srcSize, int srcStep, Rect srcRoi, uint8_t* dst,
                 int dstStep, Size dstRoi, double xFactor, double yFactor,
                 Interpolation interpolation) {
    if (Status s = firstError(checkImage(src, srcStep, srcSize, 4), checkImage(dst, dstStep, dstRoi, 4)))
        return s;
    if (!usableFactor(xFactor) || !usableFactor(yFactor)) return StatusBadArgument;
    if (interpolation != InterpolationNearest && interpolation != InterpolationLinear)
        return StatusBadArgument;
    const int64_t x0 = std::max<int64_t>(srcRoi.x, 0), y0 = std::max<int64_t>(srcRoi.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{srcRoi.x} + srcRoi.width, srcSize.width);
    const int64_t y1 = std::min<int64_t>(int64_t{srcRoi.y} + srcRoi.height, srcSize.height);
    if (x1 <= x0 || y1 <= y0) return StatusSizeError;
    const Size source{static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0)};
    const Size block{resizedExtent(source.width, xFactor, dstRoi.width),
                     resizedExtent(source.height, yFactor, dstRoi.height)};
    const uint8_t* origin = rowAt(src, srcStep, static_cast<int32_t>(y0)) + 4 * x0;
    if (interpolation == InterpolationNearest)
        return resizeNearest(origin, srcStep, source, dst, dstStep, block, xFactor, yFactor);
    return resizeLinear(origin, srcStep, source, dst, dstStep, block, xFactor, yFactor);
}

}  // namespace prim
