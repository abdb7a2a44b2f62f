// Turned outlines, centred resize and centred rotation with bilinear
// sampling.
//
// Coordinates: a pixel's centre is the point (column, row) in whole numbers.
// A destination pixel is written when the source point it maps from lies in
// the closed rectangle 0..w - 1, 0..h - 1 of the source's pixel centres;
// every other destination pixel is left alone. The colour at a source point
// is the bilinear mix of the four pixels around it, with both fractions
// rounded to the nearest 1/1024 and the result rounded half up, in integers.
// Byte 3 of the destination is never written, byte 3 of the source never
// read into bytes 0..2. Angles are in degrees.
//
// The resize takes each source position in double precision and counts one
// within 2^-20 of the rectangle as on its edge. The rotation takes the
// source point of the first pixel of every run of 128 columns of a row in
// double precision, rounded to 1/65536 pixel, and steps from it by the turn's
// column step rounded the same way; the test against the rectangle is made
// on those fixed-point positions.
#pragma once

#include <cstdint>

#include "primitives/image.h"
#include "primitives/warp.h"

namespace prim {

// The corners (0, 0), (w - 1, 0), (w - 1, h - 1), (0, h - 1) of `size` turned
// by `angle` about the origin: (x, y) goes to (x cos a + y sin a,
// -x sin a + y cos a).
void rotatedQuad(Size size, double angle, Quad quad);

// Each destination pixel (x, y) takes the colour at source point
// (xc + (x - xc) / xFactor, yc + (y - yc) / yFactor). Factors must be
// positive and finite, the centre finite. src and dst must not overlap.
Status resizeCenterLinearAC4(const uint8_t* src, int srcStep, Size srcSize, uint8_t* dst,
                             int dstStep, Size dstSize, double xFactor, double yFactor,
                             double xCenter, double yCenter);
// As resizeCenterLinearAC4, and every destination pixel it leaves alone
// takes ground[0..2] instead: one pass in place of a fill and the resize.
Status resizeCenterLinearOnAC4(const uint8_t* src, int srcStep, Size srcSize, uint8_t* dst,
                               int dstStep, Size dstSize, double xFactor, double yFactor,
                               double xCenter, double yCenter, const uint8_t ground[3]);

// Each destination pixel (x, y) takes the colour at the source point that
// the turn (x, y) -> (xc + (x - xc) cos a + (y - yc) sin a,
// yc - (x - xc) sin a + (y - yc) cos a) carries onto it. The angle and the
// centre must be finite, the source's sides below 2^19 pixels
// (StatusSizeError otherwise). src and dst must not overlap.
Status rotateCenterLinearAC4(const uint8_t* src, int srcStep, Size srcSize, uint8_t* dst,
                             int dstStep, Size dstSize, double angle, double xCenter,
                             double yCenter);
// As rotateCenterLinearAC4, and every destination pixel it leaves alone takes
// ground[0..2] instead.
Status rotateCenterLinearOnAC4(const uint8_t* src, int srcStep, Size srcSize, uint8_t* dst,
                               int dstStep, Size dstSize, double angle, double xCenter,
                               double yCenter, const uint8_t ground[3]);

}  // namespace prim
