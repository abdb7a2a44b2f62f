// The fold of the picture against the plain scatter loop: ground of the back
// colour, every source pixel written to its target in memory order.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/numeric.h"
#include "transforms/flip.h"

namespace {

const uint8_t kBack[3] = {11, 22, 33};

struct Frame {
    int w, h;
    std::vector<uint8_t> bytes;
    uint8_t* at(int x, int y) { return &bytes[4 * (size_t(y) * w + x)]; }
};

// Random colours; alpha 0 for about half of the pixels, so that the mask matters.
Frame Noise(int w, int h, uint32_t seed) {
    Frame f{w, h, std::vector<uint8_t>(size_t(4) * w * h)};
    std::mt19937 rng(seed);
    for (size_t i = 0; i < f.bytes.size(); ++i) f.bytes[i] = uint8_t(rng());
    for (size_t i = 3; i < f.bytes.size(); i += 4)
        if (rng() & 1) f.bytes[i] = 0;
    return f;
}

Frame Scatter(Frame src, double c, bool vertical, bool mask) {
    Frame out = src;
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) std::memcpy(out.at(x, y), kBack, 3);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            if (mask && src.at(x, y)[3] != 0) continue;
            int tx = x, ty = y;
            if (vertical)
                ty = lvx::TruncToInt((src.h - 1 - y) * c + (1 - c) * y);
            else
                tx = lvx::TruncToInt((src.w - 1 - x) * c + (1 - c) * x);
            std::memcpy(out.at(tx, ty), src.at(x, y), 3);
        }
    return out;
}

Frame Flip(const Frame& src, double c, bool vertical, bool mask) {
    Frame out = src;
    EXPECT_TRUE(lvx::FlipPixels(src.bytes.data(), out.bytes.data(), src.w, src.h, c, vertical, mask,
                                kBack));
    return out;
}

TEST(Flip, MatchesTheScatterLoop) {
    for (int w : {2, 3, 8, 37})
        for (int h : {2, 5, 16})
            for (double c : {0.0, 0.1, 0.25, 1.0 / 3.0, 0.5, 0.6, 0.75, 0.999, 1.0})
                for (bool vertical : {false, true})
                    for (bool mask : {false, true}) {
                        SCOPED_TRACE(testing::Message() << w << "x" << h << " c " << c << " v "
                                                        << vertical << " mask " << mask);
                        const Frame src = Noise(w, h, uint32_t(w * 131 + h));
                        EXPECT_EQ(Flip(src, c, vertical, mask).bytes,
                                  Scatter(src, c, vertical, mask).bytes);
                    }
}

TEST(Flip, QuarterWayOnEightColumns) {
    Frame src{8, 2, std::vector<uint8_t>(64)};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) {
            src.at(x, y)[0] = uint8_t(x), src.at(x, y)[1] = uint8_t(y), src.at(x, y)[2] = 100;
            src.at(x, y)[3] = uint8_t(200 + x);
        }
    Frame out = Flip(src, 0.25, false, false);
    // Columns 0..7 land on 1, 2, 2, 3, 3, 4, 4, 5; the later one wins.
    const int from[8] = {-1, 0, 2, 4, 6, 7, -1, -1};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(x);
            const uint8_t* p = out.at(x, y);
            if (from[x] < 0) {
                EXPECT_EQ(std::vector<uint8_t>(p, p + 3), std::vector<uint8_t>(kBack, kBack + 3));
            } else {
                EXPECT_EQ(p[0], from[x]);
                EXPECT_EQ(p[1], y);
            }
            EXPECT_EQ(p[3], 200 + x);  // alpha stays with the place
        }
}

TEST(Flip, MaskedPixelsStayBehindAsBackColour) {
    // One row of 4: columns 1 and 2 masked. At c 1 column x goes to 3 - x.
    Frame src{4, 2, std::vector<uint8_t>(32)};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            src.at(x, y)[0] = uint8_t(10 + x);
            src.at(x, y)[3] = (x == 1 || x == 2) ? 255 : 0;
        }
    Frame out = Flip(src, 1.0, false, true);
    EXPECT_EQ(out.at(0, 0)[0], 13);
    EXPECT_EQ(out.at(1, 0)[0], kBack[0]);
    EXPECT_EQ(out.at(2, 0)[0], kBack[0]);
    EXPECT_EQ(out.at(3, 0)[0], 10);
    // At c 0.5 all land on column 1; the rightmost unmasked one (column 3) wins.
    out = Flip(src, 0.5, false, true);
    EXPECT_EQ(out.at(0, 1)[0], kBack[0]);
    EXPECT_EQ(out.at(1, 1)[0], 13);
    EXPECT_EQ(out.at(3, 1)[0], kBack[0]);
}

}  // namespace
