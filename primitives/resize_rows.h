// The resize row loops in plain C++. The portable path runs them as they
// stand; the AVX2 path uses them for what its vectors leave over.
#pragma once

#include <cstdint>
#include <cstring>

namespace prim {
namespace resize_rows {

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

inline void linearRowAcross(const uint8_t* src, const int32_t* ofs0, const int32_t* ofs1,
                            const uint16_t* w, uint16_t* sums, int32_t n) {
    for (int32_t j = 0; j < n; ++j) {
        const uint8_t* a = src + ofs0[j];
        const uint8_t* b = src + ofs1[j];
        const uint32_t wb = w[j], wa = 256 - wb;
        for (int c = 0; c < 4; ++c) sums[4 * j + c] = static_cast<uint16_t>(a[c] * wa + b[c] * wb);
    }
}

inline void linearRowUp(const uint16_t* a, const uint16_t* b, uint32_t w, uint8_t* dst, int32_t n) {
    const uint32_t wa = 256 - w;
    for (int32_t i = 0; i < n; ++i)
        dst[i] = static_cast<uint8_t>((a[i] * wa + b[i] * w + 32768u) >> 16);
}

}  // namespace resize_rows
}  // namespace prim
