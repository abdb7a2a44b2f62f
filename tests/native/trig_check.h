// Helpers shared by the native and Windows tests of our own elementary
// functions (prim::sine, prim::cosine, the lenses' powers): distances in
// units in the last place, and fingerprints of results over sweeps of
// arguments, equal in every build.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "primitives/trig.h"
#include "transforms/lens.h"

namespace trig_check {

inline int64_t orderedBits(double v) {
    int64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b < 0 ? INT64_MIN - b : b;
}

// How many doubles lie between a and b (0 when equal, -0 equal to +0).
inline uint64_t ulpDistance(double a, double b) {
    const int64_t x = orderedBits(a), y = orderedBits(b);
    return x > y ? uint64_t(x) - uint64_t(y) : uint64_t(y) - uint64_t(x);
}

// FNV-1a over the bits of sine and cosine of 20000 arguments spread over
// every exponent, both signs.
inline uint64_t fingerprint() {
    uint64_t h = 14695981039346656037u, state = 88172645463325252u;
    auto mix = [&](double v) {
        uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        for (int i = 0; i < 8; ++i) h = (h ^ ((b >> (8 * i)) & 0xFF)) * 1099511628211u;
    };
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        uint64_t bits = state & 0xFFFFFFFFFFFFFu;  // random significand
        bits |= uint64_t(i % 2047) << 52;          // every exponent
        bits |= uint64_t(i & 1) << 63;
        double x;
        std::memcpy(&x, &bits, sizeof x);
        mix(prim::sine(x));
        mix(prim::cosine(x));
    }
    return h;
}

// FNV-1a over the bits of lens power tables of several degrees.
inline uint64_t powerTableFingerprint() {
    uint64_t h = 14695981039346656037u;
    static float table[30011];
    for (double degree : {1.0, 7.5, -1.0, -0.37, 0.5, 10.0, 2.0}) {
        lvx::FillPowerTable(table, 30011, degree);
        for (float v : table) {
            uint32_t b;
            std::memcpy(&b, &v, sizeof b);
            for (int i = 0; i < 4; ++i) h = (h ^ ((b >> (8 * i)) & 0xFF)) * 1099511628211u;
        }
    }
    return h;
}

}  // namespace trig_check
