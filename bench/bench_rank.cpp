// Minimum, maximum and median effects beside OpenCV's erode, dilate and
// median blur; motion blur and emboss on their own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

#include "bench/compare.h"
#include "effects/motion_emboss.h"
#include "effects/rank.h"

namespace {

// A picture-like frame: soft waves with some noise, so that medians and
// extremes vary across it.
std::vector<uint8_t> testFrame(int w, int h) {
    std::vector<uint8_t> f(size_t(4) * w * h);
    std::mt19937 rng(42);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                const double v = 128 + 60 * std::sin(x / 37.0 + c) + 50 * std::cos(y / 23.0 + c) +
                                 int(rng() % 33) - 16;
                f[(size_t(y) * w + x) * 4 + c] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
            }
    return f;
}

using Worker = bool (*)(uint8_t*, int32_t, int32_t, double, int32_t);
using Bytes = std::shared_ptr<std::vector<uint8_t>>;

Bytes shared(std::vector<uint8_t> v) { return std::make_shared<std::vector<uint8_t>>(std::move(v)); }

// Our effect in place on the frame, as the control runs it.
bench::Prepare effect(Worker worker, int32_t arg, double completeness, bool restore = false) {
    return [=](int w, int h) -> bench::Call {
        Bytes pristine = shared(testFrame(w, h)), frame = shared(*pristine);
        return [=] {
            if (restore) std::memcpy(frame->data(), pristine->data(), frame->size());
            worker(frame->data(), w, h, completeness, arg);
            benchmark::DoNotOptimize(frame->data());
        };
    };
}

// A cv::Mat holding a copy of the test frame.
cv::Mat testMat(int w, int h) {
    cv::Mat m(h, w, CV_8UC4);
    const std::vector<uint8_t> f = testFrame(w, h);
    std::memcpy(m.data, f.data(), f.size());
    return m;
}

bench::Prepare morphology(int op, int radius) {
    return [=](int w, int h) -> bench::Call {
        cv::Mat src = testMat(w, h), dst(h, w, CV_8UC4);
        const cv::Mat k =
            cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * radius + 1, 2 * radius + 1));
        return [=]() mutable {
            cv::morphologyEx(src, dst, op, k);
            benchmark::DoNotOptimize(dst.data);
        };
    };
}

bench::Prepare medianBlur(int ksize) {
    return [=](int w, int h) -> bench::Call {
        cv::Mat src = testMat(w, h), dst(h, w, CV_8UC4);
        return [=]() mutable {
            cv::medianBlur(src, dst, ksize);
            benchmark::DoNotOptimize(dst.data);
        };
    };
}

// The motion blur's loop from a snapshot into the frame, as the control runs it.
bench::Prepare motionBlur(double angle, int n) {
    return [=](int w, int h) -> bench::Call {
        Bytes snapshot = shared(testFrame(w, h)), frame = shared(*snapshot);
        auto dx = std::make_shared<std::vector<int32_t>>(n), dy = std::make_shared<std::vector<int32_t>>(n);
        lvx::MotionBlurOffsets(angle, n, dx->data(), dy->data());
        return [=] {
            lvx::MotionBlurPixels(snapshot->data(), frame->data(), w, h, dx->data(), dy->data(), n,
                                  false);
            benchmark::DoNotOptimize(frame->data());
        };
    };
}

bench::Prepare emboss(double angle, double completeness, double distance, double amount) {
    return [=](int w, int h) -> bench::Call {
        Bytes snapshot = shared(testFrame(w, h)), frame = shared(*snapshot);
        int32_t dx = 0, dy = 0;
        lvx::EmbossOffset(angle, completeness, distance, &dx, &dy);
        const double k = std::min(100.0, std::max(1.0, completeness * amount)) * 0.1;
        return [=] {
            lvx::EmbossPixels(snapshot->data(), frame->data(), w, h, dx, dy, k, completeness, false);
            benchmark::DoNotOptimize(frame->data());
        };
    };
}

const bench::Registration registration([] {
    bench::compare("EffectMedian-type1-3x3", 1.0, effect(lvx::ApplyMedian, 1, 1.0), medianBlur(3));
    bench::compare("EffectMedian-type2-5x5", 1.0, effect(lvx::ApplyMedian, 2, 1.0), medianBlur(5));
    bench::single("EffectMedian-type20-41x41", effect(lvx::ApplyMedian, 20, 1.0, true));
    bench::compare("EffectMinimal-Size1", 0.8, effect(lvx::ApplyMinimal, 1, 1.0),
                   morphology(cv::MORPH_ERODE, 1));
    bench::compare("EffectMaximal-Size1", 0.8, effect(lvx::ApplyMaximal, 1, 1.0),
                   morphology(cv::MORPH_DILATE, 1));
    bench::compare("EffectMinimal-Size10", 0.8, effect(lvx::ApplyMinimal, 10, 1.0),
                   morphology(cv::MORPH_ERODE, 10));
    bench::compare("EffectMaximal-Size10", 0.8, effect(lvx::ApplyMaximal, 10, 1.0),
                   morphology(cv::MORPH_DILATE, 10));
    // The largest square against the smallest: the cost per pixel must not
    // grow with the radius (the reference here is our own Size 1).
    bench::compare("EffectMinimal-Size255-over-Size1", 3.0, effect(lvx::ApplyMinimal, 255, 1.0),
                   effect(lvx::ApplyMinimal, 1, 1.0));
    bench::compare("EffectMaximal-Size255-over-Size1", 3.0, effect(lvx::ApplyMaximal, 255, 1.0),
                   effect(lvx::ApplyMaximal, 1, 1.0));
    // Half-way blends add the constant-alpha composition to the filter.
    bench::single("EffectMinimal-Size1-C0.5", effect(lvx::ApplyMinimal, 1, 0.5));
    bench::single("EffectMedian-type1-C0.5", effect(lvx::ApplyMedian, 1, 0.5));
    // Distance 50 at C = 1: 50 samples a pixel.
    bench::single("EffectMotionBlur-Distance50-angle0", motionBlur(0.0, 50));
    bench::single("EffectMotionBlur-Distance50-angle30", motionBlur(30.0, 50));
    bench::single("EffectMotionBlur-Distance50-angle90", motionBlur(90.0, 50));
    bench::single("EffectEmboss-C1", emboss(45.0, 1.0, 4.0, 10.0));
    bench::single("EffectEmboss-C0.5", emboss(45.0, 0.5, 8.0, 20.0));
});

}  // namespace
