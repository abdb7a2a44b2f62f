#include "primitives/copy_kernels.h"

#include <cstddef>
#include <cstring>

// Plain loops over 32-bit pixel words (byte 0 the low byte) that the compiler
// turns into 16-byte vector code (SSE2 on x86). Sources and destinations of
// these kernels never overlap.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the copy kernels take a pixel's byte 0 as the low byte of a 32-bit word"
#endif

namespace prim {

namespace {

constexpr uint32_t kAlpha = 0xFF000000u;  // byte 3 of a pixel word

inline uint32_t colourWord(const uint8_t value[3]) {
    return uint32_t{value[0]} | uint32_t{value[1]} << 8 | uint32_t{value[2]} << 16;
}

inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

void fillRowAC4(uint8_t* dst, int32_t width, const uint8_t value[3]) {
    const uint32_t rgb = colourWord(value);
    for (int32_t x = 0; x < width; ++x, dst += 4) store32(dst, (load32(dst) & kAlpha) | rgb);
}

void fillRowC4(uint8_t* dst, int32_t width, const uint8_t value[4]) {
    const uint32_t word = load32(value);
    for (int32_t x = 0; x < width; ++x, dst += 4) store32(dst, word);
}

void copyRowAC4(const uint8_t* src, uint8_t* dst, int32_t width) {
    for (int32_t x = 0; x < width; ++x, src += 4, dst += 4)
        store32(dst, (load32(dst) & kAlpha) | (load32(src) & ~kAlpha));
}

void borderRowAC4(const uint8_t* src, uint8_t* dst, int32_t width, int32_t left, int32_t right,
                  const uint8_t leftValue[3], const uint8_t rightValue[3]) {
    const uint8_t l[3] = {leftValue[0], leftValue[1], leftValue[2]};
    const uint8_t r[3] = {rightValue[0], rightValue[1], rightValue[2]};
    fillRowAC4(dst, left, l);
    copyRowAC4(src, dst + static_cast<ptrdiff_t>(left) * 4, width);
    fillRowAC4(dst + static_cast<ptrdiff_t>(left + width) * 4, right, r);
}

void borderRowC4(const uint8_t* src, uint8_t* dst, int32_t width, int32_t left, int32_t right,
                 const uint8_t leftValue[4], const uint8_t rightValue[4]) {
    fillRowC4(dst, left, leftValue);
    std::memcpy(dst + static_cast<ptrdiff_t>(left) * 4, src, static_cast<size_t>(width) * 4);
    fillRowC4(dst + static_cast<ptrdiff_t>(left + width) * 4, right, rightValue);
}

void extractRowC4C1(const uint8_t* src, uint8_t* dst, int32_t width) {
    for (int32_t x = 0; x < width; ++x) dst[x] = src[4 * x];
}

// `dst` may point at byte 1..3 of its first pixel, so a row holds only
// 4 * width - 3 writable bytes: the last pixel is written alone. The words
// written back carry the other three bytes unchanged.
void insertRowC1C4(const uint8_t* src, uint8_t* dst, int32_t width) {
    int32_t x = 0;
    for (; x + 1 < width; ++x) store32(dst + 4 * x, (load32(dst + 4 * x) & ~0xFFu) | src[x]);
    if (x < width) dst[4 * x] = src[x];
}

void interleaveRowP4C4(const uint8_t* const src[4], uint8_t* dst, int32_t width) {
    const uint8_t *p0 = src[0], *p1 = src[1], *p2 = src[2], *p3 = src[3];
    for (int32_t x = 0; x < width; ++x, dst += 4) {
        dst[0] = p0[x];
        dst[1] = p1[x];
        dst[2] = p2[x];
        dst[3] = p3[x];
    }
}

void swapRowAC4(const uint8_t* src, uint8_t* dst, int32_t width, const int order[3]) {
    const unsigned s0 = 8u * order[0], s1 = 8u * order[1], s2 = 8u * order[2];
    for (int32_t x = 0; x < width; ++x, src += 4, dst += 4) {
        const uint32_t s = load32(src);
        store32(dst, (load32(dst) & kAlpha) | ((s >> s0) & 0xFF) | ((s >> s1) & 0xFF) << 8 |
                         ((s >> s2) & 0xFF) << 16);
    }
}

}  // namespace

#if PRIM_HAVE_AVX2
CopyKernels copyKernelsAvx2();
#endif

CopyKernels copyKernels(CodePath path) {
#if PRIM_HAVE_AVX2
    if (path == CodePath::Avx2) return copyKernelsAvx2();
#else
    (void)path;
#endif
    return CopyKernels{fillRowAC4,    fillRowC4,         copyRowAC4, borderRowAC4, extractRowC4C1,
                       insertRowC1C4, interleaveRowP4C4, swapRowAC4, borderRowC4};
}

}  // namespace prim
