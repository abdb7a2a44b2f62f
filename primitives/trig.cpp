#include "primitives/trig.h"

#include <cstdint>
#include <cstring>

// x = q (pi/2) + r with |r| <= pi/4 (plus a rounding), r held as hi + lo.
// Moderate arguments subtract q (pi/2) in four pieces whose products with q
// are exact or nearly so; larger ones multiply the significand by a window
// of the bits of 2/pi in integer arithmetic, so that every finite double is
// reduced as exactly as a small one. Then a polynomial on [-pi/4, pi/4].
// Only +, -, * and integer operations: the same bits in every build.

namespace prim {

namespace {

struct Reduced {
    double hi, lo;
    uint32_t quadrant;  // q mod 4
};

// 2/pi = sum kTwoOverPi[k] 2^(-32 (k + 1)).
constexpr uint32_t kTwoOverPi[] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D};

// floor(pi/2 2^127), least significant limb first.
constexpr uint32_t kHalfPiLimbs[4] = {0x80DC1CD1, 0xC4C6628B, 0x2168C234, 0xC90FDAA2};

// pi/2 = kHalfPi1 + kHalfPi2 + kHalfPi3 + kHalfPi4 (to 152 bits); the first
// three have 33 significant bits, so their products with q < 2^20 are exact.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2ep-69;
constexpr double kHalfPi4 = 0x1.b839a252049c1p-104;
constexpr double kTwoOverPiDouble = 0x1.45f306dc9c883p-1;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
// Below this, q < 2^20 and the four-piece subtraction holds.
constexpr double kModerateLimit = 1.6e6;

// Minimax coefficients of sin and cos on [-pi/4, pi/4] (odd and even terms).
constexpr double kS1 = -1.66666666666666324348e-01, kS2 = 8.33333333332248946124e-03,
                 kS3 = -1.98412698298579493134e-04, kS4 = 2.75573137070700676789e-06,
                 kS5 = -2.50507602534068634195e-08, kS6 = 1.58969099521155010221e-10;
constexpr double kC1 = 4.16666666666666019037e-02, kC2 = -1.38888888888741095749e-03,
                 kC3 = 2.48015872894767294178e-05, kC4 = -2.75573143513906633035e-07,
                 kC5 = 2.08757232129817482790e-09, kC6 = -1.13596475577881948265e-11;

uint64_t bitsOf(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// 2^e for normal results.
double powerOfTwo(int e) {
    const uint64_t b = static_cast<uint64_t>(e + 1023) << 52;
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// An integer below 2^53 as a double, without a 64-bit conversion instruction.
double exactDouble(uint64_t v) {
    return static_cast<double>(static_cast<uint32_t>(v >> 32)) * 4294967296.0 +
           static_cast<double>(static_cast<uint32_t>(v));
}

// Bits top, top - 1, ..., top - count + 1 of the limbs (least significant
// first) as an integer; bits outside the limbs read as 0.
uint64_t takeBits(const uint32_t* limbs, int count, int top, int n) {
    uint64_t v = 0;
    for (int b = top; b > top - n; --b) {
        const uint64_t bit = b >= 0 && b < 32 * count ? (limbs[b >> 5] >> (b & 31)) & 1u : 0u;
        v = (v << 1) | bit;
    }
    return v;
}

// out[0 .. na + nb) = a * b.
void multiply(const uint32_t* a, int na, const uint32_t* b, int nb, uint32_t* out) {
    for (int i = 0; i < na + nb; ++i) out[i] = 0;
    for (int j = 0; j < nb; ++j) {
        uint64_t carry = 0;
        for (int i = 0; i < na; ++i) {
            const uint64_t t = uint64_t{a[i]} * b[j] + out[i + j] + carry;
            out[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        out[na + j] = static_cast<uint32_t>(carry);
    }
}

// The sum a + b as hi + lo exactly.
void twoSum(double a, double b, double* hi, double* lo) {
    const double s = a + b;
    const double bb = s - a;
    *lo = (a - (s - bb)) + (b - bb);
    *hi = s;
}

Reduced reduceModerate(double ax) {
    const int32_t q = static_cast<int32_t>(ax * kTwoOverPiDouble + 0.5);
    const double fq = q;
    // ax - q p1 is exact (the two are within a factor of two), as are q p2
    // and q p3; the two sums keep their rounding errors.
    double s1, e1, s2, e2;
    twoSum(ax - fq * kHalfPi1, -(fq * kHalfPi2), &s1, &e1);
    twoSum(s1, -(fq * kHalfPi3), &s2, &e2);
    Reduced r;
    twoSum(s2, (e1 + e2) - fq * kHalfPi4, &r.hi, &r.lo);
    r.quadrant = static_cast<uint32_t>(q) & 3u;
    return r;
}

Reduced reduceLarge(double ax) {
    const uint64_t b = bitsOf(ax);
    // ax = m 2^e with m < 2^53 (ax is normal here).
    const int e = static_cast<int>(b >> 52) - 1075;
    const uint64_t m = (b & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    // Words k with e - 32 (k + 1) >= 2 add multiples of 4 to ax 2/pi: skip
    // them. Seven words keep more than 190 bits below the binary point,
    // enough for the closest approach of a double to a multiple of pi/2.
    constexpr int kWords = 7;
    const int first = e >= 34 ? (e - 34) / 32 + 1 : 0;
    uint32_t window[kWords];
    for (int i = 0; i < kWords; ++i) window[i] = kTwoOverPi[first + kWords - 1 - i];
    const uint32_t mLimbs[2] = {static_cast<uint32_t>(m), static_cast<uint32_t>(m >> 32)};
    uint32_t p[kWords + 2];
    multiply(window, kWords, mLimbs, 2, p);
    // Bit `one` of p has weight 1.
    const int one = 32 * (first + kWords) - e;
    uint32_t quadrant = static_cast<uint32_t>(takeBits(p, kWords + 2, one + 1, 2));
    // The fraction: 128 bits below the binary point.
    uint32_t f[4];
    for (int i = 0; i < 4; ++i)
        f[i] = static_cast<uint32_t>(takeBits(p, kWords + 2, one - 128 + 32 * i + 31, 32));
    // A fraction of one half or more is the next quadrant minus (1 - f).
    const bool negative = (f[3] >> 31) != 0;
    if (negative) {
        quadrant += 1;
        uint64_t borrow = 1;  // two's complement: ~f + 1
        for (int i = 0; i < 4; ++i) {
            const uint64_t t = uint64_t{static_cast<uint32_t>(~f[i])} + borrow;
            f[i] = static_cast<uint32_t>(t);
            borrow = t >> 32;
        }
    }
    // Normalise: f 2^-128 = g 2^-(128 + z) with the top bit of g set.
    int z = 0;
    while (z < 128 && takeBits(f, 4, 127 - z, 1) == 0) ++z;
    Reduced r{0.0, 0.0, quadrant & 3u};
    if (z == 128) return r;
    uint32_t g[4];
    for (int i = 0; i < 4; ++i) g[i] = static_cast<uint32_t>(takeBits(f, 4, 32 * i + 31 - z, 32));
    // r = g 2^-(128 + z) pi/2 = prod 2^-(255 + z); prod lies in [2^254, 2^256).
    uint32_t prod[8];
    multiply(g, 4, kHalfPiLimbs, 4, prod);
    int top = 255;
    if (takeBits(prod, 8, 255, 1) == 0) top = 254;
    const int scale = -255 - z;
    const uint64_t hi = takeBits(prod, 8, top, 53);
    const uint64_t lo = takeBits(prod, 8, top - 53, 53);
    r.hi = exactDouble(hi) * powerOfTwo(top - 52 + scale);
    r.lo = exactDouble(lo) * powerOfTwo(top - 105 + scale);
    twoSum(r.hi, r.lo, &r.hi, &r.lo);
    if (negative) r.hi = -r.hi, r.lo = -r.lo;
    return r;
}

// ax >= 0 and finite.
Reduced reduce(double ax) {
    if (ax <= kQuarterPi) return Reduced{ax, 0.0, 0u};
    return ax < kModerateLimit ? reduceModerate(ax) : reduceLarge(ax);
}

// sin(x + y) for |x| <= pi/4 (about), |y| tiny beside x.
double sineKernel(double x, double y) {
    const double z = x * x, v = z * x;
    const double p = kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)));
    return x + ((v * (kS1 + z * p) + y) - 0.5 * z * y);
}

// cos(x + y) likewise. 1 - z/2 is split so that its rounding error is kept.
double cosineKernel(double x, double y) {
    const double z = x * x;
    const double p = z * z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6)))));
    const double h = 0.5 * z;
    const double w = 1.0 - h;
    return w + (((1.0 - w) - h) + (p - x * y));
}

