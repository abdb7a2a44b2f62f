#include "primitives/mirror.h"

#include <cstring>

#include "primitives/checks.h"

namespace prim {

namespace {

constexpr uint32_t kColourBits = 0x00FFFFFFu;  // bytes 0..2 of a little-endian pixel word

inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The colour of `from` under the alpha of `keep`.
inline uint32_t colourOver(uint32_t keep, uint32_t from) {
    return (keep & ~kColourBits) | (from & kColourBits);
}

// Exchanges the colours of pixel i of `a` and pixel i of `b`, for i < n.
void swapRows(uint8_t* a, uint8_t* b, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t pa = load(a + 4 * i), pb = load(b + 4 * i);
        store(a + 4 * i, colourOver(pa, pb));
        store(b + 4 * i, colourOver(pb, pa));
    }
}

// Exchanges the colour of pixel i of `a` with pixel n-1-i of `b`, for every
// i; `a` and `b` may be the same row, which is then reversed.
void swapRowsReversed(uint8_t* a, uint8_t* b, int32_t n) {
    const int32_t pairs = a == b ? n / 2 : n;
    for (int32_t i = 0; i < pairs; ++i) {
        uint8_t* pa = a + 4 * i;
        uint8_t* pb = b + 4 * (n - 1 - i);
        const uint32_t va = load(pa), vb = load(pb);
        store(pa, colourOver(va, vb));
        store(pb, colourOver(vb, va));
    }
}

}  // namespace

Status mirrorAC4I(uint8_t* srcDst, int step, Size roi, MirrorAxis axis) {
    if (Status s = checkImage(srcDst, step, roi, 4)) return s;
    if (axis != MirrorRows && axis != MirrorColumns && axis != MirrorBoth) return StatusBadArgument;
    const int32_t w = roi.width, h = roi.height;
    switch (axis) {
        case MirrorRows:
            for (int32_t r = 0; r < h / 2; ++r)
                swapRows(rowAt(srcDst, step, r), rowAt(srcDst, step, h - 1 - r), w);
            break;
        case MirrorColumns:
            for (int32_t r = 0; r < h; ++r) {
                uint8_t* row = rowAt(srcDst, step, r);
                swapRowsReversed(row, row, w);
            }
            break;
        case MirrorBoth:
            for (int32_t r = 0; r < (h + 1) / 2; ++r)
                swapRowsReversed(rowAt(srcDst, step, r), rowAt(srcDst, step, h - 1 - r), w);
            break;
    }
    return StatusOk;
}

}  // namespace prim
