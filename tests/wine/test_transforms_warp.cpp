// TransformFlip, TransformPerspective, TransformSkew, TransformRotate and
// TransformZoom through the control.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "wine/frames.h"

namespace {

using testing_frames::ControlTest;
using testing_frames::Frame;

// Checks the flip, perspective, skew, rotation and zoom of the control on frames of noise or of a
// single colour. The fixture gives the control a known BackColor, and the tests then look for it
// wherever the moved picture leaves a place empty. Positions are memory coordinates throughout,
// read through memPixel. A transform moves colours only, so nearly every test also compares the
// alpha bytes with those of the source. Each call works on the result of the one before unless
// Load comes first, which is why it is repeated for every case.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// BackColor 0x00302010 fills blue 0x30, green 0x20, red 0x10.
constexpr long kBackColor = 0x302010;
// In memory order, blue first; it has to be changed together with kBackColor.
const uint8_t kBack[3] = {0x30, 0x20, 0x10};

// The generator's sequence is fixed by the C++ standard, so a seed gives the same picture in every
// run. Alpha bytes are random too, which lets SameAlpha notice one that moved.
Frame Noise(int w, int h, uint32_t seed) {
    Frame f(w, h);
    std::mt19937 rng(seed);
    for (auto& b : f.bytes) b = static_cast<uint8_t>(rng());
    return f;
}

bool IsBack(const uint8_t* p) { return std::memcmp(p, kBack, 3) == 0; }
// The colour arguments come in memory order, blue, green, red, the same order the tests give to
// fill. Alpha is ignored.
bool IsColour(const uint8_t* p, uint8_t b, uint8_t g, uint8_t r) {
    return p[0] == b && p[1] == g && p[2] == r;
}

// Every alpha byte of `after` as in `before`.
bool SameAlpha(const Frame& after, const Frame& before) {
    // Starts at the first alpha byte and goes pixel by pixel. Both frames must have the same size,
    // since only the length of `after` bounds the loop.
    for (size_t i = 3; i < after.bytes.size(); i += 4)
        if (after.bytes[i] != before.bytes[i]) return false;
    return true;
}

class TransformTest : public ControlTest {
protected:
    void SetUp() override {
        // Comes first because `control` belongs to the base fixture, and the next line already
        // uses it.
        ControlTest::SetUp();
        control->put_BackColor(kBackColor);
    }
};

TEST_F(TransformTest, EveryTransformNeedsAFrame) {
    // The arguments here would all change a loaded frame, so S_FALSE can only mean that there is
    // none.
    EXPECT_EQ(control->TransformFlip(1.0, VARIANT_TRUE), S_FALSE);
    EXPECT_EQ(control->TransformPerspective(1.0, VARIANT_TRUE, 45.0), S_FALSE);
    EXPECT_EQ(control->TransformSkew(1.0, VARIANT_FALSE, 45.0), S_FALSE);
    EXPECT_EQ(control->TransformRotate(1.0, 30.0), S_FALSE);
    EXPECT_EQ(control->TransformZoom(1.0, 50), S_FALSE);
}

TEST_F(TransformTest, ArgumentsThatChangeNothing) {
    const Frame src = Noise(23, 17, 1);
    using Call = HRESULT (*)(CLumivex*);
    // The answer is S_OK even when nothing happens; S_FALSE is kept for a missing frame. A C that
    // is zero, negative or NaN does nothing, nor does a product too small to matter, as in the
    // skew with 0.001 x 0.5. Rotations beyond 360 degrees, infinity included, count as 360 and so
    // as a full turn. All this holds with the mask off: a masked flip at C 0 does change pixels.
    const Call calls[] = {
        [](CLumivex* c) { return c->TransformFlip(0.0, VARIANT_FALSE); },
        [](CLumivex* c) { return c->TransformFlip(-3.0, VARIANT_TRUE); },
        [](CLumivex* c) { return c->TransformFlip(kNaN, VARIANT_TRUE); },
        [](CLumivex* c) { return c->TransformPerspective(0.0, VARIANT_TRUE, 45.0); },
        [](CLumivex* c) { return c->TransformPerspective(1.0, VARIANT_TRUE, 0.0009); },
        [](CLumivex* c) { return c->TransformPerspective(kNaN, VARIANT_TRUE, 45.0); },
        [](CLumivex* c) { return c->TransformPerspective(1.0, VARIANT_FALSE, kNaN); },
        [](CLumivex* c) { return c->TransformSkew(0.001, VARIANT_TRUE, 0.5); },
        [](CLumivex* c) { return c->TransformSkew(1.0, VARIANT_TRUE, kNaN); },
        [](CLumivex* c) { return c->TransformRotate(0.0, 45.0); },
        [](CLumivex* c) { return c->TransformRotate(1.0, 0.0); },
        [](CLumivex* c) { return c->TransformRotate(1.0, 360.0); },
        [](CLumivex* c) { return c->TransformRotate(1.0, 500.0); },
        [](CLumivex* c) { return c->TransformRotate(1.0, -360.0); },
        [](CLumivex* c) { return c->TransformRotate(1.0, kInf); },
        [](CLumivex* c) { return c->TransformRotate(1.0, kNaN); },
        [](CLumivex* c) { return c->TransformRotate(kNaN, 45.0); },
        [](CLumivex* c) { return c->TransformZoom(1.0, 0); },
        [](CLumivex* c) { return c->TransformZoom(0.0009, 100); },
        [](CLumivex* c) { return c->TransformZoom(kNaN, 100); },
    };
    int i = 0;
    for (Call call : calls) {
        Load(src);
        // The number counts the entries of the table from 0, as the lambdas have no name to print.
        EXPECT_EQ(call(control), S_OK) << "case " << i;
        EXPECT_EQ(Read().bytes, src.bytes) << "case " << i;
        ++i;
    }
}

TEST_F(TransformTest, FlipAtFullCompletenessMirrors) {
    const Frame src = Noise(9, 6, 2);
    struct Case {
        VARIANT_BOOL vertical;
        bool rows;
    };
    // Only VARIANT_TRUE, which is -1, turns the rows over. The plain 1 in the last case counts as
    // false and mirrors the columns.
    for (Case t : {Case{VARIANT_TRUE, true}, Case{VARIANT_FALSE, false}, Case{1, false}}) {
        Load(src);
        EXPECT_EQ(control->TransformFlip(1.0, t.vertical), S_OK);
        Frame out = Read();
        Frame in = src;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x) {
                // On 9 columns, column 0 shows column 8 and the middle column 4 shows itself; with
                // 6 rows no row keeps its place.
                const uint8_t* from = t.rows ? in.memPixel(x, 5 - y) : in.memPixel(8 - x, y);
                ASSERT_EQ(0, std::memcmp(out.memPixel(x, y), from, 3)) << x << ", " << y;
            }
        EXPECT_TRUE(SameAlpha(out, src));
    }
}

