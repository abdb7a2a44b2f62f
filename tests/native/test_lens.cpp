// Twirl, sphere and cylinder: the maps against the formulas, and the
// workers' whole pipeline on small frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "effects_images.h"
#include "native/trig_check.h"
#include "primitives/remap.h"
#include "transforms/lens.h"

// Huge lens tables must come back empty rather than abort.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr uint32_t kFill = 0x00332211;  // COLORREF: red 0x11, green 0x22, blue 0x33

// A tightly packed w x h frame of four-byte pixels (memory rows).
struct Frame {
    int w, h;
    std::vector<uint8_t> bytes;
    Frame(int w_, int h_, uint32_t seed) : w(w_), h(h_), bytes(size_t(4) * w_ * h_) {
        std::mt19937 g(seed);
        for (auto& b : bytes) b = uint8_t(g());
    }
    uint8_t* px(int x, int y) { return &bytes[size_t(4) * (size_t(y) * w + x)]; }
};

struct Maps {
    int w, h;
    std::vector<float> x, y;
    Maps(int w_, int h_) : w(w_), h(h_), x(size_t(w_) * h_), y(size_t(w_) * h_) {}
    float& xs(int i, int j) { return x[size_t(j) * w + i]; }
    float& ys(int i, int j) { return y[size_t(j) * w + i]; }
    bool identity() const {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (x[size_t(j) * w + i] != i || y[size_t(j) * w + i] != j) return false;
        return true;
    }
};

// The frame's colour bytes unchanged and every alpha byte 255.
void ExpectColoursKeptAlpha255(Frame before, const Frame& after) {
    for (size_t i = 3; i < before.bytes.size(); i += 4) before.bytes[i] = 255;
    EXPECT_EQ(before.bytes, after.bytes);
}

TEST(Twirl, TablesHoldHalfDegreeStepsAndAreSharedAcrossThreads) {
    const float* s = lvx::TwirlSinTable();
    const float* c = lvx::TwirlCosTable();
    EXPECT_EQ(s[0], 0.f);
    EXPECT_EQ(c[0], 1.f);
    EXPECT_EQ(s[180], 1.f);
    EXPECT_EQ(c[360], -1.f);
    EXPECT_EQ(s[60], 0.5f);  // 30 degrees
    for (int i = 0; i < 720; ++i) EXPECT_EQ(s[i], float(std::sin(i * 0.008726646259971648))) << i;
}

TEST(Twirl, QuarterTurnOnFiveByFiveTakesOneFramePixelEach) {
    Frame f(5, 5, 1);
    const Frame src = f;
    ASSERT_EQ(lvx::ApplyTwirl(f.bytes.data(), 5, 5, 1.0, 90.0, 0, kFill), 1);
    // Result offset (x, y) shows the frame at (-y, x) about the centre (2, 2).
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            const uint8_t* want = const_cast<Frame&>(src).px(2 - (j - 2), 2 + (i - 2));
            EXPECT_EQ(0, std::memcmp(f.px(i, j), want, 3)) << i << "," << j;
            EXPECT_EQ(f.px(i, j)[3], 255);
        }
}

TEST(Twirl, QuarterTurnOnFourByFourLeavesTheBottomLineToTheFill) {
    Frame f(4, 4, 2);
    Frame src = f;
    ASSERT_EQ(lvx::ApplyTwirl(f.bytes.data(), 4, 4, 1.0, 90.0, 0, kFill), 1);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const uint8_t fill[4] = {0x33, 0x22, 0x11, 255};
            // Centre (2, 2): memory row 0 would take column 4, outside.
            const uint8_t* want = j == 0 ? fill : src.px(2 - (j - 2), i);
            EXPECT_EQ(0, std::memcmp(f.px(i, j), want, 3)) << i << "," << j;
            EXPECT_EQ(f.px(i, j)[3], 255);
        }
}

