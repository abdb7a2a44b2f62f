// The scratch blocks and the sampling pass shared by the lens workers.
#pragma once

#include <cstdint>

#include "primitives/scratch.h"

namespace lvx {

// The result image and the two maps of one call, w x h entries each.
struct LensScratch {
    LensScratch(int32_t w, int32_t h);
    explicit operator bool() const { return image && xs && ys; }
    prim::Scratch<uint8_t> image;
    prim::Scratch<float> xs, ys;
};

// Fills the result image with the fill colour (a COLORREF) and alpha 255,
// samples the frame at the maps' positions onto it and copies it, all four
// bytes, over the frame.
void RemapOntoFrame(uint8_t* pixels, int32_t w, int32_t h, LensScratch& s, uint32_t fillColour);

}  // namespace lvx
