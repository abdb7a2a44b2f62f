// Resizing of four-byte pixels by nearest neighbour and bilinear interpolation.
#pragma once

#include <cstdint>

#include "primitives/image.h"

namespace prim {

// Scales the pixels of `srcRoi` (clipped to `srcSize`) by xFactor across and
// yFactor up into the region at `dst`, bytes 0..2 of each pixel; byte 3 of dst
// is never written.
//
// Sampling rule: destination pixel (i, j) stands for the source point
// ((i + 0.5) / xFactor - 0.5, (j + 0.5) / yFactor - 0.5), pixel centres at
// whole numbers, measured from the region's first pixel.
//  - Nearest: the source pixel (floor((i + 0.5) / xFactor), floor((j + 0.5) /
//    yFactor)), clamped into the region.
//  - Linear: the point clamped into [0, width - 1] x [0, height - 1]; weights
//    of the two neighbours along each axis in 1/256 steps (the fraction times
//    256, rounded half up); a row is first interpolated across into 16-bit
//    sums a(256 - wx) + b wx, then two such rows up as
//    (p(256 - wy) + q wy + 32768) >> 16.
// A factor of 1 copies exactly in both modes; nearest at 2 gives 2 x 2 blocks.
//
// Only pixels of srcRoi are read. Only the block of min(dstRoi.width,
// ceil(width x xFactor)) x min(dstRoi.height, ceil(height x yFactor)) pixels
// from `dst` is written; src and dst must not overlap. Factors that are not
// finite and positive and unknown interpolations are refused with
// StatusBadArgument, an empty clipped source with StatusSizeError, and
// StatusNoMemory comes back when the tables cannot be allocated; nothing is
// written then.
Status resizeAC4(const uint8_t* src, Size srcSize, int srcStep, Rect srcRoi, uint8_t* dst,
                 int dstStep, Size dstRoi, double xFactor, double yFactor,
                 Interpolation interpolation);

// Row j of a linear resize by yFactor (xFactor 1) of the `rows` rows from
// `src`: bytes 0..2 of the `width` pixels at dst from the one or two source
// rows the row weighs, exactly as resizeAC4 writes that row; byte 3 kept.
// A caller that makes the squeezed rows one at a time needs no image of them.
// j lies in 0..rows x yFactor; yFactor finite and positive.
void resizeRowUpLinearAC4(const uint8_t* src, int srcStep, int32_t rows, double yFactor, int32_t j,
                          uint8_t* dst, int32_t width);

// The extent that resizeAC4 writes along one axis: min(limit, ceil(n x
// factor)), at least 1; 0 for a factor that is not finite and positive.
int32_t resizedExtent(int32_t n, double factor, int32_t limit);

}  // namespace prim