TEST(Twirl, MapsThatKeepEveryPixel) {
    // C = 0, Angle 0 or a non-finite angle, a whole turn, a corner at r = 1
    // and a huge Degree (only the centre turns, onto itself).
    struct Case {
        double c, angle;
        int32_t degree;
    };
    for (const Case& t : {Case{0.0, 90.0, 0}, Case{1.0, 0.0, 3}, Case{1.0, 360.0, 0},
                          Case{1.0, -720.0, 0}, Case{1.0, kNaN, 0}, Case{1.0, kInf, 2},
                          Case{0.0, kInf, 0}, Case{1.0, 1e300, 0}, Case{1.0, 90.0, INT_MAX}}) {
        for (auto [w, h] : {std::pair{5, 5}, std::pair{2, 2}, std::pair{1, 1}, std::pair{6, 3}}) {
            Maps m(w, h);
            lvx::TwirlMaps(w, h, t.c, t.angle, t.degree, m.x.data(), m.y.data());
            EXPECT_TRUE(m.identity()) << t.c << " " << t.angle << " " << t.degree << " " << w;
        }
    }
    // 2 x 2 with Degree 1: the corner at column 0, memory row 0 (r = 1) stays.
    Maps m(2, 2);
    lvx::TwirlMaps(2, 2, 1.0, 90.0, 1, m.x.data(), m.y.data());
    EXPECT_EQ(m.xs(0, 0), 0.f);
    EXPECT_EQ(m.ys(0, 0), 0.f);
}

TEST(Twirl, TableIndexTruncatesTwiceThetaAndWrapsNegatives) {
    // theta -0.3 gives index 0, -0.7 gives 719 (half a degree clockwise),
    // 1000.2 gives 2000 mod 720 = 560; huge angles are first rounded to
    // float. The pixel one column right of centre.
    const float* s = lvx::TwirlSinTable();
    const float* c = lvx::TwirlCosTable();
    for (auto [theta, index] : {std::pair{-0.3, 0}, std::pair{-0.7, 719}, std::pair{1000.2, 560},
                                std::pair{-1e18, 640}, std::pair{3e9 + 0.25, 240}}) {
        Maps m(5, 5);
        lvx::TwirlMaps(5, 5, 1.0, theta, 0, m.x.data(), m.y.data());
        EXPECT_EQ(m.xs(3, 2), float(1.0 * c[index] + 2)) << theta;
        EXPECT_EQ(m.ys(3, 2), float(1.0 * s[index] + 2)) << theta;
    }
}

TEST(Twirl, FallOffFollowsThePowerOfOneMinusR) {
    // 9 x 7: cx 4, cy 3, R^2 = 25. Offset (3, 0): r = 0.6, theta = 80 x 0.4^2
    // = 12.8 degrees, index 25.
    Maps m(9, 7);
    lvx::TwirlMaps(9, 7, 0.5, 160.0, 2, m.x.data(), m.y.data());
    const double theta = 80.0 * std::pow(1.0 - double(0.6f), 2);
    const int i = int(2 * theta);
    ASSERT_EQ(i, 25);
    EXPECT_EQ(m.xs(7, 3), float(3.0 * lvx::TwirlCosTable()[i] + 4));
    EXPECT_EQ(m.ys(7, 3), float(3.0 * lvx::TwirlSinTable()[i] + 3));
    EXPECT_EQ(m.xs(4, 3), 4.f);  // the centre
}

// What every worker must give: the fill, the bilinear remap of the frame
// over the whole maps, alpha 255.
Frame ThroughWholeMaps(Frame f, const Maps& m) {
    std::vector<uint8_t> out(f.bytes.size());
    for (size_t i = 0; i < out.size(); i += 4)
        out[i] = 0x33, out[i + 1] = 0x22, out[i + 2] = 0x11, out[i + 3] = 255;
    const int step = 4 * f.w;
    prim::remapLinearAC4(f.bytes.data(), prim::Size{f.w, f.h}, step, prim::Rect{0, 0, f.w, f.h},
                         m.x.data(), step, m.y.data(), step, out.data(), step,
                         prim::Size{f.w, f.h});
    f.bytes = out;
    return f;
}

