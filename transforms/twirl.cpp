#include <cmath>

#include "transforms/lens.h"
#include "transforms/lens_remap.h"
#include "primitives/trig.h"

namespace lvx {

namespace {

constexpr int32_t kSteps = 720;              // half-degree steps of a full turn
constexpr double kHalfDegree = 0.008726646259971648;  // pi / 360

struct TrigTables {
    float sin[kSteps], cos[kSteps];
};

const TrigTables& Tables() {
    static const TrigTables tables = [] {
        TrigTables t;
        for (int32_t i = 0; i < kSteps; ++i) {
            t.sin[i] = static_cast<float>(prim::sine(i * kHalfDegree));
            t.cos[i] = static_cast<float>(prim::cosine(i * kHalfDegree));
        }
        return t;
    }();
    return tables;
}

// b to the power n >= 1 by squaring.
double IntegerPower(double b, int32_t n) {
    double result = 1.0;
    for (uint32_t e = static_cast<uint32_t>(n); e != 0; e >>= 1) {
        if (e & 1u) result *= b;
        b *= b;
    }
    return result;
}

// trunc(2 theta) reduced into 0..719; 0 for a theta that is not finite.
int32_t TableIndex(double theta) {
    const double t = 2.0 * theta;
    if (!(t - t == 0.0)) return 0;
    int64_t i;
    if (t > -1e15 && t < 1e15) {
        i = static_cast<int64_t>(t) % kSteps;
    } else {
        i = static_cast<int64_t>(std::fmod(std::trunc(t), double(kSteps)));
    }
    return static_cast<int32_t>(i < 0 ? i + kSteps : i);
}

}  // namespace

const float* TwirlSinTable() { return Tables().sin; }
const float* TwirlCosTable() { return Tables().cos; }

void TwirlMaps(int32_t w, int32_t h, double c, double angle, int32_t degree, float* xs,
               float* ys) {
    const TrigTables& t = Tables();
    const int32_t cx = w / 2, cy = h / 2;
    const double r2 = double(int64_t{cx} * cx + int64_t{cy} * cy);
    const float a = static_cast<float>(c * angle);
    // With no fall-off every pixel turns by the same angle.
    const int32_t rigid = TableIndex(a);
    for (int32_t row = 0; row < h; ++row) {
        const double y = row - cy;
        float* xr = xs + int64_t{row} * w;
        float* yr = ys + int64_t{row} * w;
        for (int32_t col = 0; col < w; ++col) {
            const double x = col - cx;
            int32_t i = rigid;
            if (degree > 0) {
                // A 1 x 1 frame has r2 = 0: its one pixel is the centre.
                const float r = r2 > 0 ? static_cast<float>(std::sqrt((x * x + y * y) / r2)) : 0.f;
                i = TableIndex(a * IntegerPower(1.0 - r, degree));
            }
            xr[col] = static_cast<float>(x * t.cos[i] - y * t.sin[i] + cx);
            yr[col] = static_cast<float>(x * t.sin[i] + y * t.cos[i] + cy);
        }
    }
}

int32_t ApplyTwirl(uint8_t* pixels, int32_t w, int32_t h, double c, double angle,
                   int32_t degree, uint32_t fillColour) {
    if (!pixels || w < 1 || h < 1) return 0;
    LensScratch s(w, h);
    if (!s) return 0;
    TwirlMaps(w, h, c, angle, degree, s.xs.get(), s.ys.get());
    RemapOntoFrame(pixels, w, h, s, fillColour);
    return 1;
}

}  // namespace lvx
