// The sine, cosine and lens powers of the Windows builds, and the lens transforms
// (TransformTwirl, TransformSphere, TransformCylinder) through the control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "native/trig_cases.h"
#include "native/trig_check.h"
#include "transforms/lens.h"
#include "wine/effects_support.h"
#include "wine/frames.h"

namespace {

using effects_wine::RandomFrame;
using testing_frames::ControlTest;
using testing_frames::Frame;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();


TEST(Trig, SameBitsAsTheNativeBuildAndWithinOneUlp) {
    EXPECT_EQ(trig_check::fingerprint(), 12276623876024176628u);
    EXPECT_EQ(trig_check::powerTableFingerprint(), 15601249223027971128u);
    for (const auto& c : trig_cases::kCases) {
        EXPECT_LE(trig_check::ulpDistance(prim::sine(c.x), c.sine), 1u) << c.x;
        EXPECT_LE(trig_check::ulpDistance(prim::cosine(c.x), c.cosine), 1u) << c.x;
    }
}

// Twirls `src` on a control of this thread's own and returns the result.
Frame TwirlOnOwnControl(const Frame& src, double c, double angle, long degree) {
    CoInitialize(nullptr);
    CLumivex* control = new CLumivex();
    control->AddRef();
    Frame out;
    {
        lvx::SafeArrayOwner a(testing_frames::MakeArray(VT_UI1, 4, src.width, src.height));
        std::memcpy(a.get()->pvData, src.bytes.data(), src.bytes.size());
        SAFEARRAY* p = a.get();
        if (control->SetSafeArray(&p) == S_OK &&
            control->TransformTwirl(c, angle, degree) == S_OK) {
            SAFEARRAY* raw = nullptr;
            if (control->GetSafeArray(&raw) == S_OK) {
                lvx::SafeArrayOwner r(raw);
                out = Frame(src.width, src.height);
                std::memcpy(out.bytes.data(), r.get()->pvData, out.bytes.size());
            }
        }
    }
    control->Release();
    CoUninitialize();
    return out;
}

// The frame's colour bytes with every alpha byte 255.
Frame Alpha255(Frame f) {
    for (size_t i = 3; i < f.bytes.size(); i += 4) f.bytes[i] = 255;
    return f;
}

// Registered before every test of the control: the twirl tables are filled
// on first use, here by four threads at once.
TEST(TwirlTables, TwoControlsInTwoThreadsFillTheTablesOnceAndAgree) {
    const Frame src = RandomFrame(61, 47, 11);
    std::vector<Frame> got(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] { got[i] = TwirlOnOwnControl(src, 0.8, 250.0, 2); });
    for (auto& t : threads) t.join();
    const Frame want = TwirlOnOwnControl(src, 0.8, 250.0, 2);
    ASSERT_EQ(want.bytes.size(), src.bytes.size());
    EXPECT_NE(want.bytes, Alpha255(src).bytes);
    for (const Frame& g : got) EXPECT_EQ(g.bytes, want.bytes);
}

TEST(LensFrames, SameBitsAsTheNativeBuild) {
    EXPECT_EQ(trig_check::lensFingerprint(), 811058003909141860u);
}

TEST_F(ControlTest, MotionBlurAtAHugeAngleTakesTheSamplesOfTheExactDirection) {
    // Angle -1e300 degrees: t = -0x1.aafe6d51319a9p+990, cos t = -0.18982 and
    // sin t = 0.98182 (correctly rounded below). The offsets trunc(i cos t +
    // 0.5), trunc(i sin t + 0.5) are (0, i) for i = 0..4: a vertical mean.
    // A runtime cosine of -0.53 would move the last two samples a column.
    const double c = -0x1.84bf861787f4bp-3, s = 0x1.f6b101f9f001cp-1;
    const double t = -1e300 * (3.14159265359 / 180.0);
    ASSERT_LE(trig_check::ulpDistance(prim::cosine(t), c), 1u);
    ASSERT_LE(trig_check::ulpDistance(prim::sine(t), s), 1u);
    Frame src = RandomFrame(3, 5, 7);
    Load(src);
    ASSERT_EQ(control->EffectMotionBlur(1.0, -1e300, 5.0), S_OK);
    Frame out = Read();
    Frame want = src;
    for (int row = 0; row < 5; ++row)
        for (int x = 0; x < 3; ++x)
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                for (int i = 0; i < 5; ++i) {
                    const int dx = int(std::trunc(i * c + 0.5)), dy = int(std::trunc(i * s + 0.5));
                    const int sx = std::min(std::max(x + dx, 0), 2);
                    const int sy = std::min(std::max(row + dy, 0), 4);
                    sum += src.memPixel(sx, sy)[k];
                }
                want.memPixel(x, row)[k] = uint8_t(sum / 5);
            }
    EXPECT_EQ(out.bytes, want.bytes);
}

