// The pipeline that the neighbourhood filters on all colour bytes share: a
// bordered copy of the frame, the filter from it into the frame, and the
// blend with the frame as it was. Portable pixel code.
#pragma once

#include <cstdint>

#include "primitives/filter_fixed.h"

namespace lvx {

// What a filter runs over the bordered copy: a fixed kernel, or the box mean
// of the (2 border + 1)-square centred on each pixel.
struct FilterChoice {
    bool box;
    prim::FixedKernel kernel;  // when !box
    int32_t border;            // pixels the filter reaches past a pixel on each side, >= 0
};

// The template from the bordered copy on, for a frame of w x h pixels at
// `pixels` and a C at or above CompletenessEpsilon: the filter's result
// replaces bytes 0..2 of every pixel, blended by A = trunc((1 - C) x 255) on
// the frame as it was when C is below CompletenessFull; byte 3 is kept.
// 1 when it ran, 0 (frame unchanged) when the scratch memory cannot be had,
// also when its size would not even fit the address space.
int RunFilterTemplate(uint8_t* pixels, int32_t w, int32_t h, double c, const FilterChoice& choice);

}  // namespace lvx
