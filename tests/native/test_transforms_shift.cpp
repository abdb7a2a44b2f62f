// The shift in place against the snapshot, the fill and the copy of the
// overlap, for moves along each axis, both diagonals and rows wider than the
// block that carries a move within a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "reference.h"
#include "transforms/shift.h"

namespace {

TEST(ShiftInPlace, MatchesSnapshotFillAndCopy) {
    const uint8_t back[3] = {7, 130, 251};
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{37, 21}, Size{601, 5}}) {
        const int w = s.w, h = s.h;
        const ref::Image original(w, h, 4, 0, 11);
        const std::pair<int, int> moves[] = {{3, 0},      {-3, 0},     {0, 2},  {0, -2},
                                             {5, 4},      {-5, 4},     {5, -4}, {-5, -4},
                                             {w - 1, 0},  {1 - w, 0},  {1, 0},  {-1, 0},
                                             {300, 0},    {-300, 0},   {0, h - 1},
                                             {1 - w, 1 - h}, {w - 1, h - 1}};
        for (const std::pair<int, int>& move : moves) {
            const int dx = move.first, dy = move.second;
            if (dx >= w || -dx >= w) continue;  // the wide rows' moves on the narrow frame
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " by " +
                         std::to_string(dx) + ", " + std::to_string(dy));
            ref::onEveryPath([&] {
                ref::Image want = original;
                for (int r = 0; r < h; ++r)
                    for (int x = 0; x < w; ++x) {
                        const int sx = x - dx, sr = r - dy;
                        const bool inside = sx >= 0 && sx < w && sr >= 0 && sr < h;
                        std::copy(inside ? original.at(sx, sr) : back,
                                  (inside ? original.at(sx, sr) : back) + 3, want.at(x, r));
                    }
                ref::Image f = original;
                lvx::ShiftInPlace(f.data(), w, h, dx, dy, back);
                ASSERT_TRUE(ref::sameBytes(f, want));
            });
        }
    }
}

}  // namespace
