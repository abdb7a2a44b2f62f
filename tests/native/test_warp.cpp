// Quadrangle warps against an independent solve of the map, and the
// quadrangles of the tilt and the shear.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "primitives/warp.h"
#include "reference.h"
#include "transforms/warp.h"

using ref::Image;

namespace {

// Four corners as x, y pairs, in order round the shape. Order carries meaning: corner i of one
// quadrangle is mapped to corner i of the other, so a reversed order mirrors the picture.
struct Q {
    double c[4][2];
};

// The projective map from `from` to `to` by Gaussian elimination on the
// eight equations of the corners, in long double.
struct Homography {
    // The 3 x 3 matrix row by row, scaled so that the last entry is 1.
    long double h[9];
    void map(long double x, long double y, long double* u, long double* v) const {
        // The perspective divisor. For an affine map h[6] and h[7] come out as 0, up to rounding,
        // so it is 1 everywhere and the division changes nothing.
        const long double w = h[6] * x + h[7] * y + h[8];
        *u = (h[0] * x + h[1] * y + h[2]) / w;
        *v = (h[3] * x + h[4] * y + h[5]) / w;
    }
};

Homography Solve(const Q& from, const Q& to) {
    // Eight equations, two for each corner, with the right-hand side in column 8.
    long double a[8][9] = {};
    for (int i = 0; i < 4; ++i) {
        const long double x = from.c[i][0], y = from.c[i][1], u = to.c[i][0], v = to.c[i][1];
        // From u * (h6 x + h7 y + 1) = h0 x + h1 y + h2 with the unknowns moved to the left. A
        // corner (2, 3) that goes to u = 5 gives 2, 3, 1, 0, 0, 0, -10, -15 and the right side 5.
        const long double r0[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
        const long double r1[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
        std::memcpy(a[2 * i], r0, sizeof r0);
        std::memcpy(a[2 * i + 1], r1, sizeof r1);
    }
    for (int col = 0; col < 8; ++col) {
        // Takes the largest entry left in the column. This is required and not just more exact: a
        // corner at x = 0 puts a zero on the diagonal, which would be divided by.
        int pivot = col;
        for (int r = col + 1; r < 8; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        for (int k = 0; k < 9; ++k) std::swap(a[col][k], a[pivot][k]);
        // Clears the column in the rows above as well as below, so the matrix ends up diagonal and
        // each unknown is one division, with no back substitution.
        for (int r = 0; r < 8; ++r) {
            if (r == col) continue;
            // Kept in a variable, since the loop that follows sets a[r][col] to zero part of the
            // way along the row.
            const long double f = a[r][col] / a[col][col];
            for (int k = 0; k < 9; ++k) a[r][k] -= f * a[col][k];
        }
    }
    Homography H;
    for (int i = 0; i < 8; ++i) H.h[i] = a[i][8] / a[i][i];
    H.h[8] = 1;
    return H;
}

// Inside or on the edge of a convex quadrangle, either turning.
bool InQuad(const Q& q, double x, double y) {
    // The sign of t tells on which side of an edge the point lies. An inner point sees one sign on
    // all four edges, whichever way the corners turn. Zero sets neither flag, which is why a point
    // on an edge counts as inside.
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        const double* a = q.c[i];
        const double* b = q.c[(i + 1) % 4];
        const double t = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        if (t > 0) pos = true;
        if (t < 0) neg = true;
    }
    return !(pos && neg);
}

// Corners are the centres of the corner pixels, hence w - 1 and h - 1: a picture 40 wide runs from
// 0 to 39.
Q Whole(int w, int h) { return Q{{{0, 0}, {w - 1.0, 0}, {w - 1.0, h - 1.0}, {0, h - 1.0}}}; }

// Warps `src` into `dst` and checks every pixel: inside the quadrangle the
// nearest source pixel of the exactly mapped point (points near a half are
// not judged), outside untouched; alpha never written.
void CheckWarp(const Image& src, Image dst, const Q& quad, prim::WarpModel model) {
    // dst is taken by value, so this copy is the only record of the pixels before the warp.
    const Image before = dst;
    const Q whole = Whole(src.width, src.height);
    ASSERT_EQ(prim::warpQuadNearestAC4(src.data(), src.step, src.size(), whole.c, dst.data(),
                                       dst.step, dst.size(), quad.c, model),
              prim::StatusOk);
    // Solved from the quadrangle back to the source, because the check goes through the output
    // pixels and asks where each came from.
    const Homography back = Solve(quad, whole);
    int inside = 0;
    for (int y = 0; y < dst.height; ++y)
        for (int x = 0; x < dst.width; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            const uint8_t* d = dst.at(x, y);
            const uint8_t* b = before.at(x, y);
            ASSERT_EQ(d[3], b[3]);
            if (!InQuad(quad, x, y)) {
                ASSERT_EQ(0, std::memcmp(d, b, 3));
                continue;
            }
            ++inside;
            long double u, v;
            back.map(x, y, &u, &v);
            // Close to a half, a tiny rounding difference between the warp and this solve may pick
            // the neighbouring pixel, so only the points clear of it are compared.
            const long double fu = u - std::floor(u), fv = v - std::floor(v);
            if (std::fabs(fu - 0.5L) < 1e-6L || std::fabs(fv - 0.5L) < 1e-6L) continue;
            // Nearest pixel by rounding half up, so 12.7 gives 13. The clamp keeps the lookup
            // inside the source.
            const int su = std::min(std::max(int(std::floor(u + 0.5L)), 0), src.width - 1);
            const int sv = std::min(std::max(int(std::floor(v + 0.5L)), 0), src.height - 1);
            ASSERT_EQ(0, std::memcmp(d, src.at(su, sv), 3)) << "from " << su << ", " << sv;
        }
    // Guards against a quadrangle that covers no pixel, which would pass without having checked
    // any colour.
    EXPECT_GT(inside, 0);
}

TEST(WarpQuad, ProjectiveIntoTrapezoidsAndBeyondTheFrame) {
    // Source and output differ in size, so exchanging the two sizes inside the warp would show.
    const Image src(40, 30, 4, 0, 1);
    for (const Q& q : {Q{{{10, 6}, {29, 0}, {29, 29}, {10, 23}}},  // a tilt about the middle
                       Q{{{-5, 3}, {50, -2}, {38, 35}, {2, 28}}},  // reaching past the frame
                       Q{{{39, 0}, {0, 0}, {0, 29}, {39, 29}}},    // mirrored: turns the other way
                       Q{{{3, 4}, {30, 9}, {22, 27}, {1, 20}}}})   // no two edges parallel
        CheckWarp(src, Image(45, 32, 4, 5, 2), q, prim::WarpPerspective);
}

TEST(WarpQuad, AffineIntoParallelograms) {
    // In these shapes opposite edges are equal, so three corners fix the map. The last one is the
    // whole frame upside down.
    const Image src(33, 20, 4, 3, 3);
    for (const Q& q :
         {Q{{{8, 5}, {32, 5}, {24, 14}, {0, 14}}}, Q{{{8, 5}, {24, 0}, {24, 14}, {8, 19}}},
          Q{{{0, 19}, {32, 19}, {32, 0}, {0, 0}}}})
        CheckWarp(src, Image(33, 20, 4, 0, 4), q, prim::WarpAffine);
}

TEST(WarpQuad, IdentityIsAnExactCopyOfTheColour) {
    for (prim::WarpModel model : {prim::WarpPerspective, prim::WarpAffine}) {
        const Image src(17, 9, 4, 0, 5);
        // Colour is expected from the source and byte 3 from the old output, so a plain copy of
        // whole pixels would fail.
        Image dst(17, 9, 4, 0, 6), expected = dst;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 17; ++x) std::memcpy(expected.at(x, y), src.at(x, y), 3);
        const Q whole = Whole(17, 9);
        ASSERT_EQ(prim::warpQuadNearestAC4(src.data(), src.step, src.size(), whole.c, dst.data(),
                                           dst.step, dst.size(), whole.c, model),
                  prim::StatusOk);
        EXPECT_TRUE(ref::sameBytes(dst, expected));
    }
}

TEST(WarpQuad, RefusesFlatAndConcaveQuadranglesWritingNothing) {
    struct Case {
        Q q;
        bool convex;
    };
    const Case cases[] = {
        {Q{{{0, 0}, {9, 0}, {9, 9}, {0, 9}}}, true},
        {Q{{{0, 9}, {9, 9}, {9, 0}, {0, 0}}}, true},   // the other way round
        {Q{{{0, 0}, {4, 0}, {9, 0}, {0, 9}}}, false},  // three corners on a line
        {Q{{{3, 0}, {3, 5}, {3, 5}, {3, 9}}}, false},  // collapsed to a line
        {Q{{{0, 0}, {9, 0}, {2, 2}, {0, 9}}}, false},  // a dart
        {Q{{{0, 0}, {9, 9}, {9, 0}, {0, 9}}}, false},  // crossed edges
        {Q{{{0, 0}, {9, 0}, {9, NAN}, {0, 9}}}, false},
    };
    const Image src(10, 10, 4, 0, 7);
    for (const Case& t : cases) {
        // The test and the warp must agree on what is acceptable. With NaN every comparison is
        // false, so a check that only looks for mixed signs would accept that corner.
        EXPECT_EQ(prim::quadIsConvex(t.q.c), t.convex);
        Image dst(10, 10, 4, 0, 8);
        const Image before = dst;
        const prim::Status s =
            prim::warpQuadNearestAC4(src.data(), src.step, src.size(), Whole(10, 10).c, dst.data(),
                                     dst.step, dst.size(), t.q.c, prim::WarpPerspective);
        EXPECT_EQ(s, t.convex ? prim::StatusOk : prim::StatusBadArgument);
        if (!t.convex) {
            EXPECT_TRUE(ref::sameBytes(dst, before));
        }
    }
}

Q QuadOf(void (*f)(int32_t, int32_t, bool, double, prim::Quad), int w, int h, bool v, double a) {
    Q q;
    f(w, h, v, a, q.c);
    return q;
}

// Compares bits without any tolerance, so corners must be exact whole numbers, and -0.0 would not
// pass for 0.
bool Same(const Q& a, const Q& b) { return std::memcmp(a.c, b.c, sizeof a.c) == 0; }

TEST(WarpTransforms, QuadranglesOfTiltAndShear) {
    struct Case {
        void (*f)(int32_t, int32_t, bool, double, prim::Quad);
        int w, h;
        bool vertical;
        double a;
        Q expected;
    };
    const Case cases[] = {
        {lvx::PerspectiveQuad, 640, 480, true, 45,
         Q{{{160, 60}, {479, 0}, {479, 479}, {160, 419}}}},
        {lvx::PerspectiveQuad, 640, 480, true, -45,
         Q{{{160, 0}, {479, 60}, {479, 419}, {160, 479}}}},
        {lvx::PerspectiveQuad, 640, 480, false, 45,
         Q{{{80, 120}, {559, 120}, {639, 359}, {0, 359}}}},
        {lvx::PerspectiveQuad, 640, 480, false, -45,
         Q{{{0, 120}, {639, 120}, {559, 359}, {80, 359}}}},
        {lvx::SkewQuad, 640, 480, true, 45, Q{{{160, 120}, {479, 0}, {479, 359}, {160, 479}}}},
        {lvx::SkewQuad, 640, 480, true, -45, Q{{{160, 0}, {479, 120}, {479, 479}, {160, 359}}}},
        {lvx::SkewQuad, 640, 480, false, 45, Q{{{160, 120}, {639, 120}, {479, 359}, {0, 359}}}},
        {lvx::SkewQuad, 640, 480, false, -45, Q{{{0, 120}, {479, 120}, {639, 359}, {160, 359}}}},
        // 200 x 75.6 lies just below 15120; times 1/180 it rounds up to 84.
        {lvx::PerspectiveQuad, 200, 100, true, 75.6, Q{{{84, 21}, {115, 0}, {115, 99}, {84, 78}}}},
        {lvx::SkewQuad, 200, 100, true, 75.6, Q{{{84, 42}, {115, 0}, {115, 57}, {84, 99}}}},
    };
    // The corners move by w * a / 180 across and, for the vertical tilt, h * a / 360 down: 640 *
    // 45 / 180 = 160 and 480 * 45 / 360 = 60. The vertical shear uses h * a / 180 = 120. A
    // negative angle moves the opposite ends.
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.w << "x" << t.h << " " << t.vertical << " " << t.a);
        const Q q = QuadOf(t.f, t.w, t.h, t.vertical, t.a);
        EXPECT_TRUE(Same(q, t.expected))
            << q.c[0][0] << "," << q.c[0][1] << " " << q.c[1][0] << "," << q.c[1][1] << " "
            << q.c[2][0] << "," << q.c[2][1] << " " << q.c[3][0] << "," << q.c[3][1];
    }
}

