// Rectangle and overlay blends against plain per-pixel loops over the whole
// unclipped range.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "drawing/rect.h"
#include "effects_frame.h"
#include "effects_images.h"

using effects_test::Frame;

namespace {

// Compares rectangle and image overlays byte for byte with simple loops that visit every pixel of
// the shape and skip those outside the frame. ReferenceRectangle blends through this function and
// ReferenceImage uses the same formula, truncating and keeping the low eight bits, so opacities
// outside 0 to 1 wrap. Where a shape has extreme coordinates or the overlay is the frame itself,
// the tests state the expected pixels directly. The last two tests run all byte pairs through many
// opacities to hold faster blend forms to the double formula.
uint8_t Blend(double oldValue, double newValue, double a) {
    return static_cast<uint8_t>(
        static_cast<int64_t>(std::trunc(oldValue * (1 - a) + newValue * a)));
}

// Every pixel of the rectangle visited and tested against the frame.
Frame ReferenceRectangle(const Frame& in, int l, int t, int r, int b, int color, double a,
                         int solid) {
    Frame out = in;
    const int xmin = std::min(l, r), xmax = std::max(l, r);
    const int ymin = std::min(t, b), ymax = std::max(t, b);
    const double c[3] = {double((color >> 16) & 255), double((color >> 8) & 255),
                         double(color & 255)};
    for (int y = ymin; y < ymax; ++y)
        for (int x = xmin; x < xmax; ++x) {
            // Pixels are skipped rather than the corners clipped, so edges belong to the full
            // rectangle. One that starts at x = -4 shows no left edge in column 0 of the frame.
            if (y < 0 || y >= in.h || x < 0 || x >= in.w) continue;
            const bool edge = y == ymin || y == ymax - 1 || x == xmin || x == xmax - 1;
            if (!(solid == -1 || (solid == 0 && edge))) continue;
            // y counts from the top while rows are stored from the bottom: in a frame 17 high, y =
            // 0 is row 16.
            uint8_t* p = out.px(x, in.h - 1 - y);
            for (int k = 0; k < 3; ++k) p[k] = Blend(p[k], c[k], a);
        }
    return out;
}

Frame ReferenceImage(const Frame& in, const Frame& ov, int left, int top, int key, double a) {
    Frame out = in;
    for (int j = 0; j < ov.h; ++j)
        for (int i = 0; i < ov.w; ++i) {
            const int r = in.h - top - ov.h + j, x = left + i;
            if (r < 0 || r >= in.h || x < 0 || x >= in.w) continue;
            const uint8_t* s = ov.px(i, j);
            // A negative key switches keying off, while key 0 is a real key that leaves out black.
            // All three colour bytes must match; the overlay's alpha byte plays no part.
            if (key >= 0 && s[0] == ((key >> 16) & 255) && s[1] == ((key >> 8) & 255) &&
                s[2] == (key & 255))
                continue;
            uint8_t* p = out.px(x, r);
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<uint8_t>(static_cast<int64_t>(s[k] * a + p[k] * (1 - a)));
        }
    return out;
}

lvx::RectangleFill FillOf(int solid) {
    return solid == -1  ? lvx::RectangleFill::Solid
           : solid == 0 ? lvx::RectangleFill::Outline
                        : lvx::RectangleFill::None;
}

}  // namespace

TEST(DrawRectangle, CornersInAnyOrderFillsAndOutlinesMatchTheReference) {
    Frame f(23, 17);
    f.randomize(1);
    struct Case {
        int l, t, r, b;
    };
    // Includes reversed corners, a rectangle one column wide, where every pixel is an edge, an
    // empty one with l equal to r, several that hang over the frame, and one wholly to its left.
    const Case cases[] = {{0, 0, 10, 10}, {10, 10, 0, 0},   {10, 0, 0, 10},  {3, 4, 4, 9},
                          {5, 5, 5, 9},   {-4, -3, 30, 25}, {-4, 2, 6, 40},  {20, 15, 26, 19},
                          {6, 2, 7, 3},   {22, 16, 23, 17}, {-5, -5, -1, 30}};
    effects_test::forEachCodePath([&] {
        for (const Case& k : cases)
            for (int solid : {-1, 0, 1})
                for (double a : {0.0, 0.3, 1.0}) {
                    Frame g = f;
                    lvx::DrawRectangleOver(g.data(), g.w, g.h, k.l, k.t, k.r, k.b, 0x3366CC, a,
                                           FillOf(solid));
                    ASSERT_EQ(g.b, ReferenceRectangle(f, k.l, k.t, k.r, k.b, 0x3366CC, a, solid).b)
                        << k.l << "," << k.t << "," << k.r << "," << k.b << " solid " << solid
                        << " a " << a;
                }
    });
}

