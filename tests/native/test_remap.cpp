// Thresholds on float maps and the nearest-neighbour remap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <limits>
#include <vector>

#include "effects_images.h"
#include "primitives/remap.h"

using effects_test::forEachCodePath;
using effects_test::Image;

namespace {

struct Maps {
    int width, height;
    std::vector<float> x, y;
    Maps(int w, int h) : width(w), height(h), x(size_t(w) * h), y(size_t(w) * h) {}
    int step() const { return 4 * width; }
    void set(int i, int j, float xv, float yv) {
        x[size_t(j) * width + i] = xv, y[size_t(j) * width + i] = yv;
    }
};

prim::Status remap(const Image& src, prim::Rect roi, const Maps& m, Image& dst) {
    return prim::remapNearestAC4(src.data(), src.size(), src.step, roi, m.x.data(), m.step(),
                                 m.y.data(), m.step(), dst.data(), dst.step,
                                 prim::Size{m.width, m.height});
}

}  // namespace

TEST(Threshold, ClampsBelowAndAboveAndKeepsTheRest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> v = {-1.f, -0.f, 0.f, 3.5f, 9.f, 9.5f, 1e30f, -INFINITY, nan, 5.f};
    ASSERT_EQ(prim::thresholdLTValGTVal32fC1I(v.data(), 20, prim::Size{5, 2}, 0.f, -7.f, 9.f, 42.f),
              prim::StatusOk);
    const std::vector<float> want = {-7.f, -0.f, 0.f, 3.5f, 9.f, 42.f, 42.f, -7.f, nan, 5.f};
    for (size_t i = 0; i < v.size(); ++i)
        if (std::isnan(want[i]))
            EXPECT_TRUE(std::isnan(v[i]));
        else
            EXPECT_EQ(v[i], want[i]) << i;
    EXPECT_EQ(prim::thresholdLTValGTVal32fC1I(v.data(), 20, prim::Size{5, 2}, 2.f, 0.f, 1.f, 0.f),
              prim::StatusThresholdError);
}

TEST(RemapNearest, IdentityCopiesEveryPixelIncludingTheLastColumnAndRow) {
    Image src(7, 5), dst(7, 5);
    src.randomize(1);
    dst.randomize(2);
    Maps m(7, 5);
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 7; ++i) m.set(i, j, float(i), float(j));
    Image want = dst;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 7; ++i) std::memcpy(want.px(i, j), src.px(i, j), 3);
    ASSERT_EQ(remap(src, prim::Rect{0, 0, 7, 5}, m, dst), prim::StatusOk);
    EXPECT_TRUE(effects_test::sameBytes(dst, want));
}

TEST(RemapNearest, RoundsHalvesUpAndSkipsPositionsOutsideOrNaN) {
    Image src(4, 3), dst(8, 1);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) src.px(i, j)[0] = uint8_t(10 * j + i);
    dst.fill(200, 200, 200, 7);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Maps m(8, 1);
    const float xs[8] = {0.5f, 1.49f, -0.5f, -0.51f, 3.49f, 3.5f, nan, 2.f};
    const float ys[8] = {0.f, 1.5f, 0.f, 0.f, 2.4f, 0.f, 1.f, nan};
    for (int i = 0; i < 8; ++i) m.set(i, 0, xs[i], ys[i]);
    ASSERT_EQ(remap(src, prim::Rect{0, 0, 4, 3}, m, dst), prim::StatusOk);
    const int want[8] = {1, 21, 0, 200, 23, 200, 200, 200};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(dst.px(i, 0)[0], want[i]) << i;
        EXPECT_EQ(dst.px(i, 0)[3], 7);
    }
}

TEST(RemapNearest, SourceRectangleLimitsWhatIsTakenAndIsClippedToTheImage) {
    Image src(4, 4), dst(3, 1);
    src.fill(50, 50, 50, 0);
    dst.fill(1, 1, 1, 1);
    Maps m(3, 1);
    m.set(0, 0, 0.f, 0.f);  // outside {1, 1, 2, 2}
    m.set(1, 0, 1.f, 2.f);  // inside
    m.set(2, 0, 3.f, 3.f);  // inside only after clipping {1, 1, 9, 9}
    ASSERT_EQ(remap(src, prim::Rect{1, 1, 2, 2}, m, dst), prim::StatusOk);
    EXPECT_EQ(dst.px(0, 0)[0], 1);
    EXPECT_EQ(dst.px(1, 0)[0], 50);
    EXPECT_EQ(dst.px(2, 0)[0], 1);
    ASSERT_EQ(remap(src, prim::Rect{1, 1, 9, 9}, m, dst), prim::StatusOk);
    EXPECT_EQ(dst.px(2, 0)[0], 50);
    EXPECT_EQ(remap(src, prim::Rect{5, 0, 2, 2}, m, dst), prim::StatusSizeError);
}

