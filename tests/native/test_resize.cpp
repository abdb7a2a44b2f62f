// The resize primitive against a plain loop of its sampling rule, on every
// code path: the block it writes, the region it reads, exact copies at
// factor 1, and the arguments it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "primitives/resize.h"
#include "reference.h"

using ref::Image;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

int nearestIndex(int i, double f, int n) {
    const double u = std::floor((i + 0.5) / f);
    return u >= n ? n - 1 : int(u);
}

// Source pixel and weight (in 1/256) of the second tap along one axis.
void linearTaps(int i, double f, int n, int* first, int* second, int* weight) {
    const double u = (i + 0.5) / f - 0.5;
    if (u <= 0) {
        *first = *second = 0, *weight = 0;
    } else if (u >= n - 1) {
        *first = *second = n - 1, *weight = 0;
    } else {
        *first = int(std::floor(u)), *second = *first + 1;
        *weight = int(std::floor((u - *first) * 256 + 0.5));
    }
}

int extent(int n, double f, int limit) {
    const double e = std::ceil(n * f);
    return e >= limit ? limit : e < 1 ? 1 : int(e);
}

// What resizeAC4 must leave in dst: the block from the documented rule,
// everything else (byte 3 included) as it was.
Image expected(const Image& src, prim::Rect roi, const Image& dst, double fx, double fy,
               prim::Interpolation mode) {
    Image out = dst;
    const int bw = extent(roi.width, fx, dst.width), bh = extent(roi.height, fy, dst.height);
    for (int j = 0; j < bh; ++j)
        for (int i = 0; i < bw; ++i)
            for (int c = 0; c < 3; ++c) {
                int value;
                if (mode == prim::InterpolationNearest) {
                    value = src.at(roi.x + nearestIndex(i, fx, roi.width),
                                   roi.y + nearestIndex(j, fy, roi.height))[c];
                } else {
                    int x0, x1, wx, y0, y1, wy;
                    linearTaps(i, fx, roi.width, &x0, &x1, &wx);
                    linearTaps(j, fy, roi.height, &y0, &y1, &wy);
                    auto across = [&](int y) {
                        return src.at(roi.x + x0, roi.y + y)[c] * (256 - wx) +
                               src.at(roi.x + x1, roi.y + y)[c] * wx;
                    };
                    value = (across(y0) * (256 - wy) + across(y1) * wy + 32768) >> 16;
                }
                out.at(i, j)[c] = uint8_t(value);
            }
    return out;
}

prim::Status resize(const Image& src, prim::Rect roi, Image& dst, double fx, double fy,
                    prim::Interpolation mode) {
    return prim::resizeAC4(src.data(), src.size(), src.step, roi, dst.data(), dst.step, dst.size(),
                           fx, fy, mode);
}

const prim::Interpolation kModes[] = {prim::InterpolationNearest, prim::InterpolationLinear};

}  // namespace

// Up, down and uneven factors, block smaller and larger than the region it
// is given, and a source region inside a larger image.
TEST(Resize, FollowsTheSamplingRuleOnEveryPath) {
    struct Case {
        int sw, sh, dw, dh;
        double fx, fy;
    } cases[] = {
        {40, 30, 80, 60, 2.0, 2.0},
        {40, 30, 20, 15, 0.5, 0.5},
        {37, 23, 100, 9, 73.0 / 37, 0.37},
        {1000, 5, 333, 7, 0.333, 1.4},
        {3, 3, 50, 50, 7.5, 3.0},
        {25, 25, 7, 7, 7.0 / 25, 7.0 / 25},
        {200, 98, 2, 1, 1.0 / 98, 1.0 / 98},
        {9, 2, 40, 40, 1.0, 1.0},
        {1, 6, 4, 4, 4.0, 0.7},
        {1, 1, 3, 2, 3.0, 2.0},      // one source column
        {64, 3, 64, 40, 1.0, 13.0},  // one to one across
        {1000, 5, 500, 3, 0.5, 0.5},
        {999, 4, 500, 2, 0.5, 0.5},  // halves, even and odd
    };
    ref::onEveryPath([&] {
        for (const Case& k : cases)
            for (prim::Interpolation mode : kModes) {
                SCOPED_TRACE(std::to_string(k.sw) + "x" + std::to_string(k.sh) + " -> " +
                             std::to_string(k.dw) + "x" + std::to_string(k.dh) + " mode " +
                             std::to_string(mode));
                const Image src(k.sw + 5, k.sh + 4, 4, 3, 11);
                const prim::Rect roi{3, 2, k.sw, k.sh};
                Image dst(k.dw, k.dh, 4, 5, 12);
                const Image want = expected(src, roi, dst, k.fx, k.fy, mode);
                ASSERT_EQ(resize(src, roi, dst, k.fx, k.fy, mode), prim::StatusOk);
                ASSERT_TRUE(ref::sameBytes(dst, want));
            }
    });
}

