#include "primitives/copy.h"

#include <cstring>

#include "primitives/checks.h"
#include "primitives/dispatch.h"

namespace prim {

Status fillAC4(const uint8_t value[3], uint8_t* dst, int dstStep, Size roi) {
    if (value == nullptr) return StatusNullPointer;
    if (Status s = checkImage(dst, dstStep, roi, 4)) return s;
    const auto row = kernels().copy.fillRowAC4;
    for (int32_t y = 0; y < roi.height; ++y) row(rowAt(dst, dstStep, y), roi.width, value);
    return StatusOk;
}

Status fillC4(const uint8_t value[4], uint8_t* dst, int dstStep, Size roi) {
    if (value == nullptr) return StatusNullPointer;
    if (Status s = checkImage(dst, dstStep, roi, 4)) return s;
    const auto row = kernels().copy.fillRowC4;
    for (int32_t y = 0; y < roi.height; ++y) row(rowAt(dst, dstStep, y), roi.width, value);
    return StatusOk;
}

Status copyAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
    if (Status s = firstError(checkImage(src, srcStep, roi, 4), checkImage(dst, dstStep, roi, 4)))
        return s;
    const auto row = kernels().copy.copyRowAC4;
    for (int32_t y = 0; y < roi.height; ++y)
        row(rowAt(src, srcStep, y), rowAt(dst, dstStep, y), roi.width);
    return StatusOk;
}

Status copyC4C1(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
    // `src` may point at byte 1..3 of a pixel: its rows reach 4 * width - 3 bytes.
    if (Status s = firstError(checkImage(src, srcStep, Size{roi.width, roi.height}, 1),
                              checkImage(dst, dstStep, roi, 1)))
        return s;
    if (static_cast<int64_t>(roi.width) * 4 - 3 > srcStep) return StatusStepError;
    const auto row = kernels().copy.extractRowC4C1;
    for (int32_t y = 0; y < roi.height; ++y)
        row(rowAt(src, srcStep, y), rowAt(dst, dstStep, y), roi.width);
    return StatusOk;
}

Status copyC1C4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi) {
    if (Status s = firstError(checkImage(src, srcStep, roi, 1), checkImage(dst, dstStep, roi, 1)))
        return s;
    if (static_cast<int64_t>(roi.width) * 4 - 3 > dstStep) return StatusStepError;
    const auto row = kernels().copy.insertRowC1C4;
    for (int32_t y = 0; y < roi.height; ++y)
        row(rowAt(src, srcStep, y), rowAt(dst, dstStep, y), roi.width);
    return StatusOk;
}

Status copyP4C4(const uint8_t* const src[4], int srcStep, uint8_t* dst, int dstStep, Size roi) {
    if (src == nullptr) return StatusNullPointer;
    for (int i = 0; i < 4; ++i)
        if (Status s = checkImage(src[i], srcStep, roi, 1)) return s;
    if (Status s = checkImage(dst, dstStep, roi, 4)) return s;
    const auto row = kernels().copy.interleaveRowP4C4;
    for (int32_t y = 0; y < roi.height; ++y) {
        const uint8_t* planes[4] = {rowAt(src[0], srcStep, y), rowAt(src[1], srcStep, y),
                                    rowAt(src[2], srcStep, y), rowAt(src[3], srcStep, y)};
        row(planes, rowAt(dst, dstStep, y), roi.width);
    }
    return StatusOk;
}

Status swapChannelsAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                       const int order[3]) {
    if (order == nullptr) return StatusNullPointer;
    if (Status s = firstError(checkImage(src, srcStep, roi, 4), checkImage(dst, dstStep, roi, 4)))
        return s;
    for (int i = 0; i < 3; ++i)
        if (order[i] < 0 || order[i] > 2) return StatusChannelOrderError;
    const auto row = kernels().copy.swapRowAC4;
    for (int32_t y = 0; y < roi.height; ++y)
        row(rowAt(src, srcStep, y), rowAt(dst, dstStep, y), roi.width, order);
    return StatusOk;
}

