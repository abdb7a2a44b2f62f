// Flip, tilt, shear and rotation beside memcpy and the OpenCV warps doing
// the same steps, the BackColor ground included on both sides.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/compare.h"
#include "primitives/copy.h"
#include "primitives/mirror.h"
#include "primitives/scratch.h"
#include "transforms/flip.h"
#include "transforms/rotate.h"
#include "transforms/warp.h"

namespace {

// Times geometric transforms on random frames, with buffers and the reference's matrices prepared
// outside the timed closures. compareWarp serves the two quad-based warps, turning the quad that
// ours warps into into a matrix for OpenCV; rotation and flip have pairs of their own, and the
// partial flip runs without a reference. Both sides must use the same angle and ground colour to
// do comparable work, which is why the colour is kept here in two forms.
const uint8_t kBack[3] = {30, 20, 10};
// The first three values must equal kBack in the same channel order; the fourth is the border's
// alpha.
const cv::Scalar kBackScalar(30, 20, 10, 0);

cv::Mat randomFrame(int w, int h) {
    cv::Mat m(h, w, CV_8UC4);
    cv::randu(m, 0, 256);
    return m;
}

void fillBack(cv::Mat& m) {
    prim::fillAC4(kBack, m.data, static_cast<int>(m.step), prim::Size{m.cols, m.rows});
}

// Takes the first n corners, so n must not exceed the quad's four. The doubles are narrowed to the
// float points that OpenCV's matrix functions take.
std::vector<cv::Point2f> points(const prim::Quad q, int n) {
    std::vector<cv::Point2f> p;
    for (int i = 0; i < n; ++i) p.emplace_back(float(q[i][0]), float(q[i][1]));
    return p;
}

// Ours: the ground, then the warp from the snapshot. OpenCV: the same quads,
// the ground as its constant border.
void compareWarp(const char* op, void (*quadOf)(int32_t, int32_t, bool, double, prim::Quad),
                 prim::WarpModel model) {
    bench::compare(
        op, 0.8,
        [=](int w, int h) -> bench::Call {
            cv::Mat src = randomFrame(w, h), dst = randomFrame(w, h);
            return [=]() mutable {
                prim::Quad quad;
                // The quad is worked out inside the timed call here, while the reference does so
                // once beforehand.
                quadOf(w, h, true, 45.0, quad);
                // The ground has to go down before the warp: filled afterwards it would wipe the
                // result, and left out it would let the previous run's pixels show around the
                // quad.
                fillBack(dst);
                lvx::WarpIntoQuad(src.data, dst.data, w, h, quad, model);
                benchmark::DoNotOptimize(dst.data);
            };
        },
        [=](int w, int h) -> bench::Call {
            cv::Mat src = randomFrame(w, h), dst(h, w, CV_8UC4);
            prim::Quad quad;
            quadOf(w, h, true, 45.0, quad);
            // Corners are pixel positions, so the last one is (799, 599) on an 800 x 600 frame.
            // They pair with the corners of quad by index, so the order matters.
            const prim::Quad whole = {{0, 0}, {w - 1.0, 0}, {w - 1.0, h - 1.0}, {0, h - 1.0}};
            // Three point pairs fix an affine map and four a perspective one. The temporary
            // vectors behind data() live until the whole expression ends, which covers the call.
            const cv::Mat m =
                model == prim::WarpPerspective
                    ? cv::getPerspectiveTransform(points(whole, 4), points(quad, 4))
                    : cv::getAffineTransform(points(whole, 3).data(), points(quad, 3).data());
            return [=]() mutable {
                // The matrix maps source to destination, and OpenCV inverts it itself because
                // WARP_INVERSE_MAP is not given. Pixels that fall outside the source take the
                // border colour, so this side needs no separate fill.
                if (model == prim::WarpPerspective)
                    cv::warpPerspective(src, dst, m, dst.size(), cv::INTER_NEAREST,
                                        cv::BORDER_CONSTANT, kBackScalar);
                else
                    cv::warpAffine(src, dst, m, dst.size(), cv::INTER_NEAREST, cv::BORDER_CONSTANT,
                                   kBackScalar);
                benchmark::DoNotOptimize(dst.data);
            };
        });
}

void registerAll() {
    compareWarp("TransformPerspective", lvx::PerspectiveQuad, prim::WarpPerspective);
    compareWarp("TransformSkew", lvx::SkewQuad, prim::WarpAffine);

    // 30 degrees: shrink onto black, turn onto BackColor (ours lays it in the turn's pass).
    bench::compare(
        "TransformRotate", 0.8,
        [](int w, int h) -> bench::Call {
            cv::Mat src = randomFrame(w, h), dst = randomFrame(w, h);
            // The intermediate image from a pool kept between calls, as the control keeps one.
            auto pool = std::make_shared<prim::ScratchPool>(size_t(64) << 20);
            return [=]() mutable {
                // The scope is opened before RotatePixels and closed at the end of each run, while
                // the shared pointer keeps one pool alive across runs and copies of the closure.
                prim::ScratchScope scope(*pool);
                lvx::RotatePixels(src.data, dst.data, w, h, 30.0, kBack);
                benchmark::DoNotOptimize(dst.data);
            };
        },
        [](int w, int h) -> bench::Call {
            cv::Mat src = randomFrame(w, h), ground(h, w, CV_8UC4), dst(h, w, CV_8UC4);
            const double f = lvx::RotateShrinkFactor(w, h, 30.0);
            // Truncated sizes, centred by integer division: a spare odd pixel ends up on the right
            // or bottom. The rectangle must lie inside ground, or taking the view below throws.
            const int sw = int(w * f), sh = int(h * f);
            const cv::Rect inner((w - sw) / 2, (h - sh) / 2, sw, sh);
            // OpenCV counts positive angles counter-clockwise, so -30 turns the picture clockwise
            // about the frame's centre, (400, 300) at 800 x 600.
            const cv::Mat turn =
                cv::getRotationMatrix2D(cv::Point2f(w * 0.5f, h * 0.5f), -30.0, 1.0);
            return [=]() mutable {
                ground.setTo(cv::Scalar::all(0));
                cv::Mat roi = ground(inner);
                // roi is a view into ground that already has the requested size and type, so the
                // resize writes straight into ground and leaves the black margin around it.
                cv::resize(src, roi, roi.size(), 0, 0, cv::INTER_LINEAR);
                cv::warpAffine(ground, dst, turn, dst.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                               kBackScalar);
                benchmark::DoNotOptimize(dst.data);
            };
        });

    // C 1: the mirror in place, against one copy of the frame.
    bench::compare(
        "TransformFlip", 2.0,
        [](int w, int h) -> bench::Call {
            cv::Mat f = randomFrame(w, h);
            return [=]() mutable {
                prim::mirrorAC4I(f.data, static_cast<int>(f.step), prim::Size{w, h},
                                 prim::MirrorColumns);
                benchmark::DoNotOptimize(f.data);
            };
        },
        [](int w, int h) -> bench::Call {
            cv::Mat src = randomFrame(w, h), dst(h, w, CV_8UC4);
            return [=]() mutable {
                std::memcpy(dst.data, src.data, size_t(4) * w * h);
                benchmark::DoNotOptimize(dst.data);
            };
        });

    // A fold part of the way: snapshot copy and the gather of every pixel.
    bench::single("TransformFlipQuarter", [](benchmark::State& state, int w, int h) {
        cv::Mat f = randomFrame(w, h), snapshot(h, w, CV_8UC4);
        for (auto _ : state) {
            // Copied anew in each iteration, since FlipPixels reads the snapshot while it writes
            // f. The copy is therefore part of the measured time.
            std::memcpy(snapshot.data, f.data, size_t(4) * w * h);
            lvx::FlipPixels(snapshot.data, f.data, w, h, 0.25, false, false, kBack);
            benchmark::DoNotOptimize(f.data);
        }
    });
}

// Runs registerAll before main. The Prepare lambdas are only stored at that point and run later,
// once the benchmarks start.
const bench::Registration registration(registerAll);

}  // namespace