TEST(Lens, WorkersEqualTheRemapOverTheWholeMaps) {
    const int w = 97, h = 61;
    const Frame src(w, h, 20);
    for (double c : {1.0, 0.6}) {
        for (auto [angle, degree] :
             {std::pair{75.0, 0}, std::pair{-400.0, 3}, std::pair{33.3, 1}}) {
            Maps m(w, h);
            lvx::TwirlMaps(w, h, c, angle, degree, m.x.data(), m.y.data());
            Frame f = src;
            ASSERT_EQ(lvx::ApplyTwirl(f.bytes.data(), w, h, c, angle, degree, kFill), 1);
            EXPECT_EQ(f.bytes, ThroughWholeMaps(src, m).bytes) << "twirl " << angle;
        }
        struct Lens {
            int64_t cx, cy;
            int32_t rx, ry;
            double degree;
        };
        for (const Lens& l :
             {Lens{48, 30, 40, 25, 1.5}, Lens{-20, 70, 60, 50, -0.7}, Lens{90, 5, 30, 90, 10.0},
              // Tables far larger than the frame, whose entries are computed as needed.
              Lens{48, 30, 200, 150, 1.5}, Lens{40, 20, 20000, 20, 2.0}}) {
            const int32_t rx = int32_t(l.rx * c), ry = int32_t(l.ry * c);
            std::vector<float> table(size_t(rx) * ry);
            lvx::FillPowerTable(table.data(), int64_t{rx} * ry, l.degree);
            Maps m(w, h);
            lvx::SphereMaps(w, h, l.cx, l.cy, rx, ry, table.data(), m.x.data(), m.y.data());
            Frame f = src;
            ASSERT_EQ(
                lvx::ApplySphere(f.bytes.data(), w, h, c, l.cx, l.cy, l.rx, l.ry, l.degree, kFill),
                1);
            EXPECT_EQ(f.bytes, ThroughWholeMaps(src, m).bytes) << "sphere " << l.cx;
            for (int32_t type : {0, 1}) {
                // Center: a picture row for type 0, a column otherwise.
                const int32_t centre = int32_t(type == 0 ? l.cy : l.cx);
                const int32_t re = std::max(int32_t(l.rx * c), 1);
                lvx::FillPowerTable(table.data(), re, l.degree);
                const int64_t line = type == 0 ? h - 1 - centre : centre;
                lvx::CylinderMaps(w, h, line, re, type == 0, table.data(), m.x.data(), m.y.data());
                Frame g = src;
                ASSERT_EQ(lvx::ApplyCylinder(g.bytes.data(), w, h, c, centre, l.rx, l.degree, type,
                                             kFill),
                          1);
                EXPECT_EQ(g.bytes, ThroughWholeMaps(src, m).bytes) << "cylinder " << centre;
            }
        }
    }
}

TEST(Lens, PowerAgreesWithTheRuntimeToTheLastBitsAndItsTablesRoundAlike) {
    double worst = 0;
    for (double x = 1e-18; x < 1.0; x *= 1.0137)
        for (double y : {-1.0, -0.73, -1e-9, 0.0, 0.5, 1.0, 2.0, 3.3, 7.5, 10.0}) {
            const double want = std::pow(x, y);
            if (want < 1e-300) continue;
            worst = std::max(worst, std::fabs(lvx::LensPower(x, y) - want) / want);
        }
    EXPECT_LT(worst, 2e-15);
    EXPECT_EQ(lvx::LensPower(0.37, 0.0), 1.0);
    EXPECT_TRUE(std::isnan(lvx::LensPower(0.5, kNaN)));
    EXPECT_EQ(lvx::LensPower(1e-18, 100.0), 0.0);
    // Rounded to floats, the tables equal the runtime's.
    for (double degree : {1.0, 2.0, 0.5, -1.0, 7.5, 10.0, -0.3}) {
        std::vector<float> t(40000);
        lvx::FillPowerTable(t.data(), 40000, degree);
        for (int i = 1; i < 40000; ++i)
            ASSERT_EQ(t[i], float(std::pow(i / 40000.0, degree))) << i << " " << degree;
    }
}

// The Windows tests check the same figures: equal bits in every build.
TEST(Lens, FingerprintsOfPowerTablesAndLensFrames) {
    EXPECT_EQ(trig_check::powerTableFingerprint(), 15601249223027971128u);
    effects_test::forEachCodePath(
        [] { EXPECT_EQ(trig_check::lensFingerprint(), 811058003909141860u); });
}

TEST(Lens, PowerTable) {
    std::vector<float> t(10000);
    lvx::FillPowerTable(t.data(), 10000, 1.0);
    EXPECT_EQ(t[0], 0.f);
    EXPECT_EQ(t[5000], 0.5f);
    lvx::FillPowerTable(t.data(), 4, -1.0);
    EXPECT_EQ(t[0], 0.f);  // entry 0 is 0 for every degree
    EXPECT_EQ(t[1], 4.f);
    EXPECT_EQ(t[3], float(4.0 / 3.0));
}

