// The minimum, maximum and median effects: windows, edges, the blend with
// the frame as it was, the median types.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "native/effect_frames.h"
#include "native/reference.h"
#include "effects/rank.h"
#include "primitives/dispatch.h"

namespace {

using effect_frames::Frame;
using effect_frames::randomFrame;

int clampTo(int v, int size) { return v < 0 ? 0 : (v >= size ? size - 1 : v); }

// Reference statistics over a window of offsets.
Frame referenceMin(const Frame& f, int r, bool isMin) {
    Frame out = f;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            for (int c = 0; c < 3; ++c) {
                int m = isMin ? 255 : 0;
                for (int yy = std::max(0, y - r); yy <= std::min(f.h - 1, y + r); ++yy)
                    for (int xx = std::max(0, x - r); xx <= std::min(f.w - 1, x + r); ++xx)
                        m = isMin ? std::min<int>(m, f.at(xx, yy)[c])
                                  : std::max<int>(m, f.at(xx, yy)[c]);
                out.at(x, y)[c] = uint8_t(m);
            }
    return out;
}

Frame referenceMedian(const Frame& f, const std::vector<std::pair<int, int>>& offsets) {
    Frame out = f;
    std::vector<int> v(offsets.size());
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            for (int c = 0; c < 3; ++c) {
                for (size_t i = 0; i < offsets.size(); ++i)
                    v[i] = f.at(clampTo(x + offsets[i].first, f.w),
                                clampTo(y + offsets[i].second, f.h))[c];
                std::sort(v.begin(), v.end());
                out.at(x, y)[c] = uint8_t(v[v.size() / 2]);
            }
    return out;
}

std::vector<std::pair<int, int>> medianWindow(int type) {
    std::vector<std::pair<int, int>> o;
    auto lineX = [&](int half) {
        for (int i = -half; i <= half; ++i) o.push_back({i, 0});
    };
    auto lineY = [&](int half, bool skipCentre) {
        for (int i = -half; i <= half; ++i)
            if (!(skipCentre && i == 0)) o.push_back({0, i});
    };
    switch (type) {
        case -5: lineX(1); break;
        case -4: lineX(2); break;
        case -3: lineY(1, false); break;
        case -2: lineY(2, false); break;
        case -1: lineX(1), lineY(1, true); break;
        case 0: lineX(2), lineY(2, true); break;
        default:
            for (int j = -type; j <= type; ++j)
                for (int i = -type; i <= type; ++i) o.push_back({i, j});
    }
    return o;
}

// The blend of the control: the frame keeps alpha trunc((1 - C) 255), the
// result 255 - that, rounded to nearest.
Frame blend(const Frame& before, const Frame& result, double c) {
    const int a = int((1.0 - c) * 255.0);
    Frame out = before;
    for (size_t i = 0; i < out.px.size(); ++i)
        if (i % 4 != 3)
            out.px[i] = uint8_t((a * before.px[i] + (255 - a) * result.px[i] + 127) / 255);
    return out;
}

void expectColoursAndAlpha(const Frame& got, const Frame& want, const char* what) {
    for (size_t i = 0; i < got.px.size(); ++i)
        ASSERT_EQ(int(got.px[i]), int(want.px[i])) << what << " byte " << i;
}

class RankEffects : public ::testing::Test {
protected:
    void SetUp() override { prim::selectCodePath(); }
};

TEST_F(RankEffects, MinimumAndMaximumTakeTheSquareInsideTheFrame) {
    for (int r : {1, 2, 5, 255}) {
        const Frame src = randomFrame(37, 11, uint32_t(r));
        Frame f = src;
        EXPECT_TRUE(lvx::ApplyMinimal(f.px.data(), f.w, f.h, 1.0, r));
        expectColoursAndAlpha(f, referenceMin(src, r, true), "minimum");
        f = src;
        EXPECT_TRUE(lvx::ApplyMaximal(f.px.data(), f.w, f.h, 1.0, r));
        expectColoursAndAlpha(f, referenceMin(src, r, false), "maximum");
    }
}

TEST_F(RankEffects, AWindowLargerThanTheFrameGivesTheFrameExtremes) {
    Frame f = randomFrame(4, 4, 9);
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min<int>(lo[c], f.px[4 * i + c]);
            hi[c] = std::max<int>(hi[c], f.px[4 * i + c]);
        }
    Frame g = f;
    lvx::ApplyMinimal(f.px.data(), 4, 4, 1.0, 10);
    lvx::ApplyMaximal(g.px.data(), 4, 4, 1.0, 10);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(f.px[4 * i + c], lo[c]);
            EXPECT_EQ(g.px[4 * i + c], hi[c]);
        }
}

TEST_F(RankEffects, EdgesNeverTakeTheBorderValue) {
    // A bright frame: the minimum at the edge is the frame's, not 255 or 0.
    Frame f(6, 5);
    for (size_t i = 0; i < f.px.size(); ++i) f.px[i] = uint8_t(200 + i % 7);
    const Frame src = f;
    lvx::ApplyMaximal(f.px.data(), f.w, f.h, 1.0, 1);
    expectColoursAndAlpha(f, referenceMin(src, 1, false), "maximum");
    EXPECT_EQ(f.at(0, 0)[0],
              std::max({src.at(0, 0)[0], src.at(1, 0)[0], src.at(0, 1)[0], src.at(1, 1)[0]}));
}

