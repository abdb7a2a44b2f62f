#include "primitives/linear.h"

#include <cstring>
#include <initializer_list>

#include "primitives/checks.h"
#include "primitives/copy.h"
#include "primitives/dispatch.h"
#include "primitives/linear_math.h"
#include "primitives/scratch.h"

namespace prim {

namespace {

// A kernel whose eight outer weights differ: the nine products in row order.
void generalRowAC4(const uint8_t* const rows[3], uint8_t* dst, int32_t width, const float k[9]) {
    for (int32_t x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c) {
            const int32_t i = 4 * x + c;
            float s = 0.0f;
            for (int r = 0; r < 3; ++r)
                for (int j = 0; j < 3; ++j)
                    s += k[3 * r + j] * static_cast<float>(rows[r][i + 4 * (j - 1)]);
            dst[i] = roundSaturate(s);
        }
}

bool isRingKernel(const float k[9]) {
    for (int i : {1, 2, 3, 5, 6, 7, 8})
        if (!(k[i] == k[0])) return false;
    return true;
}

// Pixels per strip of the column means: their sums stay in the first-level cache.
constexpr int32_t kColumnStrip = 256;

}  // namespace

Status filter3x3AC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                    const float kernel[9]) {
    if (kernel == nullptr) return StatusNullPointer;
    if (Status s = firstError(checkImage(src, srcStep, roi, 4), checkImage(dst, dstStep, roi, 4)))
        return s;
    // Three copies of source rows, each with its edge pixels repeated once on
    // either side; a row is copied before the output row above it is written,
    // so the filter may work in place.
    const size_t rowBytes = (static_cast<size_t>(roi.width) + 2) * 4;
    Scratch<uint8_t> block(3 * uint64_t{rowBytes});
    if (!block) return StatusNoMemory;
    const int32_t w = roi.width, h = roi.height;
    auto slot = [&](int32_t row) {
        return block.get() + static_cast<size_t>(row % 3) * rowBytes + 4;
    };
    auto load = [&](int32_t row) {
        uint8_t* d = slot(row);
        const uint8_t* s = rowAt(src, srcStep, row);
        std::memcpy(d, s, static_cast<size_t>(w) * 4);
        std::memcpy(d - 4, s, 4);
        std::memcpy(d + static_cast<size_t>(w) * 4, s + static_cast<size_t>(w - 1) * 4, 4);
    };

    const bool ring = isRingKernel(kernel);
    const auto ringRow = kernels().linear.ringRowAC4;

    load(0);
    for (int32_t y = 0; y < h; ++y) {
        if (y + 1 < h) load(y + 1);
        const uint8_t* rows[3] = {slot(y > 0 ? y - 1 : 0), slot(y), slot(y + 1 < h ? y + 1 : y)};
        uint8_t* d = rowAt(dst, dstStep, y);
        if (ring)
            ringRow(rows[0], rows[1], rows[2], d, w, kernel[4], kernel[0]);
        else
            generalRowAC4(rows, d, w, kernel);
    }
    return StatusOk;
}

Status boxColumnMeanAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                        int radius) {
    if (Status s = firstError(checkImage(src, srcStep, roi, 4), checkImage(dst, dstStep, roi, 4)))
        return s;
    if (radius < 0 || radius > kMaxBoxRadius) return StatusMaskSizeError;
    if (radius == 0) return copyAC4(src, srcStep, dst, dstStep, roi);
    const LinearKernels& k = kernels().linear;
    const float reciprocal = boxReciprocal(2 * static_cast<uint32_t>(radius) + 1);
    const int32_t h = roi.height, last = h - 1;
    alignas(32) int32_t sums[kColumnStrip * 4];
    for (int32_t x0 = 0; x0 < roi.width; x0 += kColumnStrip) {
        const int32_t n = roi.width - x0 < kColumnStrip ? roi.width - x0 : kColumnStrip;
        const ptrdiff_t off = static_cast<ptrdiff_t>(x0) * 4;
        auto row = [&](int32_t y) { return rowAt(src, srcStep, y) + off; };
        // The window of row 0: radius + 1 copies of row 0 and rows 1..radius.
        std::memset(sums, 0, sizeof(int32_t) * 4 * static_cast<size_t>(n));
        k.columnAddAC4(sums, row(0), n, radius + 1);
        const int32_t inside = radius < last ? radius : last;
        for (int32_t y = 1; y <= inside; ++y) k.columnAddAC4(sums, row(y), n, 1);
        if (radius > inside) k.columnAddAC4(sums, row(last), n, radius - inside);
        for (int32_t y = 0; y < h; ++y) {
            const int32_t in = y + radius + 1 < last ? y + radius + 1 : last;
            const int32_t out = y - radius > 0 ? y - radius : 0;
            k.columnStepAC4(sums, row(in), row(out), rowAt(dst, dstStep, y) + off, n, reciprocal,
                            radius);
        }
    }
    return StatusOk;
}

Status boxRowMeanAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                     int radius) {
    if (Status s = firstError(checkImage(src, srcStep, roi, 4), checkImage(dst, dstStep, roi, 4)))
        return s;
    if (radius < 0 || radius > kMaxBoxRadius) return StatusMaskSizeError;
    if (radius == 0) return copyAC4(src, srcStep, dst, dstStep, roi);
    const auto row = kernels().linear.boxRowAC4;
    const float reciprocal = boxReciprocal(2 * static_cast<uint32_t>(radius) + 1);
    for (int32_t y = 0; y < roi.height; ++y)
        row(rowAt(src, srcStep, y), rowAt(dst, dstStep, y), roi.width, radius, reciprocal);
    return StatusOk;
}

}  // namespace prim
