// TransformMirror, TransformShift, TransformResample and TransformResize
// through the control: the clamps and early answers of the methods, the
// results of their workers on the held frame, and every output array that
// TransformResize must refuse.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "effects_support.h"
#include "transforms/mirror.h"
#include "transforms/resample.h"
#include "transforms/resize_output.h"
#include "transforms/shift.h"

using effects_wine::Alphas;
using effects_wine::RandomFrame;
using testing_frames::Frame;
using testing_frames::MakeArray;

namespace {

// Drives the mirror, shift, tile and resize calls of the control with random frames and compares
// the results with pictures worked out apart from it. A test loads a frame, makes one call and
// reads the frame back; Load comes again before the next case wherever a call may have changed the
// held frame. The expected picture comes either from the worker function called directly, with its
// strip or tile count already clamped by hand, or from a loop over the pixels. TransformResize
// differs: it writes into an array of the caller and must leave the held frame as it was.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const long kBack = 0x00112233;  // red 0x33, green 0x22, blue 0x11

class Transforms : public testing_frames::ControlTest {};

// kBack holds red in its low byte while a pixel in memory starts with blue, hence 0x11 first. The
// alpha byte is left out: margins take a new colour but keep their alpha, which the tests compare
// separately.
bool IsBack(const uint8_t* p) { return p[0] == 0x11 && p[1] == 0x22 && p[2] == 0x33; }

// Takes the frame by value, so the caller's original survives for further comparisons. The strip
// length is handed in ready made; if the control works out another one, the two pictures differ.
Frame Mirrored(Frame f, int type, int strip) {
    EXPECT_TRUE(lvx::ApplyMirror(f.bytes.data(), f.width, f.height, type, strip));
    return f;
}

}  // namespace

TEST_F(Transforms, WithoutAFrameEveryMethodAnswersFalse) {
    EXPECT_EQ(control->TransformMirror(1.0, 50.0, 8100), S_FALSE);
    EXPECT_EQ(control->TransformShift(1.0, 3, 3), S_FALSE);
    EXPECT_EQ(control->TransformResample(1.0, 3), S_FALSE);
    // A well-formed 8 x 8 output, so the S_FALSE below can only come from the missing frame and
    // not from the array.
    lvx::SafeArrayOwner out(MakeArray(VT_UI1, 4, 8, 8));
    SAFEARRAY* p = out.get();
    EXPECT_EQ(control->TransformResize(&p, 0, 0), S_FALSE);
}

// --- TransformMirror.

TEST_F(Transforms, MirrorBottomQuarterOf480Lines) {
    const Frame f = RandomFrame(640, 480, 1);
    Load(f);
    ASSERT_EQ(control->TransformMirror(1.0, 25.0, 8100), S_OK);
    const Frame g = Read();
    // The strip is measured on two lines fewer than the frame has: 478 x 0.25 = 119.5, cut to 119.
    // It starts at the first byte because memory row 0 is the bottom line of the picture.
    EXPECT_EQ(g.bytes, Mirrored(f, 8100, 119).bytes);
    // Above the 119 strip rows nothing changed; no alpha byte changed anywhere.
    EXPECT_TRUE(std::equal(g.bytes.begin() + 4 * 640 * 119, g.bytes.end(),
                           f.bytes.begin() + 4 * 640 * 119));
    // Without this check the test would also pass if the control and the worker both left the
    // strip alone.
    EXPECT_FALSE(std::equal(g.bytes.begin(), g.bytes.begin() + 4 * 640 * 119, f.bytes.begin()));
    EXPECT_EQ(Alphas(g), Alphas(f));
}

