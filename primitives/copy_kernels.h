// Row kernels of the copy, fill and channel primitives, one set per code path.
#pragma once

#include <cstdint>

#include "primitives/code_path.h"

namespace prim {

struct CopyKernels {
    // Bytes 0..2 of `width` pixels become value[0..2]; byte 3 keeps its value.
    void (*fillRowAC4)(uint8_t* dst, int32_t width, const uint8_t value[3]);
    // All four bytes of `width` pixels become value[0..3].
    void (*fillRowC4)(uint8_t* dst, int32_t width, const uint8_t value[4]);
    // Bytes 0..2 of `width` pixels copied; byte 3 of dst kept.
    void (*copyRowAC4)(const uint8_t* src, uint8_t* dst, int32_t width);
    // One row of a bordered copy: `left` pixels of leftValue[0..2], then
    // `width` pixels copied from src, then `right` pixels of rightValue[0..2];
    // byte 3 of dst kept. The values may lie in src.
    void (*borderRowAC4)(const uint8_t* src, uint8_t* dst, int32_t width, int32_t left,
                         int32_t right, const uint8_t leftValue[3], const uint8_t rightValue[3]);
    // dst[x] = src[4x]: one byte of each four-byte pixel into a plane row.
    void (*extractRowC4C1)(const uint8_t* src, uint8_t* dst, int32_t width);
    // dst[4x] = src[x]: a plane row into one byte of each four-byte pixel.
    void (*insertRowC1C4)(const uint8_t* src, uint8_t* dst, int32_t width);
    // Pixel x of dst takes src[0][x], src[1][x], src[2][x], src[3][x].
    void (*interleaveRowP4C4)(const uint8_t* const src[4], uint8_t* dst, int32_t width);
    // Byte i of each dst pixel takes byte order[i] (0..2) of the src pixel; byte 3 kept.
    void (*swapRowAC4)(const uint8_t* src, uint8_t* dst, int32_t width, const int order[3]);
    // As borderRowAC4 with all four bytes: the values are leftValue[0..3] and
    // rightValue[0..3]; src and dst do not overlap.
    void (*borderRowC4)(const uint8_t* src, uint8_t* dst, int32_t width, int32_t left,
                        int32_t right, const uint8_t leftValue[4], const uint8_t rightValue[4]);
};

CopyKernels copyKernels(CodePath path);

}  // namespace prim