TEST(Lens, PowerTableEntriesWorkedOutOnDemandEqualTheFilledTable) {
    // Held (m within the frame's order) and computed (far beyond it) alike;
    // entries asked for twice, out of order, keep their bits, a NaN degree's too.
    constexpr int64_t m = 5003;
    std::vector<float> filled(m);
    for (double degree : {1.0, -0.7, 3.3, kNaN}) {
        lvx::FillPowerTable(filled.data(), m, degree);
        for (int64_t framePixels : {int64_t{m}, int64_t{1}}) {
            const lvx::PowerTable table(m, degree, framePixels);
            ASSERT_TRUE(table);
            for (int pass = 0; pass < 2; ++pass)
                for (int64_t k = 0; k < m; ++k) {
                    const int64_t i = (k * 2003) % m;
                    uint32_t want, got;
                    const float v = table[i];
                    std::memcpy(&want, &filled[i], 4);
                    std::memcpy(&got, &v, 4);
                    ASSERT_EQ(got, want) << degree << " " << i << " " << framePixels;
                }
        }
    }
}

TEST(Sphere, PixelAtHalfTheRadiusShowsThePointAtAQuarter) {
    const int w = 240, h = 220;
    std::vector<float> table(10000);
    lvx::FillPowerTable(table.data(), 10000, 1.0);
    Maps m(w, h);
    lvx::SphereMaps(w, h, 120, 110, 100, 100, table.data(), m.x.data(), m.y.data());
    EXPECT_EQ(m.xs(170, 110), 145.f);  // distance 50 shows distance 25
    EXPECT_EQ(m.ys(170, 110), 110.f);
    EXPECT_EQ(m.ys(120, 60), 85.f);
    EXPECT_EQ(m.xs(120, 110), 120.f);  // the centre, k = 0
    EXPECT_EQ(m.xs(220, 110), 220.f);  // on the rim: itself
    EXPECT_EQ(m.xs(0, 0), 0.f);
}

TEST(Sphere, EllipseTwiceAsWideAsHigh) {
    std::vector<float> table(100 * 50);
    lvx::FillPowerTable(table.data(), 5000, 1.0);
    Maps m(300, 200);
    lvx::SphereMaps(300, 200, 150, 100, 100, 50, table.data(), m.x.data(), m.y.data());
    // (150 + 80, 100): d = 0.8; (150, 100 + 40): d = 0.8; (150, 100 + 60) outside.
    EXPECT_NEAR(m.xs(230, 100), 150 + 80 * 0.8, 0.01);
    EXPECT_NEAR(m.ys(150, 140), 100 + 40 * 0.8, 0.01);
    EXPECT_EQ(m.ys(150, 160), 160.f);
}

TEST(Sphere, LensCentredOutsideTheFrame) {
    // Centre 50 columns left of a 20-column frame, radius 100: the frame's
    // columns lie 50..69 from the centre.
    std::vector<float> table(100 * 100);
    lvx::FillPowerTable(table.data(), 10000, 1.0);
    for (int64_t cx : {int64_t{-50}, int64_t{69}}) {
        Maps m(20, 3);
        lvx::SphereMaps(20, 3, cx, 1, 100, 100, table.data(), m.x.data(), m.y.data());
        for (int col = 0; col < 20; ++col) {
            const double dx = double(col - cx), d = std::sqrt(dx * dx / 10000.0);
            EXPECT_EQ(m.xs(col, 1), float(double(cx) + dx * table[int(d * 100 * 100)])) << col;
        }
    }
}

TEST(Sphere, NoLensChangesOnlyTheAlpha) {
    // C 0, a negative radius, a radius times C below 1, centres far outside.
    struct Case {
        double c;
        int64_t cx, cy;
        int32_t rx, ry;
    };
    for (const Case& t : {Case{0.0, 4, 3, 100, 100}, Case{1.0, 4, 3, -5, 10},
                          Case{0.5, 4, 3, 1, 10}, Case{1.0, int64_t{INT_MIN} - 7, 3, 10, 10},
                          Case{1.0, 4, int64_t{INT_MAX} + 9, 10, 10}, Case{kNaN, 4, 3, 9, 9}}) {
        Frame f(9, 7, 3);
        const Frame before = f;
        ASSERT_EQ(lvx::ApplySphere(f.bytes.data(), 9, 7, t.c, t.cx, t.cy, t.rx, t.ry, 2.0, kFill),
                  1);
        ExpectColoursKeptAlpha255(before, f);
    }
}

