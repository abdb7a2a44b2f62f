// Turned outlines, centred resize and rotation: cases whose source points
// fall on pixel centres give exact colours, others are checked for what the
// bilinear mix must hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "primitives/copy.h"
#include "primitives/rotate.h"
#include "reference.h"
#include "transforms/rotate.h"

using ref::Image;

namespace {

TEST(RotateOutline, ExtentsAndShrinkFactor) {
    struct Case {
        double a;
        int bw, bh;
        double factor;
    };
    const Case cases[] = {
        {90, 479, 639, 1.0 / (639.0 / 480)},     {-90, 479, 639, 1.0 / (639.0 / 480)},
        {270, 479, 639, 1.0 / (639.0 / 480)},    {45, 790, 790, 1.0 / (790.0 / 480)},
        {1, 647, 490, 1.0 / (490.0 / 480)},      {0.01, 639, 479, 1.0 / (639.0 / 640)},
        {179.99, 639, 479, 1.0 / (639.0 / 640)},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.a);
        int32_t bw, bh;
        lvx::RotatedExtents(640, 480, t.a, &bw, &bh);
        EXPECT_EQ(bw, t.bw);
        EXPECT_EQ(bh, t.bh);
        EXPECT_EQ(lvx::RotateShrinkFactor(640, 480, t.a), t.factor);
    }
}

TEST(Zoom, Factors) {
    EXPECT_EQ(lvx::ZoomFactor(640, 480, -50, 1.0), 0.5);
    EXPECT_EQ(lvx::ZoomFactor(640, 480, -100, 1.0), 1.0 - 0.999);
    EXPECT_EQ(lvx::ZoomFactor(640, 480, 10, 1.0), (0.1 * 0.1 * 480) * 0.5 + 1.0);
    EXPECT_DOUBLE_EQ(lvx::ZoomFactor(640, 480, 10, 1.0), 3.4);
    EXPECT_EQ(lvx::ZoomFactor(640, 480, 100, 1.0), 241.0);
    EXPECT_EQ(lvx::ZoomFactor(480, 640, 100, 0.5), (0.25 * 480) * 0.5 + 1.0);
}

// The colour bytes of `img` as they are, and the alpha bytes.
void ExpectColourOf(const uint8_t* actual, const uint8_t* expected) {
    EXPECT_EQ(0, std::memcmp(actual, expected, 3));
}

TEST(ResizeCenter, FactorOneCopiesAndAlphaStays) {
    ref::onEveryPath([] {
        const Image src(21, 8, 4, 0, 1);
        Image dst(21, 8, 4, 3, 2), expected = dst;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 21; ++x) std::memcpy(expected.at(x, y), src.at(x, y), 3);
        ASSERT_EQ(prim::resizeCenterLinearAC4(src.data(), src.step, src.size(), dst.data(),
                                              dst.step, dst.size(), 1.0, 1.0, 10.5, 4.0),
                  prim::StatusOk);
        EXPECT_TRUE(ref::sameBytes(dst, expected));
    });
}

TEST(ResizeCenter, HalfSizeTakesEverySecondPixel) {
    ref::onEveryPath([] {
        // Centre (4, 4): destination 2..5 maps to source 0, 2, 4, 6 on both axes;
        // 5.5 would be 7, so column 6 is not covered.
        const Image src(8, 8, 4, 0, 3);
        Image dst(8, 8, 4, 0, 4);
        const Image before = dst;
        ASSERT_EQ(prim::resizeCenterLinearAC4(src.data(), src.step, src.size(), dst.data(),
                                              dst.step, dst.size(), 0.5, 0.5, 4.0, 4.0),
                  prim::StatusOk);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                SCOPED_TRACE(testing::Message() << x << ", " << y);
                const bool inside = x >= 2 && x <= 5 && y >= 2 && y <= 5;
                ExpectColourOf(dst.at(x, y),
                               inside ? src.at(2 * x - 4, 2 * y - 4) : before.at(x, y));
                EXPECT_EQ(dst.at(x, y)[3], before.at(x, y)[3]);
            }
    });
}

