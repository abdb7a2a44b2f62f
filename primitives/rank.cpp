#include "primitives/rank.h"

#include <cstring>

#include "primitives/checks.h"
#include "primitives/dispatch.h"
#include "primitives/rank_hist.h"
#include "primitives/scratch.h"

namespace prim {

namespace {

inline uint8_t* alignUp(uint8_t* p, size_t to) {
    return p + (to - reinterpret_cast<uintptr_t>(p) % to) % to;
}

Status checkRank(const uint8_t* src, int srcStep, const uint8_t* dst, int dstStep, Size roi) {
    if (Status s = firstError(checkImage(src, srcStep, roi, 4), checkImage(dst, dstStep, roi, 4)))
        return s;
    if (src == dst && srcStep != dstStep) return StatusStepError;
    return StatusOk;
}

// Minimum or maximum: the horizontal window of every row (eight rows at a
// time) goes into a ring of rows; the vertical window runs over that ring by
// van Herk / Gil-Werman on blocks of 2r + 1 rows (prefixes kept in one row,
// suffixes made in place when a block is complete). Row j of the result
// is written once rows up to j + r have been read, so dst may be src.
template <bool IsMin>
Status filterExtreme(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                     int32_t radius) {
    if (Status s = checkRank(src, srcStep, dst, dstStep, roi)) return s;
    if (radius < 0) return StatusMaskSizeError;
    const RankKernels& kr = kernels().rank;
    const auto window = IsMin ? kr.windowMinRows : kr.windowMaxRows;
    const auto combine = IsMin ? kr.minRow : kr.maxRow;
    const auto emit = IsMin ? kr.minRowAC4 : kr.maxRowAC4;
    const auto emit3 = IsMin ? kr.min3RowAC4 : kr.max3RowAC4;
    const auto prefixEmit = IsMin ? kr.minPrefixRowAC4 : kr.maxPrefixRowAC4;

    const int32_t w = roi.width;
    const int64_t h = roi.height;
    const int64_t r = radius < h - 1 ? radius : h - 1;  // rows beyond the image never count
    const int64_t k = 2 * r + 1;
    const int64_t slots = h < k + 8 ? h : k + 8;
    const uint64_t rowBytes = 4 * static_cast<uint64_t>(w);
    const uint64_t windowBytes = rankWindowScratchBytes(w);
    Scratch<uint8_t> block((static_cast<uint64_t>(slots) + 1) * rowBytes + windowBytes + 128);
    if (!block) return StatusNoMemory;
    uint8_t* ring = alignUp(block.get(), 64);
    uint8_t* prefix = ring + static_cast<size_t>(slots) * rowBytes;
    uint8_t* windowScratch = alignUp(prefix + rowBytes, 64);
    auto slot = [&](int64_t p) { return ring + static_cast<size_t>(p % slots) * rowBytes; };

    // Result row j from the rows a .. b of its window.
    auto put = [&](int64_t j, int64_t b) {
        const int64_t a = j - r < 0 ? 0 : j - r;
        uint8_t* d = rowAt(dst, dstStep, static_cast<int32_t>(j));
        if (a / k != b / k) {
            emit(slot(a), prefix, d, w);
        } else {
            const uint8_t* whole = a % k == 0 ? prefix : slot(a);
            emit(whole, whole, d, w);
        }
    };

    if (radius == 1 && h >= 2) {
        // The 3 x 3 square: two source rows across and the two result rows
        // above them in one pass; rows 0 and 1 across first.
        const auto pair = IsMin ? kr.min3x3RowPairAC4 : kr.max3x3RowPairAC4;
        const auto row3x3 = IsMin ? kr.min3x3RowAC4 : kr.max3x3RowAC4;
        auto srcRow = [&](int64_t q) { return rowAt(src, srcStep, static_cast<int32_t>(q)); };
        auto dstRow = [&](int64_t j) { return rowAt(dst, dstStep, static_cast<int32_t>(j)); };
        auto across = [&](int64_t q) { return slot(q < 0 ? 0 : q); };
        const uint8_t* first[2] = {srcRow(0), srcRow(1)};
        uint8_t* firstAcross[2] = {slot(0), slot(1)};
        window(first, firstAcross, 2, w, 1, windowScratch);
        int64_t q = 2;  // rows below q are across, rows below q - 2 written
        for (; q + 1 < h; q += 2) {
            const uint8_t* in[2] = {srcRow(q), srcRow(q + 1)};
            uint8_t* out[2] = {slot(q), slot(q + 1)};
            const uint8_t* above[3] = {across(q - 3), across(q - 2), across(q - 1)};
            uint8_t* result[2] = {dstRow(q - 2), dstRow(q - 1)};
            pair(in, out, above, result, w);
        }
        emit3(across(q - 3), across(q - 2), across(q - 1), dstRow(q - 2), w);
        if (q < h) {  // one source row left
            row3x3(srcRow(q), slot(q), across(q - 2), across(q - 1), dstRow(q - 1), w);
            ++q;
        }
        emit3(across(q - 2), across(q - 1), across(q - 1), dstRow(q - 1), w);
        return StatusOk;
    }
    // Large horizontal windows take eight rows at a time; small ones go row
    // by row, so that each row is still in the cache when its result is written.
    const int64_t batch = (radius < w - 1 ? radius : w - 1) >= 4 ? 8 : 1;
    for (int64_t q0 = 0; q0 < h; q0 += batch) {
        const int32_t rows = static_cast<int32_t>(h - q0 < batch ? h - q0 : batch);
        const uint8_t* in[8];
        uint8_t* out[8];
        for (int32_t i = 0; i < rows; ++i) {
            in[i] = rowAt(src, srcStep, static_cast<int32_t>(q0 + i));
            out[i] = slot(q0 + i);
        }
        window(in, out, rows, w, radius, windowScratch);
        for (int64_t q = q0; q < q0 + rows; ++q) {
            if (r == 1) {  // windows of three rows: their extreme at once
                if (q >= 1)
                    emit3(slot(q > 1 ? q - 2 : 0), slot(q - 1), slot(q),
                          rowAt(dst, dstStep, static_cast<int32_t>(q - 1)), w);
                continue;
            }
            const int64_t a = q - 2 * r;  // first row of the window of result row q - r
            const bool start = q % k == 0, end = q % k == k - 1 || q == h - 1;
            if (!start && !end && q >= r) {
                // The common row: prefix and result in one pass. The window
                // spans two blocks, or lies in block 0 when cut at the top.
                prefixEmit(prefix, slot(q), a >= 0 ? slot(a) : prefix,
                           rowAt(dst, dstStep, static_cast<int32_t>(q - r)), w);
                continue;
            }
            if (start)
                std::memcpy(prefix, slot(q), static_cast<size_t>(rowBytes));
            else
                combine(prefix, slot(q), prefix, w);
            if (end)
                for (int64_t p = q - 1; p >= q - q % k; --p)
                    combine(slot(p), slot(p + 1), slot(p), w);
            if (q >= r) put(q - r, q);
        }
    }
    if (r == 1)
        emit3(slot(h - 2), slot(h - 1), slot(h - 1),
              rowAt(dst, dstStep, static_cast<int32_t>(h - 1)), w);
    else
        for (int64_t j = h - r; j < h; ++j) put(j, h - 1);
    return StatusOk;
}

// Medians by selection networks: a ring of the last 2·by + 1 source rows,
// each with bx edge pixels repeated at both ends; rows beyond the image are
// the edge rows again.
Status medianNetwork(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int bx,
                     int by, MedianRowKernel kernel) {
    const int32_t w = roi.width, h = roi.height;
    const int32_t ringRows = 2 * by + 1;
    const uint64_t ringStep = 4 * (static_cast<uint64_t>(w) + 2 * bx);
    Scratch<uint8_t> block(ringRows * ringStep + rankMedianScratchBytes(w) + 128);
    if (!block) return StatusNoMemory;
    uint8_t* ring = alignUp(block.get(), 64);
    uint8_t* scratch = alignUp(ring + ringRows * ringStep, 64);
    auto slot = [&](int32_t p) { return ring + static_cast<size_t>(p % ringRows) * ringStep; };

    auto take = [&](int32_t q) {
        const uint8_t* s = rowAt(src, srcStep, q);
        uint8_t* d = slot(q);
        std::memcpy(d + 4 * bx, s, 4 * static_cast<size_t>(w));
        for (int i = 0; i < bx; ++i) {
            std::memcpy(d + 4 * i, s, 4);
            std::memcpy(d + 4 * (static_cast<size_t>(w) + bx + i),
                        s + 4 * (static_cast<size_t>(w) - 1), 4);
        }
    };
    auto put = [&](int32_t j) {
        const uint8_t* rows[5];
        for (int i = 0; i < ringRows; ++i) {
            int32_t p = j - by + i;
            p = p < 0 ? 0 : (p >= h ? h - 1 : p);
            rows[i] = slot(p) + 4 * bx;
        }
        kernel(rows, rowAt(dst, dstStep, j), w, scratch);
    };

    for (int32_t q = 0; q < h; ++q) {
        take(q);
        if (q >= by) put(q - by);
    }
    for (int32_t j = h - by < 0 ? 0 : h - by; j < h; ++j) put(j);
    return StatusOk;
}

// Square median of a large radius n, in strips of columns whose histograms
// stay in the cache: per column a histogram of the 2n + 1 rows of the
// window (edge rows counted as often as the clamped window repeats them),
// moved down one row at a time, and per row a sweep that adds and removes
// whole columns (kernel: rank.medianHistRow16 for windows of up to 65535
// samples, the portable sweep for larger ones). Window counts T, column
// counts C.
template <typename T, typename C>
Status medianHistogram(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                       int64_t n) {
    const int32_t w = roi.width, h = roi.height;
    const bool inPlace = src == dst;
    // Strips of 256 pixels, unless the windows reach far beyond that anyway.
    const int64_t strip = n < 256 ? 256 : w;
    const int64_t held = strip + 2 * n < w ? strip + 2 * n : w;  // columns of one strip
    const uint64_t columnBytes = static_cast<uint64_t>(held) * kHistColumn * sizeof(C);
    const uint64_t copyBytes =
        inPlace ? 4 * static_cast<uint64_t>(w) * static_cast<uint64_t>(h) : 0;
    const uint64_t stateBytes = kHistColumn * sizeof(T) + 48 * sizeof(int64_t);
    Scratch<uint8_t> block(columnBytes + copyBytes + stateBytes + 192);
    if (!block) return StatusNoMemory;
    C* columns = reinterpret_cast<C*>(alignUp(block.get(), 64));
    T* kernel =
        reinterpret_cast<T*>(alignUp(reinterpret_cast<uint8_t*>(columns) + columnBytes, 64));
    int64_t* fineColumn = reinterpret_cast<int64_t*>(
        alignUp(reinterpret_cast<uint8_t*>(kernel) + kHistColumn * sizeof(T), 64));
    const uint8_t* orig = src;
    int origStep = srcStep;
    if (inPlace) {
        uint8_t* copy = alignUp(reinterpret_cast<uint8_t*>(fineColumn + 48), 64);
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(copy + static_cast<size_t>(y) * 4 * w, rowAt(src, srcStep, y),
                        4 * static_cast<size_t>(w));
        orig = copy;
        origStep = 4 * w;
    }

    const uint64_t side = 2 * static_cast<uint64_t>(n) + 1;
    MedianHistRow<T, C> sweep{columns, 0,       0,       0,       0,      w,     n,
                              (side * side + 1) / 2, nullptr, nullptr, nullptr, kernel, fineColumn};
    for (int64_t begin = 0; begin < w; begin += strip) {
        const int64_t end = begin + strip < w ? begin + strip : w;
        sweep.begin = static_cast<int32_t>(begin);
        sweep.end = static_cast<int32_t>(end);
        sweep.first = static_cast<int32_t>(begin - n > 0 ? begin - n : 0);
        sweep.last = static_cast<int32_t>(end - 1 + n < w - 1 ? end - 1 + n : w - 1);
        // The columns of row 0: rows 0 .. n, the edge rows repeated.
        const int32_t count = sweep.last - sweep.first + 1;
        std::memset(columns, 0, static_cast<size_t>(count) * kHistColumn * sizeof(C));
        for (int64_t row = 0; row < h && row <= n; ++row) {
            const C weight = static_cast<C>(clampedCount(-n, n, row, h));
            const uint8_t* p = rowAt(orig, origStep, static_cast<int32_t>(row)) + 4 * sweep.first;
            for (int32_t x = 0; x < count; ++x)
                countColumn(columns + static_cast<size_t>(x) * kHistColumn, p + 4 * x, weight);
        }
        for (int32_t y = 0; y < h; ++y) {
            sweep.leaving = sweep.entering = nullptr;
            if (y > 0) {
                const int64_t in = clampIndex(y + n, h), out = clampIndex(y - 1 - n, h);
                if (in != out) {
                    sweep.leaving = rowAt(orig, origStep, static_cast<int32_t>(out));
                    sweep.entering = rowAt(orig, origStep, static_cast<int32_t>(in));
                }
            }
            sweep.dst = rowAt(dst, dstStep, y);
            if constexpr (sizeof(T) == 2)
                kernels().rank.medianHistRow16(sweep);
            else
                medianHistSweep<T, C, ScalarHist<T, C>>(sweep);
        }
    }
    return StatusOk;
}

}  // namespace

Status filterMinAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                    int32_t radius) {
    return filterExtreme<true>(src, srcStep, dst, dstStep, roi, radius);
}

