// Mirror reflection, shift, resample tiling and resize into another image:
// the workers against plain loops, with the resize primitive (tested on its
// own) standing in for the squeeze of the reflection.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "primitives/resize.h"
#include "reference.h"
#include "transforms/mirror.h"
#include "transforms/resample.h"
#include "transforms/resize_output.h"
#include "transforms/shift.h"

using ref::Image;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The lvx calls below take no row step, so the rows must follow each other without gaps. A fixed
// seed makes every picture repeatable.
Image frame(int w, int h, uint32_t seed) { return Image(w, h, 4, 0, seed); }

// Compares the three colour bytes only; byte 3 belongs to the destination and is checked apart
// where it matters.
bool sameColour(const uint8_t* a, const uint8_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// --- Mirror reflection.

// The reflection as the plain steps describe it: squeeze, turn over, then a
// half-up box mean of the turned-over strip over the interior.
Image reflected(const Image& f, int type, int d) {
    const int w = f.width, h = f.height;
    // True when the strip spans the full width and is squeezed in height; otherwise it spans the
    // full height and is squeezed in width.
    const bool rows = type == lvx::MirrorBottom || type == lvx::MirrorTop;
    // The strip is overwritten and the source is the rest of the frame; the two never overlap. Row
    // 0 is the bottom row, so for MirrorBottom with 480 rows and d 119 the strip is rows 0 to 118
    // and the source rows 119 to 479.
    prim::Rect strip, source;
    switch (type) {
        case lvx::MirrorBottom: strip = {0, 0, w, d}, source = {0, d, w, h - d}; break;
        case lvx::MirrorTop: strip = {0, h - d, w, d}, source = {0, 0, w, h - d}; break;
        case lvx::MirrorLeft: strip = {0, 0, d, h}, source = {d, 0, w - d, h}; break;
        default: strip = {w - d, 0, d, h}, source = {0, 0, w - d, h}; break;
    }
    Image squeezed(strip.width, strip.height, 4, 0, 99);
    // Extent of the source across the strip. With 119 of 480 rows the factor is 119 / 361, about
    // 0.33, but with 45 of 47 rows it is 45 / 2, so the squeeze can also be a stretch.
    const double rest = rows ? h - d : w - d;
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns an image.
    EXPECT_EQ(prim::resizeAC4(f.data(), f.size(), f.step, source, squeezed.data(), squeezed.step,
                              squeezed.size(), rows ? 1.0 : d / rest, rows ? d / rest : 1.0,
                              prim::InterpolationLinear),
              prim::StatusOk);
    // Reads the squeezed picture backwards across the strip, so that the strip's edge next to the
    // source shows the source row or column nearest to it and the reflection joins without a jump.
    auto turned = [&](int x, int y, int c) {
        return rows ? squeezed.at(x, strip.height - 1 - y)[c]
                    : squeezed.at(strip.width - 1 - x, y)[c];
    };
    // Window: 10 x 3 from (x - 5, y - 1) for rows, 3 x 10 from (x - 1, y - 5) for columns.
    const int mw = rows ? 10 : 3, mh = rows ? 3 : 10, ax = rows ? 5 : 1, ay = rows ? 1 : 5;
    // Starting from the whole frame keeps the source part and byte 3 of every pixel as they were;
    // only the colour of the strip is replaced below.
    Image out = f;
    for (int y = 0; y < strip.height; ++y)
        for (int x = 0; x < strip.width; ++x)
            for (int c = 0; c < 3; ++c) {
                // The whole window must lie inside the strip, otherwise the pixel keeps its
                // turned-over value. With d 3 only y = 1 passes across the strip, and in a width
                // of 61 only x from 5 to 56.
                const bool inner =
                    x >= ax && y >= ay && x - ax + mw <= strip.width && y - ay + mh <= strip.height;
                int v = turned(x, y, c);
                if (inner) {
                    // Sums the turned-over picture and never the output, so a smoothed pixel does
                    // not feed into its neighbours.
                    int sum = 0;
                    for (int j = 0; j < mh; ++j)
                        for (int i = 0; i < mw; ++i) sum += turned(x - ax + i, y - ay + j, c);
                    // The window has 30 samples and adding 15 before the division rounds halves
                    // up: a sum of 44 gives 59 / 30 = 1, a sum of 45 gives 60 / 30 = 2.
                    v = (sum + mw * mh / 2) / (mw * mh);
                }
                out.at(strip.x + x, strip.y + y)[c] = uint8_t(v);
            }
    return out;
}

// The expected sizes are the strength times the extent less two, cut to a whole number: 0.25 * 478
// = 119.5 gives 119. Top and bottom use the height, left and right the width. An infinite strength
// gives 0 and is not clamped to full strength.
TEST(Mirror, StripSizeFromStrength) {
    struct Case {
        int w, h, type;
        double k;
        int d;
    } cases[] = {
        {640, 480, lvx::MirrorBottom, 0.25, 119},
        {640, 480, lvx::MirrorTop, 1.0, 478},
        {640, 480, lvx::MirrorLeft, 1.0, 638},
        {640, 480, lvx::MirrorRight, 0.5, 319},
        {100, 100, lvx::MirrorBottom, 0.005, 0},
        {640, 480, 8099, 1.0, 0},
        {640, 480, 8104, 1.0, 0},
        {640, 480, lvx::MirrorTop, kNaN, 0},
        {640, 480, lvx::MirrorTop, kInf, 0},
        {2, 2, lvx::MirrorLeft, 1.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lvx::MirrorStripSize(c.w, c.h, c.type, c.k), c.d) << c.type << " k " << c.k;
}

TEST(Mirror, MatchesThePlainStepsOnEveryEdge) {
    struct Case {
        int w, h, type, d;
    } cases[] = {
        {640, 480, lvx::MirrorBottom, 119},  // the bottom quarter
        {61, 47, lvx::MirrorTop, 45},        // the whole height but two rows
        {61, 47, lvx::MirrorLeft, 13},      {61, 47, lvx::MirrorRight, 59},
        {61, 47, lvx::MirrorBottom, 1},  // too thin to smooth: turned over only
        {61, 47, lvx::MirrorRight, 2},      {61, 47, lvx::MirrorTop, 3},  // one smoothed row
        {9, 30, lvx::MirrorBottom, 20},  // too narrow for the 10-wide window
        {30, 9, lvx::MirrorLeft, 20},    // too low for the 10-high window
    };
    ref::onEveryPath([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.type) + " d " + std::to_string(c.d) + " on " +
                         std::to_string(c.w) + "x" + std::to_string(c.h));
            // Made anew for each case and code path, because ApplyMirror overwrites it. The
            // expected image must be built from it before that call.
            Image f = frame(c.w, c.h, 7);
            const Image want = reflected(f, c.type, c.d);
            ASSERT_TRUE(lvx::ApplyMirror(f.data(), c.w, c.h, c.type, c.d));
            ASSERT_TRUE(ref::sameBytes(f, want));
        }
    });
}

