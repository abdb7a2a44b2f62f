// The box mean on four-byte pixels against a plain window sum, on every code
// path, for square, oblong, even and very large windows.
#include <gtest/gtest.h>

#include "primitives/filter.h"
#include "test_filter_support.h"

using filter_test::Dims;

namespace {

struct BoxCase {
    prim::Size mask;
    prim::Point anchor;
};

// Runs filterBoxAC4 over the interior of a random source that reaches every
// window and compares with the rounded (half up) mean of each window.
void expectMeans(Dims d, BoxCase c, uint32_t seed, bool extremes) {
    const int left = c.anchor.x, right = c.mask.width - 1 - c.anchor.x;
    const int above = c.anchor.y, below = c.mask.height - 1 - c.anchor.y;
    const int sw = d.w + left + right, sh = d.h + above + below, srcStep = 4 * sw + 8;
    const std::vector<uint8_t> src = filter_test::randomBytes(size_t(srcStep) * sh, seed, extremes);
    const int dstStep = 4 * d.w + 4;
    std::vector<uint8_t> dst = filter_test::randomBytes(size_t(dstStep) * d.h, seed + 5);
    const std::vector<uint8_t> before = dst;
    const uint8_t* origin = &src[size_t(above) * srcStep + 4 * left];
    ASSERT_EQ(prim::filterBoxAC4(origin, srcStep, dst.data(), dstStep, prim::Size{d.w, d.h}, c.mask, c.anchor),
              prim::StatusOk);
    const uint64_t area = uint64_t(c.mask.width) * c.mask.height;
    for (int r = 0; r < d.h; ++r)
        for (int x = 0; x < d.w; ++x)
            for (int ch = 0; ch < 4; ++ch) {
                const size_t o = size_t(r) * dstStep + 4 * x + ch;
                if (ch == 3) {
                    ASSERT_EQ(dst[o], before[o]);
                    continue;
                }
                uint64_t s = 0;
                for (int j = 0; j < c.mask.height; ++j) {
                    const uint8_t* row = &src[size_t(r + j) * srcStep];
                    for (int i = 0; i < c.mask.width; ++i) s += row[4 * (x + i) + ch];
                }
                ASSERT_EQ(dst[o], (s + area / 2) / area) << "at " << x << "," << r << " byte " << ch;
            }
}

}  // namespace

TEST(FilterBoxAC4, MeansMatchWindowSumsOnEveryPath) {
    ref::PathGuard guard;
    const BoxCase cases[] = {
        {{1, 1}, {0, 0}},     {{3, 3}, {1, 1}},     {{11, 11}, {5, 5}}, {{2, 3}, {1, 0}},
        {{7, 1}, {6, 0}},     {{1, 4}, {0, 3}},     {{16, 16}, {8, 8}},  {{17, 17}, {8, 8}},
        {{300, 1}, {150, 0}}, {{1, 300}, {0, 299}}, {{101, 101}, {50, 50}}, {{121, 121}, {60, 60}},
    };
    for (prim::CodePath path : ref::codePaths()) {
        ASSERT_TRUE(prim::useCodePath(path));
        for (const BoxCase& c : cases)
            for (Dims d : filter_test::oddSizes())
                for (bool extremes : {false, true}) {
                    SCOPED_TRACE(std::string(ref::pathName(path)) + " mask " +
                                 std::to_string(c.mask.width) + "x" + std::to_string(c.mask.height) + " size " +
                                 std::to_string(d.w) + "x" + std::to_string(d.h));
                    expectMeans(d, c, uint32_t(d.w * 31 + c.mask.width), extremes);
                }
    }
}

// Windows whose sums no longer fit 32-bit lanes take the 64-bit sums.
TEST(FilterBoxAC4, VeryLargeWindowsStayExact) {
    ref::PathGuard guard;
    for (prim::CodePath path : ref::codePaths()) {
        ASSERT_TRUE(prim::useCodePath(path));
        SCOPED_TRACE(ref::pathName(path));
        expectMeans(Dims{3, 2}, BoxCase{{2901, 2901}, {1450, 1450}}, 3, true);
    }
}

TEST(FilterBoxAC4, RefusesMasksItCannotPlace) {
    std::vector<uint8_t> src(4 * 64, 1), dst(4 * 16, 9);
    const std::vector<uint8_t> before = dst;
    const prim::Size roi{2, 2};
    EXPECT_EQ(prim::filterBoxAC4(&src[100], 32, dst.data(), 8, roi, prim::Size{0, 3}, prim::Point{0, 0}),
              prim::StatusMaskSizeError);
    EXPECT_EQ(prim::filterBoxAC4(&src[100], 32, dst.data(), 8, roi, prim::Size{3, 3}, prim::Point{3, 1}),
              prim::StatusMaskSizeError);
    EXPECT_EQ(prim::filterBoxAC4(&src[100], 32, dst.data(), 8, roi, prim::Size{3, 3}, prim::Point{1, -1}),
              prim::StatusMaskSizeError);
    EXPECT_EQ(dst, before);
}

// The box mean over repeated edges equals the box mean of a bordered copy
// whose border repeats the edge pixels, for radii below and beyond the frame.
TEST(FilterBoxReplicateAC4, EqualsTheMeanOfABorderedCopy) {
    for (int32_t radius : {0, 1, 2, 7, 50})
        for (Dims d : filter_test::oddSizes()) {
            SCOPED_TRACE("radius " + std::to_string(radius) + " size " + std::to_string(d.w) + "x" +
                         std::to_string(d.h));
            const int srcStep = 4 * d.w + 4, dstStep = 4 * d.w;
            const std::vector<uint8_t> src = filter_test::randomBytes(size_t(srcStep) * d.h, 7 + radius);
            const int bw = d.w + 2 * radius, bh = d.h + 2 * radius;
            std::vector<uint8_t> bordered(size_t(4) * bw * bh);
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x)
                    for (int ch = 0; ch < 4; ++ch)
                        bordered[4 * (size_t(y) * bw + x) + ch] =
                            src[size_t(filter_test::clampIndex(y - radius, d.h)) * srcStep +
                                4 * filter_test::clampIndex(x - radius, d.w) + ch];
            std::vector<uint8_t> want(size_t(dstStep) * d.h, 17), got = want;
            const prim::Size roi{d.w, d.h};
            ASSERT_EQ(prim::filterBoxAC4(&bordered[4 * (size_t(radius) * bw + radius)], 4 * bw, want.data(),
                                         dstStep, roi, prim::Size{2 * radius + 1, 2 * radius + 1},
                                         prim::Point{radius, radius}),
                      prim::StatusOk);
            ASSERT_EQ(prim::filterBoxReplicateAC4(src.data(), srcStep, got.data(), dstStep, roi, radius),
                      prim::StatusOk);
            ASSERT_EQ(got, want);
        }
    std::vector<uint8_t> src(64, 1), dst(16, 9);
    EXPECT_EQ(prim::filterBoxReplicateAC4(src.data(), 8, dst.data(), 8, prim::Size{2, 2}, -1),
              prim::StatusBadArgument);
    EXPECT_EQ(dst, std::vector<uint8_t>(16, 9));
}
