/*
 * Computes the whole-pixel quadrangle that a tilted or sheared picture fills, then resamples the
 * picture into it. WarpAngle yields a signed angle; its size sets the insets from the frame's
 * edges, and its sign picks one of two mirrored corner lists. WarpIntoQuad pairs corners by
 * position, so every list must keep the order of `whole`, starting at the first column of memory
 * row 0.
 */
#include "transforms/warp.h"

#include <cmath>

#include "core/numeric.h"

namespace lvx {

namespace {

constexpr double kR180 = 1.0 / 180.0;
constexpr double kR360 = 1.0 / 360.0;

// trunc((n * m) * r), the product formed in that order.
inline int32_t Inset(int32_t n, double m, double r) {
    // For n = 101 and m = 45, kR180 gives 25.25, hence 25, and kR360 gives 12.625, hence 12.
    return TruncToInt(static_cast<double>(n) * m * r);
}

void SetQuad(prim::Quad quad, const int32_t corners[4][2]) {
    for (int i = 0; i < 4; ++i) {
        quad[i][0] = corners[i][0];
        quad[i][1] = corners[i][1];
    }
}

}  // namespace

double WarpAngle(double c, double angle) {
    // NaN fails both clamp comparisons and would otherwise pass straight through.
    if (!(angle == angle)) return 0.0;
    const double clamped = angle < -90.0 ? -90.0 : angle > 90.0 ? 90.0 : angle;
    return clamped * c;
}

void PerspectiveQuad(int32_t w, int32_t h, bool vertical, double a, prim::Quad quad) {
    const double m = std::fabs(a);
    const int32_t p = Inset(w, m, vertical ? kR180 : kR360);
    const int32_t q = Inset(h, m, vertical ? kR360 : kR180);
    const int32_t r = w - 1, t = h - 1;
    // One upright edge keeps its full height while the other loses q at both ends. A 101 x 101
    // frame at 45 degrees has p = 25, q = 12: (25,12), (75,0), (75,100), (25,88).
    if (vertical) {
        const int32_t up[4][2] = {{p, q}, {r - p, 0}, {r - p, t}, {p, t - q}};
        const int32_t down[4][2] = {{p, 0}, {r - p, q}, {r - p, t - q}, {p, t}};
        SetQuad(quad, a > 0.0 ? up : down);
    } else {
        const int32_t up[4][2] = {{p, q}, {r - p, q}, {r, t - q}, {0, t - q}};
        const int32_t down[4][2] = {{0, q}, {r, q}, {r - p, t - q}, {p, t - q}};
        SetQuad(quad, a > 0.0 ? up : down);
    }
}

void SkewQuad(int32_t w, int32_t h, bool vertical, double a, prim::Quad quad) {
    const double m = std::fabs(a);
    const int32_t p = Inset(w, m, kR180);
    const int32_t q = Inset(h, m, kR180);
    const int32_t r = w - 1, t = h - 1;
    // Both upright edges span t - q rows, offset by q against each other, which keeps opposite
    // sides parallel.
    if (vertical) {
        const int32_t up[4][2] = {{p, q}, {r - p, 0}, {r - p, t - q}, {p, t}};
        const int32_t down[4][2] = {{p, 0}, {r - p, q}, {r - p, t}, {p, t - q}};
        SetQuad(quad, a > 0.0 ? up : down);
    } else {
        const int32_t up[4][2] = {{p, q}, {r, q}, {r - p, t - q}, {0, t - q}};
        const int32_t down[4][2] = {{0, q}, {r - p, q}, {r, t - q}, {p, t - q}};
        SetQuad(quad, a > 0.0 ? up : down);
    }
}

void WarpIntoQuad(const uint8_t* snapshot, uint8_t* pixels, int32_t w, int32_t h,
                  const prim::Quad quad, prim::WarpModel model) {
    const prim::Quad whole = {{0.0, 0.0}, {w - 1.0, 0.0}, {w - 1.0, h - 1.0}, {0.0, h - 1.0}};
    const int step = 4 * w;
    prim::warpQuadNearestAC4(snapshot, step, prim::Size{w, h}, whole, pixels, step,
                             prim::Size{w, h}, quad, model);
}

}  // namespace lvx