TEST_F(ControlTest, LensesNeedAFrame) {
    EXPECT_EQ(control->TransformTwirl(1.0, 90.0, 0), S_FALSE);
    EXPECT_EQ(control->TransformSphere(1.0, 1, 1, 5, 5, 1.0), S_FALSE);
    EXPECT_EQ(control->TransformCylinder(1.0, 1, 5, 1.0, 0), S_FALSE);
}

TEST_F(ControlTest, TwirlQuarterTurnsOnFiveByFiveAndFourByFour) {
    ASSERT_EQ(control->put_BackColor(0x00332211), S_OK);
    for (int n : {5, 4}) {
        Frame src = RandomFrame(n, n, 3);
        Load(src);
        ASSERT_EQ(control->TransformTwirl(1.0, 90.0, 0), S_OK);
        Frame out = Read();
        // Memory coordinates: result (c, r) shows (cx - (r - cy), cy + (c - cx)).
        const int cx = n / 2, cy = n / 2;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const int sx = cx - (r - cy), sy = cy + (c - cx);
                const uint8_t fill[3] = {0x33, 0x22, 0x11};
                const uint8_t* want = sx < n ? src.memPixel(sx, sy) : fill;
                EXPECT_EQ(0, std::memcmp(out.memPixel(c, r), want, 3))
                    << n << ": " << c << "," << r;
                EXPECT_EQ(out.memPixel(c, r)[3], 255);
            }
    }
}

TEST_F(ControlTest, LensesWithNothingToBendChangeOnlyTheAlpha) {
    // C = 0 and non-finite or out-of-range arguments, UseMask on (ignored).
    const Frame src = RandomFrame(9, 7, 5);
    ASSERT_EQ(control->put_UseMask(VARIANT_TRUE), S_OK);
    struct Call {
        const char* name;
        HRESULT (*run)(CLumivex*);
    };
    const Call calls[] = {
        {"twirl C 0", [](CLumivex* c) { return c->TransformTwirl(0.0, 90.0, 1); }},
        {"twirl NaN C", [](CLumivex* c) { return c->TransformTwirl(kNaN, 90.0, 1); }},
        {"twirl NaN angle", [](CLumivex* c) { return c->TransformTwirl(1.0, kNaN, 0); }},
        {"twirl inf angle", [](CLumivex* c) { return c->TransformTwirl(1.0, -kInf, 3); }},
        {"twirl 360", [](CLumivex* c) { return c->TransformTwirl(1.0, 360.0, 0); }},
        {"twirl huge degree", [](CLumivex* c) { return c->TransformTwirl(1.0, 45.0, 0x7FFFFFFF); }},
        {"sphere C 0", [](CLumivex* c) { return c->TransformSphere(0.0, 4, 3, 50, 50, 2.0); }},
        {"sphere NaN C", [](CLumivex* c) { return c->TransformSphere(kNaN, 4, 3, 50, 50, 2.0); }},
        {"sphere NaN degree",
         [](CLumivex* c) { return c->TransformSphere(1.0, 4, 3, 9, 9, kNaN); }},
        {"sphere negative radius",
         [](CLumivex* c) { return c->TransformSphere(1.0, 4, 3, -9, 9, 1.0); }},
        {"sphere far centre",
         [](CLumivex* c) {
             return c->TransformSphere(1.0, -0x7FFFFFFF - 1, 0x7FFFFFFF, 20, 20, 1.0);
         }},
        {"sphere far centre 2",
         [](CLumivex* c) {
             return c->TransformSphere(1.0, 0x7FFFFFFF, -0x7FFFFFFF - 1, 20, 20, 1.0);
         }},
        {"cylinder C 0", [](CLumivex* c) { return c->TransformCylinder(0.0, 3, 50, 2.0, 0); }},
        {"cylinder NaN degree",
         [](CLumivex* c) { return c->TransformCylinder(1.0, 3, 5, kNaN, 1); }},
        {"cylinder negative radius",
         [](CLumivex* c) { return c->TransformCylinder(1.0, 3, -50, 2.0, 0); }},
        {"cylinder far centre",
         [](CLumivex* c) { return c->TransformCylinder(1.0, -0x7FFFFFFF - 1, 20, 2.0, 0); }},
        {"cylinder far centre 2",
         [](CLumivex* c) { return c->TransformCylinder(1.0, 0x7FFFFFFF, 20, 2.0, 5); }},
    };
    for (const Call& call : calls) {
        Load(src);
        EXPECT_EQ(call.run(control), S_OK) << call.name;
        EXPECT_EQ(Read().bytes, Alpha255(src).bytes) << call.name;
    }
}

