// Borders against a per-pixel rendering of the rules, and the bilinear
// sampler at its edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "drawing/border.h"
#include "effects_frame.h"
#include "effects_images.h"

using effects_test::Frame;

namespace {

int RefSample(double x, double y, const Frame& f, int ch) {
    long ix = long(std::floor(x)), iy = long(std::floor(y));
    if (ix == f.w - 1) ix = f.w - 2, x -= 1;
    if (iy == f.h - 1) iy = f.h - 2, y -= 1;
    if (ix < 0 || ix + 1 >= f.w || iy < 0 || iy + 1 >= f.h) return 0;
    const double fx = x - ix, fy = y - iy;
    auto P = [&](int a, int b) { return double(f.px(int(ix) + a, int(iy) + b)[ch]); };
    return int(std::trunc(P(1, 1) * fy * fx + P(0, 1) * (1 - fx) * fy + P(1, 0) * (1 - fy) * fx +
                          P(0, 0) * (1 - fy) * (1 - fx))) &
           255;
}

Frame Reference(const Frame& in, int color, int s, int type) {
    const int W = in.w, H = in.h, style = (type - 10000) / 100, sides = (type - 10000) % 100;
    const bool family = type >= 10100 && type <= 10406 && sides <= 6;
    int x0 = 0, x1 = W - 1, y0 = 0, y1 = H - 1;
    if (family) {
        if (sides == 0 || sides == 1 || sides == 5) x0 = s;
        if (sides == 0 || sides == 3 || sides == 5) x1 = W - s - 1;
        if (sides == 0 || sides == 4 || sides == 6) y0 = s;
        if (sides == 0 || sides == 2 || sides == 6) y1 = H - s - 1;
    }
    Frame out = in;
    if (!(family && style == 2))
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double sx = std::min(double(int64_t{W} * (x - x0)) / (x1 - x0), W - 0.001);
                const double sy = std::min(double(int64_t{H} * (y - y0)) / (y1 - y0), H - 0.001);
                for (int k = 0; k < 3; ++k) out.px(x, y)[k] = uint8_t(RefSample(sx, sy, in, k));
            }
    if (!family) return out;
    const int c[3] = {(color >> 16) & 255, (color >> 8) & 255, color & 255};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int d = INT_MAX;
            if (x < x0) d = std::min(d, x);
            if (x > x1) d = std::min(d, W - 1 - x);
            if (y < y0) d = std::min(d, y);
            if (y > y1) d = std::min(d, H - 1 - y);
            if (d == INT_MAX) continue;
            for (int k = 0; k < 3; ++k) {
                int v = c[k];
                if (style == 2) {
                    const double half = 0.5 * s, t = d > half ? (d - half) / half : 0;
                    v = int(std::trunc(in.px(x, y)[k] * t + c[k] * (1 - t)));
                } else if (style >= 3) {
                    const int shade =
                        style == 3 ? std::min(255, c[k] + 128) : std::max(0, c[k] - 128);
                    v = std::clamp(int(c[k] + double((shade - c[k]) * d) / s), 0, 255);
                }
                out.px(x, y)[k] = uint8_t(v);
            }
        }
    return out;
}

Frame Draw(const Frame& in, int color, int s, int type) {
    Frame out = in;
    EXPECT_TRUE(lvx::DrawBorderOver(out.data(), in.b.data(), in.w, in.h, color, s, type));
    return out;
}

}  // namespace

TEST(DrawBorder, EveryStyleAndSideMatchesThePerPixelRules) {
    struct Grid {
        int w, h, s;
    };
    effects_test::forEachCodePath([] {
        for (Grid g :
             {Grid{23, 17, 5}, Grid{24, 18, 1}, Grid{9, 6, 2}, Grid{5, 4, 1}, Grid{40, 9, 3}}) {
            Frame f(g.w, g.h);
            f.randomize(uint32_t(g.w + 7 * g.h));
            for (int style = 1; style <= 4; ++style)
                for (int sides = 0; sides <= 6; ++sides) {
                    const int type = 10000 + 100 * style + sides;
                    ASSERT_EQ(Draw(f, 0x2080F0, g.s, type).b, Reference(f, 0x2080F0, g.s, type).b)
                        << type << " on " << g.w << "x" << g.h << " s " << g.s;
                }
            for (int type : {10000, 10107, 10207, 0, -10100, 10500})
                ASSERT_EQ(Draw(f, 0x2080F0, g.s, type).b, Reference(f, 0x2080F0, g.s, type).b)
                    << type;
        }
    });
}

