// The box mean one row at a time against the whole-image box mean, on every
// code path: the reflection's 10 x 3 window and other small ones, rows shorter
// than a vector, and rows cut into several pieces.
#include <gtest/gtest.h>

#include <string>

#include "primitives/filter.h"
#include "primitives/filter_box_rows.h"
#include "test_filter_support.h"

namespace {

TEST(BoxMeanRows, MatchesTheImageBoxMean) {
    const prim::Size masks[] = {{10, 3}, {3, 3}, {1, 2}, {16, 16}, {5, 7}, {2, 1}};
    const int widths[] = {1, 7, 8, 13, 512, 513, 1100};
    for (const prim::Size mask : masks)
        for (const int w : widths)
            for (const bool extremes : {false, true}) {
                SCOPED_TRACE(std::to_string(mask.width) + "x" + std::to_string(mask.height) +
                             " mask, width " + std::to_string(w) + (extremes ? " 0/255" : ""));
                const int h = 3, sw = w + mask.width - 1, sh = h + mask.height - 1;
                const int srcStep = 4 * sw, dstStep = 4 * w;
                const auto src = filter_test::randomBytes(size_t(srcStep) * sh, w + 3, extremes);
                const auto before = filter_test::randomBytes(size_t(dstStep) * h, w + 4);
                ref::onEveryPath([&] {
                    auto want = before, got = before;
                    ASSERT_EQ(prim::filterBoxAC4(src.data(), srcStep, want.data(), dstStep,
                                                 prim::Size{w, h}, mask, prim::Point{0, 0}),
                              prim::StatusOk);
                    prim::BoxMeanRows box(w, mask);
                    ASSERT_TRUE(box);
                    const uint8_t* rows[16];
                    for (int y = 0; y < h; ++y) {
                        for (int k = 0; k < mask.height; ++k)
                            rows[k] = src.data() + size_t(srcStep) * (y + k);
                        box.row(rows, got.data() + size_t(dstStep) * y);
                    }
                    ASSERT_EQ(got, want);
                });
            }
}

// One pixel has no 16-bit multiplier; 17 x 16 sums pass 16 bits.
TEST(BoxMeanRows, RefusesWindowsWithoutAnExactSixteenBitMean) {
    for (const prim::Size mask :
         {prim::Size{17, 16}, prim::Size{1, 1}, prim::Size{0, 3}, prim::Size{3, 0}})
        EXPECT_FALSE(prim::BoxMeanRows(100, mask)) << mask.width << "x" << mask.height;
    EXPECT_FALSE(prim::BoxMeanRows(0, prim::Size{3, 3}));
}

}  // namespace