namespace {

Status checkBordered(const uint8_t* src, int srcStep, Size srcRoi, const uint8_t* dst,
                     int dstStep, Size dstRoi, int top, int left, int bytesPerPixel) {
    if (Status s = firstError(checkImage(src, srcStep, srcRoi, bytesPerPixel),
                              checkImage(dst, dstStep, dstRoi, bytesPerPixel)))
        return s;
    if (top < 0 || left < 0 || static_cast<int64_t>(srcRoi.width) + left > dstRoi.width ||
        static_cast<int64_t>(srcRoi.height) + top > dstRoi.height)
        return StatusSizeError;
    return StatusOk;
}

// The destination rows that hold source rows are written first, each in one
// pass (left border, interior, right border) by `borderRow`; every row above
// and below then repeats the finished first or last of them through
// `copyRow`. The edge values are read before their row is written.
template <typename BorderRow, typename CopyRow>
Status replicateBorder(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst, int dstStep,
                       Size dstRoi, int top, int left, BorderRow borderRow, CopyRow copyRow) {
    if (Status s = checkBordered(src, srcStep, srcRoi, dst, dstStep, dstRoi, top, left, 4)) return s;
    const int32_t right = dstRoi.width - srcRoi.width - left;
    const ptrdiff_t lastPixel = static_cast<ptrdiff_t>(srcRoi.width - 1) * 4;
    for (int32_t y = 0; y < srcRoi.height; ++y) {
        const uint8_t* s = rowAt(src, srcStep, y);
        borderRow(s, rowAt(dst, dstStep, top + y), srcRoi.width, left, right, s, s + lastPixel);
    }
    const uint8_t* first = rowAt(dst, dstStep, top);
    const uint8_t* last = rowAt(dst, dstStep, top + srcRoi.height - 1);
    for (int32_t y = 0; y < top; ++y) copyRow(first, rowAt(dst, dstStep, y), dstRoi.width);
    for (int32_t y = top + srcRoi.height; y < dstRoi.height; ++y)
        copyRow(last, rowAt(dst, dstStep, y), dstRoi.width);
    return StatusOk;
}

}  // namespace

Status copyReplicateBorderAC4(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst,
                              int dstStep, Size dstRoi, int top, int left) {
    const CopyKernels& k = kernels().copy;
    return replicateBorder(src, srcStep, srcRoi, dst, dstStep, dstRoi, top, left, k.borderRowAC4,
                           k.copyRowAC4);
}

// As above with all four bytes.
Status copyReplicateBorderC4(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst,
                             int dstStep, Size dstRoi, int top, int left) {
    return replicateBorder(src, srcStep, srcRoi, dst, dstStep, dstRoi, top, left,
                           kernels().copy.borderRowC4,
                           [](const uint8_t* from, uint8_t* to, int32_t width) {
                               std::memcpy(to, from, static_cast<size_t>(width) * 4);
                           });
}

// As above. A source that is the interior of the destination itself (same
// step, at row `top` and column `left`) stays where it is: only the border
// bytes are written.
Status copyReplicateBorderC1(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst,
                             int dstStep, Size dstRoi, int top, int left) {
    if (Status s = checkBordered(src, srcStep, srcRoi, dst, dstStep, dstRoi, top, left, 1)) return s;
    const int32_t right = dstRoi.width - srcRoi.width - left;
    const size_t width = static_cast<size_t>(srcRoi.width);
    for (int32_t y = 0; y < srcRoi.height; ++y) {
        const uint8_t* s = rowAt(src, srcStep, y);
        uint8_t* d = rowAt(dst, dstStep, top + y);
        const uint8_t first = s[0], last = s[width - 1];
        if (s != d + left) std::memmove(d + left, s, width);
        std::memset(d, first, static_cast<size_t>(left));
        std::memset(d + left + width, last, static_cast<size_t>(right));
    }
    const size_t rowBytes = static_cast<size_t>(dstRoi.width);
    const uint8_t* first = rowAt(dst, dstStep, top);
    const uint8_t* last = rowAt(dst, dstStep, top + srcRoi.height - 1);
    for (int32_t y = 0; y < top; ++y) std::memcpy(rowAt(dst, dstStep, y), first, rowBytes);
    for (int32_t y = top + srcRoi.height; y < dstRoi.height; ++y)
        std::memcpy(rowAt(dst, dstStep, y), last, rowBytes);
    return StatusOk;
}

Status copyConstBorderAC4(const uint8_t* src, int srcStep, Size srcRoi, uint8_t* dst,
                          int dstStep, Size dstRoi, int top, int left, const uint8_t value[3]) {
    if (value == nullptr) return StatusNullPointer;
    if (Status s = checkBordered(src, srcStep, srcRoi, dst, dstStep, dstRoi, top, left, 4)) return s;
    const CopyKernels& k = kernels().copy;
    const int32_t right = dstRoi.width - srcRoi.width - left;
    for (int32_t y = 0; y < dstRoi.height; ++y) {
        uint8_t* d = rowAt(dst, dstStep, y);
        const int32_t sy = y - top;
        if (sy < 0 || sy >= srcRoi.height)
            k.fillRowAC4(d, dstRoi.width, value);
        else
            k.borderRowAC4(rowAt(src, srcStep, sy), d, srcRoi.width, left, right, value, value);
    }
    return StatusOk;
}

}  // namespace prim
