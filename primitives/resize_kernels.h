// Row kernels of the resize primitive, one set per code path.
#pragma once

#include <cstdint>

#include "primitives/code_path.h"

namespace prim {

struct ResizeKernels {
    // Pixel j of dst (n pixels) takes bytes 0..2 of the src pixel at byte
    // offset ofs[j]; byte 3 of dst is kept.
    void (*nearestRowAC4)(const uint8_t* src, const int32_t* ofs, uint8_t* dst, int32_t n);
    // For n pixels and c = 0..3: sums[4j + c] = src[ofs0[j] + c] (256 - w[j]) +
    // src[ofs1[j] + c] w[j], with w[j] in 0..256.
    void (*linearRowAcross)(const uint8_t* src, const int32_t* ofs0, const int32_t* ofs1,
                            const uint16_t* w, uint16_t* sums, int32_t n);
    // For i < n: dst[i] = (a[i] (256 - w) + b[i] w + 32768) >> 16, w in 0..256.
    void (*linearRowUp)(const uint16_t* a, const uint16_t* b, uint32_t w, uint8_t* dst,
                        int32_t n);
};

ResizeKernels resizeKernels(CodePath path);

}  // namespace prim