TEST_F(ControlTest, SphereEnlargesTheMiddleAboutTheCentreCountedFromTheTop) {
    // RadiusX = RadiusY = 100, Degree 1: a pixel 50 right of the centre
    // shows the pixel 25 right of it. CenterY counts picture rows.
    Frame src = RandomFrame(240, 220, 8);
    Load(src);
    ASSERT_EQ(control->TransformSphere(1.0, 120, 30, 100, 100, 1.0), S_OK);
    Frame out = Read();
    EXPECT_EQ(0, std::memcmp(out.at(170, 30), src.at(145, 30), 3));
    EXPECT_EQ(0, std::memcmp(out.at(120, 80), src.at(120, 55), 3));
    EXPECT_EQ(0, std::memcmp(out.at(120, 30), src.at(120, 30), 3));
    EXPECT_EQ(0, std::memcmp(out.at(5, 200), src.at(5, 200), 3));  // outside the lens
    EXPECT_EQ(out.at(5, 200)[3], 255);
}

TEST_F(ControlTest, LensDegreeIsClampedToMinusOneToTen) {
    const Frame src = RandomFrame(30, 20, 9);
    auto sphere = [&](double degree) {
        Load(src);
        EXPECT_EQ(control->TransformSphere(1.0, 15, 10, 12, 8, degree), S_OK);
        return Read().bytes;
    };
    auto cylinder = [&](double degree) {
        Load(src);
        EXPECT_EQ(control->TransformCylinder(1.0, 10, 7, degree, 0), S_OK);
        return Read().bytes;
    };
    EXPECT_EQ(sphere(20.0), sphere(10.0));
    EXPECT_EQ(sphere(-3.0), sphere(-1.0));
    EXPECT_NE(sphere(7.5), sphere(10.0));
    EXPECT_EQ(cylinder(kInf), cylinder(10.0));
    EXPECT_EQ(cylinder(-kInf), cylinder(-1.0));
}

TEST_F(ControlTest, CylinderBandsRowsOrColumns) {
    // Type 0, Center 3 (picture row), Radius 4, Degree -1: the rows of the
    // band show the rows at distance 4; other types bend columns.
    Frame src = RandomFrame(8, 10, 10);
    Load(src);
    ASSERT_EQ(control->TransformCylinder(1.0, 3, 4, -1.0, 0), S_OK);
    Frame out = Read();
    EXPECT_EQ(0, std::memcmp(out.at(2, 3), src.at(2, 3), 3));
    EXPECT_EQ(0, std::memcmp(out.at(2, 5), src.at(2, 7), 3));
    EXPECT_EQ(0, std::memcmp(out.at(6, 8), src.at(6, 8), 3));
    for (long type : {1L, 2L, -1L}) {
        Load(src);
        ASSERT_EQ(control->TransformCylinder(1.0, 3, 4, -1.0, type), S_OK);
        out = Read();
        EXPECT_EQ(0, std::memcmp(out.at(5, 2), src.at(7, 2), 3)) << type;
        EXPECT_EQ(0, std::memcmp(out.at(3, 2), src.at(3, 2), 3)) << type;
    }
}

TEST_F(ControlTest, LensesOnATwoByTwoFrame) {
    Frame src = RandomFrame(2, 2, 12);
    Load(src);
    EXPECT_EQ(control->TransformTwirl(1.0, 90.0, 1), S_OK);
    // The corner at column 0, memory row 0 has r = 1 and keeps its colour.
    Frame out = Read();
    EXPECT_EQ(0, std::memcmp(out.memPixel(0, 0), src.memPixel(0, 0), 3));
    Load(src);
    EXPECT_EQ(control->TransformSphere(1.0, 1, 1, 3, 3, 1.0), S_OK);
    Load(src);
    EXPECT_EQ(control->TransformCylinder(1.0, 1, 3, 1.0, 1), S_OK);
    for (size_t i = 3; i < 16; i += 4) EXPECT_EQ(Read().bytes[i], 255);
}

// Radii whose power tables no memory could hold still run, in the time of
// the frame: the lens computes the entries it needs.
TEST_F(ControlTest, LensRadiiFarPastTheFrameRunAtOnce) {
    const Frame src = RandomFrame(4, 4, 13);
    const DWORD start = GetTickCount();
    Load(src);
    EXPECT_EQ(control->TransformSphere(1.0, 2, 2, 0x7FFFFFFF, 0x7FFFFFFF, 1.0), S_OK);
    Load(src);
    EXPECT_EQ(control->TransformCylinder(1.0, 2, 0x7FFFFFFF, 2.0, 1), S_OK);
    for (size_t i = 3; i < 64; i += 4) EXPECT_EQ(Read().bytes[i], 255);
    EXPECT_LT(GetTickCount() - start, 2000u);
}

}  // namespace