TEST_F(TransformTest, FlipQuarterWayAndWithMask) {
    // One memory row of 8 over another, alpha 0 but in column 4 of row 0.
    Frame src(8, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = src.memPixel(x, y);
            // Each pixel carries its own column in blue and its row in green, so a result tells
            // where it came from. The one nonzero alpha marks the pixel that the mask will hold
            // back.
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 200, p[3] = (x == 4 && y == 0) ? 9 : 0;
        }
    Load(src);
    EXPECT_EQ(control->TransformFlip(0.25, VARIANT_FALSE), S_OK);
    Frame out = Read();
    // A column x moves a quarter of the way to 7 - x and is cut to a whole column: trunc(x + 0.25
    // (7 - 2x)). Columns 0 to 7 land at 1, 2, 2, 3, 3, 4, 4, 5. Where two meet the later one
    // stays, so column 3 shows 4 and not 3, and columns 0, 6 and 7 receive nothing.
    const int from[8] = {-1, 0, 2, 4, 6, 7, -1, -1};  // later columns win
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t* p = out.memPixel(x, y);
            if (from[x] < 0)
                EXPECT_TRUE(IsBack(p)) << x;
            else
                EXPECT_TRUE(IsColour(p, uint8_t(from[x]), uint8_t(y), 200)) << x;
        }
    EXPECT_TRUE(SameAlpha(out, src));

    // With the mask, column 4 of row 0 stays behind: column 3 gets column 3's pixel,
    // and at C 0 the masked place itself shows BackColor.
    control->put_UseMask(VARIANT_TRUE);
    Load(src);
    EXPECT_EQ(control->TransformFlip(0.25, VARIANT_FALSE), S_OK);
    out = Read();
    // Columns 3 and 4 both land here. In row 0 column 4 is masked and no longer overwrites column
    // 3; in row 1 nothing is masked, so column 4 still wins.
    EXPECT_TRUE(IsColour(out.memPixel(3, 0), 3, 0, 200));
    EXPECT_TRUE(IsColour(out.memPixel(3, 1), 4, 1, 200));
    Load(src);
    // At C 0 no pixel moves, yet the call isn't skipped while the mask is on: the masked pixel is
    // left out of the result and its place is filled.
    EXPECT_EQ(control->TransformFlip(0.0, VARIANT_TRUE), S_OK);
    out = Read();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_TRUE(x == 4 && y == 0
                            ? IsBack(out.memPixel(x, y))
                            : IsColour(out.memPixel(x, y), uint8_t(x), uint8_t(y), 200));
    // Full flip with the mask: the mirror place of the masked pixel shows BackColor.
    Load(src);
    EXPECT_EQ(control->TransformFlip(1.0, VARIANT_FALSE), S_OK);
    out = Read();
    // The masked column 4 would have gone to 7 - 4 = 3. Its own place isn't empty, as column 3
    // lands there.
    EXPECT_TRUE(IsBack(out.memPixel(3, 0)));
    EXPECT_TRUE(IsColour(out.memPixel(4, 0), 3, 0, 200));
    // The alpha 9 is still in column 4, so the mask stays where it was although the colours around
    // it moved.
    EXPECT_TRUE(SameAlpha(out, src));
}

