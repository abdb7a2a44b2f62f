#include "primitives/filter.h"


#include "primitives/checks.h"
#include "primitives/dispatch.h"
#include "primitives/scratch.h"

namespace prim {

Status filterFixedAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                      FixedKernel kernel) {
    if (!validFixedKernel(kernel)) return StatusBadArgument;
    if (Status s = firstError(checkImage(src, srcStep, roi, 4), checkImage(dst, dstStep, roi, 4)))
        return s;
    forEachFixedKernelRow(kernel, src, srcStep, dst, dstStep, roi, kernels().filter.fixedRowAC4[static_cast<int>(kernel)]);
    return StatusOk;
}

namespace {

// Windows whose sums exceed what the vector lanes hold: 64-bit running sums.
void boxWide(const uint8_t* left, int srcStep, int32_t top, uint8_t* dst, int dstStep, Size roi,
             Size mask, uint64_t* sums, uint64_t* prefix, int32_t span) {
    const uint64_t area = static_cast<uint64_t>(mask.width) * static_cast<uint64_t>(mask.height);
    const double inverse = 1.0 / static_cast<double>(area);
    const int64_t n = int64_t{4} * span;
    for (int64_t i = 0; i < n; ++i) sums[i] = 0;
    for (int32_t k = 0; k < mask.height; ++k) {
        const uint8_t* s = rowAt(left, srcStep, top + k);
        for (int64_t i = 0; i < n; ++i) sums[i] += s[i];
    }
    for (int32_t y = 0; y < roi.height; ++y) {
        if (y > 0) {
            const uint8_t* add = rowAt(left, srcStep, top + y + mask.height - 1);
            const uint8_t* sub = rowAt(left, srcStep, top + y - 1);
            for (int64_t i = 0; i < n; ++i) sums[i] = sums[i] + add[i] - sub[i];
        }
        for (int ch = 0; ch < 4; ++ch) prefix[ch] = 0;
        for (int64_t i = 0; i < n; ++i) prefix[i + 4] = prefix[i] + sums[i];
        uint8_t* d = rowAt(dst, dstStep, y);
        for (int32_t x = 0; x < roi.width; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                const int64_t i = int64_t{4} * x + ch;
                const int64_t t = static_cast<int64_t>(prefix[i + int64_t{4} * mask.width] - prefix[i] + area / 2);
                int64_t q = static_cast<int64_t>(static_cast<double>(t) * inverse);
                const int64_t r = t - q * static_cast<int64_t>(area);
                if (r < 0) --q;
                if (r >= static_cast<int64_t>(area)) ++q;
                d[4 * x + ch] = static_cast<uint8_t>(q);
            }
    }
}

template <typename T>
Scratch<T> scratch(int64_t n) {
    return Scratch<T>(n > 0 ? static_cast<uint64_t>(n) : 0);
}

// Column sums over the mask's rows, moved down one row per output row by
// adding the row that enters and taking off the row that leaves.
template <typename Lane, typename AddRows, typename MeanRow>
void runningColumns(const uint8_t* left, int srcStep, int32_t top, uint8_t* dst, int dstStep, Size roi,
                    Size mask, Lane* sums, AddRows addRows, MeanRow meanRow) {
    const int32_t n = 4 * (roi.width + mask.width - 1);
    for (int32_t i = 0; i < n; ++i) sums[i] = 0;
    for (int32_t j = 0; j < mask.height; ++j) addRows(sums, rowAt(left, srcStep, top + j), nullptr, n);
    for (int32_t y = 0; y < roi.height; ++y) {
        if (y > 0)
            addRows(sums, rowAt(left, srcStep, top + y + mask.height - 1), rowAt(left, srcStep, top + y - 1), n);
        meanRow(sums, rowAt(dst, dstStep, y));
    }
}

}  // namespace

Status filterBoxAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                    Size mask, Point anchor) {
    if (Status s = firstError(checkImage(src, srcStep, roi, 4), checkImage(dst, dstStep, roi, 4)))
        return s;
    if (mask.width < 1 || mask.height < 1 || anchor.x < 0 || anchor.y < 0 ||
        anchor.x >= mask.width || anchor.y >= mask.height)
        return StatusMaskSizeError;
    const int64_t span64 = int64_t{roi.width} + mask.width - 1;  // source pixels a row reads
    const uint64_t area = static_cast<uint64_t>(mask.width) * static_cast<uint64_t>(mask.height);
    if (span64 > INT32_MAX / 4 || area > (uint64_t{1} << 46)) return StatusMaskSizeError;
    const int32_t span = static_cast<int32_t>(span64);
    const uint8_t* left = src - int64_t{4} * anchor.x;
    const int32_t top = -anchor.y;

    if (area * 256 + area / 2 > INT32_MAX) {
        auto sums = scratch<uint64_t>(int64_t{4} * span);
        auto prefix = scratch<uint64_t>(int64_t{4} * span + 4);
        if (!sums || !prefix) return StatusNoMemory;
        boxWide(left, srcStep, top, dst, dstStep, roi, mask, sums.get(), prefix.get(), span);
        return StatusOk;
    }
    const FilterKernels& k = kernels().filter;
    const int32_t n = 4 * span;
    BoxDivisor16 small;
    if (smallDivisor(static_cast<uint32_t>(area), &small)) {
        auto sums = scratch<uint16_t>(n);
        auto work = scratch<uint16_t>(n);
        if (!sums || !work) return StatusNoMemory;
        runningColumns(left, srcStep, top, dst, dstStep, roi, mask, sums.get(), k.boxAddRows16,
                       [&](const uint16_t* columns, uint8_t* d) {
                           k.boxMeanRow16AC4(columns, mask.width, d, roi.width, small, work.get());
                       });
    } else {
        const BoxDivisor divisor{static_cast<uint32_t>(area), static_cast<uint32_t>(area / 2),
                                 1.0f / static_cast<float>(area), 0.5f / static_cast<float>(area)};
        auto work = scratch<uint32_t>(n);
        if (mask.height <= 257) {  // column sums of up to 257 bytes fit 16 bits
            auto sums = scratch<uint16_t>(n);
            if (!sums || !work) return StatusNoMemory;
            runningColumns(left, srcStep, top, dst, dstStep, roi, mask, sums.get(), k.boxAddRows16,
                           [&](const uint16_t* columns, uint8_t* d) {
                               k.boxMeanRow16To32AC4(columns, mask.width, d, roi.width, divisor, work.get());
                           });
        } else {
            auto sums = scratch<uint32_t>(n);
            if (!sums || !work) return StatusNoMemory;
            runningColumns(left, srcStep, top, dst, dstStep, roi, mask, sums.get(), k.boxAddRows32,
                           [&](const uint32_t* columns, uint8_t* d) {
                               k.boxMeanRow32AC4(columns, mask.width, d, roi.width, divisor, work.get());
                           });
        }
    }
    return StatusOk;
}

}  // namespace prim