TEST(Resize, FactorOneCopiesAndNearestTwoGivesBlocks) {
    ref::onEveryPath([] {
        const Image src(33, 7, 4, 0, 21);
        for (prim::Interpolation mode : kModes) {
            Image dst(33, 7, 4, 0, 22), want = dst;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 33; ++x)
                    std::copy(src.at(x, y), src.at(x, y) + 3, want.at(x, y));
            ASSERT_EQ(resize(src, prim::Rect{0, 0, 33, 7}, dst, 1.0, 1.0, mode), prim::StatusOk);
            EXPECT_TRUE(ref::sameBytes(dst, want)) << mode;
        }
        Image dst(66, 14, 4, 0, 23), want = dst;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 66; ++x)
                std::copy(src.at(x / 2, y / 2), src.at(x / 2, y / 2) + 3, want.at(x, y));
        ASSERT_EQ(resize(src, prim::Rect{0, 0, 33, 7}, dst, 2.0, 2.0, prim::InterpolationNearest),
                  prim::StatusOk);
        EXPECT_TRUE(ref::sameBytes(dst, want));
    });
}

// Pixels outside the source region never reach the result: changing them all
// changes nothing, on the region's edge rows and columns above all.
TEST(Resize, ReadsOnlyItsSourceRegion) {
    struct Factors {
        double x, y;
    };
    ref::onEveryPath([] {
        for (Factors f : {Factors{50.0 / 21, 7.0 / 13}, Factors{0.5, 0.5}, Factors{1.0, 0.3}})
            for (prim::Interpolation mode : kModes) {
                Image a(90, 20, 4, 0, 31), b = a;
                const prim::Rect roi{4, 3, 81, 13};
                for (int y = 0; y < 20; ++y)
                    for (int x = 0; x < 90; ++x)
                        if (x < roi.x || y < roi.y || x >= roi.x + roi.width ||
                            y >= roi.y + roi.height)
                            for (int c = 0; c < 4; ++c) b.at(x, y)[c] = uint8_t(~b.at(x, y)[c]);
                Image da(200, 7, 4, 0, 32), db = da;
                ASSERT_EQ(resize(a, roi, da, f.x, f.y, mode), prim::StatusOk);
                ASSERT_EQ(resize(b, roi, db, f.x, f.y, mode), prim::StatusOk);
                EXPECT_TRUE(ref::sameBytes(da, db)) << mode << " factors " << f.x << ", " << f.y;
            }
    });
}

TEST(Resize, BlockIsClampedByTheDestinationWhenTheProductRoundsUp) {
    // 25 x (7 / 25) is 7.000000000000001, whose ceiling would be 8.
    ASSERT_GT(25 * (7.0 / 25), 7.0);
    EXPECT_EQ(prim::resizedExtent(25, 7.0 / 25, 7), 7);
    EXPECT_EQ(prim::resizedExtent(200, 1.0 / 98, 100), 3);
    EXPECT_EQ(prim::resizedExtent(5, 1e-300, 100), 1);
    EXPECT_EQ(prim::resizedExtent(5, 1e300, 100), 100);
    EXPECT_EQ(prim::resizedExtent(5, kNaN, 100), 0);
}

TEST(Resize, RefusesBadArgumentsAndWritesNothing) {
    const Image src(8, 8, 4, 0, 41);
    Image dst(8, 8, 4, 0, 42);
    const Image before = dst;
    const prim::Rect all{0, 0, 8, 8};
    struct Case {
        prim::Rect roi;
        double fx, fy;
        int mode;
        prim::Status status;
    } cases[] = {
        {all, kNaN, 1.0, 1, prim::StatusBadArgument},
        {all, 1.0, kNaN, 2, prim::StatusBadArgument},
        {all, kInf, 1.0, 1, prim::StatusBadArgument},
        {all, 1.0, -kInf, 2, prim::StatusBadArgument},
        {all, 0.0, 1.0, 1, prim::StatusBadArgument},
        {all, -2.0, 1.0, 2, prim::StatusBadArgument},
        {all, 1.0, 1.0, 0, prim::StatusBadArgument},
        {all, 1.0, 1.0, 3, prim::StatusBadArgument},
        {{8, 0, 4, 4}, 1.0, 1.0, 1, prim::StatusSizeError},
        {{0, 0, 0, 8}, 1.0, 1.0, 2, prim::StatusSizeError},
        {{-5, -5, 4, 4}, 1.0, 1.0, 1, prim::StatusSizeError},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resize(src, c.roi, dst, c.fx, c.fy, prim::Interpolation(c.mode)), c.status);
        EXPECT_TRUE(ref::sameBytes(dst, before));
    }
    EXPECT_EQ(prim::resizeAC4(src.data(), src.size(), src.step, all, dst.data(), dst.step,
                              prim::Size{-1, 8}, 1.0, 1.0, prim::InterpolationLinear),
              prim::StatusSizeError);
    EXPECT_EQ(prim::resizeAC4(nullptr, src.size(), src.step, all, dst.data(), dst.step, dst.size(),
                              1.0, 1.0, prim::InterpolationLinear),
              prim::StatusNullPointer);
}

// A source region reaching past the image is clipped to it.
TEST(Resize, ClipsTheSourceRegionToTheImage) {
    const Image src(10, 6, 4, 0, 51);
    Image clipped(12, 9, 4, 0, 52), exact = clipped;
    ASSERT_EQ(resize(src, prim::Rect{6, 2, 100, 100}, clipped, 3.0, 2.0, prim::InterpolationLinear),
              prim::StatusOk);
    ASSERT_EQ(resize(src, prim::Rect{6, 2, 4, 4}, exact, 3.0, 2.0, prim::InterpolationLinear),
              prim::StatusOk);
    EXPECT_TRUE(ref::sameBytes(clipped, exact));
}
