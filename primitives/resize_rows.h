// The resize row loops in plain C++. The portable path runs them as they
// stand; the AVX2 path uses them for what its vectors leave over.
#pragma once

#include <cstdint>
#include <cstring>

namespace prim {
namespace resize_rows {
// Internal to each file that includes it: the AVX2 file builds these loops
// with other instructions than the portable one.
namespace {

// Copying through memcpy allows a p of any alignment. The masks below take byte 3 as the top byte
// of the word, which holds on little-endian targets.
inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

inline void nearestRowAC4(const uint8_t* src, const int32_t* ofs, uint8_t* dst, int32_t n) {
    for (int32_t j = 0; j < n; ++j) {
        uint8_t* d = dst + 4 * j;
        store32(d, (load32(d) & 0xFF000000u) | (load32(src + ofs[j]) & 0x00FFFFFFu));
    }
}

inline void linearRowAcross(const uint8_t* src, const int32_t* ofs, const uint32_t* weights,
                            uint16_t* sums, int32_t n) {
    for (int32_t j = 0; j < n; ++j) {
        const uint8_t* a = src + ofs[j];
        // The four entries of a pixel are equal, so the first one serves all channels.
        const uint32_t wa = weights[4 * j] & 0xFFFF, wb = weights[4 * j] >> 16;
        // The weights add up to 256, so a sum is at most 255 * 256 = 65280 and fits 16 bits. The
        // pixel after a is read even when wb is 0.
        for (int c = 0; c < 4; ++c)
            sums[4 * j + c] = static_cast<uint16_t>(a[c] * wa + a[c + 4] * wb);
    }
}

// Gives what nearestRowAC4 would with ofs[j] = 8j, without needing the table.
inline void nearestEvenRowAC4(const uint8_t* src, uint8_t* dst, int32_t n) {
    for (int32_t j = 0; j < n; ++j) {
        uint8_t* d = dst + 4 * j;
        store32(d, (load32(d) & 0xFF000000u) | (load32(src + 8 * j) & 0x00FFFFFFu));
    }
}

inline void pairRowAcross(const uint8_t* src, uint16_t* sums, int32_t n) {
    // Shifting by 7 is weight 128 for both pixels, so the sums have the scale linearRowUpAC4
    // expects.
    for (int32_t j = 0; j < n; ++j)
        for (int c = 0; c < 4; ++c)
            sums[4 * j + c] = static_cast<uint16_t>((src[8 * j + c] + src[8 * j + 4 + c]) << 7);
}

inline void quarterRowAC4(const uint8_t* a, const uint8_t* b, uint8_t* dst, int32_t n) {
    for (int32_t j = 0; j < n; ++j) {
        uint32_t colour = 0;
        for (int c = 0; c < 3; ++c) {
            // At most 1020, which rounds to 255 and cannot spill into the next channel's byte. A
            // sum of 6 gives (6 + 2) >> 2 = 2.
            const uint32_t sum = a[8 * j + c] + a[8 * j + 4 + c] + b[8 * j + c] + b[8 * j + 4 + c];
            colour |= ((sum + 2) >> 2) << (8 * c);
        }
        uint8_t* d = dst + 4 * j;
        store32(d, (load32(d) & 0xFF000000u) | colour);
    }
}

inline void bytesRowUpAC4(const uint8_t* a, const uint8_t* b, uint32_t w, uint8_t* dst, int32_t n) {
    for (int32_t j = 0; j < n; ++j) {
        uint32_t colour = 0;
        // Sums of unmixed pixels would be the bytes times 256; dropping that factor turns the
        // rounding term 32768 into 128 and the shift 16 into 8.
        for (int c = 0; c < 3; ++c)
            colour |= ((a[4 * j + c] * (256 - w) + b[4 * j + c] * w + 128) >> 8) << (8 * c);
        uint8_t* d = dst + 4 * j;
        store32(d, (load32(d) & 0xFF000000u) | colour);
    }
}

// Weights across and up total 256 each, hence the shift by 16. With a = 25600, b = 51200 and w =
// 64 the result is 125. Inputs up to 65280 give at most 255, so the caller can join channels
// unmasked.
inline uint32_t linearUp(uint32_t a, uint32_t b, uint32_t w) {
    return (a * (256 - w) + b * w + 32768u) >> 16;
}

inline void linearRowUpAC4(const uint16_t* a, const uint16_t* b, uint32_t w, uint8_t* dst,
                           int32_t n) {
    for (int32_t j = 0; j < n; ++j) {
        const uint16_t* p = a + 4 * j;
        const uint16_t* q = b + 4 * j;
        uint8_t* d = dst + 4 * j;
        const uint32_t colour =
            linearUp(p[0], q[0], w) | linearUp(p[1], q[1], w) << 8 | linearUp(p[2], q[2], w) << 16;
        store32(d, (load32(d) & 0xFF000000u) | colour);
    }
}

}  // namespace
}  // namespace resize_rows
}  // namespace prim
