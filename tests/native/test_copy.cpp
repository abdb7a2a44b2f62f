// Fills, copies, channel moves, channel swap and bordered copies against
// plain loops, on every code path.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "primitives/copy.h"
#include "reference.h"

using ref::Image;

namespace {

const uint8_t kColours[][4] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {1, 128, 254, 127}};

TEST(Fill, Ac4SetsColourBytesOnly) {
    ref::onEveryPath([] {
        ref::onEverySize([](int w, int h, int pad) {
            for (const auto& c : kColours) {
                Image dst(w, h, 4, pad, 1), expected = dst;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) std::copy(c, c + 3, expected.at(x, y));
                ASSERT_EQ(prim::fillAC4(c, dst.data(), dst.step, dst.size()), prim::StatusOk);
                ASSERT_TRUE(ref::sameBytes(dst, expected));
            }
        });
    });
}

TEST(Fill, C4SetsAllFourBytes) {
    ref::onEveryPath([] {
        ref::onEverySize([](int w, int h, int pad) {
            for (const auto& c : kColours) {
                Image dst(w, h, 4, pad, 2), expected = dst;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) std::copy(c, c + 4, expected.at(x, y));
                ASSERT_EQ(prim::fillC4(c, dst.data(), dst.step, dst.size()), prim::StatusOk);
                ASSERT_TRUE(ref::sameBytes(dst, expected));
            }
        });
    });
}

TEST(Copy, Ac4KeepsDestinationByte3) {
    ref::onEveryPath([] {
        ref::onEverySize([](int w, int h, int pad) {
            const Image src(w, h, 4, pad == 0 ? 9 : 0, 3);  // a step of its own
            Image dst(w, h, 4, pad, 4), expected = dst;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) std::copy(src.at(x, y), src.at(x, y) + 3, expected.at(x, y));
            ASSERT_EQ(prim::copyAC4(src.data(), src.step, dst.data(), dst.step, dst.size()),
                      prim::StatusOk);
            ASSERT_TRUE(ref::sameBytes(dst, expected));
        });
    });
}

// Pointers at byte k of the first pixel; the allocation ends at byte k of the
// last pixel.
TEST(Copy, C4C1ExtractsOneByteOfEveryPixel) {
    ref::onEveryPath([] {
        ref::onEverySize([](int w, int h, int pad) {
            for (int k = 0; k < 4; ++k) {
                Image src(w, h, 4, pad, 5);
                src.bytes.resize(src.bytes.size() - (3 - k));
                src.bytes.shrink_to_fit();
                Image dst(w, h, 1, pad + 1, 6), expected = dst;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) *expected.at(x, y) = src.at(x, y)[k];
                ASSERT_EQ(prim::copyC4C1(src.data() + k, src.step, dst.data(), dst.step, dst.size()),
                          prim::StatusOk);
                ASSERT_TRUE(ref::sameBytes(dst, expected)) << "byte " << k;
            }
        });
    });
}

TEST(Copy, C1C4WritesOnlyTheAddressedByte) {
    ref::onEveryPath([] {
        ref::onEverySize([](int w, int h, int pad) {
            for (int k = 0; k < 4; ++k) {
                const Image src(w, h, 1, pad + 2, 7);
                Image dst(w, h, 4, pad, 8);
                dst.bytes.resize(dst.bytes.size() - (3 - k));  // the allocation ends at the last byte k
                dst.bytes.shrink_to_fit();
                Image expected = dst;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) expected.at(x, y)[k] = *src.at(x, y);
                ASSERT_EQ(prim::copyC1C4(src.data(), src.step, dst.data() + k, dst.step, src.size()),
                          prim::StatusOk);
                ASSERT_TRUE(ref::sameBytes(dst, expected)) << "byte " << k;
            }
        });
    });
}

