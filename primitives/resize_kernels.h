// Row kernels of the resize primitive, one set per code path.
#pragma once

#include <cstdint>

#include "primitives/code_path.h"

namespace prim {

struct ResizeKernels {
    // Pixel j of dst (n pixels) takes bytes 0..2 of the src pixel at byte
    // offset ofs[j]; byte 3 of dst is kept.
    void (*nearestRowAC4)(const uint8_t* src, const int32_t* ofs, uint8_t* dst, int32_t n);
    // For n pixels and c = 0..3, with a = src + ofs[j] and b the pixel after it:
    // sums[4j + c] = a[c] (256 - w) + b[c] w, where weights[4j..4j+3] all hold
    // (256 - w) | w << 16 for the weight w in 0..256 of pixel j.
    void (*linearRowAcross)(const uint8_t* src, const int32_t* ofs, const uint32_t* weights,
                            uint16_t* sums, int32_t n);
    // Pixel j of dst (n pixels) takes bytes 0..2 of src pixel 2j; byte 3 kept.
    // Pixel 2j + 1 may be read too and must exist.
    void (*nearestEvenRowAC4)(const uint8_t* src, uint8_t* dst, int32_t n);
    // sums[4j + c] = (src[8j + c] + src[8j + 4 + c]) << 7 for n pixels: the
    // sums of pixel pairs 2j, 2j + 1 at equal weights.
    void (*pairRowAcross)(const uint8_t* src, uint16_t* sums, int32_t n);
    // Byte c (0..2) of dst pixel j becomes the half-up mean (s + 2) >> 2 of the
    // sum s of byte c of pixels 2j and 2j + 1 of rows a and b, which is what
    // the pair sums and a combination up at weight 128 give; byte 3 kept.
    void (*quarterRowAC4)(const uint8_t* a, const uint8_t* b, uint8_t* dst, int32_t n);
    // linearRowUpAC4 of two rows that map one to one across, read as bytes:
    // byte c of dst pixel j becomes (a[i] (256 - w) + b[i] w + 128) >> 8 with
    // i = 4j + c, which is the same value; byte 3 kept.
    void (*bytesRowUpAC4)(const uint8_t* a, const uint8_t* b, uint32_t w, uint8_t* dst, int32_t n);
    // For n pixels and c = 0..2: byte c of dst pixel j becomes (a[i] (256 - w) +
    // b[i] w + 32768) >> 16 with i = 4j + c, w in 0..256; byte 3 of dst is kept.
    void (*linearRowUpAC4)(const uint16_t* a, const uint16_t* b, uint32_t w, uint8_t* dst,
                           int32_t n);
};

ResizeKernels resizeKernels(CodePath path);

}  // namespace prim