TEST(ResizeCenter, EnlargingMixesNeighboursWithinTheirRange) {
    ref::onEveryPath([] {
        // Factor 4 about (4, 0) on a row of 8: column x samples 4 + (x - 4) / 4.
        Image src(8, 2, 4, 0, 5);
        Image dst(8, 2, 4, 0, 6);
        ASSERT_EQ(prim::resizeCenterLinearAC4(src.data(), src.step, src.size(), dst.data(),
                                              dst.step, dst.size(), 4.0, 4.0, 4.0, 0.0),
                  prim::StatusOk);
        for (int x = 0; x < 8; ++x) {
            const double s = 4 + (x - 4) / 4.0;
            const int i = int(s);
            const double f = s - i;
            for (int c = 0; c < 3; ++c) {
                const int lo = src.at(i, 0)[c], hi = src.at(std::min(i + 1, 7), 0)[c];
                const double mixed = lo + (hi - lo) * (std::round(f * 1024) / 1024);
                EXPECT_NEAR(dst.at(x, 0)[c], mixed, 0.5 + 1e-9) << x << " " << c;
            }
        }
    });
}

TEST(RotateCenter, QuarterTurnMovesWholePixels) {
    ref::onEveryPath([] {
        // a 90 about (4, 4): destination (x, y) takes source (8 - y, x), where inside.
        const Image src(8, 8, 4, 0, 7);
        Image dst(8, 8, 4, 2, 8);
        const Image before = dst;
        ASSERT_EQ(prim::rotateCenterLinearAC4(src.data(), src.step, src.size(), dst.data(),
                                              dst.step, dst.size(), 90.0, 4.0, 4.0),
                  prim::StatusOk);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                SCOPED_TRACE(testing::Message() << x << ", " << y);
                ExpectColourOf(dst.at(x, y), y >= 1 ? src.at(8 - y, x) : before.at(x, y));
                EXPECT_EQ(dst.at(x, y)[3], before.at(x, y)[3]);
            }
    });
}

TEST(RotateCenter, ConstantPictureStaysConstantInsideItsTurnedOutline) {
    ref::onEveryPath([] {
        Image src(30, 20, 4, 0, 9);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                src.at(x, y)[0] = 77, src.at(x, y)[1] = 5, src.at(x, y)[2] = 250;
        Image dst(30, 20, 4, 0, 10);
        const Image before = dst;
        ASSERT_EQ(prim::rotateCenterLinearAC4(src.data(), src.step, src.size(), dst.data(),
                                              dst.step, dst.size(), 33.0, 15.0, 10.0),
                  prim::StatusOk);
        const double c = std::cos(33.0 * M_PI / 180), s = std::sin(33.0 * M_PI / 180);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                const double sx = 15 + (x - 15) * c - (y - 10) * s;
                const double sy = 10 + (x - 15) * s + (y - 10) * c;
                const uint8_t* d = dst.at(x, y);
                if (sx > 1e-9 && sx < 29 - 1e-9 && sy > 1e-9 && sy < 19 - 1e-9) {
                    EXPECT_TRUE(d[0] == 77 && d[1] == 5 && d[2] == 250) << x << ", " << y;
                } else if (sx < -1e-9 || sx > 29 + 1e-9 || sy < -1e-9 || sy > 19 + 1e-9) {
                    EXPECT_EQ(0, std::memcmp(d, before.at(x, y), 4)) << x << ", " << y;
                }
            }
    });
}

// Every code path gives the same bytes, at every tail length and position.
TEST(RotateAndResize, SameBytesOnEveryPath) {
    struct Case {
        bool turn;
        double value;
    };
    for (int w : {5, 17, 300, 643})
        for (Case t : {Case{true, 30}, Case{true, -97.5}, Case{true, 90}, Case{false, 0.75},
                       Case{false, 3.4}, Case{false, 0.001}, Case{false, 241}}) {
            SCOPED_TRACE(testing::Message() << w << " " << t.turn << " " << t.value);
            const Image src(w, 37, 4, 4, 20);
            Image first;
            bool have = false;
            ref::onEveryPath([&] {
                Image dst(w, 37, 4, 8, 21);
                const double xc = w * 0.5, yc = 18.5;
                if (t.turn)
                    prim::rotateCenterLinearAC4(src.data(), src.step, src.size(), dst.data(),
                                                dst.step, dst.size(), t.value, xc, yc);
                else
                    prim::resizeCenterLinearAC4(src.data(), src.step, src.size(), dst.data(),
                                                dst.step, dst.size(), t.value, t.value, xc, yc);
                if (!have)
                    first = dst, have = true;
                else
                    EXPECT_TRUE(ref::sameBytes(dst, first));
            });
        }
}

