// The foundation primitives beside memcpy and the closest OpenCV calls:
// frame copy, fill, constant-alpha composition and the replicated border.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

#include "bench/compare.h"
#include "primitives/blend.h"
#include "primitives/copy.h"

namespace {

// A frame's bytes as the control holds them: an ordinary heap block.
struct Frame {
    size_t size;
    std::unique_ptr<uint8_t[]> bytes;
    Frame(int width, int height, uint32_t seed)
        : size(size_t{4} * width * height), bytes(new uint8_t[size]) {
        std::mt19937 gen(seed);
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(gen() >> 24);
    }
    uint8_t* data() { return bytes.get(); }
};

cv::Mat randomMat(int width, int height, uint32_t seed) {
    cv::Mat m(height, width, CV_8UC4);
    Frame f(width, height, seed);
    std::memcpy(m.data, f.data(), f.size);
    return m;
}

// Frames live in shared owners: the prepared call keeps them.
using FramePtr = std::shared_ptr<Frame>;

bench::Call memcpyFrame(int w, int h) {
    FramePtr src = std::make_shared<Frame>(w, h, 1), dst = std::make_shared<Frame>(w, h, 2);
    return [src, dst] {
        std::memcpy(dst->data(), src->data(), src->size);
        benchmark::DoNotOptimize(dst->data());
        benchmark::ClobberMemory();
    };
}

const uint8_t kColour[3] = {200, 100, 50};

bench::Call fillOurs(int w, int h) {
    FramePtr frame = std::make_shared<Frame>(w, h, 3);
    return [frame, w, h] {
        prim::fillAC4(kColour, frame->data(), 4 * w, prim::Size{w, h});
        benchmark::ClobberMemory();
    };
}

bench::Call setToReference(int w, int h) {
    cv::Mat frame = randomMat(w, h, 4);
    const cv::Scalar colour(kColour[0], kColour[1], kColour[2], 255);
    return [frame, colour]() mutable {
        frame.setTo(colour);
        benchmark::ClobberMemory();
    };
}

// The blend an operation ends with: its result over the frame, in place.
constexpr uint8_t kAlpha = 100;

bench::Call overOurs(int w, int h) {
    FramePtr result = std::make_shared<Frame>(w, h, 5), frame = std::make_shared<Frame>(w, h, 6);
    return [result, frame, w, h] {
        prim::composeOverConstAlphaAC4(result->data(), 4 * w, kAlpha, frame->data(), 4 * w, 255,
                                       frame->data(), 4 * w, prim::Size{w, h});
        benchmark::ClobberMemory();
    };
}

bench::Call addWeightedReference(int w, int h) {
    cv::Mat result = randomMat(w, h, 7), frame = randomMat(w, h, 8);
    const double a = kAlpha / 255.0;
    return [result, frame, a]() mutable {
        cv::addWeighted(result, a, frame, 1.0 - a, 0.0, frame);
        benchmark::ClobberMemory();
    };
}

using Replicate = prim::Status (*)(const uint8_t*, int, prim::Size, uint8_t*, int, prim::Size, int, int);

bench::Prepare replicateOurs(Replicate copy, int border) {
    return [copy, border](int w, int h) -> bench::Call {
        FramePtr src = std::make_shared<Frame>(w, h, 9);
        FramePtr dst = std::make_shared<Frame>(w + 2 * border, h + 2 * border, 10);
        return [copy, src, dst, w, h, border] {
            const int dstStep = 4 * (w + 2 * border);
            copy(src->data(), 4 * w, prim::Size{w, h}, dst->data(), dstStep,
                 prim::Size{w + 2 * border, h + 2 * border}, border, border);
            benchmark::ClobberMemory();
        };
    };
}

bench::Prepare replicateReference(int border) {
    return [border](int w, int h) -> bench::Call {
        cv::Mat src = randomMat(w, h, 11), dst = randomMat(w + 2 * border, h + 2 * border, 12);
        return [src, dst, border]() mutable {
            cv::copyMakeBorder(src, dst, border, border, border, border, cv::BORDER_REPLICATE);
            benchmark::ClobberMemory();
        };
    };
}

const bench::Registration registration([] {
    // SetSafeArray and GetSafeArray copy the frame with memcpy: this pins
    // down what a frame copy costs on this machine.
    bench::compare("frame_copy", 1.2, memcpyFrame, memcpyFrame);
    bench::compare("fill_ac4", 1.5, fillOurs, memcpyFrame);
    bench::compare("fill_ac4_vs_setTo", 1.0, fillOurs, setToReference);
    bench::compare("compose_over", 0.8, overOurs, addWeightedReference);
    // AC4 keeps the destination's byte 3, so it reads every destination row
    // as well; C4 writes all four bytes as copyMakeBorder does.
    bench::compare("replicate_border", 0.8, replicateOurs(prim::copyReplicateBorderAC4, 1),
                   replicateReference(1));
    bench::compare("replicate_border_16", 0.8, replicateOurs(prim::copyReplicateBorderAC4, 16),
                   replicateReference(16));
    bench::compare("replicate_border_c4", 1.0, replicateOurs(prim::copyReplicateBorderC4, 1),
                   replicateReference(1));
    bench::compare("replicate_border_c4_16", 1.0, replicateOurs(prim::copyReplicateBorderC4, 16),
                   replicateReference(16));
});

}  // namespace
