// The frame around every GDI+ drawing call: rows turned top-down, then
// turned back with the alpha bytes cleared, beside one memcpy of the frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

#include "bench/compare.h"
#include "drawing/frame_drawing.h"

namespace {

std::shared_ptr<uint8_t[]> RandomFrame(size_t bytes, uint32_t seed) {
    std::shared_ptr<uint8_t[]> f(new uint8_t[bytes]);
    std::mt19937 gen(seed);
    for (size_t i = 0; i < bytes; ++i) f[i] = static_cast<uint8_t>(gen() >> 24);
    return f;
}

bench::Call DrawingFrame(int w, int h) {
    const size_t bytes = size_t{4} * w * h;
    auto frame = RandomFrame(bytes, 1);
    return [frame, w, h] {
        lvx::FlipRowsVertical(frame.get(), w, h);    // BeginFrameDrawing
        lvx::FlipRowsClearAlpha(frame.get(), w, h);  // EndFrameDrawing
        benchmark::ClobberMemory();
    };
}

bench::Call FrameMemcpy(int w, int h) {
    const size_t bytes = size_t{4} * w * h;
    auto src = RandomFrame(bytes, 2), dst = RandomFrame(bytes, 3);
    return [src, dst, bytes] {
        std::memcpy(dst.get(), src.get(), bytes);
        benchmark::DoNotOptimize(dst.get());
        benchmark::ClobberMemory();
    };
}

const bench::Registration registration([] {
    bench::compare("DrawingFrame_vs_memcpy", 3.0, DrawingFrame, FrameMemcpy);
});

}  // namespace
