#include "primitives/filter_box_rows.h"

#include "primitives/dispatch.h"

namespace prim {

namespace {

// Output pixels a row is cut into, so that the sums of a piece stay in the
// first-level cache beside the rows they come from.
constexpr int32_t kPiece = 512;

uint64_t laneCount(int32_t width, Size mask) {
    if (width <= 0 || mask.width <= 0) return 0;
    return 4 * (uint64_t(width < kPiece ? width : kPiece) + uint64_t(mask.width) - 1);
}

}  // namespace

BoxMeanRows::BoxMeanRows(int32_t width, Size mask)
    : width_(width), mask_(mask), columns_(laneCount(width, mask)), work_(laneCount(width, mask)) {
    const uint64_t area = mask.width > 0 && mask.height > 0
                              ? uint64_t(mask.width) * uint64_t(mask.height)
                              : 0;
    usable_ = width > 0 && area > 0 && area <= 256 && laneCount(width, mask) <= INT32_MAX &&
              smallDivisor(static_cast<uint32_t>(area), &divisor_) && columns_ && work_;
}

void BoxMeanRows::row(const uint8_t* const* rows, uint8_t* dst) {
    const FilterKernels& k = kernels().filter;
    const uint8_t* at[256];  // a window of at most 256 pixels has at most 256 rows
    for (int32_t x = 0; x < width_; x += kPiece) {
        const int32_t n = width_ - x < kPiece ? width_ - x : kPiece;
        for (int32_t i = 0; i < mask_.height; ++i) at[i] = rows[i] + 4 * int64_t{x};
        k.boxMeanRows16AC4(at, mask_.height, mask_.width, dst + 4 * int64_t{x}, n, divisor_,
                           columns_.get(), work_.get());
    }
}

}  // namespace prim
