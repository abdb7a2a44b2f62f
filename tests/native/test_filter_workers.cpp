// The filter, edge-map and Canny workers on the smallest frames, with sizes
// whose scratch memory cannot exist, and with NaN arguments.
#include <gtest/gtest.h>

#include <limits>

#include "effects/canny_edges.h"
#include "effects/edge_map.h"
#include "effects/filter_workers.h"
#include "test_filter_support.h"

// Allocations far beyond memory must come back empty here as they do in the
// control, also under AddressSanitizer.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

using Worker = int (*)(uint8_t*, int32_t, int32_t, double, int32_t);

struct NamedWorker {
    const char* name;
    Worker run;
    int types;  // valid Types are 0 .. types - 1
};

// The argument of the n-th valid case: the Type, or for the blur a Size.
int32_t argument(const NamedWorker& w, int n) { return (w.run == lvx::ApplyBoxBlur && n == 3) ? 40 : n; }

const NamedWorker kWorkers[] = {
    {"Prewitt", lvx::ApplyPrewitt, 2}, {"SobelExt", lvx::ApplySobelExt, 2}, {"Roberts", lvx::ApplyRoberts, 2},
    {"Laplace", lvx::ApplyLaplace, 2}, {"Hipass", lvx::ApplyHipass, 2},     {"Lowpass", lvx::ApplyLowpass, 2},
    {"Blur", lvx::ApplyBoxBlur, 4},    {"Scharr", lvx::ApplyScharr, 2},     {"Sobel", lvx::ApplySobel, 10},
};

std::vector<uint8_t> frame(int w, int h, uint32_t seed) { return filter_test::randomBytes(size_t(4) * w * h, seed); }

void expectAlphaKept(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    for (size_t i = 3; i < before.size(); i += 4) ASSERT_EQ(after[i], before[i]) << "alpha of pixel " << i / 4;
}

}  // namespace

// 2 x 2 and 2 x 3 frames with borders of 1 and 2 (and the blur's far larger
// ones): every worker runs, every Type and blend, and keeps the alpha bytes.
TEST(FilterWorkers, SmallestFramesRunEveryTypeAndBlend) {
    for (const NamedWorker& worker : kWorkers)
        for (int h : {2, 3})
            for (int type = 0; type < worker.types; ++type)
                for (double c : {0.5, 0.9995, 1.0}) {
                    std::vector<uint8_t> pixels = frame(2, h, type + 10 * h);
                    const std::vector<uint8_t> before = pixels;
                    EXPECT_EQ(worker.run(pixels.data(), 2, h, c, argument(worker, type)), 1)
                        << worker.name << " type " << type << " C " << c;
                    expectAlphaKept(before, pixels);
                }
    for (double c : {0.5, 1.0}) {
        std::vector<uint8_t> pixels = frame(2, 2, 4);
        const std::vector<uint8_t> before = pixels;
        EXPECT_EQ(lvx::ApplyCanny(pixels.data(), 2, 2, c, 10, 20), 1);
        expectAlphaKept(before, pixels);
    }
}

// Sizes whose bordered copy of 4 (w + 2 size)(h + 2 size) bytes would not fit
// the address space: refused (0) at once with the frame as it was.
TEST(FilterWorkers, BlurSizesBeyondTheAddressSpaceAreRefused) {
    for (int32_t size : {std::numeric_limits<int32_t>::max(), 1 << 30}) {
        std::vector<uint8_t> pixels = frame(97, 97, 1);
        const std::vector<uint8_t> before = pixels;
        EXPECT_EQ(lvx::ApplyBoxBlur(pixels.data(), 97, 97, 1.0, size), 0) << "size " << size;
        EXPECT_EQ(pixels, before) << "size " << size;
    }
}

// Sizes whose bordered copy would dwarf the frame (up to exabytes) give the
// means over the repeated edges exactly, in time and memory of the frame's
// order: each pixel's sum weighs every frame pixel by how often the square
// covers it through the repeated edges.
TEST(FilterWorkers, LargeBlurSizesMeanTheRepeatedEdges) {
    const int w = 13, h = 9;
    for (int32_t size : {3, 40, 20000, 1 << 22, (1 << 29) - 1}) {
        for (double c : {1.0, 0.5}) {
            std::vector<uint8_t> pixels = frame(w, h, uint32_t(size));
            const std::vector<uint8_t> before = pixels;
            ASSERT_EQ(lvx::ApplyBoxBlur(pixels.data(), w, h, c, size), 1) << "size " << size;
            const int64_t n = size;
            // How many places of the window [p - n, p + n] land on index i of 0..len-1.
            auto cover = [n](int64_t p, int64_t i, int64_t len) -> unsigned __int128 {
                const int64_t lo = p - n, hi = p + n;
                int64_t count = (i >= lo && i <= hi) ? 1 : 0;
                if (i == 0 && lo < 0) count += -lo;
                if (i == len - 1 && hi > len - 1) count += hi - (len - 1);
                return static_cast<unsigned __int128>(count);
            };
            const unsigned __int128 area = static_cast<unsigned __int128>(2 * n + 1) * (2 * n + 1);
            const int a = int((1.0 - c) * 255.0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int ch = 0; ch < 3; ++ch) {
                        unsigned __int128 sum = 0;
                        for (int yy = 0; yy < h; ++yy)
                            for (int xx = 0; xx < w; ++xx)
                                sum += cover(x, xx, w) * cover(y, yy, h) * before[4 * (yy * w + xx) + ch];
                        const int mean = int((sum + area / 2) / area);
                        const int old = before[4 * (y * w + x) + ch];
                        const int want = c == 1.0 ? mean : (a * old + (255 - a) * mean + 127) / 255;
                        ASSERT_NEAR(pixels[4 * (y * w + x) + ch], want, c == 1.0 ? 0 : 1)
                            << "size " << size << " at " << x << "," << y << " byte " << ch;
                    }
            expectAlphaKept(before, pixels);
        }
    }
}

// A NaN Completeness counts as below CompletenessEpsilon: nothing changes.
TEST(FilterWorkers, NaNCompletenessChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const NamedWorker& worker : kWorkers) {
        std::vector<uint8_t> pixels = frame(5, 4, 3);
        const std::vector<uint8_t> before = pixels;
        EXPECT_EQ(worker.run(pixels.data(), 5, 4, nan, 99), 1) << worker.name;
        EXPECT_EQ(pixels, before) << worker.name;
    }
    std::vector<uint8_t> pixels = frame(5, 4, 3);
    const std::vector<uint8_t> before = pixels;
    EXPECT_EQ(lvx::ApplyCanny(pixels.data(), 5, 4, nan, 1, 2), 0);
    EXPECT_EQ(pixels, before);
}

// NaN and infinite thresholds pass to the detector, which finds no edge above them.
TEST(FilterWorkers, CannyWithNaNOrHugeThresholdsFindsNoEdges) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double thresholds[][2] = {{nan, 10}, {10, nan}, {nan, nan}, {1e300, 1e300}, {0, 1e39}};
    for (auto& t : thresholds) {
        std::vector<uint8_t> pixels = frame(9, 7, 5);
        const std::vector<uint8_t> before = pixels;
        EXPECT_EQ(lvx::ApplyCanny(pixels.data(), 9, 7, 1.0, t[0], t[1]), 1);
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ(pixels[i], i % 4 == 3 ? before[i] : 0) << "thresholds " << t[0] << " " << t[1];
    }
}
