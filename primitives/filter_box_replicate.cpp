// The box mean over repeated edges, from running sums over the frame itself.
//
// A square that reaches past an edge counts the edge pixel once for every
// place it reaches beyond the frame. Rows: the column sums of the current
// output row are kept for the whole width and moved one row down per row
// (the clamped rows entering and leaving). Columns: a prefix of those sums
// gives each window's inner part, and the edge columns add their sums times
// the number of places the window reaches past them.
#include <cstdint>

#include "primitives/checks.h"
#include "primitives/filter.h"
#include "primitives/scratch.h"

namespace prim {

namespace {

#if defined(__SIZEOF_INT128__)
using Wide = unsigned __int128;
#else
using Wide = uint64_t;
#endif

inline const uint8_t* rowOf(const uint8_t* p, int step, int64_t r) { return p + r * step; }

// t / area for a quotient of 0..255: a product with the reciprocal, then a
// step up or down where the rounding of the double missed.
inline uint64_t quotient(uint64_t t, uint64_t area, double inverse) {
    uint64_t q = static_cast<uint64_t>(static_cast<double>(t) * inverse);
    if (q > 255) q = 255;
    if (q * area > t)
        --q;
    else if (t - q * area >= area)
        ++q;
    return q;
}
#if defined(__SIZEOF_INT128__)
inline Wide quotient(Wide t, Wide area, double) { return t / area; }
#endif

// The whole filter with window sums of type Acc (column sums always fit 64 bits).
template <typename Acc>
void boxReplicate(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int64_t w, int64_t h,
                  int64_t n, uint64_t* columns, Acc* prefix) {
    const Acc area = static_cast<Acc>(2 * n + 1) * static_cast<Acc>(2 * n + 1);
    const Acc half = area / 2;
    const double inverse = 1.0 / static_cast<double>(area);
    const int64_t channels = 3 * w;

    // Column sums for row 0: the window rows -n..n, rows above 0 being row 0.
    const int64_t below = n < h - 1 ? n : h - 1;  // last real row the window holds
    const uint64_t beyond = n > h - 1 ? static_cast<uint64_t>(n - (h - 1)) : 0;
    for (int64_t i = 0; i < channels; ++i) columns[i] = 0;
    for (int64_t r = 0; r <= below; ++r) {
        const uint8_t* s = rowOf(src, srcStep, r);
        for (int64_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) columns[3 * x + c] += s[4 * x + c];
    }
    {
        const uint8_t* first = rowOf(src, srcStep, 0);
        const uint8_t* last = rowOf(src, srcStep, h - 1);
        for (int64_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                columns[3 * x + c] += static_cast<uint64_t>(n) * first[4 * x + c] +
                                      beyond * last[4 * x + c];
    }

    for (int64_t y = 0; y < h; ++y) {
        if (y > 0) {
            const int64_t in = y + n < h - 1 ? y + n : h - 1;
            const int64_t out = y - 1 - n > 0 ? y - 1 - n : 0;
            if (in != out) {
                const uint8_t* a = rowOf(src, srcStep, in);
                const uint8_t* b = rowOf(src, srcStep, out);
                for (int64_t x = 0; x < w; ++x)
                    for (int c = 0; c < 3; ++c)
                        columns[3 * x + c] = columns[3 * x + c] + a[4 * x + c] - b[4 * x + c];
            }
        }
        for (int c = 0; c < 3; ++c) prefix[c] = 0;
        for (int64_t i = 0; i < channels; ++i) prefix[i + 3] = prefix[i] + columns[i];
        uint8_t* d = dst + y * dstStep;
        for (int64_t x = 0; x < w; ++x) {
            const int64_t lo = x - n > 0 ? x - n : 0;
            const int64_t hi = x + n < w - 1 ? x + n : w - 1;
            const Acc left = static_cast<Acc>(n > x ? n - x : 0);
            const Acc right = static_cast<Acc>(x + n > w - 1 ? x + n - (w - 1) : 0);
            for (int c = 0; c < 3; ++c) {
                const Acc sum = prefix[3 * (hi + 1) + c] - prefix[3 * lo + c] +
                                left * columns[c] + right * columns[3 * (w - 1) + c];
                d[4 * x + c] = static_cast<uint8_t>(quotient(sum + half, area, inverse));
            }
        }
    }
}

}  // namespace

Status filterBoxReplicateAC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi,
                             int32_t radius) {
    if (Status s = firstError(checkImage(src, srcStep, roi, 4), checkImage(dst, dstStep, roi, 4)))
        return s;
    if (radius < 0) return StatusBadArgument;
    const int64_t w = roi.width, h = roi.height, n = radius;
    // The largest sum formed: a prefix over the row, or a window of 255s.
    const Wide side = static_cast<Wide>(2 * n + 1);
    const Wide reach = side > static_cast<Wide>(w) ? side : static_cast<Wide>(w);
    const Wide largest = reach * side * 255 + side * side;
    const bool narrow = largest <= static_cast<Wide>(UINT64_MAX);
    if (!narrow && sizeof(Wide) == sizeof(uint64_t)) return StatusMaskSizeError;

    Scratch<uint64_t> columns(static_cast<uint64_t>(3 * w));
    if (!columns) return StatusNoMemory;
    if (narrow) {
        Scratch<uint64_t> prefix(static_cast<uint64_t>(3 * w + 3));
        if (!prefix) return StatusNoMemory;
        boxReplicate<uint64_t>(src, srcStep, dst, dstStep, w, h, n, columns.get(), prefix.get());
    } else {
        Scratch<Wide> prefix(static_cast<uint64_t>(3 * w + 3));
        if (!prefix) return StatusNoMemory;
        boxReplicate<Wide>(src, srcStep, dst, dstStep, w, h, n, columns.get(), prefix.get());
    }
    return StatusOk;
}

}  // namespace prim
