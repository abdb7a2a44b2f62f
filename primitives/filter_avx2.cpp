// AVX2 row kernels of the filter module: fixed kernels in 16-bit lanes, eight
// pixels a step; the box filter's column sums and means in 32-bit lanes.
#include <immintrin.h>

#include "primitives/filter_kernels.h"
#include "primitives/filter_taps_avx2.h"

namespace prim {

namespace {

// Byte 3 of every pixel from `old`, bytes 0..2 from `result`.
inline __m256i keepByte3(__m256i result, __m256i old) {
    return _mm256_blendv_epi8(result, old, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

template <int K>
struct FixedRowAC4Avx2 {
    static void run(const uint8_t* const* rows, uint8_t* dst, int32_t width) {
        const uint8_t* r[5];
        for (int i = 0; i < kFixedKernels[K].size; ++i) r[i] = rows[i];
        int32_t x = 0;
        for (; x + 8 <= width; x += 8) {
            const ptrdiff_t at = ptrdiff_t{4} * x;
            const __m256i a = fixedSums16<K, 4>(r, at);
            const __m256i b = fixedSums16<K, 4>(r, at + 16);
            const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8);
            auto* d = reinterpret_cast<__m256i*>(dst + at);
            _mm256_storeu_si256(d, keepByte3(bytes, _mm256_loadu_si256(d)));
        }
        fixed_rows::rowAC4<K>(r, dst, x, width);
    }
    static FixedRowAC4 get() { return &run; }
};

void boxAddRows16(uint16_t* sums, const uint8_t* add, const uint8_t* sub, int32_t n) {
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m256i v = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(add + i)));
        if (sub != nullptr)
            v = _mm256_sub_epi16(v, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sub + i))));
        auto* s = reinterpret_cast<__m256i*>(sums + i);
        _mm256_storeu_si256(s, _mm256_add_epi16(_mm256_loadu_si256(s), v));
    }
    for (; i < n; ++i) sums[i] = static_cast<uint16_t>(sums[i] + add[i] - (sub ? sub[i] : 0));
}

// The column sums of four pixels (sixteen lanes) at byte offset i of `count` rows.
template <int Count>
inline __m256i fourColumns(const uint8_t* const* rows, int32_t count, int32_t i) {
    const int32_t c = Count > 0 ? Count : count;
    __m256i v = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[0] + i)));
    for (int32_t k = 1; k < c; ++k)
        v = _mm256_add_epi16(v, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i))));
    return v;
}

inline uint16_t columnSum(const uint8_t* const* rows, int32_t count, int32_t i) {
    uint32_t s = 0;
    for (int32_t k = 0; k < count; ++k) s += rows[k][i];
    return static_cast<uint16_t>(s);
}

void boxAddRows32(uint32_t* sums, const uint8_t* add, const uint8_t* sub, int32_t n) {
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m256i v = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(add + i)));
        if (sub != nullptr)
            v = _mm256_sub_epi16(v, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sub + i))));
        auto* s = reinterpret_cast<__m256i*>(sums + i);
        _mm256_storeu_si256(s, _mm256_add_epi32(_mm256_loadu_si256(s), _mm256_cvtepi16_epi32(_mm256_castsi256_si128(v))));
        _mm256_storeu_si256(s + 1, _mm256_add_epi32(_mm256_loadu_si256(s + 1),
                                                    _mm256_cvtepi16_epi32(_mm256_extracti128_si256(v, 1))));
    }
    for (; i < n; ++i) sums[i] += static_cast<uint32_t>(add[i]) - (sub ? sub[i] : 0);
}

// Window sums of all four lanes of pixel `from` (the fourth lane too: the
// vector steps carry it along, and it is never stored).
template <typename Lane>
void directSums(const Lane* columns, int32_t window, int32_t from, uint32_t s[4]) {
    s[0] = s[1] = s[2] = s[3] = 0;
    for (int32_t i = from; i < from + window; ++i)
        for (int l = 0; l < 4; ++l) s[l] += columns[4 * i + l];
}

// Pixels [from, width) one at a time, the window sums run on from a direct sum.
template <typename Lane, typename Divisor, uint8_t (*Mean)(uint32_t, const Divisor&)>
void meansFrom(const Lane* columns, int32_t window, uint8_t* dst, int32_t from, int32_t width, const Divisor& d) {
    if (from >= width) return;
    uint32_t s[4];
    directSums(columns, window, from, s);
    for (int32_t x = from; x < width; ++x)
        for (int ch = 0; ch < 3; ++ch) {
            dst[4 * x + ch] = Mean(s[ch], d);
            if (x + 1 < width) s[ch] += columns[4 * (x + window) + ch] - uint32_t{columns[4 * x + ch]};
        }
}

// fours[y] = columns[y] + .. + columns[y + 3] for y from `y` while y + 4 <= span.
void fourSumsFrom(int32_t y, const uint16_t* columns, int32_t span, uint16_t* fours) {
    for (; y + 4 <= span; ++y)
        for (int l = 0; l < 4; ++l)
            fours[4 * y + l] = static_cast<uint16_t>(columns[4 * y + l] + columns[4 * y + 4 + l] +
                                                     columns[4 * y + 8 + l] + columns[4 * y + 12 + l]);
}

