#include "transforms/lens_remap.h"

#include <cstring>

#include "primitives/copy.h"
#include "primitives/remap.h"

namespace lvx {

LensScratch::LensScratch(int32_t w, int32_t h) {
    const uint64_t n = uint64_t(w > 0 ? w : 0) * uint64_t(h > 0 ? h : 0);
    image.allocate(4 * n) && xs.allocate(n) && ys.allocate(n);
}

void RemapOntoFrame(uint8_t* pixels, int32_t w, int32_t h, LensScratch& s, uint32_t fillColour) {
    const int step = 4 * w;
    const prim::Size size{w, h};
    const uint8_t fill[4] = {uint8_t(fillColour >> 16), uint8_t(fillColour >> 8),
                             uint8_t(fillColour), 255};
    prim::fillC4(fill, s.image.get(), step, size);
    prim::remapLinearAC4(pixels, size, step, prim::Rect{0, 0, w, h}, s.xs.get(), step,
                         s.ys.get(), step, s.image.get(), step, size);
    std::memcpy(pixels, s.image.get(), s.image.size());
}

}  // namespace lvx
