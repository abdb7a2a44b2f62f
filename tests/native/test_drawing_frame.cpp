// The pixel work around the GDI+ drawing operations: row turns, the alpha
// clear, the drawing colour, shape rectangles, clipping and credit poses.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "drawing/credits.h"
#include "drawing/frame_drawing.h"

namespace {

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    std::mt19937 g(seed);
    for (auto& b : v) b = static_cast<uint8_t>(g());
    return v;
}

TEST(FlipRows, TurnsEveryRowKeepsAnOddMiddleAndRestoresWhenRepeated) {
    for (int w : {1, 2, 3, 65, 1000})
        for (int h : {1, 2, 3, 7, 8}) {
            const std::vector<uint8_t> f = RandomBytes(size_t(4) * w * h, w * 31 + h);
            const size_t row = size_t(4) * w;
            std::vector<uint8_t> g = f, cleared = f;
            lvx::FlipRowsVertical(g.data(), w, h);
            lvx::FlipRowsClearAlpha(cleared.data(), w, h);
            for (int r = 0; r < h; ++r)
                for (size_t i = 0; i < row; ++i) {
                    const uint8_t want = f[(h - 1 - r) * row + i];
                    ASSERT_EQ(g[r * row + i], want) << w << "x" << h << " row " << r;
                    ASSERT_EQ(cleared[r * row + i], i % 4 == 3 ? 0 : want) << w << "x" << h;
                }
            lvx::FlipRowsVertical(g.data(), w, h);
            ASSERT_EQ(g, f);
        }
}

TEST(ClearAlpha, ClearsByteThreeOfWholePixelsWithinTheCount) {
    const std::vector<uint8_t> f = RandomBytes(64, 1);
    for (int64_t count :
         {int64_t{-4}, int64_t{0}, int64_t{3}, int64_t{4}, int64_t{30}, int64_t{60}}) {
        std::vector<uint8_t> g = f;
        lvx::ClearAlphaChannel(g.data(), count);
        for (size_t i = 0; i < g.size(); ++i) {
            const bool cleared = i % 4 == 3 && int64_t(i) < count;
            ASSERT_EQ(g[i], cleared ? 0 : f[i]) << count << " byte " << i;
        }
    }
}

TEST(DrawingArgb, AlphaIsTheLowByteOfTheTruncatedProduct) {
    struct Case {
        int32_t color, alpha;
        double c;
        uint32_t argb;
    };
    for (Case k : {Case{0xFF, 255, 0.5, 0x7FFF0000u}, Case{0xFF, 256, 1.0, 0x00FF0000u},
                   Case{0xFF, -1, 1.0, 0xFFFF0000u}, Case{0x123456, 255, 1.0, 0xFF563412u},
                   Case{0x7F123456, 255, 0.0, 0x00563412u}, Case{0, 1000, 0.3, 0x2C000000u},
                   Case{0, INT_MIN, 1.0, 0x00000000u}, Case{0, INT_MAX, 1.0, 0xFF000000u}})
        EXPECT_EQ(lvx::DrawingArgb(k.color, k.alpha, k.c), k.argb) << k.alpha << " " << k.c;
}

TEST(ShapeRect, CornersInAnyOrderWithoutOverflow) {
    const lvx::ShapeRect a = lvx::ShapeRectOf(5, 9, 2, 3);
    EXPECT_EQ(a.x, 2);
    EXPECT_EQ(a.y, 3);
    EXPECT_EQ(a.w, 3);
    EXPECT_EQ(a.h, 6);
    const lvx::ShapeRect b = lvx::ShapeRectOf(INT_MAX, INT_MIN, INT_MIN, INT_MAX);
    EXPECT_EQ(b.x, INT_MIN);
    EXPECT_EQ(b.w, 4294967295LL);
    EXPECT_EQ(b.h, 4294967295LL);
}

TEST(ClampRectEdges, KeepsRectanglesNearTheFrameAndPinsFarEdges) {
    struct Case {
        int64_t x, y, w, h;
        lvx::ClampedRect want;
    };
    for (Case k : {Case{3, 4, 5, 6, {3, 4, 5, 6}}, Case{10, 10, -1, -1, {10, 10, -1, -1}},
                   Case{INT_MIN, INT_MIN, 4294967294LL, 4294967294LL, {-2, -2, 24, 14}},
                   Case{-100, 5, 50, 1, {-2, 5, 0, 1}}, Case{5, 500, 1, -1000, {5, 12, 1, -14}}}) {
        const lvx::ClampedRect r = lvx::ClampRectEdges(k.x, k.y, k.w, k.h, 20, 10, 2, 2);
        EXPECT_EQ(r.x, k.want.x) << k.x;
        EXPECT_EQ(r.y, k.want.y) << k.y;
        EXPECT_EQ(r.w, k.want.w) << k.w;
        EXPECT_EQ(r.h, k.want.h) << k.h;
    }
}

