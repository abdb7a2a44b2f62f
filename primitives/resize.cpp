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
    // The leading columns that take every second pixel from the first one
    // (with the pixel after each inside the region, which the kernel may read)
    // go through a kernel of their own.
    int32_t evenRun = 0;
    for (int32_t i = 0; i < block.width; ++i) {
        ofs[i] = 4 * nearestIndex(i, xFactor, source.width);
        if (evenRun == i && ofs[i] == ofs[0] + 8 * i && ofs[i] / 4 + 1 < source.width) ++evenRun;
    }
    const ResizeKernels& k = kernels().resize;
    const auto copyRow = kernels().copy.copyRowAC4;
    int32_t previous = -1;
    for (int32_t j = 0; j < block.height; ++j) {
        const int32_t row = nearestIndex(j, yFactor, source.height);
        uint8_t* d = rowAt(dst, dstStep, j);
        if (row == previous) {
            copyRow(rowAt(dst, dstStep, j - 1), d, block.width);
        } else {
            const uint8_t* s = rowAt(src, srcStep, row);
            k.nearestEvenRowAC4(s + ofs[0], d, evenRun);
            k.nearestRowAC4(s, ofs.get() + evenRun, d + 4 * int64_t{evenRun},
                            block.width - evenRun);
        }
        previous = row;
    }
    return StatusOk;
}

// One destination pixel through the row sums: the taps at `o` and `wt` across
// rows p and q, then the two combined at weight 128 up.
void onePixelThroughSums(const ResizeKernels& k, const uint8_t* p, const uint8_t* q, const int32_t* o,
                      const uint32_t* wt, uint16_t* sums, uint8_t* d) {
    k.linearRowAcross(p, o, wt, sums, 1);
    k.linearRowAcross(q, o, wt, sums + 4, 1);
    k.linearRowUpAC4(sums, sums + 4, 128, d, 1);
}

// Rows are interpolated across once each, into one of two row buffers, and
// every destination row combines the two it needs. Across, each destination
// pixel reads a pair of neighbours: at the right edge the pair ends with the
// last pixel and takes all of its weight, which gives the same sums.
Status resizeLinear(const uint8_t* src, int srcStep, Size source, uint8_t* dst, int dstStep,
                    Size block, double xFactor, double yFactor) {
    const uint64_t n = static_cast<uint64_t>(block.width);
    Scratch<int32_t> ofs(n);
    Scratch<uint32_t> weights(4 * n);
    Scratch<uint16_t> sums(8 * n), tail(8);
    if (!ofs || !weights || !sums || !tail) return StatusNoMemory;
    bool identity = block.width <= source.width;
    int32_t pairRun = 0;  // leading columns that take pixel pairs 2i, 2i + 1 at equal weights
    for (int32_t i = 0; i < block.width; ++i) {
        Taps t = linearTaps(i, xFactor, source.width);
        identity = identity && t.first == i && t.weight == 0;
        if (pairRun == i && t.first == 2 * i && t.second == 2 * i + 1 && t.weight == 128) ++pairRun;
        if (t.second == t.first && t.first > 0) t = Taps{t.first - 1, t.first, 256};
        ofs[i] = 4 * t.first;
        const uint32_t pair = (256u - t.weight) | uint32_t{t.weight} << 16;
        for (int c = 0; c < 4; ++c) weights[4 * i + c] = pair;
    }
    const ResizeKernels& k = kernels().resize;
    uint16_t* buffer[2] = {sums.get(), sums.get() + 4 * n};
    int32_t held[2] = {-1, -1};  // the source row each buffer holds
    auto across = [&](const uint8_t* row, uint16_t* out) {
        if (source.width == 1) {  // no pairs: every pixel is the one source pixel
            for (int32_t i = 0; i < block.width; ++i)
                for (int c = 0; c < 4; ++c) out[4 * i + c] = static_cast<uint16_t>(row[c] << 8);
        } else {
            k.pairRowAcross(row, out, pairRun);
            k.linearRowAcross(row, ofs.get() + pairRun, weights.get() + 4 * pairRun,
                              out + 4 * pairRun, block.width - pairRun);
        }
    };
    // The buffer holding source row r, filled when neither does; `keep` is the
    // row whose buffer must stay.
    auto rowSums = [&](int32_t r, int32_t keep) -> const uint16_t* {
        for (int b = 0; b < 2; ++b)
            if (held[b] == r) return buffer[b];
        const int b = held[0] == keep ? 1 : 0;
        across(rowAt(src, srcStep, r), buffer[b]);
        held[b] = r;
        return buffer[b];
    };
    const int32_t rest = block.width - pairRun;
    for (int32_t j = 0; j < block.height; ++j) {
        const Taps t = linearTaps(j, yFactor, source.height);
        uint8_t* d = rowAt(dst, dstStep, j);
        // Pixel pairs of two neighbouring rows at equal weights: their means at
        // once. The column left after the pairs (an odd width's last) takes
        // the general steps; it reads only the last pixel.
        if (pairRun > 0 && rest <= 1 && t.second == t.first + 1 && t.weight == 128) {
            const uint8_t* p = rowAt(src, srcStep, t.first);
            const uint8_t* q = rowAt(src, srcStep, t.second);
            k.quarterRowAC4(p, q, d, pairRun);
            if (rest == 1) {
                const int32_t* o = ofs.get() + pairRun;
                const uint32_t* wt = weights.get() + 4 * pairRun;
                onePixelThroughSums(k, p, q, o, wt, tail.get(), d + 4 * int64_t{pairRun});
            }
            continue;
        }
        if (identity) {  // nothing to interpolate across: straight from the rows
            k.bytesRowUpAC4(rowAt(src, srcStep, t.first), rowAt(src, srcStep, t.second), t.weight,
                            d, block.width);
            continue;
        }
        const uint16_t* a = rowSums(t.first, t.second);
        const uint16_t* b = rowSums(t.second, t.first);
        k.linearRowUpAC4(a, b, t.weight, d, block.width);
    }
    return StatusOk;
}

}  // namespace

void resizeRowUpLinearAC4(const uint8_t* src, int srcStep, int32_t rows, double yFactor, int32_t j,
                          uint8_t* dst, int32_t width) {
    const Taps t = linearTaps(j, yFactor, rows);
    kernels().resize.bytesRowUpAC4(rowAt(src, srcStep, t.first), rowAt(src, srcStep, t.second),
                                   t.weight, dst, width);
}

int32_t resizedExtent(int32_t n, double factor, int32_t limit) {
    if (!usableFactor(factor) || n <= 0 || limit <= 0) return 0;
    const double extent = std::ceil(static_cast<double>(n) * factor);
    if (!(extent < limit)) return limit;
    return extent < 1.0 ? 1 : static_cast<int32_t>(extent);
}

Status resizeAC4(const uint8_t* src, Size srcSize, int srcStep, Rect srcRoi, uint8_t* dst,
                 int dstStep, Size dstRoi, double xFactor, double yFactor,
                 Interpolation interpolation) {
    if (Status s =
            firstError(checkImage(src, srcStep, srcSize, 4), checkImage(dst, dstStep, dstRoi, 4)))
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