TEST(WarpTransforms, QuadranglesThatCollapseNearAQuarterTurn) {
    // Odd width: the two vertical edges meet from about 89.86 degrees.
    EXPECT_FALSE(prim::quadIsConvex(QuadOf(lvx::PerspectiveQuad, 641, 100, true, 89.9).c));
    // 641 * 89.8 / 180 is 319.8, so the edges stand at columns 319 and 321. At 89.9 it is 320.2,
    // and both edges fall on column 320.
    EXPECT_TRUE(prim::quadIsConvex(QuadOf(lvx::PerspectiveQuad, 641, 100, true, 89.8).c));
    // Even width at 90: the edges change places one column apart, still convex.
    EXPECT_TRUE(prim::quadIsConvex(QuadOf(lvx::PerspectiveQuad, 640, 100, true, 90).c));
    // Two rows: q is 1 at 90 and the vertical shear collapses.
    EXPECT_FALSE(prim::quadIsConvex(QuadOf(lvx::SkewQuad, 50, 2, true, 90).c));
}

TEST(WarpTransforms, AngleClampAndNaN) {
    EXPECT_EQ(lvx::WarpAngle(1.0, 400.0), 90.0);
    // The angle is clamped to -90 first and then halved. Multiplying first would give -200 and end
    // at -90.
    EXPECT_EQ(lvx::WarpAngle(0.5, -400.0), -45.0);
    EXPECT_EQ(lvx::WarpAngle(1.0, INFINITY), 90.0);
    // NaN becomes 0, no turn at all, whereas an infinite angle is clamped like any other large
    // one.
    EXPECT_EQ(lvx::WarpAngle(1.0, NAN), 0.0);
}

}  // namespace