TEST(Copy, P4C4InterleavesPlanes) {
    ref::onEveryPath([] {
        ref::onEverySize([](int w, int h, int pad) {
            const Image planes[4] = {Image(w, h, 1, pad, 9), Image(w, h, 1, pad, 10),
                                     Image(w, h, 1, pad, 11), Image(w, h, 1, pad, 12)};
            // Four distinct planes, and one plane four times (a grey image).
            for (bool same : {false, true}) {
                const uint8_t* src[4];
                for (int i = 0; i < 4; ++i) src[i] = planes[same ? 0 : i].data();
                Image dst(w, h, 4, pad + 1, 13), expected = dst;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        for (int i = 0; i < 4; ++i) expected.at(x, y)[i] = *planes[same ? 0 : i].at(x, y);
                ASSERT_EQ(prim::copyP4C4(src, planes[0].step, dst.data(), dst.step, dst.size()),
                          prim::StatusOk);
                ASSERT_TRUE(ref::sameBytes(dst, expected)) << (same ? "one plane" : "four planes");
            }
        });
    });
}

TEST(SwapChannels, MovesColourBytesByOrder) {
    const int orders[][3] = {{2, 1, 0}, {0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {1, 1, 1}, {0, 0, 2}};
    ref::onEveryPath([&] {
        ref::onEverySize([&](int w, int h, int pad) {
            const Image src(w, h, 4, pad + 4, 14);
            for (const auto& order : orders) {
                Image dst(w, h, 4, pad, 15), expected = dst;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        for (int i = 0; i < 3; ++i) expected.at(x, y)[i] = src.at(x, y)[order[i]];
                ASSERT_EQ(prim::swapChannelsAC4(src.data(), src.step, dst.data(), dst.step,
                                                dst.size(), order),
                          prim::StatusOk);
                ASSERT_TRUE(ref::sameBytes(dst, expected))
                    << "order " << order[0] << order[1] << order[2];
            }
        });
    });
}

TEST(SwapChannels, RefusesIndicesOutsideTheColourBytes) {
    const int orders[][3] = {{3, 1, 0}, {0, 1, 3}, {2, 255, 0}, {-1, 1, 0}, {0, 1, INT_MIN}};
    ref::onEveryPath([&] {
        const Image src(33, 5, 4, 0, 16);
        for (const auto& order : orders) {
            Image dst(33, 5, 4, 0, 17);
            const Image before = dst;
            EXPECT_EQ(prim::swapChannelsAC4(src.data(), src.step, dst.data(), dst.step, dst.size(),
                                            order),
                      prim::StatusChannelOrderError);
            EXPECT_TRUE(ref::sameBytes(dst, before)) << order[0] << " " << order[1] << " " << order[2];
        }
    });
}

// A source region placed at (left, top) of a larger destination, with the
// widths of the four borders.
struct Border {
    int width, height, top, left, bottom, right;
};

const Border kBorders[] = {
    {2, 2, 255, 255, 255, 255},  // borders far wider than the source
    {2, 5, 0, 0, 1, 1},          // top and left 0
    {3, 2, 1, 1, 1, 1},
    {7, 5, 0, 3, 0, 3},          // sides only
    {33, 2, 4, 0, 4, 0},         // top and bottom only
    {1000, 5, 2, 2, 2, 2},
    {7, 2, 0, 0, 0, 0},          // no border
    {3, 5, 0, 9, 2, 0},          // uneven
};

std::string describe(const Border& b) {
    return std::to_string(b.width) + " x " + std::to_string(b.height) + " at left " +
           std::to_string(b.left) + ", top " + std::to_string(b.top) + ", right " +
           std::to_string(b.right) + ", bottom " + std::to_string(b.bottom);
}

int clampTo(int v, int n) { return v < 0 ? 0 : v >= n ? n - 1 : v; }

// What a bordered copy must leave in `dst`: `constant` == nullptr repeats the
// nearest source pixel, otherwise border pixels take the constant.
void expectBordered(const Image& src, const Border& b, Image& dst, int bytes,
                    const uint8_t* constant) {
    for (int y = 0; y < dst.height; ++y)
        for (int x = 0; x < dst.width; ++x) {
            const int sx = x - b.left, sy = y - b.top;
            const bool inside = sx >= 0 && sx < src.width && sy >= 0 && sy < src.height;
            const uint8_t* from = constant && !inside
                                      ? constant
                                      : src.at(clampTo(sx, src.width), clampTo(sy, src.height));
            std::copy(from, from + bytes, dst.at(x, y));
        }
}

TEST(ReplicateBorder, Ac4AndC4RepeatEdgePixels) {
    using Copy = prim::Status (*)(const uint8_t*, int, prim::Size, uint8_t*, int, prim::Size, int, int);
    const struct {
        const char* name;
        Copy copy;
        int bytes;  // bytes of each pixel written
    } kinds[] = {{"AC4", prim::copyReplicateBorderAC4, 3}, {"C4", prim::copyReplicateBorderC4, 4}};
    ref::onEveryPath([&] {
        for (const auto& kind : kinds)
            for (const Border& b : kBorders)
                for (int pad : ref::kPads) {
                    SCOPED_TRACE(std::string(kind.name) + " " + describe(b) + ", pad " + std::to_string(pad));
                    const Image src(b.width, b.height, 4, pad, 18);
                    Image dst(b.width + b.left + b.right, b.height + b.top + b.bottom, 4, pad + 5, 19);
                    Image expected = dst;
                    expectBordered(src, b, expected, kind.bytes, nullptr);
                    ASSERT_EQ(kind.copy(src.data(), src.step, src.size(), dst.data(), dst.step, dst.size(),
                                        b.top, b.left),
                              prim::StatusOk);
                    ASSERT_TRUE(ref::sameBytes(dst, expected));
                }
    });
}

TEST(ReplicateBorder, C1RepeatsEdgePixels) {
    ref::onEveryPath([] {
        for (const Border& b : kBorders)
            for (int pad : ref::kPads) {
                SCOPED_TRACE(describe(b) + ", pad " + std::to_string(pad));
                const Image src(b.width, b.height, 1, pad, 20);
                Image dst(b.width + b.left + b.right, b.height + b.top + b.bottom, 1, pad + 3, 21);
                Image expected = dst;
                expectBordered(src, b, expected, 1, nullptr);
                ASSERT_EQ(prim::copyReplicateBorderC1(src.data(), src.step, src.size(), dst.data(),
                                                      dst.step, dst.size(), b.top, b.left),
                          prim::StatusOk);
                ASSERT_TRUE(ref::sameBytes(dst, expected));
            }
    });
}

// The plane already holds its interior; the copy only grows the border.
TEST(ReplicateBorder, C1SourceInsideItsOwnDestination) {
    ref::onEveryPath([] {
        for (const Border& b : kBorders) {
            SCOPED_TRACE(describe(b));
            Image dst(b.width + b.left + b.right, b.height + b.top + b.bottom, 1, 3, 22);
            Image interior(b.width, b.height, 1, dst.step - b.width, 0);
            for (int y = 0; y < b.height; ++y)
                std::copy(dst.at(b.left, y + b.top), dst.at(b.left, y + b.top) + b.width,
                          interior.at(0, y));
            Image expected = dst;
            expectBordered(interior, b, expected, 1, nullptr);
            ASSERT_EQ(prim::copyReplicateBorderC1(dst.at(b.left, b.top), dst.step, interior.size(),
                                                  dst.data(), dst.step, dst.size(), b.top, b.left),
                      prim::StatusOk);
            ASSERT_TRUE(ref::sameBytes(dst, expected));
        }
    });
}

TEST(ConstBorder, Ac4SurroundsWithTheValue) {
    const uint8_t values[][3] = {{255, 255, 255}, {0, 0, 0}, {9, 200, 77}};
    ref::onEveryPath([&] {
        for (const Border& b : kBorders)
            for (const auto& v : values) {
                SCOPED_TRACE(describe(b));
                const Image src(b.width, b.height, 4, 7, 23);
                Image dst(b.width + b.left + b.right, b.height + b.top + b.bottom, 4, 1, 24);
                Image expected = dst;
                expectBordered(src, b, expected, 3, v);
                ASSERT_EQ(prim::copyConstBorderAC4(src.data(), src.step, src.size(), dst.data(),
                                                   dst.step, dst.size(), b.top, b.left, v),
                          prim::StatusOk);
                ASSERT_TRUE(ref::sameBytes(dst, expected));
            }
    });
}

// Every refused call answers its status and leaves the destination as it was.
TEST(CopyArguments, BadArgumentsWriteNothing) {
    Image src(7, 5, 4, 4, 25), dst(7, 5, 4, 4, 26);
    Image plane(7, 5, 1, 4, 27);
    uint8_t* d = dst.data();
    const uint8_t* s = src.data();
    const int st = dst.step;
    const prim::Size sz{7, 5};
    const uint8_t v[4] = {1, 2, 3, 4};
    const int order[3] = {2, 1, 0};
    const uint8_t* planes[4] = {plane.data(), plane.data(), plane.data(), nullptr};
    const uint8_t* goodPlanes[4] = {plane.data(), plane.data(), plane.data(), plane.data()};
    // Bordered copies: a 5 x 3 source in the 7 x 5 destination.
    const prim::Size in{5, 3};
    struct Case {
        const char* what;
        prim::Status expected;
        std::function<prim::Status()> call;
    };
    const Case cases[] = {
        {"fillAC4 null value", prim::StatusNullPointer, [&] { return prim::fillAC4(nullptr, d, st, sz); }},
        {"fillAC4 null image", prim::StatusNullPointer, [&] { return prim::fillAC4(v, nullptr, st, sz); }},
        {"fillAC4 width 0", prim::StatusSizeError, [&] { return prim::fillAC4(v, d, st, {0, 5}); }},
        {"fillAC4 height -1", prim::StatusSizeError, [&] { return prim::fillAC4(v, d, st, {7, -1}); }},
        {"fillAC4 step short", prim::StatusStepError, [&] { return prim::fillAC4(v, d, 27, sz); }},
        {"fillAC4 step 0", prim::StatusStepError, [&] { return prim::fillAC4(v, d, 0, sz); }},
        {"fillAC4 step negative", prim::StatusStepError, [&] { return prim::fillAC4(v, d, -st, sz); }},
        {"fillC4 null value", prim::StatusNullPointer, [&] { return prim::fillC4(nullptr, d, st, sz); }},
        {"fillC4 width -3", prim::StatusSizeError, [&] { return prim::fillC4(v, d, st, {-3, 5}); }},
        {"fillC4 step short", prim::StatusStepError, [&] { return prim::fillC4(v, d, 27, sz); }},
        {"copyAC4 null source", prim::StatusNullPointer, [&] { return prim::copyAC4(nullptr, st, d, st, sz); }},
        {"copyAC4 source step short", prim::StatusStepError, [&] { return prim::copyAC4(s, 27, d, st, sz); }},
        {"copyAC4 height 0", prim::StatusSizeError, [&] { return prim::copyAC4(s, st, d, st, {7, 0}); }},
        {"copyC4C1 source step short", prim::StatusStepError, [&] { return prim::copyC4C1(s, 24, plane.data(), plane.step, sz); }},
        {"copyC1C4 null source", prim::StatusNullPointer, [&] { return prim::copyC1C4(nullptr, 7, d, st, sz); }},
        {"copyC1C4 destination step short", prim::StatusStepError, [&] { return prim::copyC1C4(plane.data(), plane.step, d, 24, sz); }},
        {"copyP4C4 null plane list", prim::StatusNullPointer, [&] { return prim::copyP4C4(nullptr, plane.step, d, st, sz); }},
        {"copyP4C4 null plane", prim::StatusNullPointer, [&] { return prim::copyP4C4(planes, plane.step, d, st, sz); }},
        {"copyP4C4 plane step short", prim::StatusStepError, [&] { return prim::copyP4C4(goodPlanes, 6, d, st, sz); }},
        {"swap null order", prim::StatusNullPointer, [&] { return prim::swapChannelsAC4(s, st, d, st, sz, nullptr); }},
        {"swap null destination", prim::StatusNullPointer, [&] { return prim::swapChannelsAC4(s, st, nullptr, st, sz, order); }},
        {"swap width 0", prim::StatusSizeError, [&] { return prim::swapChannelsAC4(s, st, d, st, {0, 0}, order); }},
        {"replicate source wider than destination", prim::StatusSizeError,
         [&] { return prim::copyReplicateBorderAC4(s, st, {7, 3}, d, st, sz, 1, 1); }},
        {"replicate source taller than destination", prim::StatusSizeError,
         [&] { return prim::copyReplicateBorderAC4(s, st, {5, 3}, d, st, sz, 3, 1); }},
        {"replicate negative top", prim::StatusSizeError,
         [&] { return prim::copyReplicateBorderAC4(s, st, in, d, st, sz, -1, 1); }},
        {"replicate negative left", prim::StatusSizeError,
         [&] { return prim::copyReplicateBorderAC4(s, st, in, d, st, sz, 1, -1); }},
        {"replicate huge left", prim::StatusSizeError,
         [&] { return prim::copyReplicateBorderAC4(s, st, in, d, st, sz, 1, INT_MAX); }},
        {"replicate empty source", prim::StatusSizeError,
         [&] { return prim::copyReplicateBorderAC4(s, st, {0, 3}, d, st, sz, 1, 1); }},
        {"replicate destination step short", prim::StatusStepError,
         [&] { return prim::copyReplicateBorderAC4(s, st, in, d, 20, sz, 1, 1); }},
        {"replicate C4 source wider than destination", prim::StatusSizeError,
         [&] { return prim::copyReplicateBorderC4(s, st, {7, 3}, d, st, sz, 1, 1); }},
        {"replicate C4 negative left", prim::StatusSizeError,
         [&] { return prim::copyReplicateBorderC4(s, st, in, d, st, sz, 1, -1); }},
        {"replicate C4 null source", prim::StatusNullPointer,
         [&] { return prim::copyReplicateBorderC4(nullptr, st, in, d, st, sz, 1, 1); }},
        {"replicate C4 destination step short", prim::StatusStepError,
         [&] { return prim::copyReplicateBorderC4(s, st, in, d, 20, sz, 1, 1); }},
        {"replicate C1 null destination", prim::StatusNullPointer,
         [&] { return prim::copyReplicateBorderC1(plane.data(), plane.step, in, nullptr, st, sz, 1, 1); }},
        {"replicate C1 source step short", prim::StatusStepError,
         [&] { return prim::copyReplicateBorderC1(plane.data(), 4, in, d, st, sz, 1, 1); }},
        {"replicate C1 source too large", prim::StatusSizeError,
         [&] { return prim::copyReplicateBorderC1(plane.data(), plane.step, {6, 3}, d, st, sz, 0, 2); }},
        {"const null value", prim::StatusNullPointer,
         [&] { return prim::copyConstBorderAC4(s, st, in, d, st, sz, 1, 1, nullptr); }},
        {"const source too large", prim::StatusSizeError,
         [&] { return prim::copyConstBorderAC4(s, st, in, d, st, sz, 3, 1, v); }},
        {"const null source", prim::StatusNullPointer,
         [&] { return prim::copyConstBorderAC4(nullptr, st, in, d, st, sz, 1, 1, v); }},
    };
    ref::onEveryPath([&] {
        for (const Case& c : cases) {
            const Image before = dst, planeBefore = plane;
            EXPECT_EQ(c.call(), c.expected) << c.what;
            EXPECT_TRUE(ref::sameBytes(dst, before)) << c.what;
            EXPECT_TRUE(ref::sameBytes(plane, planeBefore)) << c.what;
        }
    });
}

}  // namespace
