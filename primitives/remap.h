// Coordinate maps: thresholds on float maps, nearest-neighbour and bilinear
// remapping.
#pragma once

#include <cstdint>

#include "primitives/image.h"

namespace prim {

// In place: values below thresholdLow become valueLow, values above
// thresholdHigh become valueHigh; others (NaN included) stay.
// StatusThresholdError when thresholdLow > thresholdHigh.
Status thresholdLTValGTVal32fC1I(float* srcDst, int step, Size roi, float thresholdLow,
                                 float valueLow, float thresholdHigh, float valueHigh);

// Each dst pixel (x, y) of dstRoi takes bytes 0..2 of the src pixel nearest
// to (xMap[y][x], yMap[y][x]) (halves round up), when that pixel lies inside
// srcRoi; otherwise (NaN positions included) it is not written. Byte 3 of
// dst is never written. srcRoi is clipped to srcSize. src and dst must not
// overlap.
Status remapNearestAC4(const uint8_t* src, Size srcSize, int srcStep, Rect srcRoi,
                       const float* xMap, int xMapStep, const float* yMap, int yMapStep,
                       uint8_t* dst, int dstStep, Size dstRoi);

// Each dst pixel (x, y) of dstRoi takes bytes 0..2 of the bilinear
// interpolation of src at (X, Y) = (xMap[y][x], yMap[y][x]) when the position
// lies in srcRoi widened by a thousandth of a pixel: x0 - 1e-3 <= X <=
// x1 - 1 + 1e-3 (x0 the first and x1 - 1 the last column), likewise for Y;
// otherwise (NaN included) it is not written. Taps are clamped to srcRoi,
// so a whole-number position gives its pixel exactly, the last column and
// row included, and X = x1 lies outside. The weights are X - floor(X) in
// steps of 1/2048; every code path gives the same bytes. Byte 3 of dst is
// never written. srcRoi is clipped to srcSize. src and dst must not overlap.
Status remapLinearAC4(const uint8_t* src, Size srcSize, int srcStep, Rect srcRoi,
                      const float* xMap, int xMapStep, const float* yMap, int yMapStep,
                      uint8_t* dst, int dstStep, Size dstRoi);

}  // namespace prim
