// Row kernels of the filter primitives, one set per code path.
#pragma once

#include <cstdint>

#include "primitives/code_path.h"
#include "primitives/filter_fixed.h"

namespace prim {

// How a box mean divides a window sum: q = floor((sum + half) / area), the
// sum rounded half up.
//
// Small windows (BoxDivisor16): sums and t = sum + half stay below 2^16 and
// q = (t * multiplier) >> shift, exact for every t up to 255 * area + half.
struct BoxDivisor16 {
    uint32_t half;
    uint32_t multiplier;  // below 2^16
    int shift;            // 16..31
};

// Larger windows (BoxDivisor): area * 256 + half fits in 31 bits. The float
// estimate t * inverse is off by at most 256 * 2^-23 plus half an ulp of 256
// (3.8e-5 in all), and t / area lies at least 1 / area below the next
// integer: below kBoxDirectArea, trunc(t * inverse + nudge) with nudge =
// 1 / (2 area) is exact; above it one correction step makes it exact.
constexpr uint32_t kBoxDirectArea = 12000;

struct BoxDivisor {
    uint32_t area;
    uint32_t half;   // area / 2
    float inverse;   // 1.0f / area
    float nudge;     // 0.5f / area
};

// The BoxDivisor16 of a window of `area` pixels, when one is exact; false for
// windows whose sums need more than 16 bits.
bool smallDivisor(uint32_t area, BoxDivisor16* d);

inline uint8_t boxMean16(uint32_t sum, const BoxDivisor16& d) {
    return static_cast<uint8_t>(((sum + d.half) * d.multiplier) >> d.shift);
}

inline uint8_t boxMean(uint32_t sum, const BoxDivisor& d) {
    const int32_t t = static_cast<int32_t>(sum + d.half);
    int32_t q = static_cast<int32_t>(static_cast<float>(t) * d.inverse);
    const int32_t r = t - q * static_cast<int32_t>(d.area);
    if (r < 0) --q;
    if (r >= static_cast<int32_t>(d.area)) ++q;
    return static_cast<uint8_t>(q);
}

// One output row of a fixed kernel on four-byte pixels. rows[i] points at
// pixel 0 of the source row that kernel row i weighs (memory row r + c - i);
// every row is readable c pixels beyond both ends. Bytes 0..2 of the `width`
// destination pixels take the rounded, saturated result; byte 3 is kept.
using FixedRowAC4 = void (*)(const uint8_t* const* rows, uint8_t* dst, int32_t width);

struct FilterKernels {
    FixedRowAC4 fixedRowAC4[kFixedKernelCount];  // indexed by FixedKernel
    // sums[i] += add[i] - sub[i] for n bytes, modulo the lane width; sub may be null.
    void (*boxAddRows16)(uint16_t* sums, const uint8_t* add, const uint8_t* sub, int32_t n);
    void (*boxAddRows32)(uint32_t* sums, const uint8_t* add, const uint8_t* sub, int32_t n);
    // Bytes 0..2 of the `width` dst pixels: the rounded mean of their lane's
    // window sums over `window` consecutive column sums (four lanes a pixel,
    // width + window - 1 pixels of them); byte 3 is kept. `work` holds four
    // lanes for each column pixel.
    void (*boxMeanRow16AC4)(const uint16_t* columns, int32_t window, uint8_t* dst, int32_t width,
                            const BoxDivisor16& divisor, uint16_t* work);
    // boxMeanRow16AC4 of the column sums of `count` (1..256) byte rows,
    // rows[k] holding the width + window - 1 pixels of row k; `columns` and
    // `work` hold four lanes for each of those pixels.
    void (*boxMeanRows16AC4)(const uint8_t* const* rows, int32_t count, int32_t window,
                             uint8_t* dst, int32_t width, const BoxDivisor16& divisor,
                             uint16_t* columns, uint16_t* work);
    void (*boxMeanRow16To32AC4)(const uint16_t* columns, int32_t window, uint8_t* dst, int32_t width,
                                const BoxDivisor& divisor, uint32_t* work);
    void (*boxMeanRow32AC4)(const uint32_t* columns, int32_t window, uint8_t* dst, int32_t width,
                            const BoxDivisor& divisor, uint32_t* work);
};

FilterKernels filterKernels(CodePath path);

}  // namespace prim
