// The bilinear remap and the lens transforms beside cv::remap (INTER_LINEAR,
// float maps) over the same coordinate maps.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "bench/compare.h"
#include "primitives/remap.h"
#include "transforms/lens.h"

namespace {

// Registers four comparisons before main starts; bench::compare later calls both Prepare functions
// for each frame size, and then times only the closures they return. The map builders feed
// cv::remap and the bare remap, while the lens effects get the same centre, radii and angle as
// plain arguments. Those numbers stand in two places and must change together, or the two sides
// would sample different pixels.
cv::Mat randomFrame(int w, int h) {
    cv::Mat m(h, w, CV_8UC4);
    cv::randu(m, 0, 256);
    return m;
}

// The maps of one lens call on a w x h frame.
using MapBuilder = std::function<void(int w, int h, float* xs, float* ys)>;

const MapBuilder kTwirlMaps = [](int w, int h, float* xs, float* ys) {
    lvx::TwirlMaps(w, h, 1.0, 120.0, 2, xs, ys);
};
// The table holds rx * ry floats, 266 * 200 = 53200 at 800 x 600. It can be local because only xs
// and ys are used after the builder returns.
const MapBuilder kSphereMaps = [](int w, int h, float* xs, float* ys) {
    const int32_t rx = w / 3, ry = h / 3;
    std::vector<float> table(size_t(rx) * ry);
    lvx::FillPowerTable(table.data(), int64_t{rx} * ry, 1.0);
    lvx::SphereMaps(w, h, w / 2, h / 2, rx, ry, table.data(), xs, ys);
};
const MapBuilder kCylinderMaps = [](int w, int h, float* xs, float* ys) {
    std::vector<float> table(size_t(h / 3));
    lvx::FillPowerTable(table.data(), h / 3, 1.0);
    lvx::CylinderMaps(w, h, h / 2, h / 3, true, table.data(), xs, ys);
};

// cv::remap over the maps of `maps`, onto a destination filled beforehand as
// the lenses' result image is.
bench::Prepare cvRemap(MapBuilder maps) {
    return [maps](int w, int h) -> bench::Call {
        cv::Mat src = randomFrame(w, h), dst(h, w, CV_8UC4, cv::Scalar(1, 2, 3, 255));
        cv::Mat mx(h, w, CV_32FC1), my(h, w, CV_32FC1);
        maps(w, h, mx.ptr<float>(), my.ptr<float>());
        return [=]() mutable {
            // The maps were filled outside the timing. Where a map points outside the source,
            // BORDER_TRANSPARENT leaves the destination pixel as it was.
            cv::remap(src, dst, mx, my, cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
            benchmark::DoNotOptimize(dst.data);
        };
    };
}

void registerAll() {
    bench::compare(
        "RemapLinearAC4", 0.8,
        [](int w, int h) -> bench::Call {
            cv::Mat src = randomFrame(w, h), dst(h, w, CV_8UC4, cv::Scalar(1, 2, 3, 255));
            cv::Mat mx(h, w, CV_32FC1), my(h, w, CV_32FC1);
            kTwirlMaps(w, h, mx.ptr<float>(), my.ptr<float>());
            return [=]() {
                // Steps are in bytes: 4 * w fits both the four-byte pixels and the one float per
                // pixel of each map, 3200 at a width of 800. This relies on freshly allocated Mats
                // having no row padding.
                prim::remapLinearAC4(src.data, prim::Size{w, h}, 4 * w, prim::Rect{0, 0, w, h},
                                     mx.ptr<float>(), 4 * w, my.ptr<float>(), 4 * w, dst.data,
                                     4 * w, prim::Size{w, h});
                benchmark::DoNotOptimize(dst.data);
            };
        },
        cvRemap(kTwirlMaps));
    bench::compare(
        "TransformTwirl", 1.5,
        [](int w, int h) -> bench::Call {
            cv::Mat f = randomFrame(w, h);
            return [=]() {
                lvx::ApplyTwirl(f.data, w, h, 1.0, 120.0, 2, 0x00102030);
                benchmark::DoNotOptimize(f.data);
            };
        },
        cvRemap(kTwirlMaps));
    bench::compare(
        "TransformSphere", 1.5,
        [](int w, int h) -> bench::Call {
            cv::Mat f = randomFrame(w, h);
            return [=]() {
                lvx::ApplySphere(f.data, w, h, 1.0, w / 2, h / 2, w / 3, h / 3, 1.0, 0x00102030);
                benchmark::DoNotOptimize(f.data);
            };
        },
        cvRemap(kSphereMaps));
    bench::compare(
        "TransformCylinder", 1.5,
        [](int w, int h) -> bench::Call {
            cv::Mat f = randomFrame(w, h);
            return [=]() {
                lvx::ApplyCylinder(f.data, w, h, 1.0, h / 2, h / 3, 1.0, 0, 0x00102030);
                benchmark::DoNotOptimize(f.data);
            };
        },
        cvRemap(kCylinderMaps));
}

// Must stay below the map builders: registerAll copies them into cvRemap during static
// initialisation, which runs from top to bottom within a source file.
const bench::Registration registration(registerAll);

}  // namespace