TEST_F(TransformTest, PerspectiveCornersAt45Degrees) {
    Frame src = Noise(640, 480, 3);
    Load(src);
    EXPECT_EQ(control->TransformPerspective(1.0, VARIANT_TRUE, 45.0), S_OK);
    Frame out = Read();
    // Quadrangle (160, 60), (479, 0), (479, 479), (160, 419) in memory rows.
    EXPECT_EQ(0, std::memcmp(out.memPixel(160, 60), src.memPixel(0, 0), 3));
    EXPECT_EQ(0, std::memcmp(out.memPixel(479, 0), src.memPixel(639, 0), 3));
    EXPECT_EQ(0, std::memcmp(out.memPixel(479, 479), src.memPixel(639, 479), 3));
    EXPECT_EQ(0, std::memcmp(out.memPixel(160, 419), src.memPixel(0, 479), 3));
    // The first four points lie one pixel outside the quadrangle, next to its left side and its
    // corners, so an edge drawn one pixel too wide fails here.
    for (auto xy : {std::pair<int, int>{159, 240}, {160, 59}, {160, 420}, {480, 0}, {0, 0}})
        EXPECT_TRUE(IsBack(out.memPixel(xy.first, xy.second))) << xy.first << ", " << xy.second;
    EXPECT_TRUE(SameAlpha(out, src));
}

TEST_F(TransformTest, SkewCornersAt45DegreesAndTheClamp) {
    Frame src = Noise(640, 480, 4);
    Load(src);
    EXPECT_EQ(control->TransformSkew(1.0, VARIANT_FALSE, 45.0), S_OK);
    Frame out = Read();
    // Parallelogram (160, 120), (639, 120), (479, 359), (0, 359).
    EXPECT_EQ(0, std::memcmp(out.memPixel(160, 120), src.memPixel(0, 0), 3));
    EXPECT_EQ(0, std::memcmp(out.memPixel(639, 120), src.memPixel(639, 0), 3));
    EXPECT_EQ(0, std::memcmp(out.memPixel(479, 359), src.memPixel(639, 479), 3));
    EXPECT_EQ(0, std::memcmp(out.memPixel(0, 359), src.memPixel(0, 479), 3));
    // This point and the two after it are one pixel outside: left of the first corner, right of
    // the third, and one row before the first drawn row.
    EXPECT_TRUE(IsBack(out.memPixel(159, 120)));
    EXPECT_TRUE(IsBack(out.memPixel(480, 359)));
    EXPECT_TRUE(IsBack(out.memPixel(320, 119)));
    EXPECT_TRUE(SameAlpha(out, src));

    // 400 degrees counts as 90; -400 as -90 (C 0.5 halves it to -45).
    const Frame small = Noise(40, 30, 5);
    Load(small);
    control->TransformSkew(1.0, VARIANT_TRUE, 400.0);
    const Frame at400 = Read();
    Load(small);
    control->TransformSkew(1.0, VARIANT_TRUE, 90.0);
    EXPECT_EQ(Read().bytes, at400.bytes);
    Load(small);
    // Shows that the angle is clamped before C is applied: -400 becomes -90 and then -45. The
    // other order would give -200 and then -90, another picture.
    control->TransformPerspective(0.5, VARIANT_FALSE, -400.0);
    const Frame atMinus = Read();
    Load(small);
    control->TransformPerspective(1.0, VARIANT_FALSE, -45.0);
    EXPECT_EQ(Read().bytes, atMinus.bytes);
}