TEST_F(Transforms, MirrorClampsItsArguments) {
    const Frame f = RandomFrame(64, 48, 2);
    // C is held to at most 1 and the level to at most 100, infinity included; NaN and negative
    // values count as nothing to do. Types 8100 and 8101 measure the strip on the 48 rows, so at
    // most 46, and 8102 and 8103 on the 64 columns, so at most 62. For C 2 and level 50 that gives
    // trunc(46 x 1 x 0.5) = 23. Types just outside 8100..8103 are answered S_OK and change
    // nothing.
    struct Case {
        double c, level;
        long type;
        int strip;  // 0: unchanged
    } cases[] = {
        {1.0, 150.0, 8101, 46}, {1.0, kInf, 8102, 62},  {kInf, 100.0, 8103, 62},
        {2.0, 50.0, 8100, 23},  {1.0, -5.0, 8100, 0},   {1.0, kNaN, 8101, 0},
        {kNaN, 50.0, 8101, 0},  {-kInf, 50.0, 8102, 0}, {0.0009, 100.0, 8100, 0},
        {1.0, 0.0009, 8100, 0}, {1.0, 100.0, 8099, 0},  {1.0, 100.0, 8104, 0},
        {0.5, 1.0, 8100, 0},  // trunc(46 x 0.005) = 0
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.c << " " << k.level << " " << k.type);
        Load(f);
        ASSERT_EQ(control->TransformMirror(k.c, k.level, k.type), S_OK);
        // A strip of 0 expects the loaded bytes themselves, alpha included, without asking the
        // worker.
        EXPECT_EQ(Read().bytes, k.strip ? Mirrored(f, k.type, k.strip).bytes : f.bytes);
    }
}

TEST_F(Transforms, MirrorOfATwoByTwoFrameChangesNothing) {
    // With two lines each way the longest strip is 2 - 2 = 0, so even the full level has nothing
    // to mirror in any of the four directions.
    const Frame f = RandomFrame(2, 2, 3);
    for (long type : {8100L, 8101L, 8102L, 8103L}) {
        Load(f);
        ASSERT_EQ(control->TransformMirror(1.0, 100.0, type), S_OK);
        EXPECT_EQ(Read().bytes, f.bytes);
    }
}

// --- TransformShift.

TEST_F(Transforms, ShiftMarginsTakeTheBackColour) {
    const int w = 20, h = 12;
    const Frame f = RandomFrame(w, h, 4);
    // Set once for all cases: the loop relies on Load leaving BackColor as it is.
    control->put_BackColor(kBack);
    // The distance is C times the argument, cut towards zero: 0.5 x 5 = 2.5 gives 2 and 0.5 x -5
    // gives -2, not -3. An infinite C counts as 1. The shift by w - 1 = 19 leaves a single column
    // of the picture.
    struct Case {
        double c;
        long x, y;
        int dx, dy;  // picture columns right, picture rows down
    } cases[] = {{1.0, 3, 0, 3, 0},   {1.0, 0, 2, 0, 2},         {0.5, 5, 0, 2, 0},
                 {0.5, -5, 0, -2, 0}, {1.0, w - 1, 0, w - 1, 0}, {kInf, -4, -3, -4, -3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.c << " " << k.x << " " << k.y);
        Load(f);
        ASSERT_EQ(control->TransformShift(k.c, k.x, k.y), S_OK);
        Frame g = Read(), src = f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Goes back from the result to its source. With dx = 3, columns 0 to 2 would need
                // sources -3 to -1 and so show the back colour, while column 3 shows source column
                // 0.
                const int sx = x - k.dx, sy = y - k.dy;
                const uint8_t* p = g.at(x, y);
                if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                    ASSERT_TRUE(std::equal(p, p + 3, src.at(sx, sy))) << x << ", " << y;
                else
                    ASSERT_TRUE(IsBack(p)) << x << ", " << y;
            }
        // Only colours travel; each alpha byte stays at its place, in the margins too.
        EXPECT_EQ(Alphas(g), Alphas(f));
    }
}

