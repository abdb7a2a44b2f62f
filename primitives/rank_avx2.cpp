// AVX2 row kernels of the rank primitives: eight pixels (32 bytes) a vector.
// Rows too narrow for one vector go to the portable kernels.
#include <immintrin.h>

#include <cstring>

#include "primitives/rank_hist.h"
#include "primitives/rank_kernels.h"
#include "primitives/rank_networks.h"

namespace prim {

namespace {

using V = __m256i;

// Inlines the loop bodies (lambdas) into the kernels.
#define PRIM_FLATTEN __attribute__((flatten))

inline V load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
inline void store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }

// Bytes 0..2 of eight pixels from v, byte 3 kept.
inline void storeAC4(uint8_t* p, V v) {
    const V colour = _mm256_set1_epi32(0x00FFFFFF);
    store(p, _mm256_blendv_epi8(load(p), v, colour));
}

struct MinV {
    static constexpr bool kMin = true;
    static inline V apply(V a, V b) { return _mm256_min_epu8(a, b); }
    static inline uint8_t apply(uint8_t a, uint8_t b) { return a < b ? a : b; }
};
struct MaxV {
    static constexpr bool kMin = false;
    static inline V apply(V a, V b) { return _mm256_max_epu8(a, b); }
    static inline uint8_t apply(uint8_t a, uint8_t b) { return a > b ? a : b; }
};

const RankKernels& portable() {
    static const RankKernels k = rankKernels(CodePath::Portable);
    return k;
}

// Runs body(x) for x = 0, 8, 16, ... and, when width is no multiple of 8,
// once more for the last eight pixels (overlapping; every body here may
// compute a pixel twice). Returns false for rows narrower than one vector.
template <class Body>
inline bool vectors(int32_t width, Body body) {
    if (width < 8) return false;
    int32_t x = 0;
    for (; x + 8 <= width; x += 8) body(x);
    if (x < width) body(width - 8);
    return true;
}

template <class Op>
PRIM_FLATTEN void extremeRow(const uint8_t* a, const uint8_t* b, uint8_t* dst, int32_t width) {
    if (!vectors(width, [=](int32_t x) {
            store(dst + 4 * x, Op::apply(load(a + 4 * x), load(b + 4 * x)));
        }))
        (Op::kMin ? portable().minRow : portable().maxRow)(a, b, dst, width);
}

template <class Op>
PRIM_FLATTEN void extremeRowAC4(const uint8_t* a, const uint8_t* b, uint8_t* dst, int32_t width) {
    if (!vectors(width, [=](int32_t x) {
            storeAC4(dst + 4 * x, Op::apply(load(a + 4 * x), load(b + 4 * x)));
        }))
        (Op::kMin ? portable().minRowAC4 : portable().maxRowAC4)(a, b, dst, width);
}

template <class Op>
PRIM_FLATTEN void prefixRowAC4(uint8_t* prefix, const uint8_t* row, const uint8_t* suffix,
                               uint8_t* dst, int32_t width) {
    if (!vectors(width, [=](int32_t x) {
            // Idempotent, so the overlapping last vector may run twice.
            const V m = Op::apply(load(prefix + 4 * x), load(row + 4 * x));
            store(prefix + 4 * x, m);
            storeAC4(dst + 4 * x, Op::apply(load(suffix + 4 * x), m));
        }))
        (Op::kMin ? portable().minPrefixRowAC4 : portable().maxPrefixRowAC4)(prefix, row, suffix,
                                                                             dst, width);
}

template <class Op>
PRIM_FLATTEN void extreme3RowAC4(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* dst,
                                 int32_t width) {
    if (!vectors(width, [=](int32_t x) {
            storeAC4(dst + 4 * x,
                     Op::apply(Op::apply(load(a + 4 * x), load(b + 4 * x)), load(c + 4 * x)));
        }))
        (Op::kMin ? portable().min3RowAC4 : portable().max3RowAC4)(a, b, c, dst, width);
}

template <class Op>
void windowPixel(const uint8_t* src, uint8_t* dst, int32_t width, int32_t r, int32_t x) {
    const int32_t lo = x - r < 0 ? 0 : x - r;
    const int32_t hi = x + r >= width ? width - 1 : x + r;
    uint8_t m[4];
    std::memcpy(m, src + 4 * lo, 4);
    for (int32_t i = lo + 1; i <= hi; ++i)
        for (int c = 0; c < 4; ++c) m[c] = Op::apply(m[c], src[4 * i + c]);
    std::memcpy(dst + 4 * x, m, 4);
}

// Small windows straight from the row; the r pixels at each end scalar.
template <class Op, int R>
PRIM_FLATTEN void windowRowDirect(const uint8_t* src, uint8_t* dst, int32_t width) {
    const int32_t inner = width - 2 * R;  // pixels R .. width - R - 1 have their whole window
    for (int32_t x = 0; x < R; ++x) windowPixel<Op>(src, dst, width, R, x);
    // Output pixels x .. x + 7 from source pixels x - R .. x + 7 + R; the
    // stores fall on whole vectors of dst from pixel 8 on.
    auto body = [=](int32_t x) {
        const uint8_t* s = src + 4 * (x - R);
        V m = load(s);
        for (int t = 1; t <= 2 * R; ++t) m = Op::apply(m, load(s + 4 * t));
        store(dst + 4 * x, m);
    };
    if (inner >= 8) {
        body(R);
        int32_t x = 8;
        for (; x + 8 <= width - R; x += 8) body(x);
        body(width - R - 8);
    } else
        for (int32_t x = R; x < width - R; ++x) windowPixel<Op>(src, dst, width, R, x);
    for (int32_t x = width - R; x < width; ++x) windowPixel<Op>(src, dst, width, R, x);
}

// The 3 x 3 window in one pass over the row: pixels 1 .. width - 2 by
// vectors, the two end pixels (and rows too narrow for a vector) scalar.
template <class Op>
PRIM_FLATTEN void row3x3AC4(const uint8_t* src, uint8_t* across, const uint8_t* above,
                            const uint8_t* below, uint8_t* dst, int32_t width) {
    if (width < 10) {
        (Op::kMin ? portable().min3x3RowAC4 : portable().max3x3RowAC4)(src, across, above, below,
                                                                      dst, width);
        return;
    }
    auto body = [=](int32_t x) {
        const uint8_t* s = src + 4 * x;
        const V h = Op::apply(Op::apply(load(s - 4), load(s)), load(s + 4));
        store(across + 4 * x, h);
        storeAC4(dst + 4 * x, Op::apply(Op::apply(load(above + 4 * x), load(below + 4 * x)), h));
    };
    // Stores fall on whole vectors of the rows from pixel 8 on.
    body(1);
    int32_t x = 8;
    for (; x + 8 <= width - 1; x += 8) body(x);
    body(width - 9);
    for (int32_t e : {0, width - 1}) {
        windowPixel<Op>(src, across, width, 1, e);
        for (int c = 0; c < 3; ++c)
            dst[4 * e + c] = Op::apply(Op::apply(above[4 * e + c], below[4 * e + c]), across[4 * e + c]);
    }
}

// Two rows of the 3 x 3 window in one pass, sharing the extreme of the two
// middle rows.
template <class Op>
PRIM_FLATTEN void row3x3PairAC4(const uint8_t* const* src, uint8_t* const* across,
                                const uint8_t* const* above, uint8_t* const* dst,
                                int32_t width) {
    if (width < 10) {
        (Op::kMin ? portable().min3x3RowPairAC4 : portable().max3x3RowPairAC4)(src, across, above,
                                                                              dst, width);
        return;
    }
    const uint8_t *s0 = src[0], *s1 = src[1], *u0 = above[0], *u1 = above[1], *u2 = above[2];
    uint8_t *a0 = across[0], *a1 = across[1], *d0 = dst[0], *d1 = dst[1];
    auto body = [=](int32_t x) {
        const ptrdiff_t b = 4 * static_cast<ptrdiff_t>(x);
        const V h0 = Op::apply(Op::apply(load(s0 + b - 4), load(s0 + b)), load(s0 + b + 4));
        const V h1 = Op::apply(Op::apply(load(s1 + b - 4), load(s1 + b)), load(s1 + b + 4));
        store(a0 + b, h0);
        store(a1 + b, h1);
        const V middle = Op::apply(load(u1 + b), load(u2 + b));
        storeAC4(d0 + b, Op::apply(load(u0 + b), middle));
        storeAC4(d1 + b, Op::apply(middle, h0));
    };
    body(1);
    int32_t x = 8;
    for (; x + 8 <= width - 1; x += 8) body(x);
    body(width - 9);
    for (int32_t e : {0, width - 1}) {
        windowPixel<Op>(s0, a0, width, 1, e);
        windowPixel<Op>(s1, a1, width, 1, e);
        for (int c = 0; c < 3; ++c) {
            const uint8_t middle = Op::apply(u1[4 * e + c], u2[4 * e + c]);
            d0[4 * e + c] = Op::apply(u0[4 * e + c], middle);
            d1[4 * e + c] = Op::apply(middle, a0[4 * e + c]);
        }
    }
}

// Eight vectors of eight dwords transposed in place: v[i] lane j <-> v[j] lane i.
inline void transpose8(V* v) {
    const V t0 = _mm256_unpacklo_epi32(v[0], v[1]), t1 = _mm256_unpackhi_epi32(v[0], v[1]);
    const V t2 = _mm256_unpacklo_epi32(v[2], v[3]), t3 = _mm256_unpackhi_epi32(v[2], v[3]);
    const V t4 = _mm256_unpacklo_epi32(v[4], v[5]), t5 = _mm256_unpackhi_epi32(v[4], v[5]);
    const V t6 = _mm256_unpacklo_epi32(v[6], v[7]), t7 = _mm256_unpackhi_epi32(v[6], v[7]);
    const V u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
    const V u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
    const V u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
    const V u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
    v[0] = _mm256_permute2x128_si256(u0, u4, 0x20);
    v[1] = _mm256_permute2x128_si256(u1, u5, 0x20);
    v[2] = _mm256_permute2x128_si256(u2, u6, 0x20);
    v[3] = _mm256_permute2x128_si256(u3, u7, 0x20);
    v[4] = _mm256_permute2x128_si256(u0, u4, 0x31);
    v[5] = _mm256_permute2x128_si256(u1, u5, 0x31);
    v[6] = _mm256_permute2x128_si256(u2, u6, 0x31);
    v[7] = _mm256_permute2x128_si256(u3, u7, 0x31);
}

// The first n dwords of a mask; the rest zero.
inline V firstDwords(int32_t n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Large windows: van Herk / Gil-Werman on blocks of 2r + 1 pixels, eight
// rows at once with pixel x of the rows side by side in vector t[x].
template <class Op>
void windowRowsBlocked(const uint8_t* const* src, uint8_t* const* dst, int32_t rows, int32_t width,
                       int32_t r, uint8_t* scratch) {
    V* t = reinterpret_cast<V*>(scratch);  // pixels
    V* p = t + width;                      // prefixes within blocks of k
    V* q = p + width;                      // suffixes within blocks of k
    const int32_t k = 2 * r + 1;
    // Transposed in, prefixes on the way.
    V forward = _mm256_setzero_si256();
    int32_t left = 0;  // pixels of the current block still to come
    for (int32_t x0 = 0; x0 < width; x0 += 8) {
        const int32_t n = width - x0 < 8 ? width - x0 : 8;
        const V mask = firstDwords(n);
        V v[8];
        for (int i = 0; i < 8; ++i) {
            const uint8_t* s = src[i < rows ? i : rows - 1] + 4 * x0;
            v[i] = n == 8 ? load(s) : _mm256_maskload_epi32(reinterpret_cast<const int*>(s), mask);
        }
        transpose8(v);
        for (int i = 0; i < n; ++i) {
            if (left == 0) {
                forward = v[i];
                left = k;
            } else {
                forward = Op::apply(forward, v[i]);
            }
            --left;
            _mm256_store_si256(t + x0 + i, v[i]);
            _mm256_store_si256(p + x0 + i, forward);
        }
    }
    // Suffixes backward, two whole blocks side by side while there are two.
    int32_t s = 0;
    for (; s + 2 * k <= width; s += 2 * k) {
        V b0 = t[s + k - 1], b1 = t[s + 2 * k - 1];
        q[s + k - 1] = b0;
        q[s + 2 * k - 1] = b1;
        for (int32_t x = s + k - 2; x >= s; --x) {
            q[x] = b0 = Op::apply(b0, t[x]);
            q[x + k] = b1 = Op::apply(b1, t[x + k]);
        }
    }
    for (; s < width; s += k) {
        const int32_t e = (width - s > k ? s + k : width) - 1;
        V backward = t[e];
        q[e] = backward;
        for (int32_t x = e - 1; x >= s; --x) q[x] = backward = Op::apply(backward, t[x]);
    }
    // The window x - r .. x + r spans at most two blocks: the suffix from its
    // first pixel and the prefix to its last; cut at the left end it lies in
    // block 0 (the prefix alone), cut at the right end possibly in the last
    // block (the suffix alone).
    const int32_t last = width - 1, lastBlock = last / k * k;
    auto result = [=](int32_t x) {
        if (x < r) return p[x + r < last ? x + r : last];
        if (x + r <= last) return Op::apply(q[x - r], p[x + r]);
        return x - r >= lastBlock ? q[x - r] : Op::apply(q[x - r], p[last]);
    };
    for (int32_t x0 = 0; x0 < width; x0 += 8) {
        const int32_t n = width - x0 < 8 ? width - x0 : 8;
        V v[8];
        for (int i = 0; i < 8; ++i) v[i] = i < n ? result(x0 + i) : _mm256_setzero_si256();
        transpose8(v);
        const V mask = firstDwords(n);
        for (int i = 0; i < rows; ++i) {
            uint8_t* d = dst[i] + 4 * x0;
            if (n == 8)
                store(d, v[i]);
            else
                _mm256_maskstore_epi32(reinterpret_cast<int*>(d), mask, v[i]);
        }
    }
}

template <class Op>
void windowRows(const uint8_t* const* src, uint8_t* const* dst, int32_t rows, int32_t width,
                int32_t radius, uint8_t* scratch) {
    const int32_t r = radius < width - 1 ? radius : width - 1;
    if (r >= 4) {
        windowRowsBlocked<Op>(src, dst, rows, width, r, scratch);
        return;
    }
    for (int32_t i = 0; i < rows; ++i) {
        switch (r) {
            case 0: std::memcpy(dst[i], src[i], 4 * static_cast<size_t>(width)); break;
            case 1: windowRowDirect<Op, 1>(src[i], dst[i], width); break;
            case 2: windowRowDirect<Op, 2>(src[i], dst[i], width); break;
            default: windowRowDirect<Op, 3>(src[i], dst[i], width); break;
        }
    }
}

struct VOps {
    using V = __m256i;

// Inlines the loop bodies (lambdas) into the kernels.
#define PRIM_FLATTEN __attribute__((flatten))
    static inline V mn(V a, V b) { return _mm256_min_epu8(a, b); }
    static inline V mx(V a, V b) { return _mm256_max_epu8(a, b); }
};
using VNet = Net<VOps>;

// A median kernel over whole vectors, the portable one for narrow rows.
#define PRIM_MEDIAN_ROW(name, body)                                                 \
    PRIM_FLATTEN void name(const uint8_t* const* rows, uint8_t* dst, int32_t width, \
                           uint8_t* scratch) {                                      \
        if (!vectors(width, [=](int32_t x) {                                        \
                const ptrdiff_t b = 4 * static_cast<ptrdiff_t>(x);                  \
                body                                                                \
            }))                                                                     \
            portable().name(rows, dst, width, scratch);                             \
    }

PRIM_MEDIAN_ROW(medianHoriz3, {
    const uint8_t* r = rows[0] + b;
    storeAC4(dst + b, VNet::med3(load(r - 4), load(r), load(r + 4)));
})

PRIM_MEDIAN_ROW(medianHoriz5, {
    const uint8_t* r = rows[0] + b;
    storeAC4(dst + b, VNet::med5(load(r - 8), load(r - 4), load(r), load(r + 4), load(r + 8)));
})

PRIM_MEDIAN_ROW(medianVert3, {
    storeAC4(dst + b, VNet::med3(load(rows[0] + b), load(rows[1] + b), load(rows[2] + b)));
})

PRIM_MEDIAN_ROW(medianVert5, {
    storeAC4(dst + b, VNet::med5(load(rows[0] + b), load(rows[1] + b), load(rows[2] + b),
                                 load(rows[3] + b), load(rows[4] + b)));
})

PRIM_MEDIAN_ROW(medianCross3, {
    const uint8_t* m = rows[1] + b;
    storeAC4(dst + b,
             VNet::med5(load(m - 4), load(m), load(m + 4), load(rows[0] + b), load(rows[2] + b)));
})

PRIM_MEDIAN_ROW(medianCross5, {
    const uint8_t* m = rows[2] + b;
    storeAC4(dst + b, VNet::med9(load(m - 8), load(m - 4), load(m), load(m + 4), load(m + 8),
                                 load(rows[0] + b), load(rows[1] + b), load(rows[3] + b),
                                 load(rows[4] + b)));
})

PRIM_MEDIAN_ROW(medianSquare3, {
    V c[3][3];
    for (int i = 0; i < 3; ++i) {
        c[i][0] = load(rows[0] + b + 4 * (i - 1));
        c[i][1] = load(rows[1] + b + 4 * (i - 1));
        c[i][2] = load(rows[2] + b + 4 * (i - 1));
        VNet::sort3(c[i][0], c[i][1], c[i][2]);
    }
    storeAC4(dst + b, VNet::med9Sorted(c[0][0], c[0][1], c[0][2], c[1][0], c[1][1], c[1][2],
                                       c[2][0], c[2][1], c[2][2]));
})

#undef PRIM_MEDIAN_ROW

// Columns of five sorted once per pixel position into five rank rows, then
// the median of the five sorted columns around each pixel.
PRIM_FLATTEN void medianSquare5(const uint8_t* const* rows, uint8_t* dst, int32_t width,
                                uint8_t* scratch) {
    if (width < 8) {
        portable().medianSquare5(rows, dst, width, scratch);
        return;
    }
    const ptrdiff_t rankStep = 4 * (static_cast<ptrdiff_t>(width) + 4);
    uint8_t* ranks[5];
    for (int k = 0; k < 5; ++k) ranks[k] = scratch + k * rankStep + 8;  // pixel 0 of rank row k
    vectors(width + 4, [&](int32_t x) {
        const ptrdiff_t b = 4 * static_cast<ptrdiff_t>(x) - 8;  // from pixel -2
        V v[5] = {load(rows[0] + b), load(rows[1] + b), load(rows[2] + b), load(rows[3] + b),
                  load(rows[4] + b)};
        VNet::sort5(v);
        for (int k = 0; k < 5; ++k) store(ranks[k] + b, v[k]);
    });
    vectors(width, [&](int32_t x) {
        const ptrdiff_t b = 4 * static_cast<ptrdiff_t>(x);
        V v[25];
        for (int c = 0; c < 5; ++c)
            for (int k = 0; k < 5; ++k) v[5 * c + k] = load(ranks[k] + b + 4 * (c - 2));
        storeAC4(dst + b, median25Sorted<VOps>(v));
    });
}

// The square median's row sweep with 8-bit column counts and 16-bit window
// counts, the window histograms in registers: the coarse histogram of each
// colour byte, and the fine histogram of the bucket that holds its median
// (fine histograms of other buckets are parked with the pixel they are up
// to date for, and moved forward or rebuilt when the median returns to them).
inline V widen(const uint8_t* p) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Running sums of 16 counts.
inline V runningSums(V v) {
    v = _mm256_add_epi16(v, _mm256_slli_si256(v, 2));
    v = _mm256_add_epi16(v, _mm256_slli_si256(v, 4));
    v = _mm256_add_epi16(v, _mm256_slli_si256(v, 8));
    const V low = _mm256_shuffle_epi32(_mm256_shufflehi_epi16(v, 0xFF), 0xFF);
    return _mm256_add_epi16(v, _mm256_permute2x128_si256(low, low, 0x08));
}

// The first of 16 running sums that reaches t (one does).
inline int firstReaching(V sums, V t) {
    const V reached = _mm256_cmpeq_epi16(_mm256_max_epu16(sums, t), sums);
    return __builtin_ctz(static_cast<uint32_t>(_mm256_movemask_epi8(reached))) >> 1;
}

void medianHistRow16(const MedianHistRow16& r) {
    const int64_t w = r.width, n = r.radius, first = r.first, last = r.last;
    uint8_t* const cols = r.columns;
    auto column = [cols, first](int64_t c) {
        return cols + static_cast<size_t>(c - first) * kHistColumn;
    };
    constexpr int64_t kAhead = 8;
    int64_t current = r.leaving && r.entering ? first - 1 : last;
    auto bringTo = [&](int64_t c) {
        if (c > last) c = last;
        for (; current < c; ++current)
            moveColumn(column(current + 1), r.leaving + 4 * (current + 1),
                       r.entering + 4 * (current + 1));
    };
    uint16_t* const parked = r.kernel;  // 3 x 256 counts
    int64_t* const parkedAt = r.fineColumn;
    constexpr int64_t kStale = INT64_MIN;
    for (int i = 0; i < 48; ++i) parkedAt[i] = kStale;
    const int64_t span = 2 * n + 1 < w ? 2 * n + 1 : w;
    const uint32_t t = static_cast<uint32_t>(r.threshold);
    const V target = _mm256_set1_epi16(static_cast<short>(t));

    auto fineAt = [&](int ch, int b, int64_t x) {
        const int offset = kHistFine(ch, b);
        const int64_t at = parkedAt[ch * 16 + b];
        V f;
        if (at == kStale || x - at > span) {
            const int64_t lo = x - n < 0 ? 0 : x - n;
            const int64_t hi = x + n >= w ? w - 1 : x + n;
            const uint8_t* p = column(lo) + offset;
            V f0 = _mm256_setzero_si256(), f1 = f0;
            int64_t c = lo;
            for (; c + 1 <= hi; c += 2, p += 2 * kHistColumn) {
                f0 = _mm256_add_epi16(f0, widen(p));
                f1 = _mm256_add_epi16(f1, widen(p + kHistColumn));
            }
            if (c <= hi) f0 = _mm256_add_epi16(f0, widen(p));
            f = _mm256_add_epi16(f0, f1);
            if (x - n < 0)
                f = _mm256_add_epi16(
                    f, _mm256_mullo_epi16(widen(column(0) + offset),
                                          _mm256_set1_epi16(static_cast<short>(n - x))));
            if (x + n > w - 1)
                f = _mm256_add_epi16(
                    f, _mm256_mullo_epi16(widen(column(w - 1) + offset),
                                          _mm256_set1_epi16(static_cast<short>(x + n - (w - 1)))));
        } else {
            f = load(reinterpret_cast<const uint8_t*>(parked + 256 * ch + 16 * b));
            for (int64_t s = at + 1; s <= x; ++s) {
                const int64_t in = s + n < w - 1 ? s + n : w - 1,
                              out = s - 1 - n > 0 ? s - 1 - n : 0;
                if (in != out)
                    f = _mm256_sub_epi16(_mm256_add_epi16(f, widen(column(in) + offset)),
                                         widen(column(out) + offset));
            }
        }
        return f;
    };

    bringTo(r.begin + n + kAhead);
    V coarse[3] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    for (int64_t c = r.begin - n < 0 ? 0 : r.begin - n; c < w && c <= r.begin + n; ++c) {
        const V weight =
            _mm256_set1_epi16(static_cast<short>(clampedCount(r.begin - n, r.begin + n, c, w)));
        for (int ch = 0; ch < 3; ++ch)
            coarse[ch] = _mm256_add_epi16(
                coarse[ch], _mm256_mullo_epi16(widen(column(c) + kHistCoarse(ch)), weight));
    }
    V fine[3] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    int held[3] = {-1, -1, -1};
    alignas(32) uint16_t sums[16];

    for (int64_t x = r.begin; x < r.end; ++x) {
        const int64_t in = x + n < w - 1 ? x + n : w - 1, out = x - 1 - n > 0 ? x - 1 - n : 0;
        const bool moves = x > r.begin && in != out;
        if (x > r.begin) bringTo(in + kAhead);
        // The columns that enter and leave exist only when the window moves:
        // at the strip's first pixel the leaving one lies left of the strip.
        const uint8_t* pin = nullptr;
        const uint8_t* pout = nullptr;
        if (moves) {
            pin = column(in);
            pout = column(out);
            for (int ch = 0; ch < 3; ++ch)
                coarse[ch] =
                    _mm256_sub_epi16(_mm256_add_epi16(coarse[ch], widen(pin + kHistCoarse(ch))),
                                     widen(pout + kHistCoarse(ch)));
        }
        for (int ch = 0; ch < 3; ++ch) {
            const V cs = runningSums(coarse[ch]);
            const int b = firstReaching(cs, target);
            _mm256_store_si256(reinterpret_cast<V*>(sums), cs);
            const uint32_t below = b > 0 ? sums[b - 1] : 0;
            if (b == held[ch]) {
                if (moves)
                    fine[ch] =
                        _mm256_sub_epi16(_mm256_add_epi16(fine[ch], widen(pin + kHistFine(ch, b))),
                                         widen(pout + kHistFine(ch, b)));
            } else {
                if (held[ch] >= 0) {
                    store(reinterpret_cast<uint8_t*>(parked + 256 * ch + 16 * held[ch]), fine[ch]);
                    parkedAt[ch * 16 + held[ch]] = x - 1;
                }
                fine[ch] = fineAt(ch, b, x);
                held[ch] = b;
            }
            const V rest = _mm256_set1_epi16(static_cast<short>(t - below));
            r.dst[4 * x + ch] =
                static_cast<uint8_t>(16 * b + firstReaching(runningSums(fine[ch]), rest));
        }
    }
    bringTo(last);
}

}  // namespace

RankKernels rankKernelsAvx2() {
    RankKernels k{};
    k.minRow = extremeRow<MinV>;
    k.maxRow = extremeRow<MaxV>;
    k.minRowAC4 = extremeRowAC4<MinV>;
    k.maxRowAC4 = extremeRowAC4<MaxV>;
    k.minPrefixRowAC4 = prefixRowAC4<MinV>;
    k.maxPrefixRowAC4 = prefixRowAC4<MaxV>;
    k.min3x3RowAC4 = row3x3AC4<MinV>;
    k.max3x3RowAC4 = row3x3AC4<MaxV>;
    k.min3x3RowPairAC4 = row3x3PairAC4<MinV>;
    k.max3x3RowPairAC4 = row3x3PairAC4<MaxV>;
    k.min3RowAC4 = extreme3RowAC4<MinV>;
    k.max3RowAC4 = extreme3RowAC4<MaxV>;
    k.windowMinRows = windowRows<MinV>;
    k.windowMaxRows = windowRows<MaxV>;
    k.medianHoriz3 = medianHoriz3;
    k.medianHoriz5 = medianHoriz5;
    k.medianVert3 = medianVert3;
    k.medianVert5 = medianVert5;
    k.medianCross3 = medianCross3;
    k.medianCross5 = medianCross5;
    k.medianSquare3 = medianSquare3;
    k.medianSquare5 = medianSquare5;
    k.medianHistRow16 = medianHistRow16;
    return k;
}

}  // namespace prim
