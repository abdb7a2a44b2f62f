// Neighbourhood filters on four-byte pixels: the fixed kernels and the box mean.
#pragma once

#include <cstdint>

#include "primitives/filter_fixed.h"
#include "primitives/image.h"

namespace prim {

// Bytes 0..2 of every dst pixel take the fixed kernel (filter_fixed.h) over
// src, divided where the kernel is a mean and saturated to 0..255; byte 3 is
// kept. src is read as far around the region as the kernel reaches; src and
// dst must not overlap.
Status filterFixedAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                      FixedKernel kernel);

// Bytes 0..2 of every dst pixel take the mean of their byte over the
// mask.width x mask.height window whose cell `anchor` lies on the pixel,
// rounded half up; byte 3 is kept. The cost per pixel does not depend on the
// mask. src is read over every window; src and dst must not overlap.
// StatusMaskSizeError for an empty mask or an anchor outside it, StatusNoMemory
// when the running sums cannot be allocated; nothing is written then.
Status filterBoxAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                    Size mask, Point anchor);

// As filterBoxAC4 with the (2 radius + 1)-square centred on each pixel over
// src with its edge pixels repeated outward as far as the square reaches,
// but reading src only inside `roi`: no bordered copy is needed, and memory
// and time per pixel do not depend on the radius. The means are exact for
// every radius the sums of this build can hold (StatusMaskSizeError beyond:
// a radius whose (2 radius + 1)-square of 255s overflows 64 bits in a build
// without 128-bit integers). StatusBadArgument for a negative radius,
// StatusNoMemory when the row sums cannot be had; nothing is written then.
Status filterBoxReplicateAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                             int32_t radius);

}  // namespace prim
