/*
 * Shrinks a picture to one tile and repeats it over the whole frame. PlanResample works out the
 * tile size, the odd counts of whole tiles and the partial tiles left at the edges; ApplyResample
 * resizes the snapshot into one tile and builds the rest by copying within the frame.
 */
#include "transforms/resample.h"

#include "core/numeric.h"
#include "primitives/copy.h"
#include "primitives/resize.h"

namespace lvx {

ResampleLayout PlanResample(int32_t width, int32_t height, int32_t repeats, double completeness) {
    ResampleLayout l{};
    l.scale = 1.0 / ((repeats - 1) * completeness + 1.0);
    l.tileWidth = TruncToInt(width * l.scale);
    l.tileHeight = TruncToInt(height * l.scale);
    if (l.tileWidth < 1) l.tileWidth = 1;
    if (l.tileHeight < 1) l.tileHeight = 1;
    if (l.tileWidth > width) l.tileWidth = width;
    if (l.tileHeight > height) l.tileHeight = height;
    // Tiles are added in pairs, one on each side of the middle one. Width 100 with 4 repeats at
    // completeness 1 gives a tile of 25, 2 * (75 / 50) + 1 = 3 columns and 25 spare pixels, split
    // 12 left and 13 right. The spare is below two tiles, so neither edge needs more than one tile
    // to copy from.
    l.columns = 2 * ((width - l.tileWidth) / (2 * l.tileWidth)) + 1;
    l.rows = 2 * ((height - l.tileHeight) / (2 * l.tileHeight)) + 1;
    const int32_t rx = width - l.columns * l.tileWidth, ry = height - l.rows * l.tileHeight;
    l.left = rx / 2;
    l.right = rx - l.left;
    l.bottom = ry / 2;
    l.top = ry - l.bottom;
    return l;
}

bool ApplyResample(const uint8_t* snapshot, uint8_t* pixels, int32_t width, int32_t height,
                   const ResampleLayout& l) {
    const int stride = 4 * width;
    const auto at = [&](int32_t x, int32_t r) {
        return prim::rowAt(pixels, stride, r) + 4 * int64_t{x};
    };
    const auto copy = [&](int32_t fromX, int32_t fromR, int32_t toX, int32_t toR, int32_t w,
                          int32_t h) {
        prim::copyAC4(at(fromX, fromR), stride, at(toX, toR), stride, prim::Size{w, h});
    };
    const int32_t tw = l.tileWidth, th = l.tileHeight;
    // The one step that can fail comes first, before the copies. The snapshot must be separate
    // memory, because the tile is written into the frame while the source is read.
    if (prim::resizeAC4(snapshot, prim::Size{width, height}, stride,
                        prim::Rect{0, 0, width, height}, at(l.left, l.bottom), stride,
                        prim::Size{tw, th}, l.scale, l.scale,
                        prim::InterpolationNearest) != prim::StatusOk)
        return false;
    // The row of tiles, then the strip it makes.
    for (int32_t k = 1; k < l.columns; ++k)
        copy(l.left, l.bottom, l.left + k * tw, l.bottom, tw, th);
    if (l.right > 0) copy(l.left, l.bottom, l.left + l.columns * tw, l.bottom, l.right, th);
    // The left edge shows the tile's last columns: with left 12 and tw 25, columns 25..36 go to
    // 0..11.
    if (l.left > 0) copy(l.left + tw - l.left, l.bottom, 0, l.bottom, l.left, th);
    for (int32_t k = 1; k < l.rows; ++k) copy(0, l.bottom, 0, l.bottom + k * th, width, th);
    if (l.top > 0) copy(0, l.bottom, 0, l.bottom + l.rows * th, width, l.top);
    if (l.bottom > 0) copy(0, th, 0, 0, width, l.bottom);
    return true;
}

}  // namespace lvx