TEST_F(Transforms, ShiftByAWholeFrameOrMoreFillsEverything) {
    const Frame f = RandomFrame(9, 7, 5);
    control->put_BackColor(kBack);
    // The first four shifts are exactly one frame side, the smallest that leave no picture.
    // LONG_MIN has no positive counterpart in a long, so code that negates the distance to get its
    // size would overflow here.
    for (auto [x, y] : {std::pair<long, long>{9, 0},
                        {-9, 0},
                        {0, 7},
                        {0, -7},
                        {0, LONG_MIN},
                        {LONG_MAX, LONG_MIN}}) {
        Load(f);
        ASSERT_EQ(control->TransformShift(1.0, x, y), S_OK);
        const Frame g = Read();
        // The order of the pixels doesn't matter, as all of them must show the same colour, so a
        // plain walk in steps of four bytes is enough.
        for (size_t i = 0; i < g.bytes.size(); i += 4)
            ASSERT_TRUE(IsBack(&g.bytes[i])) << x << " " << y;
        EXPECT_EQ(Alphas(g), Alphas(f));
    }
}

TEST_F(Transforms, ShiftThatMovesNothingWritesNothing) {
    const Frame f = RandomFrame(9, 7, 6);
    control->put_BackColor(kBack);
    // In the third case 0.1 x 9 = 0.9 is cut to 0 in both directions. NaN and minus infinity as C
    // count as no shift, unlike plus infinity, which counts as 1.
    for (auto [c, x, y] : {std::tuple<double, long, long>{0.0, 5, 5},
                           {1.0, 0, 0},
                           {0.1, 9, -9},
                           {kNaN, 5, 5},
                           {-kInf, 5, 5}}) {
        Load(f);
        ASSERT_EQ(control->TransformShift(c, x, y), S_OK);
        EXPECT_EQ(Read().bytes, f.bytes) << c;
    }
}

// --- TransformResample.

TEST_F(Transforms, ResampleTilesTheFrame) {
    // n is the number of tiles each way after the clamp: at most the shorter side of the frame, so
    // that a tile keeps at least one pixel. 1000 on 200 x 98 becomes 98, and LONG_MAX on 31 x 17
    // becomes 17.
    struct Case {
        int w, h;
        double c;
        long times;
        int n;
    } cases[] = {{640, 480, 1.0, 2, 2},
                 {640, 480, 1.0, 3, 3},
                 {640, 480, 0.5, 3, 3},
                 {200, 98, 1.0, 1000, 98},
                 {31, 17, kInf, LONG_MAX, 17}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.w << "x" << k.h << " times " << k.times);
        const Frame f = RandomFrame(k.w, k.h, 7);
        Load(f);
        ASSERT_EQ(control->TransformResample(k.c, k.times), S_OK);
        // Starts as a copy of the frame, so bytes the worker doesn't write hold the frame's own
        // values when the two pictures are compared.
        Frame want = f;
        ASSERT_TRUE(lvx::ApplyResample(f.bytes.data(), want.bytes.data(), k.w, k.h,
                                       lvx::PlanResample(k.w, k.h, k.n, k.c > 1 ? 1.0 : k.c)));
        EXPECT_EQ(Read().bytes, want.bytes);
    }
}

TEST_F(Transforms, ResampleOfATwoByTwoFrameRepeatsOnePixel) {
    const Frame f = RandomFrame(2, 2, 8);
    Load(f);
    ASSERT_EQ(control->TransformResample(1.0, 2), S_OK);
    Frame g = Read();
    // Two tiles each way on a 2 x 2 frame are one pixel each, so all four must show the same
    // colour. The test doesn't fix which source pixel that is, but each alpha byte must still be
    // the one of its own place.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::equal(&g.bytes[4 * i], &g.bytes[4 * i] + 3, &g.bytes[0]));
        EXPECT_EQ(g.bytes[4 * i + 3], f.bytes[4 * i + 3]);
    }
}