TEST(Mirror, RefusesStripsOutOfRangeAndUnknownTypes) {
    // At least two rows or columns have to remain as source, so the largest strip here is 10 high
    // or 18 wide; 11 and 19 are just past that.
    Image f = frame(20, 12, 8);
    const Image before = f;
    for (auto [type, d] : {std::pair<int, int>{lvx::MirrorBottom, 0},
                           {lvx::MirrorTop, 11},
                           {lvx::MirrorLeft, -1},
                           {lvx::MirrorRight, 19},
                           {8104, 5},
                           {8099, 5}})
        EXPECT_FALSE(lvx::ApplyMirror(f.data(), 20, 12, type, d)) << type << " " << d;
    // A refusal must come before the first write.
    EXPECT_TRUE(ref::sameBytes(f, before));
}

// --- Shift.

TEST(Shift, OffsetsFromCompleteness) {
    using K = lvx::ShiftPlan;
    struct Case {
        double c;
        int x, y;
        K::Kind kind;
        int dx, dy;
    } cases[] = {
        {0.0, 50, 50, K::Unchanged, 0, 0},
        {1.0, 0, 0, K::Unchanged, 0, 0},
        {0.1, 9, -9, K::Unchanged, 0, 0},
        {kNaN, 50, 50, K::Unchanged, 0, 0},
        {1.0, 3, 0, K::Move, 3, 0},
        {1.0, 0, 2, K::Move, 0, -2},
        {0.5, 5, 0, K::Move, 2, 0},
        {0.5, -5, 0, K::Move, -2, 0},
        {1.0, 63, -47, K::Move, 63, 47},
        {kInf, -63, 0, K::Move, -63, 0},
        {1.0, 64, 0, K::FillOnly, 0, 0},
        {1.0, -64, 0, K::FillOnly, 0, 0},
        {1.0, 0, 48, K::FillOnly, 0, 0},
        {1.0, 0, INT_MIN, K::FillOnly, 0, 0},
        {1.0, INT_MAX, INT_MIN, K::FillOnly, 0, 0},
    };
    // All cases use a frame of 64 x 48. Offsets are scaled and cut towards zero, so 0.5 * -5 gives
    // -2 and 0.1 * 9 gives no move. The sign of y turns over. From 64 across or 48 down nothing of
    // the picture remains, hence FillOnly. INT_MIN must get there without being negated as an int.
    for (const Case& c : cases) {
        const K p = lvx::PlanShift(c.c, c.x, c.y, 64, 48);
        EXPECT_EQ(p.kind, c.kind) << c.c << " " << c.x << " " << c.y;
        // The offsets must be 0 for Unchanged and FillOnly too, not left over from the
        // calculation.
        EXPECT_EQ(p.dx, c.dx) << c.x;
        EXPECT_EQ(p.dy, c.dy) << c.y;
    }
}