TEST(DrawBorder, WorkedCasesOfTheStyles) {
    Frame f(40, 30);
    f.randomize(3);
    // Fade, s = 10: distances 0..5 are exactly the colour, distance 9 is 0.8 picture.
    const Frame fade = Draw(f, 0x102030, 10, 10200);
    for (int d = 0; d <= 5; ++d) EXPECT_EQ(fade.px(20, d)[0], 0x10) << d;
    for (int k = 0; k < 3; ++k) {
        const int c = (0x102030 >> (16 - 8 * k)) & 255;
        EXPECT_EQ(fade.px(20, 9)[k], int(f.px(20, 9)[k] * 0.8 + c * (1 - 0.8)));
    }
    EXPECT_EQ(fade.px(20, 10)[0], f.px(20, 10)[0]);
    // Light grade from black: 0 at the edge, toward 128 next to the picture.
    const Frame light = Draw(f, 0, 10, 10300);
    EXPECT_EQ(light.px(0, 15)[1], 0);
    EXPECT_EQ(light.px(9, 15)[1], int(128.0 * 9 / 10));
    // All sides, s = 10: the corner pixel at column 2, memory row 5 has d = 2.
    const Frame dark = Draw(f, 0xFFFFFF, 10, 10400);
    EXPECT_EQ(dark.px(2, 5)[0], int(255 - 128.0 * 2 / 10));
    // Dark, top: only the top rows are border, the picture squeezed below.
    const Frame top = Draw(f, 0xFFFFFF, 4, 10402);
    EXPECT_EQ(top.px(7, 29)[0], 255);
    EXPECT_EQ(top.px(7, 26)[0], 255 - 128 * 3 / 4);
    // Every alpha byte stays.
    for (const Frame* g : {&fade, &light, &dark, &top}) EXPECT_EQ(g->alpha(), f.alpha());
}

TEST(DrawBorder, WidthFromSizeAndCompleteness) {
    EXPECT_EQ(lvx::BorderWidth(100, 60, 1000, 1.0), 29);
    EXPECT_EQ(lvx::BorderWidth(100, 60, 20, 0.5), 10);
    EXPECT_EQ(lvx::BorderWidth(100, 60, 20, 0.0), 0);
    EXPECT_EQ(lvx::BorderWidth(100, 60, -20, 1.0), 0);
    EXPECT_EQ(lvx::BorderWidth(100, 60, INT_MAX, 1.0), 29);
    EXPECT_EQ(lvx::BorderWidth(3, 60, 10, 1.0), 0);
    EXPECT_EQ(lvx::BorderWidth(2, 2, 10, 1.0), 0);
}

TEST(DrawBorder, WideFramesShrinkWithoutOverflow) {
    // 50 000 columns: W * (x - x0) passes 2^31 near the right edge.
    Frame f(50000, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < f.w; ++x) f.px(x, y)[0] = f.px(x, y)[1] = f.px(x, y)[2] = 200;
    effects_test::forEachCodePath([&] {
        const Frame g = Draw(f, 0, 1, 10101);
        EXPECT_EQ(g.b, Reference(f, 0, 1, 10101).b);
        for (int x = 1; x < f.w; ++x) ASSERT_GE(g.px(x, 1)[0], 199) << x;
        EXPECT_EQ(g.px(0, 1)[0], 0);
    });
}

TEST(SampleBilinear, IntegerPositionsLastColumnAndOutside) {
    Frame f(4, 3);
    f.randomize(8);
    EXPECT_EQ(lvx::SampleBilinear(1, 1, f.data(), 4, 3, 2, 4, 9), f.px(1, 1)[2]);
    EXPECT_EQ(lvx::SampleBilinear(3, 1, f.data(), 4, 3, 0, 4, 9), f.px(2, 1)[0]);
    EXPECT_EQ(lvx::SampleBilinear(-0.5, 1, f.data(), 4, 3, 0, 4, 9), 9);
    EXPECT_EQ(lvx::SampleBilinear(4.0, 1, f.data(), 4, 3, 0, 4, 9), 9);
    EXPECT_EQ(lvx::SampleBilinear(NAN, 1, f.data(), 4, 3, 0, 4, 9), 9);
    EXPECT_EQ(lvx::SampleBilinear(1, INFINITY, f.data(), 4, 3, 0, 4, 9), 9);
    for (double x : {0.25, 1.5, 2.75, 3.5})
        for (double y : {0.0, 0.5, 1.99, 2.5})
            EXPECT_EQ(lvx::SampleBilinear(x, y, f.data(), 4, 3, 1, 4, 0), RefSample(x, y, f, 1))
                << x << "," << y;
}
