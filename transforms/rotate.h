// Turning and zooming the picture about the frame's centre.
#pragma once

#include <cstdint>

namespace lvx {

// The truncated width and height of the outline of the w x h frame's corner
// centres turned by `a` degrees.
void RotatedExtents(int32_t w, int32_t h, double a, int32_t* bw, int32_t* bh);

// The factor 1 / max(bw / w, bh / h) that keeps the turned picture inside
// the frame.
double RotateShrinkFactor(int32_t w, int32_t h, double a);

// Shrinks `snapshot` (w x h, rows 4w bytes apart) by RotateShrinkFactor onto
// a black ground the size of the frame and turns that by `a` degrees about
// (w / 2, h / 2) into `pixels`, bilinear; pixels the turned ground does not
// cover take back[0..2]. Colour bytes only. False, with nothing written,
// when the intermediate image cannot be had.
bool RotatePixels(const uint8_t* snapshot, uint8_t* pixels, int32_t w, int32_t h, double a,
                  const uint8_t back[3]);

// The zoom factor for Zoom -100..100 (not 0) and completeness c.
double ZoomFactor(int32_t w, int32_t h, int32_t zoom, double c);

// `snapshot` scaled by `factor` about (w / 2, h / 2) into `pixels`, bilinear;
// pixels outside the scaled picture take back[0..2]. Colour bytes only.
void ZoomPixels(const uint8_t* snapshot, uint8_t* pixels, int32_t w, int32_t h, double factor,
                const uint8_t back[3]);

}  // namespace lvx
