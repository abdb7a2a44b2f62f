#include "transforms/shift.h"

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

void PlaceShifted(const uint8_t* snapshot, uint8_t* pixels, int32_t width, int32_t height,
                  int32_t dx, int32_t dy) {
    const int stride = 4 * width;
    const auto at = [stride](auto* base, int32_t x, int32_t r) {
        return prim::rowAt(base, stride, r) + 4 * int64_t{x};
    };
    const prim::Size region{width - (dx < 0 ? -dx : dx), height - (dy < 0 ? -dy : dy)};
    prim::copyAC4(at(snapshot, dx < 0 ? -dx : 0, dy < 0 ? -dy : 0), stride,
                  at(pixels, dx > 0 ? dx : 0, dy > 0 ? dy : 0), stride, region);
}

}  // namespace lvx