// --- Resample.

TEST(Resample, TilingLayouts) {
    struct Case {
        int w, h, n;
        double c;
        int tw, th, cols, rows, left, right, bottom, top;
    } cases[] = {
        {640, 480, 2, 1.0, 320, 240, 1, 1, 160, 160, 120, 120},
        {640, 480, 3, 1.0, 213, 160, 3, 3, 0, 1, 0, 0},
        {640, 480, 3, 0.5, 320, 240, 1, 1, 160, 160, 120, 120},
        {200, 98, 98, 1.0, 2, 1, 99, 97, 1, 1, 0, 1},
        {2, 2, 2, 1.0, 1, 1, 1, 1, 0, 1, 0, 1},
    };
    // Margins and whole tiles add up to the frame: 0 + 3 * 213 + 1 = 640 for n 3, and 1 + 99 * 2 +
    // 1 = 200 for n 98. With completeness 0.5, n 3 gives the same layout as n 2 in full.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " n " + std::to_string(c.n));
        const lvx::ResampleLayout l = lvx::PlanResample(c.w, c.h, c.n, c.c);
        EXPECT_EQ(l.tileWidth, c.tw);
        EXPECT_EQ(l.tileHeight, c.th);
        EXPECT_EQ(l.columns, c.cols);
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_EQ(l.left, c.left);
        EXPECT_EQ(l.right, c.right);
        EXPECT_EQ(l.bottom, c.bottom);
        EXPECT_EQ(l.top, c.top);
    }
}

// Every pixel shows the tile pixel at its position modulo the tile, and the
// tile is the nearest-neighbour picture at the scale.
TEST(Resample, EveryPixelRepeatsTheTile) {
    struct Case {
        int w, h, n;
        double c;
    } cases[] = {{640, 480, 2, 1.0}, {640, 480, 3, 1.0}, {200, 98, 98, 1.0},
                 {2, 2, 2, 1.0},     {37, 23, 4, 0.7},   {50, 9, 9, 0.2}};
    ref::onEveryPath([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " n " +
                         std::to_string(c.n));
            const Image snapshot = frame(c.w, c.h, 13);
            // The source is read from the snapshot while f is written. Starting f as a copy lets
            // the check of byte 3 show that it is left alone.
            Image f = snapshot;
            const lvx::ResampleLayout l = lvx::PlanResample(c.w, c.h, c.n, c.c);
            ASSERT_TRUE(lvx::ApplyResample(snapshot.data(), f.data(), c.w, c.h, l));
            // Nearest source pixel for the centre of tile pixel i: at scale 0.5, i = 0 gives 0.5 /
            // 0.5 = 1 and i = 319 gives 639. The clamp keeps a rounded-up last index inside the
            // frame.
            auto source = [&](int i, int n) {
                const int k = int(std::floor((i + 0.5) / l.scale));
                return k < n ? k : n - 1;
            };
            for (int r = 0; r < c.h; ++r)
                for (int x = 0; x < c.w; ++x) {
                    // The second modulo is needed because % keeps the sign of a negative left
                    // side. With left 160 and tiles of 320, x = 0 gives -160, then 160: the left
                    // margin shows the right half of a tile.
                    const int tx = ((x - l.left) % l.tileWidth + l.tileWidth) % l.tileWidth;
                    const int ty = ((r - l.bottom) % l.tileHeight + l.tileHeight) % l.tileHeight;
                    const uint8_t* want = snapshot.at(source(tx, c.w), source(ty, c.h));
                    ASSERT_TRUE(sameColour(f.at(x, r), want)) << x << ", " << r;
                    ASSERT_EQ(f.at(x, r)[3], snapshot.at(x, r)[3]);
                }
        }
    });
}

// --- Resize into another image.

TEST(ResizeOutput, FitPlacement) {
    struct Case {
        int w, h, ow, oh;
        double f;
        int x, y;
    } cases[] = {
        {64, 48, 128, 48, 1.0, 32, 0},     {64, 48, 32, 48, 0.5, 0, 12},
        {64, 48, 200, 100, 1.0, 68, 26},   {25, 25, 7, 7, 7.0 / 25, 0, 0},
        {64, 48, 65, 47, 47.0 / 48, 1, 0},
    };
    for (const Case& c : cases) {
        // The factor is the smaller of the two size ratios but never above 1, so 64 x 48 in 200 x
        // 100 is only centred, at (200 - 64) / 2 = 68 and 26. In 32 x 48 it becomes 32 x 24 and
        // starts at row 12.
        const lvx::FitPlacement p = lvx::PlanFit(c.w, c.h, c.ow, c.oh);
        EXPECT_EQ(p.factor, c.f);
        EXPECT_EQ(p.x, c.x) << c.ow;
        EXPECT_EQ(p.y, c.y) << c.oh;
    }
}

