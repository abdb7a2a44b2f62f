// Effects beside their closest OpenCV operations, and per-pixel figures of
// the effects that OpenCV has no counterpart for.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/compare.h"
#include "effects/blur.h"
#include "effects/deinterlace.h"
#include "effects/diffuse.h"
#include "effects/gaussian.h"
#include "effects/mosaic.h"
#include "effects/noise.h"
#include "effects/sharpen.h"

namespace {

// A frame of random pixels, as the workers take it.
cv::Mat randomFrame(int w, int h) {
    cv::Mat m(h, w, CV_8UC4);
    cv::randu(m, 0, 256);
    return m;
}

bench::Call filter2DReference(int w, int h, const float* k) {
    cv::Mat src = randomFrame(w, h), dst(h, w, CV_8UC4);
    const cv::Mat kernel(3, 3, CV_32F, const_cast<float*>(k));
    return [src, dst, kernel]() mutable {
        cv::filter2D(src, dst, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(dst.data);
    };
}

const float kMean[9] = {1.f / 9, 1.f / 9, 1.f / 9, 1.f / 9, 1.f / 9,
                        1.f / 9, 1.f / 9, 1.f / 9, 1.f / 9};
const float kSharp[9] = {-1, -1, -1, -1, 9, -1, -1, -1, -1};

// A worker run on the same frame again and again.
template <typename Worker>
bench::Prepare onFrame(Worker worker) {
    return [worker](int w, int h) -> bench::Call {
        cv::Mat f = randomFrame(w, h);
        return [worker, f, w, h] {
            worker(f.data, w, h);
            benchmark::DoNotOptimize(f.data);
        };
    };
}

void registerLinear() {
    bench::compare(
        "EffectBlur", 0.8,
        onFrame([](uint8_t* p, int w, int h) { lvx::ApplyBlur(p, w, h, 1.0, 100.0); }),
        [](int w, int h) { return filter2DReference(w, h, kMean); });
    bench::compare(
        "EffectSharpen", 0.8,
        onFrame([](uint8_t* p, int w, int h) { lvx::ApplySharpen(p, w, h, 1.0, 100.0); }),
        [](int w, int h) { return filter2DReference(w, h, kSharp); });
    for (int r : {1, 10, 100}) {
        bench::compare(
            "EffectGaussianBlur_r" + std::to_string(r), 0.8,
            onFrame([r](uint8_t* p, int w, int h) { lvx::ApplyGaussianBlur(p, w, h, r); }),
            [r](int w, int h) -> bench::Call {
                cv::Mat src = randomFrame(w, h), tmp(h, w, CV_8UC4), dst(h, w, CV_8UC4);
                const cv::Size window(2 * r + 1, 2 * r + 1);
                return [src, tmp, dst, window]() mutable {
                    cv::blur(src, tmp, window, cv::Point(-1, -1), cv::BORDER_REPLICATE);
                    cv::blur(tmp, dst, window, cv::Point(-1, -1), cv::BORDER_REPLICATE);
                    benchmark::DoNotOptimize(dst.data);
                };
            });
    }
}

void registerPerPixel() {
    for (int s : {2, 8, 64})
        for (bool simple : {true, false})
            bench::single(
                std::string("EffectMosaic_") + (simple ? "min_s" : "mean_s") + std::to_string(s),
                onFrame([s, simple](uint8_t* p, int w, int h) {
                    lvx::ApplyMosaic(p, w, h, s, simple);
                }));
    for (bool mono : {true, false})
        bench::single(std::string("EffectNoise_") + (mono ? "grey" : "colour"),
                      onFrame([mono](uint8_t* p, int w, int h) {
                          lvx::ApplyNoise(p, w, h, 30.0, mono, 1234);
                      }));
    bench::single("EffectDiffuse_d5", onFrame([](uint8_t* p, int w, int h) {
                      lvx::ApplyDiffuse(p, w, h, 0.7, 5.0, 99);
                  }));
    for (bool interpolate : {false, true})
        bench::single(std::string("EffectDeinterlace_") + (interpolate ? "mean" : "copy"),
                      onFrame([interpolate](uint8_t* p, int w, int h) {
                          lvx::ApplyDeinterlace(p, w, h, 0.6, true, interpolate);
                      }));
}

const bench::Registration linear(registerLinear);
const bench::Registration perPixel(registerPerPixel);

}  // namespace