Status filterMaxAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                    int32_t radius) {
    return filterExtreme<false>(src, srcStep, dst, dstStep, roi, radius);
}

Status filterMedianHorizAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                            MaskSize mask) {
    if (Status s = checkRank(src, srcStep, dst, dstStep, roi)) return s;
    const RankKernels& kr = kernels().rank;
    if (mask == MaskSize3x1)
        return medianNetwork(src, srcStep, dst, dstStep, roi, 1, 0, kr.medianHoriz3);
    if (mask == MaskSize5x1)
        return medianNetwork(src, srcStep, dst, dstStep, roi, 2, 0, kr.medianHoriz5);
    return StatusMaskSizeError;
}

Status filterMedianVertAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                           MaskSize mask) {
    if (Status s = checkRank(src, srcStep, dst, dstStep, roi)) return s;
    const RankKernels& kr = kernels().rank;
    if (mask == MaskSize1x3)
        return medianNetwork(src, srcStep, dst, dstStep, roi, 0, 1, kr.medianVert3);
    if (mask == MaskSize1x5)
        return medianNetwork(src, srcStep, dst, dstStep, roi, 0, 2, kr.medianVert5);
    return StatusMaskSizeError;
}

Status filterMedianCrossAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                            MaskSize mask) {
    if (Status s = checkRank(src, srcStep, dst, dstStep, roi)) return s;
    const RankKernels& kr = kernels().rank;
    if (mask == MaskSize3x3)
        return medianNetwork(src, srcStep, dst, dstStep, roi, 1, 1, kr.medianCross3);
    if (mask == MaskSize5x5)
        return medianNetwork(src, srcStep, dst, dstStep, roi, 2, 2, kr.medianCross5);
    return StatusMaskSizeError;
}

