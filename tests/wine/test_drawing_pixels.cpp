// The pixel-loop drawing methods through the control: rectangles, overlay
// pictures, borders and grid transitions, their argument handling and their
// refusals.
#include <climits>
#include <cmath>
#include <limits>

#include "drawing/border.h"
#include "drawing/pattern.h"
#include "drawing/rect.h"
#include "effects_support.h"

using effects_wine::ByWorker;
using effects_wine::RandomFrame;
using testing_frames::Frame;
using testing_frames::MakeArray;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Fixture for the drawing tests. They call the control through the inherited `control`, put a
// frame into it with Load and take the result back with Read. Comparing the two shows both changed
// pixels and pixels that had to stay.
class DrawingPixels : public testing_frames::ControlTest {
protected:
    // An overlay array holding `f`.
    static SAFEARRAY* OverlayOf(const Frame& f) {
        // The first dimension is the 4 bytes of a pixel, then width, then height, so the array
        // holds as many bytes as `f`. The tests hand the result to a SafeArrayOwner, which owns it
        // from then on.
        SAFEARRAY* a = MakeArray(VT_UI1, 4, f.width, f.height);
        // One block copy is enough because both sides keep 4 bytes per pixel, row after row. A
        // failed allocation skips it and null is returned.
        if (a) std::memcpy(a->pvData, f.bytes.data(), f.bytes.size());
        return a;
    }
};

}  // namespace

// Load is not called here. The overlay is a valid one, so S_FALSE can only come from having no
// frame. S_FALSE is itself a success code, hence the comparison with the exact value.
TEST_F(DrawingPixels, WithoutAFrameEveryMethodAnswersFalse) {
    lvx::SafeArrayOwner overlay(OverlayOf(RandomFrame(2, 2, 1)));
    SAFEARRAY* p = overlay.get();
    EXPECT_EQ(control->DrawRectangle(1.0, 0, 0, 5, 5, 0, 255, VARIANT_TRUE), S_FALSE);
    EXPECT_EQ(control->DrawImage(1.0, 0, 0, &p, -1, 255), S_FALSE);
    // The pointer handed over is the SAFEARRAY descriptor, cast to a byte pointer, not the address
    // of the pixel data.
    EXPECT_EQ(control->DrawImagePtr(1.0, 0, 0, reinterpret_cast<unsigned char*>(p), -1, 255),
              S_FALSE);
    EXPECT_EQ(control->DrawBorder(1.0, 0, 5, 10100), S_FALSE);
    EXPECT_EQ(control->DrawMovObject(0.5, 1200, 4, 0, 255), S_FALSE);
}

TEST_F(DrawingPixels, RectangleInPictureCoordinatesBySolidValue) {
    // Larger than the rectangle on the right and at the bottom, so paint spilling past column or
    // row 9 is noticed.
    Frame f(14, 12);
    f.fill(0, 0, 0, 99);
    struct Case {
        VARIANT_BOOL solid;
        bool fill, outline;
    };
    // The argument is compared by exact value: VARIANT_TRUE (-1) fills, VARIANT_FALSE (0) draws a
    // one-pixel outline, and 1 or 2 draw nothing yet still return S_OK.
    for (Case k : {Case{VARIANT_TRUE, true, true}, Case{VARIANT_FALSE, false, true},
                   Case{1, false, false}, Case{2, false, false}}) {
        Load(f);
        // Corners given right-bottom first: columns and picture rows 0..9.
        ASSERT_EQ(control->DrawRectangle(1.0, 10, 10, 0, 0, 0x0000FF, 255, k.solid), S_OK);
        Frame g = Read();
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 14; ++x) {
                const bool inside = x < 10 && y < 10;
                const bool edge = inside && (x == 0 || x == 9 || y == 0 || y == 9);
                const bool painted = inside && (k.fill || (k.outline && edge));
                // The low byte of the colour goes to byte 2 of a pixel, so 0x0000FF shows up there
                // as 255. Byte 3 keeps the 99 it was filled with.
                ASSERT_EQ(g.at(x, y)[2], painted ? 255 : 0) << x << "," << y;
                ASSERT_EQ(g.at(x, y)[3], 99);
            }
    }
}