bool isFinite(double x) { return (bitsOf(x) & 0x7FF0000000000000u) != 0x7FF0000000000000u; }

double absolute(double x) { return x < 0 ? -x : x; }

}  // namespace

double sine(double x) {
    if (!isFinite(x)) return x - x;
    const double ax = absolute(x);
    if (ax < 0x1p-27) return x;  // sin x rounds to x; keeps -0 and subnormals
    const Reduced r = reduce(ax);
    double s;
    switch (r.quadrant) {
        case 0:
            s = sineKernel(r.hi, r.lo);
            break;
        case 1:
            s = cosineKernel(r.hi, r.lo);
            break;
        case 2:
            s = -sineKernel(r.hi, r.lo);
            break;
        default:
            s = -cosineKernel(r.hi, r.lo);
            break;
    }
    return x < 0 ? -s : s;
}

double cosine(double x) {
    if (!isFinite(x)) return x - x;
    const double ax = absolute(x);
    if (ax < 0x1p-27) return 1.0;
    const Reduced r = reduce(ax);
    switch (r.quadrant) {
        case 0:
            return cosineKernel(r.hi, r.lo);
        case 1:
            return -sineKernel(r.hi, r.lo);
        case 2:
            return -cosineKernel(r.hi, r.lo);
        default:
            return sineKernel(r.hi, r.lo);
    }
}

}  // namespace prim