TEST_F(RankEffects, CompletenessBlendsWithTheFrameAsItWas) {
    const Frame src = randomFrame(23, 9, 4);
    const Frame full = referenceMin(src, 3, true);
    for (double c :
         {0.0, -1.0, 0.25, 0.5, 0.999, 1.0, 7.0, std::numeric_limits<double>::quiet_NaN()}) {
        Frame f = src;
        lvx::ApplyMinimal(f.px.data(), f.w, f.h, c, 3);
        const double clamped = c != c ? 0.0 : std::min(1.0, std::max(0.0, c));
        expectColoursAndAlpha(f, blend(src, full, clamped), "blend");
    }
    // The median blends the same way.
    Frame f = src;
    lvx::ApplyMedian(f.px.data(), f.w, f.h, 0.5, 2);
    expectColoursAndAlpha(f, blend(src, referenceMedian(src, medianWindow(2)), 0.5),
                          "median blend");
}

TEST_F(RankEffects, MedianTypesNameTheirWindows) {
    for (int type : {-5, -4, -3, -2, -1, 0, 1, 2, 3, 7}) {
        const Frame src = randomFrame(19, 13, uint32_t(100 + type));
        Frame f = src;
        EXPECT_TRUE(lvx::ApplyMedian(f.px.data(), f.w, f.h, 1.0, type));
        expectColoursAndAlpha(f, referenceMedian(src, medianWindow(type)),
                              ("type " + std::to_string(type)).c_str());
    }
    for (int type : {-6, -100, std::numeric_limits<int32_t>::min()}) {
        Frame f = randomFrame(8, 8, 3);
        const Frame src = f;
        EXPECT_TRUE(lvx::ApplyMedian(f.px.data(), f.w, f.h, 1.0, type));
        EXPECT_EQ(f.px, src.px) << type;
    }
}

TEST_F(RankEffects, HorizontalMedianOfATwoPixelWideFrameKeepsEveryPixel) {
    Frame f = randomFrame(2, 6, 17);
    const Frame src = f;
    lvx::ApplyMedian(f.px.data(), 2, 6, 1.0, -5);
    EXPECT_EQ(f.px, src.px);
}

TEST_F(RankEffects, LargeSquareMedianRepeatsTheEdges) {
    // Radius far beyond a 3 x 2 frame: the corners weigh the most.
    Frame f(3, 2);
    const uint8_t values[6] = {10, 200, 30, 40, 250, 60};
    for (int i = 0; i < 6; ++i) f.px[4 * i] = f.px[4 * i + 1] = f.px[4 * i + 2] = values[i];
    const Frame src = f;
    lvx::ApplyMedian(f.px.data(), 3, 2, 1.0, 1000);
    // Pixel (0, 0): (1001 + 1) * (1001 + 1) samples of 10 ... the window holds
    // 2001 x 2001 samples with weights per column {1001, 1, 999} (x = 0) and
    // per row {1001, 1000} (y = 0).
    auto weightedMedian = [&](int x, int y) {
        const int64_t wx[3] = {1000 - x + 1, 1, 1000 + x - 2 + 1};
        const int64_t wy[2] = {1000 - y + 1, 1000 + y - 1 + 1};
        std::vector<std::pair<int, int64_t>> v;
        for (int yy = 0; yy < 2; ++yy)
            for (int xx = 0; xx < 3; ++xx) v.push_back({values[yy * 3 + xx], wx[xx] * wy[yy]});
        std::sort(v.begin(), v.end());
        int64_t below = 0;
        const int64_t half = (2001LL * 2001 - 1) / 2;
        for (auto& p : v) {
            if (below + p.second > half) return p.first;
            below += p.second;
        }
        return -1;
    };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(f.at(x, y)[0], weightedMedian(x, y)) << x << "," << y;
            EXPECT_EQ(f.at(x, y)[3], src.at(x, y)[3]);
        }
}

TEST_F(RankEffects, SquareMediansOverSeveralColumnStripsMatchTheReference) {
    // Frames wider than one strip of columns: every strip after the first
    // starts inside the frame, and its window reaches into the strip before.
    for (auto size : {std::tuple{257, 3, 3}, std::tuple{520, 3, 9}}) {
        const int w = std::get<0>(size), h = std::get<1>(size), type = std::get<2>(size);
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", type " + std::to_string(type));
        const Frame src = randomFrame(w, h, 29);
        const Frame want = referenceMedian(src, medianWindow(type));
        ref::onEveryPath([&] {
            Frame f = src;
            lvx::ApplyMedian(f.px.data(), w, h, 1.0, type);
            expectColoursAndAlpha(f, want, "median");
        });
    }
    // The largest square at a completeness just under the filters' epsilon,
    // where every code path must agree with the portable one.
    const Frame src = randomFrame(257, 3, 31);
    Frame portable = src;
    lvx::ApplyMedian(portable.px.data(), 257, 3, 0.000999, 127);
    ref::onEveryPath([&] {
        Frame f = src;
        lvx::ApplyMedian(f.px.data(), 257, 3, 0.000999, 127);
        expectColoursAndAlpha(f, portable, "median 127");
    });
}

}  // namespace