TEST_F(DrawingPixels, RectangleArgumentsThatChangeNothing) {
    const Frame f = RandomFrame(16, 10, 2);
    Load(f);
    // Equal left and right, or equal top and bottom, enclose no pixel because the larger
    // coordinate is exclusive.
    EXPECT_EQ(control->DrawRectangle(1.0, 4, 1, 4, 9, 0xFFFFFF, 255, VARIANT_TRUE), S_OK);
    EXPECT_EQ(control->DrawRectangle(1.0, 1, 6, 9, 6, 0xFFFFFF, 255, VARIANT_TRUE), S_OK);
    EXPECT_EQ(control->DrawRectangle(0.0, 0, 0, 16, 10, 0xFFFFFF, 255, VARIANT_TRUE), S_OK);
    EXPECT_EQ(control->DrawRectangle(kNaN, 0, 0, 16, 10, 0xFFFFFF, 255, VARIANT_TRUE), S_OK);
    // Right -1 ends the rectangle before column 0, however tall it is. The next call starts at
    // (16, 10), the first column and row beyond this 16 by 10 frame.
    EXPECT_EQ(control->DrawRectangle(1.0, INT_MIN, INT_MIN, -1, INT_MAX, 0, 255, VARIANT_TRUE),
              S_OK);
    EXPECT_EQ(control->DrawRectangle(1.0, 16, 10, INT_MAX, INT_MAX, 0, 255, VARIANT_FALSE), S_OK);
    EXPECT_EQ(Read().bytes, f.bytes);
    // The largest rectangle there is finishes at once and covers the frame.
    EXPECT_EQ(control->DrawRectangle(1e300, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0x00FF00, 255,
                                     VARIANT_TRUE),
              S_OK);
    const Frame g = Read();
    for (size_t i = 0; i < g.bytes.size(); i += 4) {
        ASSERT_EQ(g.bytes[i + 1], 255);
        ASSERT_EQ(g.bytes[i + 3], f.bytes[i + 3]);
    }
}

TEST_F(DrawingPixels, ImageLandsAtItsTopLeftCornerWithTheKey) {
    Frame f(12, 9);
    f.fill(50, 50, 50, 7);
    Frame ov(4, 3);
    // Grey values run from 10 at (0, 0) to 120 at (3, 2) and differ in every pixel, so a shifted
    // or flipped picture cannot pass.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            ov.at(x, y)[0] = ov.at(x, y)[1] = ov.at(x, y)[2] = uint8_t(10 * (1 + x + 4 * y));
    ov.at(1, 1)[0] = ov.at(1, 1)[1] = ov.at(1, 1)[2] = 0;  // pure black
    lvx::SafeArrayOwner overlay(OverlayOf(ov));
    SAFEARRAY* p = overlay.get();
    // Key -1 turns keying off and black is drawn like any other colour; key 0 leaves black overlay
    // pixels out.
    for (int key : {-1, 0}) {
        Load(f);
        ASSERT_EQ(control->DrawImage(1.0, 5, 2, &p, key, 255), S_OK);
        Frame g = Read();
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool in = x >= 5 && x < 9 && y >= 2 && y < 5;
                // Overlay pixel (1, 1) lands on (5 + 1, 2 + 1) = (6, 3), the one place where the
                // background 50 shows through.
                const bool keyed = key == 0 && x == 6 && y == 3;
                const int want = in && !keyed ? ov.at(x - 5, y - 2)[0] : 50;
                ASSERT_EQ(g.at(x, y)[0], want) << x << "," << y << " key " << key;
                ASSERT_EQ(g.at(x, y)[3], 7);
            }
        // The descriptor itself draws the same.
        Load(f);
        ASSERT_EQ(control->DrawImagePtr(1.0, 5, 2, reinterpret_cast<unsigned char*>(p), key, 255),
                  S_OK);
        EXPECT_EQ(Read().bytes, g.bytes);
    }
    // Left -1, Top -1 drops the first column and the top line; half opacity blends.
    Frame r = RandomFrame(12, 9, 3);
    Load(r);
    ASSERT_EQ(control->DrawImage(0.5, -1, -1, &p, -1, 255), S_OK);
    Frame want = r;
    // The expected frame comes from calling the drawing routine directly with the same position,
    // key and opacity.
    lvx::DrawImageOver(want.bytes.data(), 12, 9, ov.bytes.data(), 4, 3, -1, -1, -1,
                       lvx::OverlayOpacity(255, 0.5));
    EXPECT_EQ(Read().bytes, want.bytes);
    // Checks that expectation by hand. Frame pixel (0, 0) receives overlay pixel (1, 1), which is
    // black, so half opacity leaves half the background, truncated: 101 would become 50.
    EXPECT_EQ(want.at(0, 0)[0],
              int(ov.at(1, 1)[0] * (255 * 0.5 / 255) + r.at(0, 0)[0] * (1 - 255 * 0.5 / 255)));
}