TEST(ClipSegment, CutsToTheWidenedFrameAlongTheSameLine) {
    lvx::Segment s{-1e9, -1e9, 1e9, 1e9};
    ASSERT_TRUE(lvx::ClipSegment(s, 100, 50, 10));
    EXPECT_NEAR(s.x1, -10, 1e-6);
    EXPECT_NEAR(s.y1, -10, 1e-6);
    EXPECT_NEAR(s.x2, 60, 1e-6);
    EXPECT_NEAR(s.y2, 60, 1e-6);
    lvx::Segment inside{1, 2, 30, 40};
    ASSERT_TRUE(lvx::ClipSegment(inside, 100, 50, 10));
    EXPECT_EQ(inside.x1, 1);
    EXPECT_EQ(inside.y2, 40);
    lvx::Segment outside{-50, -50, -20, 200};  // left of the widened frame
    EXPECT_FALSE(lvx::ClipSegment(outside, 100, 50, 10));
    lvx::Segment point{200, 10, 200, 10};
    EXPECT_FALSE(lvx::ClipSegment(point, 100, 50, 10));
}

// --- Credit poses.

const lvx::TextBox kBox{0.0f, 0.0f, 100.0f, 20.0f};

TEST(Credits, RightToLeftCrossesFromJustOutsideToJustBeyond) {
    // At C 0.5 the text is centred: (1 - P)(W + 1) + P(-(X + Wd) - 1) = 270.
    EXPECT_FLOAT_EQ(lvx::CreditsPoseOf(5100, 0.5, 255, 640, 480, kBox).x, 270.0f);
    EXPECT_FLOAT_EQ(lvx::CreditsPoseOf(5100, 0.0, 255, 640, 480, kBox).x, 641.0f);
    EXPECT_FLOAT_EQ(lvx::CreditsPoseOf(5100, 1.0, 255, 640, 480, kBox).x, -101.0f);
    struct Case {
        int32_t type;
        float y;
    };
    for (Case k : {Case{5100, 459.0f}, Case{5101, 230.0f}, Case{5102, 1.0f}})
        EXPECT_FLOAT_EQ(lvx::CreditsPoseOf(k.type, 0.5, 255, 640, 480, kBox).y, k.y) << k.type;
}

TEST(Credits, BottomToTopPlacements) {
    struct Case {
        int32_t type;
        float x;
    };
    for (Case k : {Case{6100, 1.0f}, Case{6101, 269.5f}, Case{6102, 538.0f}})
        EXPECT_FLOAT_EQ(lvx::CreditsPoseOf(k.type, 0.5, 255, 640, 480, kBox).x, k.x) << k.type;
    EXPECT_FLOAT_EQ(lvx::CreditsPoseOf(6100, 0.0, 255, 640, 480, kBox).y, 481.0f);
    EXPECT_FLOAT_EQ(lvx::CreditsPoseOf(6100, 1.0, 255, 640, 480, kBox).y, -21.0f);
}

TEST(Credits, TimingsHoldAndFade) {
    const auto x = [](int32_t type, double c) {
        return lvx::CreditsPoseOf(type, c, 255, 640, 480, kBox).x;
    };
    const auto alpha = [](int32_t type, double c) {
        return int(lvx::CreditsPoseOf(type, c, 255, 640, 480, kBox).alpha);
    };
    for (double c : {0.25, 0.4, 0.75}) EXPECT_FLOAT_EQ(x(5201, c), 270.0f) << c;
    EXPECT_FLOAT_EQ(x(5200, 0.125), x(5100, 0.25));
    EXPECT_FLOAT_EQ(x(5200, 0.875), x(5100, 0.75));
    EXPECT_FLOAT_EQ(x(5300, 1.0), 270.0f);
    EXPECT_FLOAT_EQ(x(5400, 0.875), 270.0f);
    EXPECT_EQ(alpha(5400, 0.875), 127);
    EXPECT_EQ(alpha(5400, 0.75), 255);
    EXPECT_FLOAT_EQ(x(5500, 0.125), 270.0f);
    EXPECT_EQ(alpha(5500, 0.125), 127);
    EXPECT_EQ(alpha(5500, 0.25), 255);
    EXPECT_FLOAT_EQ(x(5500, 0.8), x(5100, 0.8));
    // Outside the fades the alpha is that of Alpha whatever C.
    EXPECT_EQ(alpha(5100, 0.1), 255);
    // Alpha out of range keeps its low 8 bits.
    EXPECT_EQ(int(lvx::CreditsPoseOf(5100, 0.5, 300, 640, 480, kBox).alpha), 44);
}

TEST(Credits, CodesOutsideTheFamilyStandAtTheCorner) {
    for (int32_t type : {5000, 5103, 5600, 6003, 6700, 4999, 7101, 0, INT_MIN, INT_MAX}) {
        const lvx::CreditsPose p = lvx::CreditsPoseOf(type, 0.7, 511, 640, 480, kBox);
        EXPECT_EQ(p.x, 0.0f) << type;
        EXPECT_EQ(p.y, 0.0f) << type;
        EXPECT_EQ(p.alpha, 255) << type;
    }
}

}  // namespace