TEST(DrawRectangle, OutlineOfTenByTenPaintsRowsAndColumnsZeroAndNine) {
    Frame f(12, 12);
    f.fill(0, 77);
    lvx::DrawRectangleOver(f.data(), 12, 12, 0, 0, 10, 10, 0xFFFFFF, 1.0,
                           lvx::RectangleFill::Outline);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x < 10 && y < 10;
            const bool edge = inside && (x == 0 || x == 9 || y == 0 || y == 9);
            const uint8_t* p = f.px(x, 11 - y);
            ASSERT_EQ(p[0], edge ? 255 : 0) << x << "," << y;
            ASSERT_EQ(p[3], 77);
        }
}

TEST(DrawRectangle, OpacityFromAlphaAndCompletenessWrapsOutsideTheByteRange) {
    // Exactly 1.0 matters because blends truncate: an opacity slightly below it would turn 200
    // over 0 into 199.
    EXPECT_EQ(lvx::OverlayOpacity(255, 1.0), 1.0);
    EXPECT_EQ(lvx::OverlayOpacity(255, 0.0), 0.0);
    Frame f(2, 2);
    f.fill(0, 9);
    // Alpha 510 over 0 with a colour byte of 200: trunc(400) stored as 144.
    lvx::DrawRectangleOver(f.data(), 2, 2, 0, 0, 2, 2, 200, lvx::OverlayOpacity(510, 1.0),
                           lvx::RectangleFill::Solid);
    EXPECT_EQ(f.px(0, 0)[2], 144);
    EXPECT_EQ(f.px(1, 1)[0], 0);
    EXPECT_EQ(f.px(1, 1)[3], 9);
}

TEST(DrawRectangle, ExtremeCornersFinishAtOnceAndPaintOnlyTheFrame) {
    // ReferenceRectangle is not used here, as it would visit every pixel between the corners. The
    // results are known beforehand instead: colour 0 at opacity 1.0 clears the colour bytes, and
    // shapes outside the frame change nothing.
    Frame f(64, 48);
    f.randomize(2);
    Frame g = f;
    lvx::DrawRectangleOver(g.data(), 64, 48, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 1.0,
                           lvx::RectangleFill::Solid);
    for (size_t i = 0; i < g.b.size(); ++i) ASSERT_EQ(g.b[i], i % 4 == 3 ? f.b[i] : 0);
    // The outline of that rectangle lies wholly outside the frame.
    g = f;
    lvx::DrawRectangleOver(g.data(), 64, 48, INT_MAX, INT_MIN, INT_MIN, INT_MAX, 0, 1.0,
                           lvx::RectangleFill::Outline);
    EXPECT_EQ(g.b, f.b);
    lvx::DrawRectangleOver(g.data(), 64, 48, INT_MIN, INT_MIN, INT_MIN + 5, INT_MIN + 5, 0, 1.0,
                           lvx::RectangleFill::Solid);
    EXPECT_EQ(g.b, f.b);
}

TEST(DrawImage, PlacesKeysAndBlendsAsTheReference) {
    Frame f(19, 13);
    f.randomize(3);
    Frame ov(7, 5);
    ov.randomize(4);
    // Pure black and one keyed colour among the overlay pixels.
    ov.px(0, 0)[0] = ov.px(0, 0)[1] = ov.px(0, 0)[2] = 0;
    ov.px(3, 2)[0] = 0x30, ov.px(3, 2)[1] = 0x20, ov.px(3, 2)[2] = 0x10;
    struct Case {
        int left, top, key;
    };
    // The last four places put the 7 x 5 overlay just outside the 19 x 13 frame, once on each
    // side. At (3, 4) with key 0, the black overlay pixel at (0, 0) leaves frame pixel (3, 4)
    // unchanged.
    const Case cases[] = {{0, 0, -1},  {-1, -1, -1}, {3, 4, 0},   {15, 10, 0x102030}, {-6, -4, 0},
                          {-7, 2, -1}, {19, 0, -1},  {2, 13, -1}, {5, -5, 0}};
    effects_test::forEachCodePath([&] {
        for (const Case& k : cases)
            for (double a : {0.0, 0.5, 0.77, 1.0, lvx::OverlayOpacity(300, 1.0),
                             lvx::OverlayOpacity(-40, 1.0)}) {
                Frame g = f;
                lvx::DrawImageOver(g.data(), g.w, g.h, ov.data(), ov.w, ov.h, k.left, k.top, k.key,
                                   a);
                ASSERT_EQ(g.b, ReferenceImage(f, ov, k.left, k.top, k.key, a).b)
                    << k.left << "," << k.top << " key " << k.key << " a " << a;
            }
    });
}