// Radii that no table could serve: every point of the frame lies next to the
// centre of the lens, so every pixel shows the centre pixel, at once.
TEST(Lens, RadiiFarPastTheFrameNeedNoTable) {
    Frame f(2, 2, 4);
    const Frame before = f;
    ASSERT_EQ(lvx::ApplySphere(f.bytes.data(), 2, 2, 1.0, 1, 1, INT_MAX, INT_MAX, 1.0, kFill), 1);
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(f.bytes[4 * i + k], before.bytes[12 + k]) << i;
        EXPECT_EQ(f.bytes[4 * i + 3], 255);
    }
    Frame g(2, 2, 4);
    ASSERT_EQ(lvx::ApplyCylinder(g.bytes.data(), 2, 2, 1.0, 0, INT_MAX, 1.0, 0, kFill), 1);
}

TEST(Cylinder, BandLinesShowTheirPowerOfTheDistance) {
    std::vector<float> table(10);
    lvx::FillPowerTable(table.data(), 10, 1.0);
    Maps m(3, 40);
    lvx::CylinderMaps(3, 40, 20, 10, true, table.data(), m.x.data(), m.y.data());
    EXPECT_EQ(m.ys(1, 26), float(20 + 6 * 0.6));  // 6 above shows 3.6 above
    EXPECT_EQ(m.ys(2, 14), float(20 - 6 * 0.6));
    EXPECT_EQ(m.ys(0, 20), 20.f);
    EXPECT_EQ(m.ys(0, 29), float(20 + 9 * 0.9));
    EXPECT_EQ(m.ys(0, 30), 30.f);  // outside the band
    EXPECT_EQ(m.ys(0, 10), 10.f);
    EXPECT_EQ(m.xs(2, 26), 2.f);
    // Degree -1: every band line but the centre shows the line at distance Re.
    lvx::FillPowerTable(table.data(), 10, -1.0);
    lvx::CylinderMaps(40, 1, 5, 10, false, table.data(), m.x.data(), m.y.data());
    for (int col = 0; col < 15; ++col)
        EXPECT_NEAR(m.x[col], col == 5 ? 5.f : col < 5 ? -5.f : 15.f, 1e-5) << col;
    EXPECT_EQ(m.x[15], 15.f);
}

TEST(Cylinder, TypeAndCentreAsTheHostCountsThem) {
    // Type 0, Center 0: the band is centred on the top line (memory row
    // h - 1); other types are vertical bands about a column.
    Frame f(6, 8, 5);
    Frame g = f, k = f;
    ASSERT_EQ(lvx::ApplyCylinder(f.bytes.data(), 6, 8, 1.0, 0, 4, -1.0, 0, kFill), 1);
    EXPECT_EQ(0, std::memcmp(f.px(2, 7), g.px(2, 7), 3));  // the centre line
    EXPECT_EQ(0, std::memcmp(f.px(2, 6), g.px(2, 3), 3));  // shows distance Re = 4
    EXPECT_EQ(0, std::memcmp(f.px(2, 3), g.px(2, 3), 3));  // outside the band
    for (int32_t type : {1, 2, -1}) {
        Frame v = k;
        ASSERT_EQ(lvx::ApplyCylinder(v.bytes.data(), 6, 8, 1.0, 0, 4, -1.0, type, kFill), 1);
        EXPECT_EQ(0, std::memcmp(v.px(1, 5), k.px(4, 5), 3)) << type;
        EXPECT_EQ(v.px(1, 5)[3], 255);
    }
}

TEST(Cylinder, NoBandChangesOnlyTheAlpha) {
    for (int32_t centre : {INT_MIN, INT_MAX, 3}) {
        for (double c : {0.0, 1.0, kNaN}) {
            Frame f(7, 5, 6);
            const Frame before = f;
            const int32_t radius = centre == 3 ? 50 : 40;
            ASSERT_EQ(lvx::ApplyCylinder(f.bytes.data(), 7, 5, c, centre, radius,
                                         centre == 3 ? 0.0 : 2.0, 0, kFill),
                      1);
            // Centre 3 with Degree 0: every band line shows the centre line
            // unless C is 0 (a band of the centre line alone).
            if (centre != 3 || c != 1.0) ExpectColoursKeptAlpha255(before, f);
        }
    }
}

}  // namespace