// fours[y] = columns[y] + .. + columns[y + 3] for every y + 4 <= span, four
// lanes a pixel.
void fourSums(const uint16_t* columns, int32_t span, uint16_t* fours) {
    int32_t y = 0;
    for (; y + 7 <= span; y += 4) {  // four pixels a step
        const uint16_t* c = columns + 4 * y;
        const __m256i a = _mm256_add_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c)),
                                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + 4)));
        const __m256i b = _mm256_add_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + 8)),
                                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + 12)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(fours + 4 * y), _mm256_add_epi16(a, b));
    }
    fourSumsFrom(y, columns, span, fours);
}

// The column sums of `count` rows over `span` pixels and their fours as
// fourSums gives them, in one pass: the four sums of four pixels come from
// their column sums and the next four's, moved across in registers.
template <int Count>
void columnsAndFours(const uint8_t* const* rows, int32_t count, int32_t span, uint16_t* columns,
                     uint16_t* fours) {
    int32_t y = 0;
    if (span >= 8) {
        __m256i a = fourColumns<Count>(rows, count, 0);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(columns), a);
        for (; y + 8 <= span; y += 4) {
            const __m256i b = fourColumns<Count>(rows, count, 4 * (y + 4));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(columns + 4 * (y + 4)), b);
            const __m256i mid = _mm256_permute2x128_si256(a, b, 0x21);  // pixels y + 2 .. y + 5
            const __m256i f = _mm256_add_epi16(
                _mm256_add_epi16(a, _mm256_alignr_epi8(mid, a, 8)),
                _mm256_add_epi16(mid, _mm256_alignr_epi8(b, mid, 8)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(fours + 4 * y), f);
            a = b;
        }
    }
    const int32_t stored = span >= 8 ? y + 4 : 0;  // pixels whose column sums are in place
    for (int32_t i = 4 * stored; i < 4 * span; ++i) columns[i] = columnSum(rows, count, i);
    fourSumsFrom(y, columns, span, fours);
}

// 16-bit lanes, four pixels a vector: the sums of four pixels advance by the
// difference of two sums of four consecutive columns (`fours`, from fourSums
// when width >= 8).
void meansOfFours(const uint16_t* columns, const uint16_t* fours, int32_t window, uint8_t* dst,
                  int32_t width, const BoxDivisor16& d) {
    int32_t x = 0;
    if (width >= 8) {
        alignas(32) uint16_t first[16];
        uint32_t s[4];
        directSums(columns, window, 0, s);
        for (int k = 0; k < 4; ++k)
            for (int l = 0; l < 4; ++l) {
                first[4 * k + l] = static_cast<uint16_t>(s[l] + d.half);  // the sums run with half added
                s[l] += columns[4 * (k + window) + l] - uint32_t{columns[4 * k + l]};
            }
        const __m256i multiplier = _mm256_set1_epi16(static_cast<short>(d.multiplier));
        const __m128i shift = _mm_cvtsi32_si128(d.shift - 16);
        auto means = [&](__m256i t) { return _mm256_srl_epi16(_mm256_mulhi_epu16(t, multiplier), shift); };
        // The sums four pixels on: at + 4 .. at + 7 from at .. at + 3 (the
        // difference first, so that the running sum waits on one addition).
        auto advance = [&](__m256i sums, int32_t at) {
            return _mm256_add_epi16(
                sums, _mm256_sub_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(fours + 4 * (at + window))),
                                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fours + 4 * at))));
        };
        __m256i lower = _mm256_load_si256(reinterpret_cast<const __m256i*>(first));
        for (;;) {
            const __m256i upper = advance(lower, x);
            const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(means(lower), means(upper)), 0xD8);
            auto* p = reinterpret_cast<__m256i*>(dst + 4 * x);
            _mm256_storeu_si256(p, keepByte3(bytes, _mm256_loadu_si256(p)));
            x += 8;
            if (x + 8 > width) break;
            lower = advance(upper, x - 4);
        }
    }
    meansFrom<uint16_t, BoxDivisor16, boxMean16>(columns, window, dst, x, width, d);
}

void boxMeanRow16AC4(const uint16_t* columns, int32_t window, uint8_t* dst, int32_t width,
                     const BoxDivisor16& d, uint16_t* fours) {
    if (width >= 8) fourSums(columns, width + window - 1, fours);
    meansOfFours(columns, fours, window, dst, width, d);
}

void boxMeanRows16AC4(const uint8_t* const* rows, int32_t count, int32_t window, uint8_t* dst,
                      int32_t width, const BoxDivisor16& d, uint16_t* columns, uint16_t* fours) {
    const int32_t span = width + window - 1;
    if (count == 3)
        columnsAndFours<3>(rows, count, span, columns, fours);
    else
        columnsAndFours<0>(rows, count, span, columns, fours);
    meansOfFours(columns, fours, window, dst, width, d);
}

