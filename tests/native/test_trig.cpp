// prim::sine and prim::cosine against correctly rounded values (trig_cases.h,
// from trig_cases.py), at small, moderate and huge arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "native/trig_cases.h"
#include "native/trig_check.h"

namespace {

using trig_check::ulpDistance;

TEST(Trig, WithinOneUlpOfTheCorrectlyRoundedValue) {
    uint64_t worst = 0;
    for (const auto& c : trig_cases::kCases) {
        const double s = prim::sine(c.x), k = prim::cosine(c.x);
        EXPECT_LE(ulpDistance(s, c.sine), 1u) << std::hexfloat << c.x << " sin " << s;
        EXPECT_LE(ulpDistance(k, c.cosine), 1u) << std::hexfloat << c.x << " cos " << k;
        worst = std::max({worst, ulpDistance(s, c.sine), ulpDistance(k, c.cosine)});
    }
    RecordProperty("worst_ulp", static_cast<int>(worst));
}

TEST(Trig, SymmetryZeroesAndNonFinite) {
    for (const auto& c : trig_cases::kCases) {
        EXPECT_EQ(prim::sine(-c.x), -prim::sine(c.x)) << c.x;
        EXPECT_EQ(prim::cosine(-c.x), prim::cosine(c.x)) << c.x;
    }
    EXPECT_TRUE(std::signbit(prim::sine(-0.0)));
    EXPECT_EQ(prim::sine(0.0), 0.0);
    EXPECT_EQ(prim::cosine(-0.0), 1.0);
    EXPECT_EQ(prim::sine(DBL_TRUE_MIN), DBL_TRUE_MIN);
    for (double x :
         {std::numeric_limits<double>::quiet_NaN(), double(INFINITY), -double(INFINITY)}) {
        EXPECT_TRUE(std::isnan(prim::sine(x))) << x;
        EXPECT_TRUE(std::isnan(prim::cosine(x))) << x;
    }
}

TEST(Trig, StaysInRangeAndPythagoreanAcrossTheReductionLimits) {
    // Around the switch from the four-piece subtraction to the bits of 2/pi,
    // both reductions must agree with sin^2 + cos^2 = 1 and stay in [-1, 1].
    for (double x = 1.59e6; x < 1.61e6; x += 0.37) {
        const double s = prim::sine(x), c = prim::cosine(x);
        ASSERT_LE(std::fabs(s), 1.0);
        ASSERT_NEAR(s * s + c * c, 1.0, 4e-16) << x;
    }
}

// The Windows tests check the same figure: equal bits in every build.
TEST(Trig, FingerprintOfASweep) { EXPECT_EQ(trig_check::fingerprint(), 12276623876024176628u); }

}  // namespace
