// The box mean of a small window one output row at a time, for callers that
// make the window's rows as they go and keep only those in memory.
#pragma once

#include <cstdint>

#include "primitives/filter_kernels.h"
#include "primitives/image.h"
#include "primitives/scratch.h"

namespace prim {

class BoxMeanRows {
public:
    // For output rows of `width` pixels (at least 1) under a mask of 2 to 256
    // pixels whose means have an exact 16-bit division (smallDivisor).
    BoxMeanRows(int32_t width, Size mask);
    // False for any other mask or when the sums cannot be had.
    explicit operator bool() const { return usable_; }

    // Bytes 0..2 of the `width` pixels at dst take the mean, rounded half up,
    // of their byte over the window; rows[0..mask.height - 1] point at the
    // pixel of each window row under the window's left column for pixel 0,
    // and are read for width + mask.width - 1 pixels. Byte 3 is kept; the
    // same bytes as filterBoxAC4.
    // Only on a BoxMeanRows that converts to true.
    void row(const uint8_t* const* rows, uint8_t* dst);

private:
    int32_t width_;
    Size mask_;
    BoxDivisor16 divisor_{};
    Scratch<uint16_t> columns_, work_;
    bool usable_;
};

}  // namespace prim
