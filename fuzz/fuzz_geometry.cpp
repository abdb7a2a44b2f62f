// The moving transforms with their methods' clamps: flip, perspective, skew,
// rotation, zoom, twirl and the sphere and cylinder lenses.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/numeric.h"
#include "fuzz/fuzz_paths.h"
#include "primitives/mirror.h"
#include "transforms/flip.h"
#include "transforms/lens.h"
#include "transforms/rotate.h"
#include "transforms/warp.h"

namespace {

// The lens degree clamp; false (no lens) for a NaN.
bool LensDegree(double degree, double* clamped) {
    if (!(degree == degree)) return false;
    *clamped = degree < -1.0 ? -1.0 : (degree > 10.0 ? 10.0 : degree);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const int op = in.pick(8);
    fuzz::Frame frame = fuzz::frameFrom(in);
    const double c = lvx::OperationCompleteness(in.real());
    const double angle = in.real(), degree = in.real();
    const int32_t n[4] = {in.integer(), in.integer(), in.integer(), in.integer()};
    const bool flag = in.flag(), mask = in.flag();
    const uint8_t back[3] = {in.byte(), in.byte(), in.byte()};
    const uint32_t fill = in.u32();
    fuzz::fillPixels(in, frame);
    const int32_t w = frame.width, h = frame.height;

    fuzz::onEveryPath(frame, [&](fuzz::Frame& f) {
        uint8_t* p = f.pixels.data();
        const std::vector<uint8_t> snapshot = f.pixels;
        switch (op) {
            case 0:
                if (c == 1.0 && !mask)
                    prim::mirrorAC4I(p, 4 * w, prim::Size{w, h}, flag ? prim::MirrorRows : prim::MirrorColumns);
                else
                    lvx::FlipPixels(snapshot.data(), p, w, h, c, flag, mask, back);
                break;
            case 1:
            case 2: {
                const double a = lvx::WarpAngle(c, angle);
                if (std::fabs(a) < 0.001) break;
                prim::Quad quad;
                if (op == 1)
                    lvx::PerspectiveQuad(w, h, flag, a, quad);
                else
                    lvx::SkewQuad(w, h, flag, a, quad);
                lvx::WarpIntoQuad(snapshot.data(), p, w, h, quad, op == 1 ? prim::WarpPerspective : prim::WarpAffine);
                break;
            }
            case 3: {
                if (!(angle == angle)) break;
                const double a = (angle < -360.0 ? -360.0 : angle > 360.0 ? 360.0 : angle) * c;
                if (std::fabs(a) < 0.001 || a > 359.999 || a < -359.999) break;
                lvx::RotatePixels(snapshot.data(), p, w, h, a, back);
                break;
            }
            case 4: {
                const int32_t zoom = n[0] < -100 ? -100 : n[0] > 100 ? 100 : n[0];
                if (zoom == 0 || c < 0.001) break;
                lvx::ZoomPixels(snapshot.data(), p, w, h, lvx::ZoomFactor(w, h, zoom, c), back);
                break;
            }
            case 5: lvx::ApplyTwirl(p, w, h, c, angle, n[0], fill); break;
            case 6: {
                double d = 0.0, cc = c;
                if (!LensDegree(degree, &d)) cc = 0.0;
                lvx::ApplySphere(p, w, h, cc, n[0], int64_t{h} - 1 - n[1], n[2], n[3], d, fill);
                break;
            }
            default: {
                double d = 0.0, cc = c;
                if (!LensDegree(degree, &d)) cc = 0.0;
                lvx::ApplyCylinder(p, w, h, cc, n[0], n[1], d, n[2], fill);
                break;
            }
        }
    });
    return 0;
}