TEST_F(DrawingPixels, RejectedOverlaysChangeNothing) {
    const Frame f = RandomFrame(8, 8, 4);
    Load(f);
    struct Shape {
        VARTYPE vt;
        LONG c1, c2, c3;
    };
    // Each shape breaks one condition: 3 or 5 bytes per pixel instead of 4, a width of 1, a height
    // of 1, or elements that are not bytes.
    for (Shape s : {Shape{VT_UI1, 3, 4, 4}, Shape{VT_UI1, 5, 4, 4}, Shape{VT_UI1, 4, 1, 4},
                    Shape{VT_UI1, 4, 4, 1}, Shape{VT_I4, 4, 4, 4}}) {
        lvx::SafeArrayOwner a(MakeArray(s.vt, s.c1, s.c2, s.c3));
        ASSERT_NE(a.get(), nullptr);
        SAFEARRAY* p = a.get();
        EXPECT_EQ(control->DrawImage(1.0, 0, 0, &p, -1, 255), S_FALSE) << s.c1 << s.c2 << s.c3;
        EXPECT_EQ(control->DrawImagePtr(1.0, 0, 0, reinterpret_cast<unsigned char*>(p), -1, 255),
                  S_FALSE);
    }
    // Bytes in two dimensions only; each bound is an element count of 4 with lower index 0.
    SAFEARRAYBOUND two[2] = {{4, 0}, {4, 0}};
    lvx::SafeArrayOwner flat(SafeArrayCreate(VT_UI1, 2, two));
    SAFEARRAY* p = flat.get();
    EXPECT_EQ(control->DrawImage(1.0, 0, 0, &p, -1, 255), S_FALSE);
    // A valid pointer to a null array and a null pointer are separate cases, and both must be
    // refused.
    SAFEARRAY* empty = nullptr;
    EXPECT_EQ(control->DrawImage(1.0, 0, 0, &empty, -1, 255), S_FALSE);
    EXPECT_EQ(control->DrawImage(1.0, 0, 0, nullptr, -1, 255), S_FALSE);
    EXPECT_EQ(control->DrawImagePtr(1.0, 0, 0, nullptr, -1, 255), S_FALSE);
    EXPECT_EQ(Read().bytes, f.bytes);
    // A valid overlay placed far away or drawn at NaN completeness changes nothing either.
    lvx::SafeArrayOwner overlay(OverlayOf(RandomFrame(30, 30, 5)));
    p = overlay.get();
    // Adding the overlay's 30 pixels to a position near INT_MAX would overflow a 32-bit integer.
    // Being wholly outside the frame is no refusal, so the answer is S_OK.
    for (LONG place : {INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1}) {
        EXPECT_EQ(control->DrawImage(1.0, place, 0, &p, -1, 255), S_OK);
        EXPECT_EQ(control->DrawImage(1.0, 0, place, &p, -1, 255), S_OK);
    }
    EXPECT_EQ(control->DrawImage(kNaN, 0, 0, &p, -1, 255), S_OK);
    EXPECT_EQ(Read().bytes, f.bytes);
}

TEST_F(DrawingPixels, BorderWidthTypesAndCompleteness) {
    const Frame f = RandomFrame(100, 60, 6);
    struct Case {
        double c;
        long size, type;
        int s;  // 0: unchanged
    };
    // `s` is the width expected after scaling and limiting: 0.5 * 20 gives 10, while 1000 is cut
    // to 29, one less than half of the 60 rows. Zero, negative and NaN inputs give 0, and with
    // width 0 even type 12345 returns S_OK.
    for (Case k : {Case{1.0, 1000, 10100, 29}, Case{0.5, 20, 10203, 10}, Case{1.0, 7, 10306, 7},
                   Case{1.0, 12, 10405, 12}, Case{1.0, 3, 10000, 3}, Case{1.0, 3, 10207, 3},
                   Case{1.0, 0, 10100, 0}, Case{0.0, 20, 10100, 0}, Case{kNaN, 20, 10100, 0},
                   Case{1.0, -5, 10100, 0}, Case{1.0, 0, 12345, 0}}) {
        Load(f);
        ASSERT_EQ(control->DrawBorder(k.c, 0x3060C0, k.size, k.type), S_OK);
        const Frame want = k.s == 0 ? f : ByWorker(f, [&](uint8_t* px, int w, int h) {
            // The routine takes the target and the earlier picture as separate buffers, so the
            // pixels are copied before drawing starts.
            const std::vector<uint8_t> was(px, px + size_t(4) * w * h);
            lvx::DrawBorderOver(px, was.data(), w, h, 0x3060C0, k.s, k.type);
        });
        EXPECT_EQ(Read().bytes, want.bytes) << k.type << " size " << k.size;
    }
    // Frames 2 or 3 pixels high have no room for a border.
    const Frame thin = RandomFrame(40, 3, 7);
    Load(thin);
    EXPECT_EQ(control->DrawBorder(1.0, 0, 10, 10000), S_OK);
    EXPECT_EQ(Read().bytes, thin.bytes);
}