TEST(ResizeCenter, OnGroundEqualsFillThenResize) {
    const uint8_t ground[3] = {9, 99, 199};
    ref::onEveryPath([&] {
        for (double f : {0.3, 1.0, 2.5})
            for (int w : {7, 300, 700}) {
                SCOPED_TRACE(testing::Message() << f << " " << w);
                const Image src(w, 23, 4, 0, 30);
                Image one(w, 23, 4, 0, 31), two = one;
                prim::fillAC4(ground, two.data(), two.step, two.size());
                ASSERT_EQ(prim::resizeCenterLinearOnAC4(src.data(), src.step, src.size(),
                                                        one.data(), one.step, one.size(), f,
                                                        f * 0.7, w * 0.4, 11.5, ground),
                          prim::StatusOk);
                prim::resizeCenterLinearAC4(src.data(), src.step, src.size(), two.data(), two.step,
                                            two.size(), f, f * 0.7, w * 0.4, 11.5);
                EXPECT_TRUE(ref::sameBytes(one, two));
            }
    });
}

TEST(RotateCenter, OnGroundEqualsFillThenRotate) {
    const uint8_t ground[3] = {200, 1, 77};
    ref::onEveryPath([&] {
        for (double a : {0.0, 30.0, -90.0, 133.0})
            for (int w : {9, 300, 701}) {
                SCOPED_TRACE(testing::Message() << a << " " << w);
                const Image src(w, 41, 4, 0, 40);
                Image one(w, 41, 4, 0, 41), two = one;
                prim::fillAC4(ground, two.data(), two.step, two.size());
                ASSERT_EQ(
                    prim::rotateCenterLinearOnAC4(src.data(), src.step, src.size(), one.data(),
                                                  one.step, one.size(), a, w * 0.5, 20.5, ground),
                    prim::StatusOk);
                prim::rotateCenterLinearAC4(src.data(), src.step, src.size(), two.data(), two.step,
                                            two.size(), a, w * 0.5, 20.5);
                EXPECT_TRUE(ref::sameBytes(one, two));
            }
    });
}

TEST(RotateAndResize, RefuseNonFiniteArguments) {
    const Image src(4, 4, 4, 0, 11);
    Image dst(4, 4, 4, 0, 12);
    const Image before = dst;
    for (double bad : {NAN, INFINITY, -INFINITY}) {
        EXPECT_EQ(prim::rotateCenterLinearAC4(src.data(), src.step, src.size(), dst.data(),
                                              dst.step, dst.size(), bad, 2, 2),
                  prim::StatusBadArgument);
        EXPECT_EQ(prim::resizeCenterLinearAC4(src.data(), src.step, src.size(), dst.data(),
                                              dst.step, dst.size(), bad, 1, 2, 2),
                  prim::StatusBadArgument);
        EXPECT_EQ(prim::resizeCenterLinearAC4(src.data(), src.step, src.size(), dst.data(),
                                              dst.step, dst.size(), 1, 1, 2, bad),
                  prim::StatusBadArgument);
    }
    EXPECT_EQ(prim::resizeCenterLinearAC4(src.data(), src.step, src.size(), dst.data(), dst.step,
                                          dst.size(), 0.0, 1, 2, 2),
              prim::StatusBadArgument);
    EXPECT_TRUE(ref::sameBytes(dst, before));

    const Image wide(1 << 19, 1, 4, 0, 13);
    Image wideDst(1 << 19, 1, 4, 0, 14);
    EXPECT_EQ(prim::rotateCenterLinearAC4(wide.data(), wide.step, wide.size(), wideDst.data(),
                                          wideDst.step, wideDst.size(), 10.0, 2, 0),
              prim::StatusSizeError);
}

}  // namespace
