// In-place mirroring against a plain loop, alpha left in place.
#include <gtest/gtest.h>

#include "primitives/mirror.h"
#include "reference.h"

using ref::Image;

namespace {

// Pixel (x, y) takes the colour of the pixel it mirrors; byte 3 stays.
Image mirrored(const Image& src, prim::MirrorAxis axis) {
    Image out = src;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const int sx = axis == prim::MirrorRows ? x : src.width - 1 - x;
            const int sy = axis == prim::MirrorColumns ? y : src.height - 1 - y;
            for (int c = 0; c < 3; ++c) out.at(x, y)[c] = src.at(sx, sy)[c];
        }
    return out;
}

TEST(Mirror, EveryAxisMovesColourBytesOnly) {
    ref::onEverySize([](int w, int h, int pad) {
        for (int odd = 0; odd < 2; ++odd)  // an odd height has a middle row
            for (prim::MirrorAxis axis :
                 {prim::MirrorRows, prim::MirrorColumns, prim::MirrorBoth}) {
                SCOPED_TRACE(axis);
                Image img(w, h + odd, 4, pad, 5);
                const Image expected = mirrored(img, axis);
                ASSERT_EQ(prim::mirrorAC4I(img.data(), img.step, img.size(), axis), prim::StatusOk);
                ASSERT_TRUE(ref::sameBytes(img, expected));
            }
    });
}

TEST(Mirror, OnePixelAndOneRowOrColumn) {
    for (prim::Size s : {prim::Size{1, 1}, prim::Size{1, 4}, prim::Size{5, 1}})
        for (prim::MirrorAxis axis : {prim::MirrorRows, prim::MirrorColumns, prim::MirrorBoth}) {
            Image img(s.width, s.height, 4, 0, 9);
            const Image expected = mirrored(img, axis);
            ASSERT_EQ(prim::mirrorAC4I(img.data(), img.step, img.size(), axis), prim::StatusOk);
            ASSERT_TRUE(ref::sameBytes(img, expected));
        }
}

TEST(Mirror, RefusesBadArgumentsAndWritesNothing) {
    Image img(4, 3, 4, 0, 2);
    const Image before = img;
    EXPECT_EQ(prim::mirrorAC4I(img.data(), img.step, {0, 3}, prim::MirrorRows),
              prim::StatusSizeError);
    EXPECT_EQ(prim::mirrorAC4I(img.data(), img.step, {4, -1}, prim::MirrorBoth),
              prim::StatusSizeError);
    EXPECT_EQ(prim::mirrorAC4I(nullptr, img.step, img.size(), prim::MirrorRows),
              prim::StatusNullPointer);
    EXPECT_EQ(prim::mirrorAC4I(img.data(), 8, img.size(), prim::MirrorRows), prim::StatusStepError);
    EXPECT_EQ(prim::mirrorAC4I(img.data(), img.step, img.size(), static_cast<prim::MirrorAxis>(3)),
              prim::StatusBadArgument);
    EXPECT_TRUE(ref::sameBytes(img, before));
}

}  // namespace