TEST_F(Transforms, ResampleThatRepeatsNothingChangesNothing) {
    const Frame f = RandomFrame(12, 10, 9);
    // One tile is the frame itself, and zero or negative counts are treated alike. The last three
    // cases have a valid count and are stopped by C alone.
    for (auto [c, times] : {std::pair<double, long>{1.0, 0},
                            {1.0, 1},
                            {1.0, -7},
                            {1.0, LONG_MIN},
                            {0.0009, 5},
                            {kNaN, 5},
                            {-kInf, 5}}) {
        Load(f);
        ASSERT_EQ(control->TransformResample(c, times), S_OK);
        EXPECT_EQ(Read().bytes, f.bytes) << c << " " << times;
    }
}

// --- TransformResize.

namespace {

// An output array as a caller would hand it in, owned by this object and destroyed with it. It is
// filled with a known pattern, so that bytes the resize leaves alone can be told from bytes it
// writes.
struct Output {
    lvx::SafeArrayOwner array;
    int width, height;
    // The lower bounds only rename the indices and don't move the data; giving them mixed signs
    // checks that the control doesn't take them for offsets or counts.
    Output(int w, int h, uint8_t seed, LONG lower = 0)
        : array(MakeArray(VT_UI1, 4, w, h, lower, -lower, lower)), width(w), height(h) {
        uint8_t* p = static_cast<uint8_t*>(array.get()->pvData);
        // Steps of 7 make neighbouring bytes differ: with seed 3 the first pixel is 3, 10, 17, 24.
        for (size_t i = 0; i < size_t(4) * w * h; ++i) p[i] = uint8_t(i * 7 + seed);
    }
    // Returns a copy, so a snapshot taken before a call stays valid for comparison after it.
    std::vector<uint8_t> bytes() const {
        const uint8_t* p = static_cast<const uint8_t*>(array.get()->pvData);
        return std::vector<uint8_t>(p, p + size_t(4) * width * height);
    }
};

}  // namespace

TEST_F(Transforms, ResizeWritesTheCallersArrayAndLeavesTheFrame) {
    const Frame f = RandomFrame(24, 16, 10);
    struct Case {
        int w, h;
        long type;
    } cases[] = {{24, 16, 0},  {24, 16, 272}, {48, 32, 0},   {48, 32, 1},
                 {10, 40, 1},  {48, 16, 272}, {12, 16, 272}, {12, 16, 2},
                 {12, 16, -1}, {12, 16, 271}, {7, 3, 5},     {100, 2, 272}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.w << "x" << k.h << " type " << k.type);
        Load(f);
        Output out(k.w, k.h, 3, -2);  // lower bounds other than 0
        Frame want(k.w, k.h);
        // The worker starts from the same pattern as the control's array; the alpha bytes, which a
        // resize keeps, would differ otherwise.
        want.bytes = out.bytes();
        ASSERT_TRUE(lvx::ResizeIntoImage(f.bytes.data(), 24, 16, want.bytes.data(), k.w, k.h,
                                         0x00445566, k.type));
        SAFEARRAY* p = out.array.get();
        ASSERT_EQ(control->TransformResize(&p, 0x00445566, k.type), S_OK);
        // The method takes the address of the array pointer, yet it must fill the given array and
        // not put another in its place.
        EXPECT_EQ(p, out.array.get());
        EXPECT_EQ(out.bytes(), want.bytes);
        EXPECT_EQ(Read().bytes, f.bytes);
    }
}

