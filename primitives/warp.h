// Nearest-neighbour warps of a picture into a quadrangle.
//
// Coordinates: a pixel's centre is the point (column, row) in whole numbers,
// so the quadrangle (0, 0), (w - 1, 0), (w - 1, h - 1), (0, h - 1) runs
// through the centres of the four corner pixels. A destination pixel belongs
// to the quadrangle when its centre lies inside it or on its edge. It takes
// bytes 0..2 of the source pixel whose centre is nearest to the point the
// transform maps it from, halves rounded up, the point first held within the
// source region; byte 3 of the destination is never written.
#pragma once

#include <cstdint>

#include "primitives/image.h"

namespace prim {

enum WarpModel : int {
    WarpPerspective = 0,  // the projective map that carries all four corners
    WarpAffine = 1,       // the affine map that carries corners 0, 1 and 3
};

// Corner i is (quad[i][0], quad[i][1]) = (column, row).
using Quad = double[4][2];

// True when the quadrangle is convex with no three corners on one line; the
// corners may turn either way.
bool quadIsConvex(const Quad quad);

// Warps `src` (size srcSize; only pixels of it are read) into the part of
// `dst` (size dstSize) that dstQuad covers, by the map that carries srcQuad's
// corners onto dstQuad's. Pixels outside dstQuad are not written. A
// quadrangle that is not convex, or has three corners on one line, is refused
// with StatusBadArgument and nothing is written. Corners are exact for
// coordinates below 2^20. src and dst must not overlap.
Status warpQuadNearestAC4(const uint8_t* src, int srcStep, Size srcSize, const Quad srcQuad,
                          uint8_t* dst, int dstStep, Size dstSize, const Quad dstQuad,
                          WarpModel model);

}  // namespace prim