// Two pixels' rounded means q = floor(t / area) of t = sum + half: the float
// estimate, nudged where that is exact, else corrected by one step.
struct Means32 {
    __m256i area, areaLess1;
    __m256 inverse, nudge;
    bool direct;
    explicit Means32(const BoxDivisor& d)
        : area(_mm256_set1_epi32(static_cast<int>(d.area))),
          areaLess1(_mm256_set1_epi32(static_cast<int>(d.area - 1))),
          inverse(_mm256_set1_ps(d.inverse)),
          nudge(_mm256_set1_ps(d.nudge)),
          direct(d.area < kBoxDirectArea) {}
    template <bool Direct>
    __m256i of(__m256i t) const {
        const __m256 estimate = _mm256_mul_ps(_mm256_cvtepi32_ps(t), inverse);
        if constexpr (Direct) {
            return _mm256_cvttps_epi32(_mm256_add_ps(estimate, nudge));
        } else {
            __m256i q = _mm256_cvttps_epi32(estimate);
            const __m256i r = _mm256_sub_epi32(t, _mm256_mullo_epi32(q, area));
            q = _mm256_add_epi32(q, _mm256_cmpgt_epi32(_mm256_setzero_si256(), r));
            return _mm256_sub_epi32(q, _mm256_cmpgt_epi32(r, areaLess1));
        }
    }
};

// Two pixels of column sums as eight 32-bit lanes.
inline __m256i twoPixels(const uint32_t* c) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c)); }
inline __m256i twoPixels(const uint16_t* c) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c)));
}

// 32-bit lanes, two pixels a vector, eight a step: each pair of sums
// advances by the difference of two sums of two consecutive columns.
template <bool Direct, typename Column>
void meanRow32(const Column* columns, int32_t window, uint8_t* dst, int32_t width, const BoxDivisor& d,
               uint32_t* pairs) {
    int32_t x = 0;
    if (width >= 8) {
        const int32_t span = width + window - 1;
        int32_t y = 0;
        for (; y + 3 <= span; y += 2)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pairs + 4 * y),
                                _mm256_add_epi32(twoPixels(columns + 4 * y), twoPixels(columns + 4 * y + 4)));
        for (; y + 2 <= span; ++y)
            for (int l = 0; l < 4; ++l) pairs[4 * y + l] = uint32_t{columns[4 * y + l]} + columns[4 * y + 4 + l];

        alignas(32) uint32_t first[8];
        uint32_t s[4];
        directSums(columns, window, 0, s);
        for (int k = 0; k < 2; ++k)
            for (int l = 0; l < 4; ++l) {
                first[4 * k + l] = s[l] + d.half;  // the sums run with half added
                s[l] += columns[4 * (k + window) + l] - uint32_t{columns[4 * k + l]};
            }
        __m256i sums = _mm256_load_si256(reinterpret_cast<const __m256i*>(first));
        auto step = [&](int32_t at) {  // the sums of pixels at + 2, at + 3 from those of at, at + 1
            sums = _mm256_add_epi32(
                sums, _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + 4 * (at + window))),
                                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + 4 * at))));
        };
        const Means32 means(d);
        const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
        for (;;) {
            const __m256i q0 = means.of<Direct>(sums);
            step(x);
            const __m256i q1 = means.of<Direct>(sums);
            step(x + 2);
            const __m256i q2 = means.of<Direct>(sums);
            step(x + 4);
            const __m256i q3 = means.of<Direct>(sums);
            const __m256i bytes = _mm256_permutevar8x32_epi32(
                _mm256_packus_epi16(_mm256_packus_epi32(q0, q1), _mm256_packus_epi32(q2, q3)), order);
            auto* p = reinterpret_cast<__m256i*>(dst + 4 * x);
            _mm256_storeu_si256(p, keepByte3(bytes, _mm256_loadu_si256(p)));
            x += 8;
            if (x + 8 > width) break;
            step(x - 2);
        }
    }
    meansFrom<Column, BoxDivisor, boxMean>(columns, window, dst, x, width, d);
}

template <typename Column>
void boxMeanRowS32(const Column* columns, int32_t window, uint8_t* dst, int32_t width, const BoxDivisor& d,
                   uint32_t* pairs) {
    if (d.area < kBoxDirectArea)
        meanRow32<true>(columns, window, dst, width, d, pairs);
    else
        meanRow32<false>(columns, window, dst, width, d, pairs);
}

}  // namespace

FilterKernels filterKernelsAvx2() {
    FilterKernels k{};
    fixed_rows::fillTable<FixedRowAC4, FixedRowAC4Avx2>(k.fixedRowAC4,
                                                         std::make_index_sequence<kFixedKernelCount>());
    k.boxAddRows16 = boxAddRows16;
    k.boxAddRows32 = boxAddRows32;
    k.boxMeanRows16AC4 = boxMeanRows16AC4;
    k.boxMeanRow16AC4 = boxMeanRow16AC4;
    k.boxMeanRow16To32AC4 = boxMeanRowS32<uint16_t>;
    k.boxMeanRow32AC4 = boxMeanRowS32<uint32_t>;
    return k;
}

}  // namespace prim