TEST_F(Transforms, ResizeStretchAndFitThroughTheControl) {
    Frame f = RandomFrame(8, 6, 11);
    Load(f);
    {
        Output out(16, 12, 5);
        const std::vector<uint8_t> before = out.bytes();
        SAFEARRAY* p = out.array.get();
        ASSERT_EQ(control->TransformResize(&p, 0, 0), S_OK);
        const std::vector<uint8_t> g = out.bytes();
        for (int r = 0; r < 12; ++r)
            for (int x = 0; x < 16; ++x) {
                const size_t i = size_t(4) * (r * 16 + x);
                // Exactly twice the size both ways, so each source pixel covers a 2 x 2 block:
                // result (5, 7) shows source (2, 3).
                ASSERT_TRUE(std::equal(&g[i], &g[i] + 3, f.memPixel(x / 2, r / 2)))
                    << x << ", " << r;
                // The alpha kept is that of the output array, not that of the frame.
                ASSERT_EQ(g[i + 3], before[i + 3]);
            }
    }
    {
        // f = 1: the picture unscaled with trunc(8 / 2) = 4 columns of colour at its left.
        Output out(16, 6, 6);
        SAFEARRAY* p = out.array.get();
        // The margin colour comes from this argument; BackColor is not set in this test. It has
        // the value of kBack so that IsBack can check it.
        ASSERT_EQ(control->TransformResize(&p, 0x00112233, 272), S_OK);
        const std::vector<uint8_t> g = out.bytes();
        for (int r = 0; r < 6; ++r)
            for (int x = 0; x < 16; ++x) {
                const uint8_t* q = &g[size_t(4) * (r * 16 + x)];
                if (x >= 4 && x < 12)
                    ASSERT_TRUE(std::equal(q, q + 3, f.memPixel(x - 4, r))) << x << ", " << r;
                else
                    ASSERT_TRUE(IsBack(q)) << x << ", " << r;
            }
    }
    {
        // f = 0.5: half size, trunc(6 / 4) = 1 memory row of colour below it and 2 above.
        Output out(4, 6, 7);
        SAFEARRAY* p = out.array.get();
        ASSERT_EQ(control->TransformResize(&p, 0x00112233, 272), S_OK);
        const std::vector<uint8_t> g = out.bytes();
        // The 8 x 6 picture becomes 4 x 3 and takes memory rows 1 to 3; row 0 and rows 4 and 5 are
        // colour. The comparison works both ways, so it also relies on no picture pixel having the
        // back colour by chance.
        for (int r = 0; r < 6; ++r)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(IsBack(&g[size_t(4) * (r * 4 + x)]), r < 1 || r >= 4) << x << ", " << r;
    }
}

TEST_F(Transforms, ResizeRefusesEveryOutputThatIsNoFrameArray) {
    const Frame f = RandomFrame(6, 5, 12);
    Load(f);
    EXPECT_EQ(control->TransformResize(nullptr, 0, 0), S_FALSE);
    SAFEARRAY* none = nullptr;
    EXPECT_EQ(control->TransformResize(&none, 0, 0), S_FALSE);

    std::vector<lvx::SafeArrayOwner> rejected;
    // Both this array and the four-dimensional one hold 120 bytes, just as a good 4 x 6 x 5 array
    // does, so only the number of dimensions gives them away.
    SAFEARRAYBOUND flat[2] = {{4, 0}, {30, 0}};
    rejected.emplace_back(SafeArrayCreate(VT_UI1, 2, flat));
    SAFEARRAYBOUND four[4] = {{4, 0}, {6, 0}, {5, 0}, {1, 0}};
    rejected.emplace_back(SafeArrayCreate(VT_UI1, 4, four));
    // VT_I1 has the same element size as VT_UI1, so here the element type itself has to be looked
    // at.
    rejected.emplace_back(MakeArray(VT_I1, 4, 6, 5));
    rejected.emplace_back(MakeArray(VT_I4, 4, 6, 5));
    rejected.emplace_back(MakeArray(VT_UI1, 3, 6, 5));
    rejected.emplace_back(MakeArray(VT_UI1, 5, 6, 5));
    // From here on the pixels are well formed, but a side of 1 is too small for a frame.
    rejected.emplace_back(MakeArray(VT_UI1, 4, 1, 5));
    rejected.emplace_back(MakeArray(VT_UI1, 4, 6, 1));
    rejected.emplace_back(MakeArray(VT_UI1, 4, 1, 1));
    for (auto& a : rejected) {
        ASSERT_NE(a.get(), nullptr);
        // Size of the data in bytes, the element size times every count: 4 x 4 x 6 x 5 = 480 for
        // the VT_I4 array.
        size_t n = a.get()->cbElements;
        for (USHORT d = 0; d < a.get()->cDims; ++d) n *= a.get()->rgsabound[d].cElements;
        std::vector<uint8_t> before(static_cast<uint8_t*>(a.get()->pvData),
                                    static_cast<uint8_t*>(a.get()->pvData) + n);
        SAFEARRAY* p = a.get();
        EXPECT_EQ(control->TransformResize(&p, 0x00FFFFFF, 0), S_FALSE);
        EXPECT_TRUE(
            std::equal(before.begin(), before.end(), static_cast<uint8_t*>(a.get()->pvData)));
    }
    EXPECT_EQ(Read().bytes, f.bytes);
}

