// Resize, shift and mirror reflection beside OpenCV's resize, memcpy and flip.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstring>
#include <string>

#include "bench/compare.h"
#include "transforms/mirror.h"
#include "transforms/resize_output.h"
#include "transforms/shift.h"

namespace {

// Pairs each resampling operation with the OpenCV or memcpy call that handles a like amount of
// pixels. The register functions only hand two Prepare lambdas to bench::compare; frames, output
// sizes and strip heights are worked out when a benchmark starts, and the returned closures hold
// them by value. A copied cv::Mat shares its pixels, so repeated runs work on the same buffers.
cv::Mat randomFrame(int w, int h) {
    cv::Mat m(h, w, CV_8UC4);
    cv::randu(m, 0, 256);
    return m;
}

// TransformResize into an output of scale times the frame's size.
void registerResize(const std::string& name, double scale, int type, int cvInterpolation) {
    bench::compare(
        name, 0.6,
        [=](int w, int h) -> bench::Call {
            cv::Mat src = randomFrame(w, h);
            // Truncated to whole pixels, and worked out the same way on the reference side so that
            // both write equally many: 800 x 600 gives 400 x 300 at scale 0.5 and 1600 x 1200 at
            // 2.0.
            const int ow = int(w * scale), oh = int(h * scale);
            cv::Mat dst(oh, ow, CV_8UC4, cv::Scalar::all(0));
            return [=] {
                lvx::ResizeIntoImage(src.data, w, h, dst.data, ow, oh, 0, type);
                benchmark::DoNotOptimize(dst.data);
            };
        },
        [=](int w, int h) -> bench::Call {
            cv::Mat src = randomFrame(w, h);
            const cv::Size size(int(w * scale), int(h * scale));
            cv::Mat dst(size, CV_8UC4);
            return [=]() mutable {
                // dst already has this size and type, so cv::resize reuses its buffer and no
                // allocation is timed.
                cv::resize(src, dst, size, 0, 0, cvInterpolation);
                benchmark::DoNotOptimize(dst.data);
            };
        });
}

// TransformShift's work: the move in place over the back colour.
void registerShift() {
    bench::compare(
        "TransformShift", 2.0,
        [](int w, int h) -> bench::Call {
            cv::Mat frame = randomFrame(w, h);
            const uint8_t back[3] = {10, 20, 30};
            // The capture copies the three bytes of back into the closure, so the pointer passed
            // on stays valid after this Prepare has returned. The frame is not restored between
            // runs.
            return [=] {
                lvx::ShiftInPlace(frame.data, w, h, 37, -21, back);
                benchmark::DoNotOptimize(frame.data);
            };
        },
        [](int w, int h) -> bench::Call {
            // clone gives copy its own pixels; a plain Mat copy would share the buffer and memcpy
            // would have overlapping ranges.
            cv::Mat frame = randomFrame(w, h), copy = frame.clone();
            return [=] {
                std::memcpy(copy.data, frame.data, size_t(4) * w * h);
                benchmark::DoNotOptimize(copy.data);
            };
        });
}

// TransformMirror at C 1, Level 25 on the bottom strip, beside the flip of that strip.
void registerMirror() {
    bench::compare(
        "TransformMirror", 1.5,
        [](int w, int h) -> bench::Call {
            cv::Mat frame = randomFrame(w, h);
            const int d = lvx::MirrorStripSize(w, h, lvx::MirrorBottom, 0.25);
            return [=] {
                lvx::ApplyMirror(frame.data, w, h, lvx::MirrorBottom, d);
                benchmark::DoNotOptimize(frame.data);
            };
        },
        [](int w, int h) -> bench::Call {
            cv::Mat frame = randomFrame(w, h);
            const int d = lvx::MirrorStripSize(w, h, lvx::MirrorBottom, 0.25);
            // strip is a view of the top d rows, not a copy, and keeps the frame's buffer alive
            // through its reference count. flipped is d x w to match it, so the flip need not
            // allocate.
            cv::Mat strip = frame.rowRange(0, d), flipped(d, w, CV_8UC4);
            return [=]() mutable {
                cv::flip(strip, flipped, 0);
                benchmark::DoNotOptimize(flipped.data);
            };
        });
}

bench::Registration registration([] {
    // The type number and the OpenCV flag must name the same filter: 0 goes with nearest, 1 with
    // linear.
    registerResize("TransformResizeHalfNearest", 0.5, 0, cv::INTER_NEAREST);
    registerResize("TransformResizeHalfLinear", 0.5, 1, cv::INTER_LINEAR);
    registerResize("TransformResizeDoubleNearest", 2.0, 0, cv::INTER_NEAREST);
    registerResize("TransformResizeDoubleLinear", 2.0, 1, cv::INTER_LINEAR);
    registerShift();
    registerMirror();
});

}  // namespace
