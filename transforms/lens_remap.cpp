#include "transforms/lens_remap.h"

#include <cstring>

#include "primitives/copy.h"
#include "primitives/remap.h"

namespace lvx {

namespace {

// Rows per strip: the two maps of a strip take about 128 KiB, so that they
// stay in the cache between being built and being read.
constexpr int64_t kStripMapBytes = 128 * 1024;

}  // namespace

LensScratch::LensScratch(int32_t w, int32_t h) {
    if (w < 1 || h < 1) return;
    const int64_t rows = kStripMapBytes / (8 * int64_t{w});
    stripRows = static_cast<int32_t>(rows < 1 ? 1 : (rows > h ? h : rows));
    const uint64_t strip = uint64_t(w) * uint64_t(stripRows);
    image.allocate(4 * uint64_t(w) * uint64_t(h)) && xs.allocate(strip) && ys.allocate(strip);
}

void RemapOntoFrame(uint8_t* pixels, int32_t w, int32_t h, LensScratch& s, uint32_t fillColour,
                    const LensMaps& maps) {
    const int step = 4 * w;
    const uint8_t fill[4] = {uint8_t(fillColour >> 16), uint8_t(fillColour >> 8),
                             uint8_t(fillColour), 255};
    for (int32_t first = 0; first < h; first += s.stripRows) {
        const int32_t count = h - first < s.stripRows ? h - first : s.stripRows;
        maps.rows(first, count, s.xs.get(), s.ys.get());
        uint8_t* strip = s.image.get() + int64_t{first} * step;
        const prim::Size size{w, count};
        prim::fillC4(fill, strip, step, size);
        prim::remapLinearAC4(pixels, prim::Size{w, h}, step, prim::Rect{0, 0, w, h}, s.xs.get(),
                             step, s.ys.get(), step, strip, step, size);
    }
    std::memcpy(pixels, s.image.get(), s.image.size());
}

void WholeMaps(int32_t w, int32_t h, const LensMaps& maps, float* xs, float* ys) {
    if (w > 0 && h > 0) maps.rows(0, h, xs, ys);
}

}  // namespace lvx