TEST_F(TransformTest, CollapsedQuadranglesLeaveOnlyBackColour) {
    // Angles at or close to 90 degrees squeeze the picture until no pixel of it is left. The
    // infinite angle counts as -90, and the skew runs on both an even and an odd width.
    struct Case {
        int w, h;
        bool skew;
        double angle;
    };
    for (Case t : {Case{641, 10, false, 89.9}, Case{50, 2, true, 90.0}, Case{51, 2, true, -kInf}}) {
        const Frame src = Noise(t.w, t.h, 6);
        Load(src);
        EXPECT_EQ(t.skew ? control->TransformSkew(1.0, VARIANT_TRUE, t.angle)
                         : control->TransformPerspective(1.0, VARIANT_TRUE, t.angle),
                  S_OK);
        Frame out = Read();
        // Every pixel is looked at, since a squeezed picture could leave a single stray line
        // anywhere.
        for (int y = 0; y < t.h; ++y)
            for (int x = 0; x < t.w; ++x) ASSERT_TRUE(IsBack(out.memPixel(x, y))) << x << ", " << y;
        EXPECT_TRUE(SameAlpha(out, src));
    }
}

TEST_F(TransformTest, HalfTurnIsTheExactPointMirror) {
    const Frame src = Noise(11, 7, 7);
    struct Case {
        double c, angle;
    };
    // 0.5 x 360 gives 180, and so does 0.5 with an infinite angle, because the angle is held to
    // 360 before C is applied. 179.9995 is near enough to count as a half turn and must give the
    // exact mirror, without any blending of neighbours.
    for (Case t :
         {Case{1, 180}, Case{1, -180}, Case{0.5, 360}, Case{1, 179.9995}, Case{0.5, kInf}}) {
        Load(src);
        EXPECT_EQ(control->TransformRotate(t.c, t.angle), S_OK);
        Frame out = Read();
        Frame in = src;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(0, std::memcmp(out.memPixel(x, y), in.memPixel(10 - x, 6 - y), 3))
                    << t.angle << ": " << x << ", " << y;
        EXPECT_TRUE(SameAlpha(out, src));
    }
}

TEST_F(TransformTest, QuarterTurnShowsPictureBlackMarginAndBackColour) {
    Frame src(640, 480);
    // A single colour keeps the expected values independent of how turned pixels are sampled.
    src.fill(50, 100, 200, 0);
    // Gives every tenth pixel the alpha 77 and leaves the others 0, so an alpha byte that moved
    // with the picture would show.
    for (size_t i = 3; i < src.bytes.size(); i += 40) src.bytes[i] = 77;
    Load(src);
    EXPECT_EQ(control->TransformRotate(1.0, 90.0), S_OK);
    Frame out = Read();
    // Middle memory row: BackColor out to column 79, black 80..~139, picture ~140..499.
    for (int x : {0, 40, 79, 560, 639}) EXPECT_TRUE(IsBack(out.memPixel(x, 240))) << x;
    // Two kinds of emptiness meet in this row: black next to the turned picture and BackColor
    // beyond it. The columns tested keep a little away from the borders of the picture, whose
    // place is only given roughly.
    for (int x : {81, 110, 135, 505, 558})
        EXPECT_TRUE(IsColour(out.memPixel(x, 240), 0, 0, 0)) << x;
    for (int x : {145, 320, 495}) EXPECT_TRUE(IsColour(out.memPixel(x, 240), 50, 100, 200)) << x;
    EXPECT_TRUE(SameAlpha(out, src));

    // 179.99 takes the turning path: the frame's corners show BackColor.
    Load(src);
    EXPECT_EQ(control->TransformRotate(1.0, 179.99), S_OK);
    out = Read();
    EXPECT_TRUE(IsColour(out.memPixel(320, 240), 50, 100, 200));
    EXPECT_TRUE(SameAlpha(out, src));
}