TEST_F(DrawingPixels, MovObjectCellGridFromDivisions) {
    const Frame f = RandomFrame(720, 576, 8);
    struct Case {
        long divisions;
        int cw, ch;
    };
    // The cell size is the frame size divided by Divisions: 720 / 4 = 180 and 576 / 4 = 144. Zero
    // or less makes the whole frame one cell, and huge values stop at cells of 4 by 4 instead of
    // reaching size 0.
    for (Case k : {Case{4, 180, 144}, Case{0, 720, 576}, Case{-3, 720, 576}, Case{1000, 4, 4},
                   Case{INT_MAX, 4, 4}}) {
        Load(f);
        ASSERT_EQ(control->DrawMovObject(0.4, 3106, k.divisions, 0x80FF00, 200), S_OK);
        const Frame want = ByWorker(f, [&](uint8_t* px, int w, int h) {
            const std::vector<uint8_t> was(px, px + size_t(4) * w * h);
            lvx::DrawMovPattern(px, was.data(), w, h, k.cw, k.ch, 0.4, 3106, 0x80FF00, 200);
        });
        EXPECT_EQ(Read().bytes, want.bytes) << k.divisions;
    }
    // A frame 11 wide with Divisions 2: cells of 5 and a one-column cell.
    const Frame n = RandomFrame(11, 8, 9);
    Load(n);
    // 11 / 2 gives 5 and leaves one column over, while 8 / 2 = 4 divides evenly.
    ASSERT_EQ(control->DrawMovObject(0.5, 2200, 2, 0xFF, 255), S_OK);
    const Frame want = ByWorker(n, [&](uint8_t* px, int w, int h) {
        const std::vector<uint8_t> was(px, px + size_t(4) * w * h);
        lvx::DrawMovPattern(px, was.data(), w, h, 5, 4, 0.5, 2200, 0xFF, 255);
    });
    EXPECT_EQ(Read().bytes, want.bytes);
}

TEST_F(DrawingPixels, MovObjectCompletenessEndsAlphaAndUnknownCodes) {
    Frame f(8, 6);
    f.fill(0, 0, 0, 5);
    Load(f);
    for (double c : {0.0, 0.0009, -1.0, kNaN})
        EXPECT_EQ(control->DrawMovObject(c, 1200, 2, 0xFFFFFF, 255), S_OK);
    // Completeness is 1.0 here, so a code that was accepted would show. Unknown codes still answer
    // S_OK.
    for (long type : {1106L, 1208L, 1308L, 1402L, 0L, -1L, 99999L})
        EXPECT_EQ(control->DrawMovObject(1.0, type, 2, 0xFFFFFF, 255), S_OK);
    EXPECT_EQ(Read().bytes, f.bytes);
    // Above 0.999 every pixel is tinted; Alpha 510 with 200 over 0 stores 144.
    for (double c : {1.0, 2.0, std::numeric_limits<double>::infinity()}) {
        Load(f);
        ASSERT_EQ(control->DrawMovObject(c, 3101, 3, 0x0000C8, 510), S_OK);
        const Frame g = Read();
        for (size_t i = 0; i < g.bytes.size(); i += 4) {
            // Alpha 510 is a weight of 2, so 200 * 2 + 0 * (1 - 2) = 400, and the stored byte
            // keeps 400 - 256 = 144. The value wraps and is not limited to 255.
            ASSERT_EQ(g.bytes[i + 2], 144);
            ASSERT_EQ(g.bytes[i], 0);
            ASSERT_EQ(g.bytes[i + 3], 5);
        }
    }
}
