#include <cstdint>
#include <cstring>

#include "transforms/lens.h"

namespace lvx {

namespace {

// ln 2 = kLn2Hi + kLn2Lo; kLn2Hi has 11 trailing zero bits, so that its
// products with exponents below 2^11 are exact.
constexpr double kLn2Hi = 0x1.62e42fefa3800p-1;
constexpr double kLn2Lo = 0x1.ef35793c76730p-45;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
constexpr double kSqrtTwo = 0x1.6a09e667f3bcdp+0;

struct InverseFactorials {
    double of[16];
    constexpr InverseFactorials() : of() {
        double f = 1.0;
        for (int k = 0; k < 16; ++k) {
            f *= k > 0 ? k : 1;
            of[k] = 1.0 / f;
        }
    }
};
constexpr InverseFactorials kInverseFactorials;

double FromBits(uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// a b = *p + *e exactly (Dekker's product; no fused multiply-add).
void TwoProduct(double a, double b, double* p, double* e) {
    constexpr double kSplit = 134217729.0;  // 2^27 + 1
    const double ca = kSplit * a, ah = ca - (ca - a), al = a - ah;
    const double cb = kSplit * b, bh = cb - (cb - b), bl = b - bh;
    *p = a * b;
    *e = ((ah * bh - *p) + ah * bl + al * bh) + al * bl;
}

// ln x = *hi + *lo for a positive normal x: x = 2^e f with f in
// [sqrt(1/2), sqrt(2)), *hi = e ln2 exactly to 42 bits, and ln f = 2 atanh(s)
// = 2 (s + s^3 / 3 + ...) with s = (f - 1) / (f + 1).
void Log(double x, double* hi, double* lo) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    int e = static_cast<int>(b >> 52) - 1023;
    double f = FromBits((b & ((uint64_t{1} << 52) - 1)) | (uint64_t{1023} << 52));
    if (f > kSqrtTwo) {
        f *= 0.5;
        ++e;
    }
    const double s = (f - 1.0) / (f + 1.0), z = s * s;  // |s| < 0.172
    double tail = 2.0 / 25;
    for (int k = 23; k >= 3; k -= 2) tail = 2.0 / k + z * tail;
    *hi = e * kLn2Hi;
    *lo = e * kLn2Lo + (2.0 * s + s * z * tail);
}

// e^(t + tail) for |t + tail| <= 700: 2^n e^r with |r| <= ln 2 / 2
// (about), e^r by Taylor to r^15 / 15!, below 1e-19 of the sum.
double Exp(double t, double tail) {
    const double sum = t + tail;
    const int n = static_cast<int>(sum * kInvLn2 + (sum < 0 ? -0.5 : 0.5));
    const double r = ((t - n * kLn2Hi) + tail) - n * kLn2Lo;
    double p = kInverseFactorials.of[15];
    for (int k = 14; k >= 0; --k) p = kInverseFactorials.of[k] + r * p;
    return p * FromBits(static_cast<uint64_t>(n + 1023) << 52);
}

}  // namespace

double LensPower(double x, double y) {
    // y ln x = t + tail, the product with the exact part of ln x kept whole.
    double hi, lo, t, tail;
    Log(x, &hi, &lo);
    TwoProduct(y, hi, &t, &tail);
    tail += y * lo;
    const double sum = t + tail;
    if (!(sum == sum)) return sum;
    if (sum < -700.0) return 0.0;  // below every float
    if (sum > 700.0) return Exp(700.0, 0.0);
    return Exp(t, tail);
}

void FillPowerTable(float* table, int64_t m, double degree) {
    table[0] = 0.0f;
    const double dm = static_cast<double>(m);
    for (int64_t i = 1; i < m; ++i)
        table[i] = static_cast<float>(LensPower(static_cast<double>(i) / dm, degree));
}

}  // namespace lvx
