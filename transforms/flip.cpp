#include "transforms/flip.h"

#include <cstring>

#include "core/numeric.h"
#include "primitives/copy.h"
#include "primitives/scratch.h"

namespace lvx {

namespace {

// Place of position i of n after a movement c of the way to n - 1 - i.
inline int32_t FlipTarget(int32_t i, int32_t n, double c) {
    const int32_t t =
        TruncToInt(static_cast<double>(n - 1 - i) * c + (1.0 - c) * static_cast<double>(i));
    return t < 0 ? 0 : t >= n ? n - 1 : t;
}

inline uint32_t Load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Colour of `colour` under the alpha byte of the pixel at `d`.
inline void PutColour(uint8_t* d, uint32_t colour) {
    const uint32_t v = (Load(d) & 0xFF000000u) | (colour & 0x00FFFFFFu);
    std::memcpy(d, &v, 4);
}

}  // namespace

bool FlipPixels(const uint8_t* snapshot, uint8_t* pixels, int32_t w, int32_t h, double c,
                bool vertical, bool useMask, const uint8_t back[3]) {
    const int32_t n = vertical ? h : w;
    // last[t]: the position visited last that lands on t (-1: none);
    // earlier[i]: the one landing on the same place visited before i.
    prim::Scratch<int32_t> last(static_cast<uint64_t>(n)), earlier(static_cast<uint64_t>(n));
    if (!last || !earlier) return false;
    for (int32_t t = 0; t < n; ++t) last[t] = -1;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t t = FlipTarget(i, n, c);
        earlier[i] = last[t];
        last[t] = i;
    }

    const uint32_t backColour = back[0] | (back[1] << 8) | (uint32_t(back[2]) << 16);
    const size_t stride = static_cast<size_t>(w) * 4;
    const prim::Size row{w, 1};
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* d = pixels + y * stride;
        if (vertical && !useMask) {
            const int32_t s = last[y];
            if (s < 0)
                prim::fillAC4(back, d, static_cast<int>(stride), row);
            else
                prim::copyAC4(snapshot + s * stride, static_cast<int>(stride), d,
                              static_cast<int>(stride), row);
            continue;
        }
        for (int32_t x = 0; x < w; ++x) {
            // The latest candidate, passing over masked ones.
            int32_t s = last[vertical ? y : x];
            const uint8_t* p = nullptr;
            for (; s >= 0; s = earlier[s]) {
                p = vertical ? snapshot + s * stride + 4 * x : snapshot + y * stride + 4 * s;
                if (!useMask || p[3] == 0) break;
            }
            PutColour(d + 4 * x, s >= 0 ? Load(p) : backColour);
        }
    }
    return true;
}

}  // namespace lvx