TEST(RemapNearest, RandomPositionsMatchAPlainLoopOnEveryPath) {
    // Positions around and beyond a 13 x 9 source, with exact halves, NaN and
    // infinities, over destination rows of odd widths.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float specials[] = {-0.5f,       -0.50000006f, 12.5f,    12.499999f, 8.5f,
                              0.49999997f, nan,          INFINITY, -INFINITY,  1e9f};
    Image src(13, 9, 8);
    src.randomize(21);
    forEachCodePath([&] {
        for (prim::Size s : effects_test::oddSizes()) {
            std::mt19937 g(s.width * 17 + s.height);
            std::uniform_real_distribution<float> ux(-2.f, 15.f), uy(-2.f, 11.f);
            Maps m(s.width, s.height);
            for (int j = 0; j < s.height; ++j)
                for (int i = 0; i < s.width; ++i)
                    m.set(i, j, g() % 4 ? ux(g) : specials[g() % 10],
                          g() % 4 ? uy(g) : specials[g() % 10]);
            for (prim::Rect roi : {prim::Rect{0, 0, 13, 9}, prim::Rect{2, 1, 5, 6}}) {
                Image dst(s.width, s.height, 12);
                dst.randomize(3);
                Image want = dst;
                for (int j = 0; j < s.height; ++j)
                    for (int i = 0; i < s.width; ++i) {
                        const float x = m.x[size_t(j) * s.width + i],
                                    y = m.y[size_t(j) * s.width + i];
                        const double ix = std::floor(double(x) + 0.5),
                                     iy = std::floor(double(y) + 0.5);
                        if (ix >= roi.x && ix < roi.x + roi.width && iy >= roi.y &&
                            iy < roi.y + roi.height)
                            std::memcpy(want.px(i, j), src.px(int(ix), int(iy)), 3);
                    }
                ASSERT_EQ(remap(src, roi, m, dst), prim::StatusOk);
                EXPECT_TRUE(effects_test::sameBytes(dst, want))
                    << s.width << "x" << s.height << " " << roi.x;
            }
        }
    });
}

namespace {

prim::Status remapLinear(const Image& src, prim::Rect roi, const Maps& m, Image& dst) {
    return prim::remapLinearAC4(src.data(), src.size(), src.step, roi, m.x.data(), m.step(),
                                m.y.data(), m.step(), dst.data(), dst.step,
                                prim::Size{m.width, m.height});
}

// The exact bilinear value of byte c at (x, y) with taps clamped to roi.
double exactBilinear(const Image& src, prim::Rect roi, double x, double y, int c) {
    auto tap = [&](double v, int lo, int n, int* i0, int* i1) {
        const double f = std::floor(v);
        *i0 = std::clamp(int(f), lo, lo + n - 1);
        *i1 = std::clamp(int(f) + 1, lo, lo + n - 1);
        return std::clamp(v - f, 0.0, 1.0);
    };
    int x0, x1, y0, y1;
    const double fx = tap(x, roi.x, roi.width, &x0, &x1), fy = tap(y, roi.y, roi.height, &y0, &y1);
    if (x < roi.x) x1 = x0;
    if (y < roi.y) y1 = y0;
    const double top = src.px(x0, y0)[c] * (1 - fx) + src.px(x1, y0)[c] * fx;
    const double bottom = src.px(x0, y1)[c] * (1 - fx) + src.px(x1, y1)[c] * fx;
    return top * (1 - fy) + bottom * fy;
}

}  // namespace

TEST(RemapLinear, IdentityCopiesEveryPixelExactlyOnEveryPath) {
    forEachCodePath([] {
        for (prim::Size s : effects_test::oddSizes()) {
            Image src(s.width, s.height), dst(s.width, s.height);
            src.randomize(s.width + 7);
            dst.randomize(9);
            Maps m(s.width, s.height);
            for (int j = 0; j < s.height; ++j)
                for (int i = 0; i < s.width; ++i) m.set(i, j, float(i), float(j));
            Image want = dst;
            for (int j = 0; j < s.height; ++j)
                for (int i = 0; i < s.width; ++i) std::memcpy(want.px(i, j), src.px(i, j), 3);
            ASSERT_EQ(remapLinear(src, prim::Rect{0, 0, s.width, s.height}, m, dst),
                      prim::StatusOk);
            EXPECT_TRUE(effects_test::sameBytes(dst, want)) << s.width << "x" << s.height;
        }
    });
}