Status filterMedianSquareAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                             int32_t radius) {
    if (Status s = checkRank(src, srcStep, dst, dstStep, roi)) return s;
    if (radius < 0) return StatusMaskSizeError;
    const RankKernels& kr = kernels().rank;
    switch (radius) {
        case 0:
            if (src == dst) return StatusOk;
            for (int32_t y = 0; y < roi.height; ++y) {
                const uint8_t* s = rowAt(src, srcStep, y);
                kr.minRowAC4(s, s, rowAt(dst, dstStep, y), roi.width);
            }
            return StatusOk;
        case 1: return medianNetwork(src, srcStep, dst, dstStep, roi, 1, 1, kr.medianSquare3);
        case 2: return medianNetwork(src, srcStep, dst, dstStep, roi, 2, 2, kr.medianSquare5);
        default: break;
    }
    const uint64_t side = 2 * static_cast<uint64_t>(radius) + 1;
    if (side * side <= 0xFFFFu)
        return medianHistogram<uint16_t, uint8_t>(src, srcStep, dst, dstStep, roi, radius);
    if (side * side <= 0xFFFFFFFFu)
        return medianHistogram<uint32_t, uint16_t>(src, srcStep, dst, dstStep, roi, radius);
    return medianHistogram<uint64_t, uint32_t>(src, srcStep, dst, dstStep, roi, radius);
}

}  // namespace prim