// Descriptors whose counts claim more than any array could hold, or that
// hold no data, over a small buffer that must stay untouched.
TEST_F(Transforms, ResizeRefusesNullDataAndOverflowingCounts) {
    Load(RandomFrame(6, 5, 13));
    // 4 x 65536 x 16384 is 2^32 and wraps to 0 in 32 bits, and so does the product with
    // 0x80000000. 46341 squared is 2147488281, just past the largest signed 32-bit value. A size
    // check done in 32 bits could take such counts for a small array.
    struct Case {
        ULONG pixel, width, height;
        bool data;
    } cases[] = {{4, 6, 5, false},          {4, 65536, 16384, true}, {4, 0x80000000u, 2, true},
                 {4, 2, 0xFFFFFFFFu, true}, {4, 46341, 46341, true}, {4, 0, 5, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.width << " x " << k.height);
        SAFEARRAY* a = nullptr;
        // Allocates the descriptor without data, which lets the counts be set to values no real
        // allocation would reach.
        ASSERT_EQ(SafeArrayAllocDescriptorEx(VT_UI1, 3, &a), S_OK);
        // The descriptor lists the dimensions last first.
        a->rgsabound[2] = {k.pixel, 0};
        a->rgsabound[1] = {k.width, 0};
        a->rgsabound[0] = {k.height, 0};
        std::vector<uint8_t> small(64, 0xAB);
        a->pvData = k.data ? small.data() : nullptr;
        SAFEARRAY* p = a;
        EXPECT_EQ(control->TransformResize(&p, 0, 1), S_FALSE);
        EXPECT_EQ(small, std::vector<uint8_t>(64, 0xAB));
        // The buffer belongs to the vector, so the descriptor lets go of it before it is
        // destroyed.
        a->pvData = nullptr;
        SafeArrayDestroyDescriptor(a);
    }
}

TEST_F(Transforms, ShiftAndResizeOfATwoByTwoFrame) {
    const Frame f = RandomFrame(2, 2, 14);
    control->put_BackColor(kBack);
    Load(f);
    ASSERT_EQ(control->TransformShift(1.0, 1, 0), S_OK);  // one column right
    Frame g = Read();
    for (int y = 0; y < 2; ++y) {
        EXPECT_TRUE(IsBack(g.at(0, y)));
        // The temporary copy lives until the end of this statement, long enough for the
        // comparison.
        EXPECT_TRUE(std::equal(g.at(1, y), g.at(1, y) + 3, Frame(f).at(0, y)));
    }
    // One Load serves all four types because a resize doesn't touch the frame; the last check of
    // the test confirms it.
    Load(f);
    for (long type : {0L, 1L, 272L, 9L}) {
        Output out(5, 3, 8);
        Frame want(5, 3);
        want.bytes = out.bytes();
        ASSERT_TRUE(lvx::ResizeIntoImage(f.bytes.data(), 2, 2, want.bytes.data(), 5, 3, 0x00112233,
                                         static_cast<int32_t>(type)));
        SAFEARRAY* p = out.array.get();
        ASSERT_EQ(control->TransformResize(&p, 0x00112233, type), S_OK);
        EXPECT_EQ(out.bytes(), want.bytes) << type;
    }
    EXPECT_EQ(Read().bytes, f.bytes);
}
