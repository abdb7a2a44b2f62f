/*
 * Warps a frame through a lens's coordinate maps while holding the maps of just one strip of rows.
 * LensScratch sizes the strip and allocates the buffers; RemapOntoFrame has the maps built strip
 * by strip, samples the still unchanged frame into the result image and copies that back last.
 * WholeMaps instead fills maps for the complete frame.
 */
#include "transforms/lens_remap.h"

#include <cstring>

#include "primitives/copy.h"
#include "primitives/remap.h"

namespace lvx {

namespace {

// Rows per strip: the two maps of a strip take about 256 KiB, so that they
// stay in the cache between being built and being read.
constexpr int64_t kStripMapBytes = 256 * 1024;

}  // namespace

LensScratch::LensScratch(int32_t w, int32_t h) {
    if (w < 1 || h < 1) return;
    // Each pixel needs two floats, 8 bytes: a width of 1920 gives 262144 / 15360 = 17 rows. Widths
    // above 32768 give 0 here, so one row is the minimum.
    const int64_t rows = kStripMapBytes / (8 * int64_t{w});
    stripRows = static_cast<int32_t>(rows < 1 ? 1 : (rows > h ? h : rows));
    const uint64_t strip = uint64_t(w) * uint64_t(stripRows);
    image.allocate(4 * uint64_t(w) * uint64_t(h)) && xs.allocate(strip) && ys.allocate(strip);
}

void RemapOntoFrame(uint8_t* pixels, int32_t w, int32_t h, LensScratch& s, uint32_t fillColour,
                    const LensMaps& maps) {
    // Pixels and map entries are both 4 bytes, so one step serves image rows and map rows.
    const int step = 4 * w;
    const uint8_t fill[4] = {uint8_t(fillColour >> 16), uint8_t(fillColour >> 8),
                             uint8_t(fillColour), 255};
    // The scratch must have tested true for this w and h: a stripRows of 0 would never advance the
    // loop.
    for (int32_t first = 0; first < h; first += s.stripRows) {
        const int32_t count = h - first < s.stripRows ? h - first : s.stripRows;
        maps.rows(first, count, s.xs.get(), s.ys.get());
        uint8_t* strip = s.image.get() + int64_t{first} * step;
        prim::fillC4(fill, strip, step, prim::Size{w, count});
        // Strips that the lens covers whole are remapped in one call.
        bool whole = true;
        for (int32_t k = 0; k < count && whole; ++k) {
            int32_t lo = 0, hi = 0;
            maps.span(first + k, &lo, &hi);
            whole = lo <= 0 && hi >= w;
        }
        if (whole) {
            prim::remapLinearAC4(pixels, prim::Size{w, h}, step, prim::Rect{0, 0, w, h}, s.xs.get(),
                                 step, s.ys.get(), step, strip, step, prim::Size{w, count});
            continue;
        }
        for (int32_t k = 0; k < count; ++k) {
            const uint8_t* frameRow = pixels + int64_t{first + k} * step;
            uint8_t* out = strip + int64_t{k} * step;
            int32_t lo = 0, hi = 0;
            maps.span(first + k, &lo, &hi);
            // An empty span becomes lo = hi = w, so the first copy takes the whole row and the
            // other two calls are skipped.
            if (lo >= hi) lo = hi = w;
            if (lo > 0) prim::copyAC4(frameRow, step, out, step, prim::Size{lo, 1});
            if (hi < w) prim::copyAC4(frameRow + 4 * hi, step, out + 4 * hi, step, {w - hi, 1});
            if (lo < hi)
                prim::remapLinearAC4(pixels, prim::Size{w, h}, step, prim::Rect{0, 0, w, h},
                                     s.xs.get() + int64_t{k} * w + lo, step,
                                     s.ys.get() + int64_t{k} * w + lo, step, out + 4 * lo, step,
                                     prim::Size{hi - lo, 1});
        }
    }
    // The frame may change only now, since a later strip's maps can point into rows of an earlier
    // one.
    std::memcpy(pixels, s.image.get(), s.image.size());
}

void WholeMaps(int32_t w, int32_t h, const LensMaps& maps, float* xs, float* ys) {
    if (w < 1 || h < 1) return;
    // rows() writes only inside the spans, so the identity has to be laid down first.
    for (int32_t row = 0; row < h; ++row)
        for (int32_t col = 0; col < w; ++col) {
            xs[int64_t{row} * w + col] = static_cast<float>(col);
            ys[int64_t{row} * w + col] = static_cast<float>(row);
        }
    maps.rows(0, h, xs, ys);
}

}  // namespace lvx