TEST(RemapLinear, EdgeBandOfAThousandthAndNaNOnEveryPath) {
    // A 4 x 3 source; byte 0 = 10 row + column. Positions in the band round
    // onto the edge pixel; beyond it (x = w included) nothing is written.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y;
        int want;  // byte 0, or -1 for not written
    };
    const Case cases[] = {{-0.0009f, 0.f, 0},  {-0.0011f, 0.f, -1}, {3.0009f, 2.f, 23},
                          {3.0011f, 2.f, -1},  {4.f, 1.f, -1},      {3.f, 2.0009f, 23},
                          {0.f, -0.0011f, -1}, {nan, 1.f, -1},      {1.f, nan, -1},
                          {1.5f, 0.f, 2},      {3.f, 1.5f, 18},     {0.25f, 1.f, 10},
                          {-INFINITY, 0.f, -1}, {1e30f, 0.f, -1}, {2.5f, 1.5f, 18}};
    const int n = int(std::size(cases));
    Image src(4, 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) src.px(i, j)[0] = uint8_t(10 * j + i);
    forEachCodePath([&] {
        // Twice over so that the vector body sees every case.
        Maps m(2 * n, 1);
        for (int i = 0; i < 2 * n; ++i) m.set(i, 0, cases[i % n].x, cases[i % n].y);
        Image dst(2 * n, 1);
        dst.fill(200, 200, 200, 7);
        ASSERT_EQ(remapLinear(src, prim::Rect{0, 0, 4, 3}, m, dst), prim::StatusOk);
        for (int i = 0; i < 2 * n; ++i) {
            const Case& c = cases[i % n];
            EXPECT_EQ(dst.px(i, 0)[0], c.want < 0 ? 200 : c.want) << c.x << " " << c.y;
            EXPECT_EQ(dst.px(i, 0)[3], 7);
        }
    });
}

TEST(RemapLinear, RandomPositionsWithinHalfALevelOfTheExactValueAndEqualOnEveryPath) {
    Image src(13, 9, 8);
    src.randomize(5);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (prim::Rect roi : {prim::Rect{0, 0, 13, 9}, prim::Rect{2, 1, 5, 6}, prim::Rect{3, 2, 1, 4},
                           prim::Rect{0, 4, 13, 1}}) {
        std::vector<Image> results;
        forEachCodePath([&] {
            for (prim::Size s : effects_test::oddSizes()) {
                std::mt19937 g(s.width * 31 + s.height);
                std::uniform_real_distribution<float> ux(-1.f, 14.f), uy(-1.f, 10.f);
                Maps m(s.width, s.height);
                for (int j = 0; j < s.height; ++j)
                    for (int i = 0; i < s.width; ++i)
                        m.set(i, j, g() % 16 ? ux(g) : nan, uy(g));
                Image dst(s.width, s.height, 12);
                dst.randomize(3);
                const Image before = dst;
                ASSERT_EQ(remapLinear(src, roi, m, dst), prim::StatusOk);
                for (int j = 0; j < s.height; ++j)
                    for (int i = 0; i < s.width; ++i) {
                        const float x = m.x[size_t(j) * s.width + i],
                                    y = m.y[size_t(j) * s.width + i];
                        const bool inside = x >= roi.x - 1e-3f &&
                                            x <= roi.x + roi.width - 1 + 1e-3f &&
                                            y >= roi.y - 1e-3f &&
                                            y <= roi.y + roi.height - 1 + 1e-3f;
                        for (int c = 0; c < 3; ++c) {
                            const int got = dst.px(i, j)[c];
                            if (!inside) {
                                ASSERT_EQ(got, before.px(i, j)[c]) << x << " " << y;
                                continue;
                            }
                            // Weights in 1/2048 steps and one intermediate
                            // rounding: within 0.6 of the exact value.
                            ASSERT_NEAR(got, exactBilinear(src, roi, x, y, c), 0.6)
                                << x << " " << y << " roi " << roi.x << "," << roi.y;
                        }
                        ASSERT_EQ(dst.px(i, j)[3], before.px(i, j)[3]);
                    }
                results.push_back(dst);
            }
        });
        // Every code path gives the same bytes.
        const size_t sizes = effects_test::oddSizes().size();
        for (size_t k = sizes; k < results.size(); ++k)
            EXPECT_TRUE(effects_test::sameBytes(results[k], results[k % sizes])) << k;
    }
}

TEST(RemapLinear, RefusesEmptyAndMissingImages) {
    Image src(4, 4), dst(2, 1);
    Maps m(2, 1);
    EXPECT_EQ(remapLinear(src, prim::Rect{4, 0, 2, 2}, m, dst), prim::StatusSizeError);
    EXPECT_EQ(prim::remapLinearAC4(nullptr, src.size(), src.step, prim::Rect{0, 0, 4, 4},
                                   m.x.data(), m.step(), m.y.data(), m.step(), dst.data(),
                                   dst.step, prim::Size{2, 1}),
              prim::StatusNullPointer);
}
