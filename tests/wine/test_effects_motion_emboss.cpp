// EffectMotionBlur and EffectEmboss through the control.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "wine/effects_support.h"
#include "wine/frames.h"

namespace {

using effects_wine::RandomFrame;
using testing_frames::ControlTest;
using testing_frames::Frame;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();


void SetGrey(Frame& f, int x, int y, uint8_t v) {
    f.at(x, y)[0] = f.at(x, y)[1] = f.at(x, y)[2] = v;
}

TEST_F(ControlTest, MotionBlurAndEmbossNeedAFrame) {
    EXPECT_EQ(control->EffectMotionBlur(1.0, 0.0, 10.0), S_FALSE);
    EXPECT_EQ(control->EffectEmboss(1.0, 0.0, 4.0, 10.0), S_FALSE);
}

TEST_F(ControlTest, MotionBlurCasesThatChangeNothing) {
    const Frame src = RandomFrame(13, 6, 1);
    struct Case {
        double completeness, angle, distance;
    };
    for (const Case& t :
         {Case{0.0, 0, 50}, Case{1.0, 0, 1}, Case{0.3, 0, 5}, Case{1.0, 45, -3}, Case{kNaN, 0, 50},
          Case{1.0, kNaN, 50}, Case{1.0, kInf, 50}, Case{1.0, 0, kNaN}}) {
        Load(src);
        EXPECT_EQ(control->EffectMotionBlur(t.completeness, t.angle, t.distance), S_OK);
        EXPECT_EQ(Read().bytes, src.bytes) << t.completeness << " " << t.angle << " " << t.distance;
    }
}

TEST_F(ControlTest, MotionBlurAveragesAlongTheDirection) {
    // Picture row: 1 2 2 2 100 7; n = 4 at angle 0 takes the pixel and the
    // three to its right, the mean truncated.
    Frame f(6, 2);
    f.fill(0, 0, 0, 0);
    const uint8_t row[6] = {1, 2, 2, 2, 100, 7};
    for (int x = 0; x < 6; ++x) SetGrey(f, x, 0, row[x]), SetGrey(f, x, 1, row[x]);
    Load(f);
    EXPECT_EQ(control->EffectMotionBlur(1.0, 0.0, 4.0), S_OK);
    Frame out = Read();
    EXPECT_EQ(out.at(0, 0)[0], 1);
    EXPECT_EQ(out.at(1, 0)[1], (2 + 2 + 2 + 100) / 4);
    EXPECT_EQ(out.at(5, 1)[2], 7);
    // Angle 180: offsets 0, 0, -1, -2.
    Load(f);
    EXPECT_EQ(control->EffectMotionBlur(1.0, 180.0, 4.0), S_OK);
    out = Read();
    EXPECT_EQ(out.at(4, 0)[0], (100 + 100 + 2 + 2) / 4);
    // Angle 90: the pixel and the three lines above it on the picture.
    Frame g(2, 6);
    g.fill(0, 0, 0, 0);
    for (int y = 0; y < 6; ++y)
        SetGrey(g, 0, y, uint8_t(40 * y)), SetGrey(g, 1, y, uint8_t(40 * y));
    Load(g);
    EXPECT_EQ(control->EffectMotionBlur(1.0, 90.0, 4.0), S_OK);
    out = Read();
    EXPECT_EQ(out.at(0, 5)[0], (200 + 160 + 120 + 80) / 4);
    EXPECT_EQ(out.at(1, 1)[0], (40 + 0 + 0 + 0) / 4);
    // Completeness scales the length: C 0.5 of Distance 8 is n = 4 again.
    Load(f);
    EXPECT_EQ(control->EffectMotionBlur(0.5, 0.0, 8.0), S_OK);
    EXPECT_EQ(Read().at(1, 0)[1], (2 + 2 + 2 + 100) / 4);
}

TEST_F(ControlTest, MotionBlurDistanceIsClampedTo255) {
    const Frame src = RandomFrame(300, 2, 2);
    Load(src);
    EXPECT_EQ(control->EffectMotionBlur(1.0, 0.0, 255.0), S_OK);
    const Frame at255 = Read();
    for (double d : {1000.0, kInf}) {
        Load(src);
        EXPECT_EQ(control->EffectMotionBlur(1.0, 0.0, d), S_OK);
        EXPECT_EQ(Read().bytes, at255.bytes) << d;
    }
    Load(src);
    EXPECT_EQ(control->EffectMotionBlur(1.0, 0.0, 254.0), S_OK);
    EXPECT_NE(Read().bytes, at255.bytes);
}

TEST_F(ControlTest, MotionBlurHonoursTheMask) {
    Frame src = RandomFrame(10, 4, 3);
    for (size_t i = 3; i < src.bytes.size(); i += 4) src.bytes[i] = (i / 4) % 2 ? 0 : 1;
    EXPECT_EQ(control->put_UseMask(VARIANT_TRUE), S_OK);
    Load(src);
    EXPECT_EQ(control->EffectMotionBlur(1.0, 30.0, 5.0), S_OK);
    const Frame masked = Read();
    EXPECT_EQ(control->put_UseMask(VARIANT_FALSE), S_OK);
    Load(src);
    EXPECT_EQ(control->EffectMotionBlur(1.0, 30.0, 5.0), S_OK);
    const Frame all = Read();
    for (size_t p = 0; p < src.bytes.size(); p += 4)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(masked.bytes[p + c], src.bytes[p + 3] ? src.bytes[p + c] : all.bytes[p + c])
                << p;
    for (size_t i = 3; i < src.bytes.size(); i += 4) EXPECT_EQ(all.bytes[i], src.bytes[i]);
}

TEST_F(ControlTest, EmbossReliefAcrossAndUpThePicture) {
    // C 1, Distance 4, Amount 10: offset 2 and k = 1, so every colour byte
    // becomes (R - L + 255) / 2.
    Frame f(5, 5);
    f.fill(50, 50, 50, 4);
    SetGrey(f, 4, 2, 51);  // right of the middle pixel: R = L + 1
    SetGrey(f, 2, 0, 48);  // above the middle pixel: R = L - 2
    Load(f);
    EXPECT_EQ(control->EffectEmboss(1.0, 0.0, 4.0, 10.0), S_OK);
    Frame out = Read();
    EXPECT_EQ(out.at(2, 2)[0], 128);
    EXPECT_EQ(out.at(2, 1)[1], 127);  // R = L
    EXPECT_EQ(out.at(2, 2)[3], 4);
    Load(f);
    EXPECT_EQ(control->EffectEmboss(1.0, 90.0, 4.0, 10.0), S_OK);
    out = Read();
    EXPECT_EQ(out.at(2, 2)[2], 126);
    EXPECT_EQ(out.at(3, 2)[2], 127);
}

TEST_F(ControlTest, EmbossWithoutOffsetIsFlatGreyAndCompletenessZeroChangesNothing) {
    const Frame src = RandomFrame(7, 5, 4);
    Load(src);
    EXPECT_EQ(control->EffectEmboss(1.0, 0.0, 1.9, 10.0), S_OK);
    Frame out = Read();
    for (size_t i = 0; i < src.bytes.size(); ++i)
        EXPECT_EQ(out.bytes[i], i % 4 == 3 ? src.bytes[i] : 127);
    for (double c : {0.0, -1.0, kNaN}) {
        Load(src);
        EXPECT_EQ(control->EffectEmboss(c, 30.0, 9.0, 50.0), S_OK);
        EXPECT_EQ(Read().bytes, src.bytes);
    }
}

TEST_F(ControlTest, EmbossStrengthLimits) {
    // Middle pixel of a row 0, x, 255 with offset 1: v = 255 (left 0, right 255).
    Frame f(3, 2);
    f.fill(0, 0, 0, 0);
    SetGrey(f, 2, 0, 255), SetGrey(f, 2, 1, 255);
    auto middle = [&](double amount) {
        Load(f);
        EXPECT_EQ(control->EffectEmboss(1.0, 0.0, 2.0, amount), S_OK);
        return int(Read().at(1, 0)[0]);
    };
    EXPECT_EQ(middle(0.0), 139);  // k = 0.1
    EXPECT_EQ(middle(-50.0), 139);
    EXPECT_EQ(middle(100.0), 255);  // k = 10, saturated
    EXPECT_EQ(middle(1e300), 255);
    EXPECT_EQ(middle(kInf), 255);
    EXPECT_EQ(middle(kNaN), 0);    // no strength: the relief value comes out 0
    EXPECT_EQ(middle(10.0), 255);  // k = 1: (255 - 0 + 255) / 2
}

TEST_F(ControlTest, EmbossTakesAnyDistanceAndAngle) {
    const Frame src = RandomFrame(9, 7, 5);
    for (double d : {1e10, -1e10, kInf, -kInf, kNaN})
        for (double a : {0.0, 37.0, 1e20, kInf, kNaN}) {
            Load(src);
            EXPECT_EQ(control->EffectEmboss(1.0, a, d, 20.0), S_OK) << a << " " << d;
            const Frame out = Read();
            for (size_t i = 3; i < src.bytes.size(); i += 4) ASSERT_EQ(out.bytes[i], src.bytes[i]);
        }
}

TEST_F(ControlTest, EmbossHonoursTheMask) {
    Frame src = RandomFrame(8, 8, 6);
    for (size_t i = 3; i < src.bytes.size(); i += 4) src.bytes[i] = (i / 4) % 3 ? 0 : 128;
    EXPECT_EQ(control->put_UseMask(VARIANT_TRUE), S_OK);
    Load(src);
    EXPECT_EQ(control->EffectEmboss(0.7, 45.0, 6.0, 30.0), S_OK);
    const Frame masked = Read();
    EXPECT_EQ(control->put_UseMask(VARIANT_FALSE), S_OK);
    Load(src);
    EXPECT_EQ(control->EffectEmboss(0.7, 45.0, 6.0, 30.0), S_OK);
    const Frame all = Read();
    for (size_t p = 0; p < src.bytes.size(); p += 4)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(masked.bytes[p + c], src.bytes[p + 3] ? src.bytes[p + c] : all.bytes[p + c])
                << p;
}

}  // namespace
