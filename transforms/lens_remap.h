// The scratch blocks and the sampling pass shared by the lens workers.
#pragma once

#include <cstdint>

#include "primitives/scratch.h"

namespace lvx {

// A lens's coordinate maps, built a strip of rows at a time: for memory rows
// first .. first + count - 1, the frame position each result pixel of the
// row's span shows, in xs and ys (w entries a row; the rest not written).
class LensMaps {
public:
    virtual void rows(int32_t first, int32_t count, float* xs, float* ys) const = 0;
    // Columns *lo .. *hi - 1 of a memory row may show other positions; every
    // other pixel of the row shows itself.
    virtual void span(int32_t row, int32_t* lo, int32_t* hi) const = 0;

protected:
    ~LensMaps() = default;
};

// The result image of one call and the maps of one strip of rows.
struct LensScratch {
    LensScratch(int32_t w, int32_t h);
    explicit operator bool() const { return image && xs && ys; }
    int32_t stripRows = 0;
    prim::Scratch<uint8_t> image;
    prim::Scratch<float> xs, ys;
};

// Strip by strip: fills the result image with the fill colour (a COLORREF)
// and alpha 255 and samples the frame there at the maps' positions (outside
// the spans, where the maps are the identity, a copy of the colour bytes
// gives the same); then copies the result, all four bytes, over the frame.
void RemapOntoFrame(uint8_t* pixels, int32_t w, int32_t h, LensScratch& s, uint32_t fillColour,
                    const LensMaps& maps);

// Whole-frame maps (w x h entries each): every row of `maps`, the identity
// outside the spans.
void WholeMaps(int32_t w, int32_t h, const LensMaps& maps, float* xs, float* ys);

}  // namespace lvx
