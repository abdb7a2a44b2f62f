// The sine and cosine of the Windows builds, and the lens transforms
// (TransformTwirl, TransformSphere, TransformCylinder) through the control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "native/trig_cases.h"
#include "native/trig_check.h"
#include "wine/frames.h"

namespace {

using testing_frames::ControlTest;
using testing_frames::Frame;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Frame Noise(int w, int h, uint32_t seed) {
    Frame f(w, h);
    std::mt19937 rng(seed);
    for (auto& b : f.bytes) b = static_cast<uint8_t>(rng());
    return f;
}

TEST(Trig, SameBitsAsTheNativeBuildAndWithinOneUlp) {
    EXPECT_EQ(trig_check::fingerprint(), 12276623876024176628u);
    for (const auto& c : trig_cases::kCases) {
        EXPECT_LE(trig_check::ulpDistance(prim::sine(c.x), c.sine), 1u) << c.x;
        EXPECT_LE(trig_check::ulpDistance(prim::cosine(c.x), c.cosine), 1u) << c.x;
    }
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
    Frame src = Noise(3, 5, 7);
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

}  // namespace
