#include "transforms/shift.h"

#include <cstring>

#include "core/numeric.h"
#include "primitives/copy.h"

namespace lvx {

ShiftPlan PlanShift(double completeness, int32_t x, int32_t y, int32_t width, int32_t height) {
    const double c = OperationCompleteness(completeness);
    const double across = static_cast<double>(x) * c, up = -static_cast<double>(y) * c;
    // trunc(v) reaches +-n exactly when v does.
    if (across >= width || across <= -width || up >= height || up <= -height)
        return ShiftPlan{ShiftPlan::FillOnly, 0, 0};
    const int32_t dx = TruncToInt(across), dy = TruncToInt(up);
    if (dx == 0 && dy == 0) return ShiftPlan{ShiftPlan::Unchanged, 0, 0};
    return ShiftPlan{ShiftPlan::Move, dx, dy};
}

void ShiftInPlace(uint8_t* pixels, int32_t width, int32_t height, int32_t dx, int32_t dy,
                  const uint8_t back[3]) {
    const int stride = 4 * width;
    const int32_t moved = width - (dx < 0 ? -dx : dx);         // pixels a row keeps
    const int32_t from = dx < 0 ? -dx : 0, to = dx > 0 ? dx : 0;  // their first column
    const int32_t margin = width - moved, marginAt = dx > 0 ? 0 : moved;
    // Within one row the colour bytes go through a small block on the stack,
    // blocks taken in the order that reads each before it is overwritten.
    constexpr int32_t kBlock = 256;
    alignas(32) uint8_t block[4 * kBlock];
    auto copy = [stride](const uint8_t* src, uint8_t* dst, int32_t n) {
        prim::copyAC4(src, stride, dst, stride, prim::Size{n, 1});
    };
    auto fill = [stride, back](uint8_t* dst, int32_t n) {
        prim::fillAC4(back, dst, stride, prim::Size{n, 1});
    };
    auto moveRow = [&](const uint8_t* src, uint8_t* dst) {
        if (src != dst) {
            copy(src + 4 * int64_t{from}, dst + 4 * int64_t{to}, moved);
        } else {
            for (int32_t done = 0; done < moved;) {
                const int32_t n = moved - done < kBlock ? moved - done : kBlock;
                const int32_t at = dx > 0 ? moved - done - n : done;
                std::memcpy(block, src + 4 * int64_t{from + at}, 4 * size_t(n));
                copy(block, dst + 4 * int64_t{to + at}, n);
                done += n;
            }
        }
        if (margin > 0) fill(dst + 4 * int64_t{marginAt}, margin);
    };
    // Rows like memmove: from the far end of the move towards its start.
    const int32_t rows = height - (dy < 0 ? -dy : dy);
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t r = dy > 0 ? height - 1 - i : i;  // the destination row
        moveRow(prim::rowAt(pixels, stride, r - dy), prim::rowAt(pixels, stride, r));
    }
    const int32_t uncovered = height - rows, firstUncovered = dy > 0 ? 0 : rows;
    if (uncovered > 0)
        prim::fillAC4(back, prim::rowAt(pixels, stride, firstUncovered), stride,
                      prim::Size{width, uncovered});
}

}  // namespace lvx
