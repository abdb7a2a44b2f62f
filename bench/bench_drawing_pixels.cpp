// The pixel-loop drawing: the rectangle fill and the overlay blend beside
// cv::addWeighted and memcpy of the frame; borders and grid transitions in
// ns per pixel.
#include <benchmark/benchmark.h>

#include <cstring>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "bench/compare.h"
#include "drawing/border.h"
#include "drawing/pattern.h"
#include "drawing/rect.h"

namespace {

cv::Mat randomFrame(int w, int h) {
    cv::Mat m(h, w, CV_8UC4);
    cv::randu(m, 0, 256);
    return m;
}

bench::Call addWeightedCall(int w, int h) {
    cv::Mat a = randomFrame(w, h), b = randomFrame(w, h), dst(h, w, CV_8UC4);
    return [a, b, dst]() mutable {
        cv::addWeighted(a, 0.6, b, 0.4, 0.0, dst);
        benchmark::DoNotOptimize(dst.data);
    };
}

bench::Call memcpyCall(int w, int h) {
    cv::Mat a = randomFrame(w, h), dst(h, w, CV_8UC4);
    return [a, dst]() mutable {
        std::memcpy(dst.data, a.data, a.total() * 4);
        benchmark::DoNotOptimize(dst.data);
    };
}

bench::Call rectangleCall(int w, int h) {
    cv::Mat f = randomFrame(w, h);
    const double a = lvx::OverlayOpacity(150, 1.0);
    return [f, w, h, a]() {
        lvx::DrawRectangleOver(f.data, w, h, 0, 0, w, h, 0x3080C0, a, lvx::RectangleFill::Solid);
        benchmark::DoNotOptimize(f.data);
    };
}

// Opacity 150 / 255 has no exact fixed-point form and runs in doubles; 128 /
// 255 has a 16-bit one with a carry, the fading 200 * 0.37 / 255 one without,
// and 100 / 255 one whose window reads two pairs from the exact table at
// 1920 x 1080 (smaller frames run in doubles).
bench::Prepare imageCall(int alpha, double completeness) {
    return [alpha, completeness](int w, int h) -> bench::Call {
        cv::Mat f = randomFrame(w, h), overlay = randomFrame(w, h);
        const double a = lvx::OverlayOpacity(alpha, completeness);
        return [f, overlay, w, h, a]() {
            lvx::DrawImageOver(f.data, w, h, overlay.data, w, h, 0, 0, 0x102030, a);
            benchmark::DoNotOptimize(f.data);
        };
    };
}

// Snapshot and pattern together, as the method runs them; four divisions.
bench::Body patternBody(int type, double c, int divisions) {
    return [=](benchmark::State& state, int w, int h) {
        cv::Mat f = randomFrame(w, h);
        std::vector<uint8_t> snapshot(size_t(4) * w * h);
        const int cw = lvx::MovCellSize(w, divisions), ch = lvx::MovCellSize(h, divisions);
        for (auto _ : state) {
            std::memcpy(snapshot.data(), f.data, snapshot.size());
            lvx::DrawMovPattern(f.data, snapshot.data(), w, h, cw, ch, c, type, 0x3080C0, 150);
            benchmark::DoNotOptimize(f.data);
        }
    };
}

bench::Body borderBody(int type) {
    return [=](benchmark::State& state, int w, int h) {
        cv::Mat f = randomFrame(w, h);
        std::vector<uint8_t> snapshot(size_t(4) * w * h);
        const int s = lvx::BorderWidth(w, h, 40, 1.0);
        for (auto _ : state) {
            std::memcpy(snapshot.data(), f.data, snapshot.size());
            lvx::DrawBorderOver(f.data, snapshot.data(), w, h, 0x3080C0, s, type);
            benchmark::DoNotOptimize(f.data);
        }
    };
}

bench::Registration registration([] {
    bench::compare("DrawRectangle_solid", 0.5, rectangleCall, addWeightedCall);
    bench::compare("DrawRectangle_solid_vs_memcpy", 2.0, rectangleCall, memcpyCall);
    bench::compare("DrawImage_full", 0.5, imageCall(150, 1.0), addWeightedCall);
    bench::compare("DrawImage_full_vs_memcpy", 2.0, imageCall(150, 1.0), memcpyCall);
    bench::compare("DrawImage_full_alpha128", 0.5, imageCall(128, 1.0), addWeightedCall);
    bench::compare("DrawImage_full_alpha128_vs_memcpy", 2.0, imageCall(128, 1.0), memcpyCall);
    bench::compare("DrawImage_full_alpha100", 0.5, imageCall(100, 1.0), addWeightedCall);
    bench::compare("DrawImage_full_fading", 0.5, imageCall(200, 0.37), addWeightedCall);
    bench::compare("DrawImage_full_fading_vs_memcpy", 2.0, imageCall(200, 0.37), memcpyCall);
    bench::single("DrawMovObject_band_1100", patternBody(1100, 0.4, 4));
    bench::single("DrawMovObject_band_1100_one_cell", patternBody(1100, 0.4, 1));
    bench::single("DrawMovObject_dissolve_3106", patternBody(3106, 0.4, 4));
    bench::single("DrawMovObject_spiral_3100", patternBody(3100, 0.4, 4));
    bench::single("DrawMovObject_circle_1305", patternBody(1305, 0.4, 4));
    bench::single("DrawMovObject_roll_2102", patternBody(2102, 0.4, 4));
    bench::single("DrawMovObject_slide_2200", patternBody(2200, 0.4, 4));
    bench::single("DrawBorder_flat_10100", borderBody(10100));
    bench::single("DrawBorder_fade_10200", borderBody(10200));
    bench::single("DrawBorder_dark_10400", borderBody(10400));
});

}  // namespace