TEST(ResizeOutput, SameSizeCopiesEveryByteWhateverTheType) {
    const Image f = frame(19, 11, 14);
    for (int type : {0, 1, 272, 5}) {
        // Filled from another seed than the source, so any byte that is not copied, byte 3
        // included, shows as a difference.
        Image out = frame(19, 11, 15);
        ASSERT_TRUE(lvx::ResizeIntoImage(f.data(), 19, 11, out.data(), 19, 11, 0x123456, type));
        EXPECT_TRUE(ref::sameBytes(out, f)) << type;
    }
}

TEST(ResizeOutput, StretchCoversTheOutputAndKeepsItsAlpha) {
    const Image f = frame(16, 10, 16);
    for (int type : {0, 1}) {
        // The expected image begins as a copy of the output before the call, so byte 3 is compared
        // with its old value.
        Image out = frame(32, 20, 17), want = out;
        ASSERT_EQ(prim::resizeAC4(f.data(), f.size(), f.step, prim::Rect{0, 0, 16, 10}, want.data(),
                                  want.step, want.size(), 2.0, 2.0, prim::Interpolation(type + 1)),
                  prim::StatusOk);
        ASSERT_TRUE(lvx::ResizeIntoImage(f.data(), 16, 10, out.data(), 32, 20, 0, type));
        EXPECT_TRUE(ref::sameBytes(out, want));
        // Type 0 takes the nearest pixel. At a factor of 2 output columns 0 and 1 both show source
        // column 0, which checks the result without relying on the resize primitive.
        if (type == 0) {
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 32; ++x)
                    ASSERT_TRUE(sameColour(out.at(x, y), f.at(x / 2, y / 2)));
        }
    }
}

// The fitted picture inside a border of the colour; every output byte 3 as
// it was. The output images end with their last pixel, so the sanitizers see
// any write past them.
TEST(ResizeOutput, FitPlacesThePictureInsideTheBorder) {
    struct Case {
        int w, h, ow, oh, type;
    } cases[] = {
        {64, 48, 128, 48, 272}, {64, 48, 32, 48, 272}, {64, 48, 32, 48, 2}, {64, 48, 32, 48, -1},
        {64, 48, 77, 31, 271},  {25, 25, 7, 7, 272},   {25, 25, 7, 7, 3},   {5, 3, 200, 2, 272},
    };
    const uint32_t colour = 0x00112233;  // red 0x33, green 0x22, blue 0x11
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ow) + "x" + std::to_string(c.oh) + " type " +
                     std::to_string(c.type));
        const Image f = frame(c.w, c.h, 18);
        Image out = frame(c.ow, c.oh, 19), want = out;
        const lvx::FitPlacement p = lvx::PlanFit(c.w, c.h, c.ow, c.oh);
        for (int y = 0; y < c.oh; ++y)
            for (int x = 0; x < c.ow; ++x) {
                // Bytes lie in the order blue, green, red, while the colour value holds red in its
                // lowest byte, so the two run in opposite directions. Byte 3 is not touched.
                want.at(x, y)[0] = 0x11, want.at(x, y)[1] = 0x22, want.at(x, y)[2] = 0x33;
            }
        // Gives the resize all the room from the placement to the far edges. For 64 x 48 in 128 x
        // 48 that is 96 columns, more than the picture fills.
        Image block(c.ow - p.x, c.oh - p.y, 4, 0, 20);
        ASSERT_EQ(
            prim::resizeAC4(f.data(), f.size(), f.step, prim::Rect{0, 0, c.w, c.h}, block.data(),
                            block.step, block.size(), p.factor, p.factor,
                            c.type == 272 ? prim::InterpolationLinear : prim::InterpolationNearest),
            prim::StatusOk);
        // The part of the block that the picture really covers. Beyond it the block still holds
        // its random fill, which must not reach the expected image.
        const int bw = prim::resizedExtent(c.w, p.factor, block.width);
        const int bh = prim::resizedExtent(c.h, p.factor, block.height);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                std::copy(block.at(x, y), block.at(x, y) + 3, want.at(p.x + x, p.y + y));
        ASSERT_TRUE(
            lvx::ResizeIntoImage(f.data(), c.w, c.h, out.data(), c.ow, c.oh, colour, c.type));
        EXPECT_TRUE(ref::sameBytes(out, want));
    }
}

}  // namespace