TEST(DrawImage, AnOverlayInTheFrameItselfIsBlendedInRowAndColumnOrder) {
    Frame f(16, 6);
    f.randomize(7);
    effects_test::forEachCodePath([&] {
        Frame g = f, want = f;
        lvx::DrawImageOver(g.data(), 16, 6, g.data(), 16, 6, 1, 0, -1, 0.5);
        // Each pixel reads its left neighbour after that one has been blended, so the order of the
        // loops is part of the result. Bytes 100, 0, 0 become 100, 50, 25; reading unblended
        // sources would give 0 for the third.
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i + 1 < 16; ++i)
                for (int k = 0; k < 3; ++k) {
                    uint8_t& d = want.px(i + 1, j)[k];
                    d = uint8_t(int(want.px(i, j)[k] * 0.5 + d * 0.5));
                }
        EXPECT_EQ(g.b, want.b);
    });
}

TEST(DrawImage, OverlayLargerThanTheFrameAndExtremePlacesStayInside) {
    Frame f(8, 6);
    f.randomize(5);
    Frame ov(30, 20);
    ov.randomize(6);
    Frame g = f;
    lvx::DrawImageOver(g.data(), 8, 6, ov.data(), 30, 20, -10, -5, -1, 1.0);
    EXPECT_EQ(g.b, ReferenceImage(f, ov, -10, -5, -1, 1.0).b);
    // Adding the overlay's size to a place near INT_MAX does not fit in an int, and
    // ReferenceImage's own row sum would overflow near INT_MIN, so the expectation is simply the
    // untouched frame.
    for (int place : {INT_MIN, INT_MAX, INT_MIN + 3, INT_MAX - 3}) {
        g = f;
        lvx::DrawImageOver(g.data(), 8, 6, ov.data(), 30, 20, place, 0, -1, 1.0);
        lvx::DrawImageOver(g.data(), 8, 6, ov.data(), 30, 20, 0, place, -1, 1.0);
        EXPECT_EQ(g.b, f.b) << place;
    }
}

// Every (overlay, frame) byte pair in channel 0 of each 256 x 256 tile, with
// other pairs beside it.
void FillAllPairs(Frame& f, Frame& ov) {
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            uint8_t* p = f.px(x, y);
            uint8_t* q = ov.px(x, y);
            // Bytes wrap every 256 pixels, so a 1024 x 1024 frame repeats the tile 16 times. In
            // channel 0 the frame byte is x and the overlay byte is y, which gives all 65536 pairs
            // per tile.
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y), p[3] = uint8_t(x + y);
            q[0] = uint8_t(y), q[1] = uint8_t(255 - x), q[2] = uint8_t(x * 7 + y), q[3] = 1;
        }
}

// Every pair at every opacity a host can give; the integer rows serve wherever
// their form was accepted and must agree with the double formula exactly.
TEST(DrawImage, EveryBytePairAtEveryOpacityMatchesTheDoubleFormula) {
    Frame f(256, 256), ov(256, 256);
    FillAllPairs(f, ov);
    lvx::BlendForm half;
    ASSERT_TRUE(lvx::FindBlendForm(0.5, &half));
    effects_test::forEachCodePath([&] {
        for (double c : {1.0, 0.37, 0.999})
            for (int alpha = 0; alpha <= 255; ++alpha) {
                const double a = lvx::OverlayOpacity(alpha, c);
                for (int key : {-1, 0x102030}) {
                    // Keyed blends run for alphas 0, 51, 102, 153, 204 and 255 only, which makes
                    // 262 blends per completeness instead of 512.
                    if (key >= 0 && alpha % 51 != 0) continue;
                    Frame g = f;
                    lvx::DrawImageOver(g.data(), 256, 256, ov.data(), 256, 256, 0, 0, key, a);
                    ASSERT_EQ(g.b, ReferenceImage(f, ov, 0, 0, key, a).b)
                        << "alpha " << alpha << " completeness " << c << " key " << key;
                }
            }
    });
}

// Blends large enough for forms that read the pairs of a window from the
// exact table (alpha 100 has one), beside opacities without any form.
TEST(DrawImage, LargeBlendsWithWindowedFormsMatchTheDoubleFormula) {
    Frame f(1024, 1024), ov(1024, 1024);
    FillAllPairs(f, ov);
    lvx::BlendForm form;
    ASSERT_TRUE(lvx::FindBlendForm(lvx::OverlayOpacity(100, 1.0), &form));
    // Stops alpha 100 from passing with a form that has no window, which would leave that route
    // untested.
    EXPECT_GT(form.windowSize, 0);
    effects_test::forEachCodePath([&] {
        for (int alpha : {100, 150, 30})
            for (int key : {-1, 0x102030}) {
                const double a = lvx::OverlayOpacity(alpha, 1.0);
                Frame g = f;
                lvx::DrawImageOver(g.data(), 1024, 1024, ov.data(), 1024, 1024, 0, 0, key, a);
                ASSERT_EQ(g.b, ReferenceImage(f, ov, 0, 0, key, a).b)
                    << "alpha " << alpha << " key " << key;
            }
    });
}
