// Tilting and shearing the picture into a quadrangle.
#pragma once

#include <cstdint>

#include "primitives/warp.h"

namespace lvx {

// The angle a = clamp(angle, -90, 90) * c by which both operations tilt or
// shear; 0 for a NaN angle, which changes nothing.
double WarpAngle(double c, double angle);

// The quadrangle, corners on whole pixels of the w x h frame (rows in memory
// order), into which the picture goes when it turns by `a` degrees about its
// vertical (`vertical`) or horizontal middle line.
void PerspectiveQuad(int32_t w, int32_t h, bool vertical, double a, prim::Quad quad);
// The parallelogram into which the picture goes when sheared by `a` degrees
// along its columns (`vertical`) or its rows.
void SkewQuad(int32_t w, int32_t h, bool vertical, double a, prim::Quad quad);

// Lays the whole of `snapshot` (w x h, rows 4w bytes apart) into `quad` of
// `pixels`, nearest pixel, colour bytes only. A quadrangle the warp refuses
// leaves `pixels` as it was.
void WarpIntoQuad(const uint8_t* snapshot, uint8_t* pixels, int32_t w, int32_t h,
                  const prim::Quad quad, prim::WarpModel model);

}  // namespace lvx
