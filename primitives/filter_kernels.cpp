#include "primitives/filter_kernels.h"

#include "primitives/filter_rows.h"

namespace prim {

namespace {

template <int K>
struct PlainFixedRowAC4 {
    static void run(const uint8_t* const* rows, uint8_t* dst, int32_t width) {
        fixed_rows::rowAC4<K>(rows, dst, 0, width);
    }
    static FixedRowAC4 get() { return &run; }
};

template <typename Lane>
void boxAddRows(Lane* sums, const uint8_t* add, const uint8_t* sub, int32_t n) {
    if (sub == nullptr) {
        for (int32_t i = 0; i < n; ++i) sums[i] = static_cast<Lane>(sums[i] + add[i]);
        return;
    }
    for (int32_t i = 0; i < n; ++i) sums[i] = static_cast<Lane>(sums[i] + add[i] - sub[i]);
}

// Running window sums of bytes 0..2 along the row.
template <typename Lane, typename Divisor, uint8_t (*Mean)(uint32_t, const Divisor&)>
void boxMeanRow(const Lane* columns, int32_t window, uint8_t* dst, int32_t width, const Divisor& d) {
    uint32_t s[3] = {0, 0, 0};
    for (int32_t i = 0; i < window; ++i)
        for (int ch = 0; ch < 3; ++ch) s[ch] += columns[4 * i + ch];
    for (int32_t x = 0; x < width; ++x)
        for (int ch = 0; ch < 3; ++ch) {
            dst[4 * x + ch] = Mean(s[ch], d);
            if (x + 1 < width) s[ch] += columns[4 * (x + window) + ch] - uint32_t{columns[4 * x + ch]};
        }
}

void boxMeanRow16AC4(const uint16_t* columns, int32_t window, uint8_t* dst, int32_t width,
                     const BoxDivisor16& divisor, uint16_t*) {
    boxMeanRow<uint16_t, BoxDivisor16, boxMean16>(columns, window, dst, width, divisor);
}

void boxMeanRow16To32AC4(const uint16_t* columns, int32_t window, uint8_t* dst, int32_t width,
                         const BoxDivisor& divisor, uint32_t*) {
    boxMeanRow<uint16_t, BoxDivisor, boxMean>(columns, window, dst, width, divisor);
}

void boxMeanRow32AC4(const uint32_t* columns, int32_t window, uint8_t* dst, int32_t width,
                     const BoxDivisor& divisor, uint32_t*) {
    boxMeanRow<uint32_t, BoxDivisor, boxMean>(columns, window, dst, width, divisor);
}

void boxMeanRows16AC4(const uint8_t* const* rows, int32_t count, int32_t window, uint8_t* dst,
                      int32_t width, const BoxDivisor16& divisor, uint16_t* columns, uint16_t*) {
    const int32_t n = 4 * (width + window - 1);
    for (int32_t i = 0; i < n; ++i) {
        uint32_t s = 0;
        for (int32_t k = 0; k < count; ++k) s += rows[k][i];
        columns[i] = static_cast<uint16_t>(s);
    }
    boxMeanRow<uint16_t, BoxDivisor16, boxMean16>(columns, window, dst, width, divisor);
}

}  // namespace

// The 16-bit division of a small window's sums, when one is exact: the
// smallest shift whose multiplier stays below 2^16 and whose rounding error
// over every sum up to 255 * area + half stays below 1 / area.
bool smallDivisor(uint32_t area, BoxDivisor16* d) {
    const uint64_t half = area / 2, top = uint64_t{255} * area + half;
    if (top > 65535) return false;
    for (int shift = 16; shift < 32; ++shift) {
        const uint64_t unit = uint64_t{1} << shift;
        const uint64_t m = (unit + area - 1) / area;
        if (m > 65535) return false;
        if (top * (m * area - unit) < unit) {
            *d = BoxDivisor16{static_cast<uint32_t>(half), static_cast<uint32_t>(m), shift};
            return true;
        }
    }
    return false;
}

#if PRIM_HAVE_AVX2
FilterKernels filterKernelsAvx2();
#endif

FilterKernels filterKernels(CodePath path) {
#if PRIM_HAVE_AVX2
    if (path == CodePath::Avx2) return filterKernelsAvx2();
#else
    (void)path;
#endif
    FilterKernels k{};
    fixed_rows::fillTable<FixedRowAC4, PlainFixedRowAC4>(
        k.fixedRowAC4, std::make_index_sequence<kFixedKernelCount>());
    k.boxAddRows16 = boxAddRows<uint16_t>;
    k.boxAddRows32 = boxAddRows<uint32_t>;
    k.boxMeanRows16AC4 = boxMeanRows16AC4;
    k.boxMeanRow16AC4 = boxMeanRow16AC4;
    k.boxMeanRow16To32AC4 = boxMeanRow16To32AC4;
    k.boxMeanRow32AC4 = boxMeanRow32AC4;
    return k;
}

}  // namespace prim
