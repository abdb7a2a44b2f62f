/*
 * Turns or zooms a picture about the frame's centre, reading a snapshot and writing the frame.
 * RotatePixels works in two passes: it shrinks the snapshot by RotateShrinkFactor, which rests on
 * RotatedExtents, into a scratch image, then turns that image into the frame. ZoomPixels needs one
 * pass, with its factor from ZoomFactor.
 */
#include "transforms/rotate.h"

#include <cmath>

#include "core/numeric.h"
#include "primitives/rotate.h"
#include "primitives/scratch.h"

namespace lvx {

void RotatedExtents(int32_t w, int32_t h, double a, int32_t* bw, int32_t* bh) {
    prim::Quad quad;
    prim::rotatedQuad(prim::Size{w, h}, a, quad);
    double x0 = quad[0][0], x1 = x0, y0 = quad[0][1], y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::fmin(x0, quad[i][0]), x1 = std::fmax(x1, quad[i][0]);
        y0 = std::fmin(y0, quad[i][1]), y1 = std::fmax(y1, quad[i][1]);
    }
    *bw = TruncToInt(x1 - x0);
    *bh = TruncToInt(y1 - y0);
}

double RotateShrinkFactor(int32_t w, int32_t h, double a) {
    int32_t bw, bh;
    RotatedExtents(w, h, a, &bw, &bh);
    const double rw = static_cast<double>(bw) / w, rh = static_cast<double>(bh) / h;
    const double larger = rw > rh ? rw : rh;
    // At 90 degrees a 100 x 50 frame has extents of about 49 x 99; the larger ratio, 1.98, gives a
    // factor near 0.505. A 1 x 1 frame has extents of 0 and keeps factor 1.
    return larger > 0.0 ? 1.0 / larger : 1.0;
}

bool RotatePixels(const uint8_t* snapshot, uint8_t* pixels, int32_t w, int32_t h, double a,
                  const uint8_t back[3]) {
    const prim::Size size{w, h};
    const int step = 4 * w;
    prim::Scratch<uint8_t> ground(static_cast<uint64_t>(step) * static_cast<uint64_t>(h));
    if (!ground) return false;
    const uint8_t black[3] = {0, 0, 0};
    const double f = RotateShrinkFactor(w, h, a);
    const double xc = w * 0.5, yc = h * 0.5;
    // Black surrounds the shrunk picture within the ground; back appears only beyond the turned
    // ground's edges.
    prim::resizeCenterLinearOnAC4(snapshot, step, size, ground.get(), step, size, f, f, xc, yc,
                                  black);
    prim::rotateCenterLinearOnAC4(ground.get(), step, size, pixels, step, size, a, xc, yc, back);
    return true;
}

double ZoomFactor(int32_t w, int32_t h, int32_t zoom, double c) {
    const double z = (static_cast<double>(zoom) * c) * 0.01;
    // Zoom -50 at c = 1 gives 0.5; the 0.999 cap keeps -100 at a positive 0.001.
    if (zoom < 0) return 1.0 - std::fmin(std::fabs(z), 0.999);
    // Growth is quadratic and scales with the shorter side: zoom 50 at c = 1 with a shorter side
    // of 200 gives 0.25 * 200 * 0.5 + 1 = 26.
    return (std::pow(z, 2.0) * (w < h ? w : h)) * 0.5 + 1.0;
}

void ZoomPixels(const uint8_t* snapshot, uint8_t* pixels, int32_t w, int32_t h, double factor,
                const uint8_t back[3]) {
    const prim::Size size{w, h};
    prim::resizeCenterLinearOnAC4(snapshot, 4 * w, size, pixels, 4 * w, size, factor, factor,
                                  w * 0.5, h * 0.5, back);
}

}  // namespace lvx
