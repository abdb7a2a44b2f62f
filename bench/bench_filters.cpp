// The neighbourhood filters, edge maps and Canny edges beside OpenCV:
// the workers at C = 1 on a picture-like frame, against cv::filter2D,
// cv::blur and the OpenCV pipelines that do the same work.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/compare.h"
#include "effects/canny_edges.h"
#include "effects/edge_map.h"
#include "effects/filter_workers.h"
#include "primitives/filter_fixed.h"

namespace {

// Soft gradients, a few bright shapes and mild noise: edges of every
// direction without the dense edges of pure noise.
std::vector<uint8_t> scene(int w, int h) {
    std::vector<uint8_t> f(size_t(4) * w * h);
    std::mt19937 rng(12345);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(r) / h;
            double base = 60 + 80 * u + 40 * std::sin(6.0 * v);
            const double dx = u - 0.4, dy = v - 0.5;
            if (dx * dx + dy * dy < 0.04) base += 90;
            if (u > 0.65 && u < 0.85 && v > 0.2 && v < 0.7) base -= 50;
            uint8_t* p = &f[4 * (size_t(r) * w + x)];
            for (int c = 0; c < 3; ++c) p[c] = cv::saturate_cast<uint8_t>(base + 10 * c + int(rng() % 9) - 4);
            p[3] = 255;
        }
    return f;
}

// The kernel as cv::filter2D (a correlation) takes it to do what our
// convolution of the drawing does.
cv::Mat correlationKernel(prim::FixedKernel k) {
    const prim::FixedKernelTaps& t = prim::fixedKernelTaps(k);
    cv::Mat m(t.size, t.size, CV_32F);
    for (int i = 0; i < t.size; ++i)
        for (int j = 0; j < t.size; ++j)
            m.at<float>(t.size - 1 - i, t.size - 1 - j) = float(t.w[i * t.size + j]) / float(t.divisor);
    return m;
}

using Worker = int (*)(uint8_t*, int32_t, int32_t, double, int32_t);
using Bytes = std::shared_ptr<std::vector<uint8_t>>;

// Ours: the worker again and again on the frame it leaves; a fixed kernel or
// an edge map costs the same on any picture.
bench::Prepare worker(Worker run, int32_t arg) {
    return [run, arg](int w, int h) -> bench::Call {
        Bytes frame = std::make_shared<std::vector<uint8_t>>(scene(w, h));
        return [run, arg, frame, w, h] {
            benchmark::DoNotOptimize(run(frame->data(), w, h, 1.0, arg));
            benchmark::ClobberMemory();
        };
    };
}

bench::Prepare filter2D(prim::FixedKernel k) {
    return [k](int w, int h) -> bench::Call {
        cv::Mat src(h, w, CV_8UC4), dst(h, w, CV_8UC4);
        const std::vector<uint8_t> pristine = scene(w, h);
        std::memcpy(src.data, pristine.data(), pristine.size());
        const cv::Mat kernel = correlationKernel(k);
        return [src, dst, kernel]() mutable {
            cv::filter2D(src, dst, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
            benchmark::ClobberMemory();
        };
    };
}

bench::Prepare blur(int n) {
    return [n](int w, int h) -> bench::Call {
        cv::Mat src(h, w, CV_8UC4), dst(h, w, CV_8UC4);
        const std::vector<uint8_t> pristine = scene(w, h);
        std::memcpy(src.data, pristine.data(), pristine.size());
        return [src, dst, n]() mutable {
            cv::blur(src, dst, cv::Size(2 * n + 1, 2 * n + 1), cv::Point(-1, -1), cv::BORDER_REPLICATE);
            benchmark::ClobberMemory();
        };
    };
}

// Blue plane out, a derivative to 16 bits, bytes back into the three colour
// bytes: what an edge-map worker does, in OpenCV. Canny's cost depends on the
// edges found, so both sides of that comparison restore the scene first.
enum class Edge { Sobel, Scharr, Canny };

bench::Prepare edgePipeline(Edge edge) {
    return [edge](int w, int h) -> bench::Call {
        cv::Mat pristine(h, w, CV_8UC4), frame(h, w, CV_8UC4), plane, deriv, edges;
        const std::vector<uint8_t> bytes = scene(w, h);
        std::memcpy(pristine.data, bytes.data(), bytes.size());
        pristine.copyTo(frame);
        return [edge, pristine, frame, plane, deriv, edges]() mutable {
            static const int fromTo[] = {0, 0, 0, 1, 0, 2};
            if (edge == Edge::Canny) pristine.copyTo(frame);
            cv::extractChannel(frame, plane, 0);
            if (edge == Edge::Canny) {
                cv::Canny(plane, edges, 50, 150, 3, true);
            } else {
                if (edge == Edge::Sobel)
                    cv::Sobel(plane, deriv, CV_16S, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
                else
                    cv::Scharr(plane, deriv, CV_16S, 0, 1, 1, 0, cv::BORDER_REPLICATE);
                deriv.convertTo(edges, CV_8U);
            }
            cv::mixChannels(&edges, 1, &frame, 1, fromTo, 3);
            benchmark::ClobberMemory();
        };
    };
}

bench::Call canny(int w, int h) {
    Bytes pristine = std::make_shared<std::vector<uint8_t>>(scene(w, h));
    Bytes frame = std::make_shared<std::vector<uint8_t>>(*pristine);
    return [pristine, frame, w, h] {
        std::memcpy(frame->data(), pristine->data(), frame->size());
        benchmark::DoNotOptimize(lvx::ApplyCanny(frame->data(), w, h, 1.0, 50, 150));
        benchmark::ClobberMemory();
    };
}

const bench::Registration registration([] {
    using prim::FixedKernel;
    bench::compare("FilterPrewitt", 0.8, worker(lvx::ApplyPrewitt, 0), filter2D(FixedKernel::PrewittHoriz));
    bench::compare("FilterSobelExt", 0.8, worker(lvx::ApplySobelExt, 0), filter2D(FixedKernel::SobelHoriz3x3));
    bench::compare("FilterLaplace3x3", 0.8, worker(lvx::ApplyLaplace, 0), filter2D(FixedKernel::Laplace3x3));
    bench::compare("FilterLowpass", 0.8, worker(lvx::ApplyLowpass, 0), filter2D(FixedKernel::Lowpass3x3));
    for (int n : {1, 5, 50})
        bench::compare("FilterBlur" + std::to_string(n), 0.8, worker(lvx::ApplyBoxBlur, n), blur(n));
    bench::compare("FilterSobel", 1.0, worker(lvx::ApplySobel, 0), edgePipeline(Edge::Sobel));
    bench::compare("FilterScharr", 1.0, worker(lvx::ApplyScharr, 0), edgePipeline(Edge::Scharr));
    bench::compare("FilterCanny", 1.0, canny, edgePipeline(Edge::Canny));
});

}  // namespace
