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

// FNV-1a over the frames that twirl, sphere and cylinder make of one
// pseudo-random 61 x 47 frame.
inline uint64_t lensFingerprint() {
    constexpr int w = 61, h = 47;
    static uint8_t frame[4 * w * h];
    uint64_t h64 = 14695981039346656037u;
    for (int op = 0; op < 4; ++op) {
        uint32_t state = 12345;
        for (uint8_t& b : frame) b = uint8_t((state = state * 1664525u + 1013904223u) >> 24);
        if (op == 0) lvx::ApplyTwirl(frame, w, h, 0.8, 250.0, 2, 0x00405060);
        if (op == 1) lvx::ApplySphere(frame, w, h, 1.0, 30, 20, 25, 18, 1.7, 0x00405060);
        if (op == 2) lvx::ApplyCylinder(frame, w, h, 0.9, 12, 15, -0.6, 0, 0x00405060);
        if (op == 3) lvx::ApplyCylinder(frame, w, h, 0.9, 40, 15, 3.0, 1, 0x00405060);
        for (uint8_t b : frame) h64 = (h64 ^ b) * 1099511628211u;
    }
    return h64;
}

}  // namespace trig_check