TEST_F(TransformTest, RotationAt45DegreesKeepsThePictureInside) {
    Frame src(640, 480);
    src.fill(9, 8, 7, 1);
    Load(src);
    // C scales the angle, so this is a turn by 0.5 x 90 = 45 degrees.
    EXPECT_EQ(control->TransformRotate(0.5, 90.0), S_OK);
    Frame out = Read();
    // At this angle the four corners of the frame lie outside the turned picture.
    for (auto xy : {std::pair<int, int>{0, 0}, {639, 0}, {0, 479}, {639, 479}})
        EXPECT_TRUE(IsBack(out.memPixel(xy.first, xy.second)));
    EXPECT_TRUE(IsColour(out.memPixel(320, 240), 9, 8, 7));
    EXPECT_TRUE(SameAlpha(out, src));
}

TEST_F(TransformTest, ZoomOutAndIn) {
    Frame src(64, 48);
    // One colour throughout, so scaling can't change it and each pixel is either picture or
    // BackColor.
    src.fill(1, 2, 3, 4);
    Load(src);
    EXPECT_EQ(control->TransformZoom(1.0, -50), S_OK);
    Frame out = Read();
    // Half size about (32, 24): columns 16..47 and rows 12..35 carry the picture.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // The limits are inclusive: 32 of the 64 columns and 24 of the 48 rows. Checking both
            // sides of them pins the place of the picture as well as its size.
            const bool inside = x >= 16 && x <= 47 && y >= 12 && y <= 35;
            ASSERT_TRUE(inside ? IsColour(out.memPixel(x, y), 1, 2, 3) : IsBack(out.memPixel(x, y)))
                << x << ", " << y;
        }
    EXPECT_TRUE(SameAlpha(out, src));

    // -250 counts as -100, LONG_MAX as 100.
    const Frame noise = Noise(64, 48, 8);
    // The two calls of a pair start from the same noise, so equal bytes mean equal zoom. LONG_MIN
    // can't be negated within a long and so tests that the clamp works on the signed value.
    for (auto pair : {std::pair<long, long>{-250, -100}, {LONG_MIN, -100}, {LONG_MAX, 100}}) {
        Load(noise);
        EXPECT_EQ(control->TransformZoom(1.0, pair.first), S_OK);
        const Frame a = Read();
        Load(noise);
        EXPECT_EQ(control->TransformZoom(1.0, pair.second), S_OK);
        EXPECT_EQ(Read().bytes, a.bytes) << pair.first;
        EXPECT_TRUE(SameAlpha(a, noise));
    }
    // Zoom in covers the whole frame.
    Load(src);
    // An enlarged picture reaches past every side, so BackColor must not appear anywhere.
    EXPECT_EQ(control->TransformZoom(1.0, 10), S_OK);
    out = Read();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_TRUE(IsColour(out.memPixel(x, y), 1, 2, 3));
}

// A zoom argument near `v`, held to the range of long (a NaN gives 0).
long ZoomOf(double v) {
    // Only a NaN differs from itself. It has to be caught first, because it would pass both
    // comparisons below and reach the cast, which is undefined for it.
    if (!(v == v)) return 0;
    // Casting a double beyond the range of long is undefined, so large values stop at a billion.
    // That fits a 32-bit long and is still far past the 100 at which the control clamps. Smaller
    // values lose their fraction: 89.99 gives 89 and 0.3 gives 0.
    return v > 1e9 ? 1000000000L : v < -1e9 ? -1000000000L : static_cast<long>(v);
}

TEST_F(TransformTest, TwoByTwoFramesAndExtremeArguments) {
    const Frame src = Noise(2, 2, 9);
    // Passes every value to all five transforms at four settings of C. The flip has no angle, so
    // there the value stands in for C itself and brings NaN and negative completeness with it.
    const double values[] = {-kInf, -1e300, -90.0, 0.3, 45.0, 89.99, 1e300, kInf, kNaN};
    for (double c : {0.5, 1.0, kInf, -kInf})
        for (double v : values) {
            for (int op = 0; op < 5; ++op) {
                Load(src);
                HRESULT hr = op == 0   ? control->TransformFlip(v, VARIANT_TRUE)
                             : op == 1 ? control->TransformPerspective(c, VARIANT_TRUE, v)
                             : op == 2 ? control->TransformSkew(c, VARIANT_FALSE, v)
                             : op == 3 ? control->TransformRotate(c, v)
                                       : control->TransformZoom(c, ZoomOf(v));
                EXPECT_EQ(hr, S_OK) << op << " " << c << " " << v;
                // The colours aren't checked here. What must hold for any argument is the S_OK
                // answer and that the alpha bytes stay untouched.
                EXPECT_TRUE(SameAlpha(Read(), src)) << op << " " << c << " " << v;
            }
        }
}

}  // namespace
